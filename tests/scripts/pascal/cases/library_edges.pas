var s: string; i: Integer; b: Byte;
begin
  i := 10; Dec(i, 4); Dec(i); WriteLn(IntToStr(i));
  b := 3; Dec(b, 5); WriteLn(IntToStr(b));
  WriteLn(Copy('abc', 2, 2147483647) + '|' + Copy('', 1, 1) + '|');
  s := 'abc'; Delete(s, 2, 0); Delete(s, 4, 1); Delete(s, -1, 1); WriteLn(s);
  s := 'abc'; Insert('X', s, 0); WriteLn(s);
  s := 'abc'; Insert('', s, 2); WriteLn(s);
  WriteLn(IntToStr(Pos('B', 'abc')) + ' ' + IntToStr(Pos('abcd', 'abc')) + ' ' + IntToStr(PosEx('a', 'aXa', 2)) + ' ' + IntToStr(PosEx('a', 'a', 0)));
  WriteLn('[' + Trim('   ') + '][' + Trim(#1#2'x'#31) + '][' + UpperCase('äb') + ']');
  WriteLn(IntToStr(StrToIntDef('+5', 0)) + ' ' + IntToStr(StrToIntDef(' 5 ', 0)) + ' ' + IntToStr(StrToIntDef('0x1F', 0)) + ' ' + IntToStr(StrToIntDef('99999999999', 7)));
  WriteLn(PadL('', 2) + '|' + PadZ('-1', 4) + '|' + Replicate('a', 0) + '|' + StringOfChar('b', -3) + '|');
  WriteLn(LowerCase('') + UpperCase('123') + AnsiLowerCase('ÀÉÎ'));
  WriteLn(IntToStr(Length(IntToStr(-2147483648))) + ' ' + IntToStr(Round(0.5)) + ' ' + IntToStr(Round(1.5)) + ' ' + IntToStr(Round(-1.5)));
  WriteLn(FloatToStr(Frac(-2.75)) + ' ' + FloatToStr(Int(-2.75)) + ' ' + IntToStr(Trunc(2.999)));
end.
