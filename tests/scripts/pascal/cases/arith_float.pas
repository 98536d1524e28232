var x, y: Double; e: Extended;
begin
  x := 7 / 2.0; WriteLn(FloatToStr(x));
  y := 1 / 3; WriteLn(IntToStr(Trunc(y * 100)));
  e := 10; e := e / 4; WriteLn(FloatToStr(e));
  WriteLn(IntToStr(Round(2.5)) + ' ' + IntToStr(Round(3.5)) + ' ' + IntToStr(Round(-2.5)) + ' ' + IntToStr(Round(2.6)));
  WriteLn(IntToStr(Trunc(-3.7)) + ' ' + FloatToStr(Int(3.7)) + ' ' + FloatToStr(Frac(2.25)));
  WriteLn(FloatToStr(Sqrt(16)) + ' ' + FloatToStr(Sin(0)) + ' ' + FloatToStr(Cos(0)));
  WriteLn(FloatToStr(Abs(-1.5)) + ' ' + IntToStr(Round(Pi * 1000)));
  WriteLn(FloatToStr(1e20) + ' ' + FloatToStr(0.1) + ' ' + FloatToStr(1.5e-5));
  x := 3; if x > 2.5 then WriteLn('cmp ok');
end.
