begin
  WriteLn(IntToStr(StrToInt('123')) + ' ' + IntToStr(StrToInt('abc')) + ' ' + IntToStr(StrToInt('')) + ' ' + IntToStr(StrToInt(' 42')) + ' ' + IntToStr(StrToInt('$FF')));
  WriteLn(IntToStr(StrToIntDef('x', 9)) + ' ' + IntToStr(StrToIntDef('-5', 9)));
  WriteLn(IntToStr(StrToInt64('9000000000')) + ' ' + IntToStr(StrToInt64Def('q', -2)));
  WriteLn(FloatToStr(StrToFloat('2.5')) + ' ' + FloatToStr(StrToFloat('2,25')));
  WriteLn(IntToStr(Ord('A')) + ' ' + Chr(66) + ' ' + IntToStr(Ord(True)) + ' ' + Succ('a') + Pred('c'));
  WriteLn(IntToHex(255, 4));
end.
