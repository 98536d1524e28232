program ArithInt;
var a, b: Integer; by: Byte; w: Word; si: ShortInt; sm: SmallInt; c: Cardinal; i64: Int64;
begin
  a := 7; b := 2;
  WriteLn(IntToStr(a div b) + ' ' + IntToStr(a mod b) + ' ' + IntToStr(a / b));
  WriteLn(IntToStr(-7 div 2) + ' ' + IntToStr(-7 mod 2));
  by := 255; by := by + 1; WriteLn(IntToStr(by));
  by := 0; Dec(by); WriteLn(IntToStr(by));
  w := 65535; Inc(w); WriteLn(IntToStr(w));
  si := 127; Inc(si); WriteLn(IntToStr(si));
  sm := -32768; Dec(sm); WriteLn(IntToStr(sm));
  a := 2147483647; a := a + 1; WriteLn(IntToStr(a));
  c := 0; c := c - 1; WriteLn(IntToStr(c));
  i64 := 2147483647; i64 := i64 + 1; WriteLn(IntToStr(i64));
  WriteLn(IntToStr(1 shl 4) + ' ' + IntToStr(256 shr 2) + ' ' + IntToStr(6 and 3) + ' ' + IntToStr(6 or 3) + ' ' + IntToStr(6 xor 3));
  Inc(a, 10); WriteLn(IntToStr(a));
  WriteLn(IntToStr(Abs(-5)) + ' ' + IntToStr(Sqr(7)));
  if Odd(3) and not Odd(4) then WriteLn('odd ok');
end.
