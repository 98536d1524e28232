type
  TPoint = record X, Y: Integer; Name: string; end;
const
  Names: array[0..2] of string = ('zero', 'one', 'two');
  Grid: array[1..2, 1..2] of Integer = ((1, 2), (3, 4));
  Origin: TPoint = (X: 0; Y: 5; Name: 'origin');
  Limit: Integer = 10;
var
  Scale: Double = 1.5;
function Pick(i: Integer): string;
const Local: array[1..2] of Char = ('a', 'b');
begin
  Result := Names[i] + Local[2];
end;
begin
  WriteLn(Names[0] + Names[2] + ' ' + Pick(1));
  WriteLn(IntToStr(Grid[2, 1] + Grid[1, 2]));
  WriteLn(Origin.Name + IntToStr(Origin.Y));
  WriteLn(IntToStr(Limit) + ' ' + FloatToStr(Scale));
end.
