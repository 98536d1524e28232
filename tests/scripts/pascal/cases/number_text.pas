// Real numbers as text never follow the process locale: literals, FloatToStr,
// Format and StrToFloat use the script's DecimalSeparator (default '.').
var d: Double; s: string;
begin
  d := 7.8;
  WriteLn(FloatToStr(d) + ' ' + Format('%.1f|%.2f|%e', [d, 7, 1234.5]));
  WriteLn(FloatToStr(StrToFloat('7.8') * 2) + ' ' + FloatToStr(StrToFloat(' -1.5e3 ')));
  // '.' and ',' are both read as the decimal mark (web pages write either).
  WriteLn(FloatToStr(StrToFloat('2,25')));
  WriteLn(FloatToStr(StrToFloatDef('7.8.9', -1)) + ' ' + FloatToStr(StrToFloatDef('', -2)) + ' '
    + FloatToStr(StrToFloatDef('1e', -3)) + ' ' + FloatToStr(StrToFloatDef('inf', -4)));
  s := FloatToStr(0.5);
  WriteLn(s + ' ' + IntToStr(Length(s)));
  DecimalSeparator := ',';
  ThousandSeparator := '.';
  WriteLn(FloatToStr(d) + ' ' + Format('%.2f|%n|%g', [d, 1234567.891, 0.25]) + ' ' + FormatFloat('#,##0.00', 1234.5));
  WriteLn(FloatToStr(StrToFloat('3,5')) + ' ' + FloatToStr(StrToFloat('3.5')));
  DecimalSeparator := '.';
  ThousandSeparator := ',';
  WriteLn(Format('%n', [1234567.891]));
end.
