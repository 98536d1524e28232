type TR = record N: Integer; S: string; end;
  TA = array of Integer;
var a, b: TA; r1, r2: TR; s1, s2: string;
procedure Modify(v: TA; r: TR; s: string); begin v[0] := 99; r.N := 99; s := 'changed'; end;
begin
  SetLength(a, 2); a[0] := 1;
  b := a; b[0] := 2;
  WriteLn(IntToStr(a[0]) + IntToStr(b[0]));
  r1.N := 1; r2 := r1; r2.N := 2;
  WriteLn(IntToStr(r1.N) + IntToStr(r2.N));
  s1 := 'abc'; s2 := s1; s2[1] := 'X';
  WriteLn(s1 + s2);
  Modify(a, r1, s1);
  WriteLn(IntToStr(a[0]) + IntToStr(r1.N) + s1);
end.
