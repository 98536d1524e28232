type TR = record Items: array of string; end;
var a: array of Integer; r: TR;
procedure Shrink(var x: Integer);
begin
  SetLength(a, 0);
  x := 5;
end;
procedure Clear(var s: string);
begin
  SetLength(r.Items, 0);
  s := 'written';
end;
procedure Both(var x: Integer);
begin
  x := 7;
  WriteLn(IntToStr(a[0]));
end;
begin
  SetLength(a, 3);
  Shrink(a[1]);
  WriteLn(IntToStr(Length(a)));
  SetLength(r.Items, 2);
  Clear(r.Items[1]);
  WriteLn(IntToStr(Length(r.Items)));
  SetLength(a, 1);
  Both(a[0]);
  WriteLn(IntToStr(a[0]));
  SetLength(a, 2);
  with r do begin SetLength(Items, 1); Items[0] := 'w'; end;
  WriteLn(r.Items[0]);
end.
