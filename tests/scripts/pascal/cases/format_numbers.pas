// Format, IntToHex and FloatToStr as Object Pascal writes them.
// Format and FloatToStrF round halves away from zero; Round stays half to even.
// Checked against Free Pascal in Delphi mode; on purpose the dialect follows
// Delphi where the two differ: %e has 15 significant digits (fpc 17), Format's
// error text is Delphi's, and %.3f of 0.0005 (a double a little above the
// half) gives 0.001 (fpc 0.000).
var i: Integer; big: Int64;
begin
  big := Low(Int64);
  WriteLn(Format('%d|%d|%d', [big, High(Int64), -5]));
  WriteLn(Format('%.0f|%.0f|%.0f|%.0f|%.1f|%.2f|%.2f', [0.5, 1.5, 2.5, -2.5, 7.25, 2.675, 1.005]));
  WriteLn(IntToStr(Round(0.5)) + IntToStr(Round(1.5)) + IntToStr(Round(2.5)) + IntToStr(Round(-2.5)));
  WriteLn(FloatToStrF(2.5, ffFixed, 15, 0) + '|' + FloatToStrF(7.25, ffFixed, 15, 1) + '|'
    + FloatToStrF(1234567.891, ffNumber, 15, 2) + '|' + FloatToStrF(1234.5, ffExponent, 4, 2) + '|'
    + FloatToStrF(1234.5, ffGeneral, 3, 0));
  i := -1;
  WriteLn(IntToHex(i, 8) + '|' + IntToHex(-1, 2) + '|' + IntToHex(big, 4) + '|' + IntToHex(255, 1) + '|' + IntToHex(255, 4));
  WriteLn(Format('%x|%x|%u|%.4x|%.3d|%5d|', [i, big, i, 255, -7, -42]));
  WriteLn(FloatToStr(0.00001) + '|' + FloatToStr(0.0000099) + '|' + FloatToStr(1e14) + '|' + FloatToStr(1e15) + '|'
    + FloatToStr(123456789012345678.0) + '|' + FloatToStr(0.1 + 0.2) + '|' + FloatToStr(1.0 / 3) + '|'
    + FloatToStr(-1.5e-10) + '|' + FloatToStr(1e100));
  WriteLn(Format('%.3e|%e|%g|%g|%g|%.2n', [0.0, -1.0, 1e20, 123456789.0, 1e-5, -1234.567]));
  WriteLn(Format('%.1f|%.0f|%.3f', [-0.04, -0.4, 0.0005]));
  try
    WriteLn(Format('%d', [1.5]));
  except
    on E: EConvertError do WriteLn('EConvertError: ' + E.Message);
  end;
  try
    WriteLn(Format('%s %s', ['one']));
  except
    on E: EConvertError do WriteLn('EConvertError: ' + E.Message);
  end;
end.
