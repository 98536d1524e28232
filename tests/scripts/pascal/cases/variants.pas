var v, w: Variant; i: Integer; s: string;
begin
  if VarIsEmpty(v) then WriteLn('empty');
  v := 5; i := v + 1; WriteLn(IntToStr(i));
  v := 'text'; s := v; WriteLn(s);
  v := Null; if VarIsNull(v) then WriteLn('null');
  v := Unassigned; if VarIsEmpty(v) then WriteLn('unassigned');
  v := 2.5; w := v * 2; WriteLn(FloatToStr(w));
  v := '12'; i := v; WriteLn(IntToStr(i + 1));
  v := 3; if v = 3 then WriteLn('eq');
  v := 'a'; w := 'b'; if v < w then WriteLn('lt');
  v := 1; WriteLn(IntToStr(VarType(v)));
  v := 'x'; WriteLn(IntToStr(VarType(v)));
  v := True; if v then WriteLn('bool');
end.
