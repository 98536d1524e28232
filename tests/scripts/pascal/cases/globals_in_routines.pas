var g: Integer; gs: string; arr: array[1..3] of string; rec: record A: Integer; B: string; end;
procedure Touch;
begin
  g := g + 1;
  gs := gs + 'x';
  arr[2] := 'two';
  rec.B := 'bee';
  rec.A := g * 10;
end;
procedure ByRef(var s: string; var n: Integer); begin s := s + '!'; n := n * 2; end;
begin
  g := 1; gs := 's';
  Touch; Touch;
  WriteLn(IntToStr(g) + ' ' + gs + ' ' + arr[2] + ' ' + rec.B + ' ' + IntToStr(rec.A));
  ByRef(arr[2], rec.A);
  WriteLn(arr[2] + ' ' + IntToStr(rec.A));
  ByRef(gs, g);
  WriteLn(gs + ' ' + IntToStr(g));
end.
