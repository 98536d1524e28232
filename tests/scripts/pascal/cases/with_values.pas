type TP = record X, Y: Integer; end;
function Make(a, b: Integer): TP; begin Result.X := a; Result.Y := b; end;
var l: TStringList;
begin
  with Make(3, 4) do WriteLn(IntToStr(X * Y));
  l := TStringList.Create;
  with l do
  begin
    Add('a'); Add('b');
    Strings[0] := 'A';
    WriteLn(IntToStr(Count) + Strings[0] + Strings[1] + ' ' + CommaText);
  end;
  l.Free;
end.
