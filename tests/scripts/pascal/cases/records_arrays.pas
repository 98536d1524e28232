type
  TPoint = record X, Y: Integer; Name: string; end;
  TArr = array[1..5] of Integer;
  TGrid = array[0..2, 0..2] of Char;
  TList = array of TPoint;
var p, q: TPoint; a, b: TArr; g: TGrid; l: TList; i: Integer; d: array of string;
procedure Bump(var pt: TPoint); begin pt.X := pt.X + 100; end;
function Sum(const v: array of Integer): Integer;
var k: Integer;
begin Result := 0; for k := Low(v) to High(v) do Result := Result + v[k]; end;
function MakePoint(x, y: Integer): TPoint; begin Result.X := x; Result.Y := y; Result.Name := 'made'; end;
begin
  p.X := 1; p.Y := 2; p.Name := 'p';
  q := p; q.X := 5; q.Name := 'q';
  WriteLn(IntToStr(p.X) + p.Name + ' ' + IntToStr(q.X) + q.Name);
  Bump(p); WriteLn(IntToStr(p.X));
  for i := 1 to 5 do a[i] := i * i;
  b := a; b[1] := 99;
  WriteLn(IntToStr(a[1]) + ' ' + IntToStr(b[1]) + ' ' + IntToStr(Sum(a)) + ' ' + IntToStr(Low(a)) + ' ' + IntToStr(High(a)));
  g[1, 2] := 'x'; g[0][0] := 'y'; WriteLn(g[1][2] + g[0, 0]);
  SetLength(l, 3); l[2].X := 7; l[2].Name := 'third';
  WriteLn(IntToStr(Length(l)) + ' ' + IntToStr(l[2].X) + l[2].Name + ' ' + IntToStr(High(l)));
  SetLength(l, 1); WriteLn(IntToStr(GetArrayLength(l)));
  SetArrayLength(d, 2); d[0] := 'a'; d[1] := 'b'; WriteLn(d[0] + d[1]);
  q := MakePoint(3, 4); WriteLn(IntToStr(q.X + q.Y) + q.Name);
  with p do begin X := 0; Name := 'with'; end;
  WriteLn(IntToStr(p.X) + p.Name);
  WriteLn(IntToStr(Sum([1, 2, 3])));
end.
