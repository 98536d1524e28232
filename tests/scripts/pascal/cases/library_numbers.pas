program LibraryNumbers;
// Arithmetic and conversion routines of the system library, one case a line.
// The expected output is what Free Pascal in Delphi mode prints for this same
// file, except where a line says the dialect differs.
{$mode delphi}
uses SysUtils, Math;
var
  i, code: Integer;
  d: Double;
  big: Int64;
  s: string;
begin
  WriteLn('MaxInt|' + IntToStr(MaxInt) + '|' + IntToStr(High(Integer)) + '|' + IntToStr(Low(Integer)) + '|');
  WriteLn('HighLow|' + IntToStr(High(Byte)) + '|' + IntToStr(Low(ShortInt)) + '|' + IntToStr(High(Word)) + '|'
    + IntToStr(High(Int64)) + '|' + IntToStr(Ord(High(Char))) + '|' + IntToStr(Ord(High(Boolean))) + '|');
  WriteLn('Abs|' + IntToStr(Abs(-3)) + '|' + FloatToStr(Abs(-2.5)) + '|' + IntToStr(Abs(7)) + '|');
  WriteLn('Sqr|' + IntToStr(Sqr(-4)) + '|' + FloatToStr(Sqr(1.5)) + '|' + FloatToStr(Sqrt(2.25)) + '|');
  WriteLn('Trunc|' + IntToStr(Trunc(2.7)) + '|' + IntToStr(Trunc(-2.7)) + '|' + FloatToStr(Int(-2.5)) + '|' + FloatToStr(Frac(-2.25)) + '|');
  // Round takes halves to the even neighbour (the dialect's rule, as in Object Pascal).
  WriteLn('Round|' + IntToStr(Round(2.5)) + '|' + IntToStr(Round(3.5)) + '|' + IntToStr(Round(-0.5)) + '|' + IntToStr(Round(2.6)) + '|');
  WriteLn('Ceil|' + IntToStr(Ceil(1.2)) + '|' + IntToStr(Ceil(-1.2)) + '|' + IntToStr(Floor(1.8)) + '|' + IntToStr(Floor(-1.2)) + '|');
  WriteLn('Power|' + FloatToStr(Power(2, 10)) + '|' + FloatToStr(Power(2, -1)) + '|' + FloatToStr(Power(9, 0.5)) + '|');
  WriteLn('Exp|' + FloatToStr(Exp(0)) + '|' + FloatToStr(Ln(1)) + '|' + FloatToStr(Log10(1000)) + '|');
  WriteLn('Max|' + IntToStr(Max(3, 7)) + '|' + IntToStr(Min(3, 7)) + '|' + FloatToStr(Max(1.5, -2.5)) + '|' + IntToStr(Sign(-9)) + '|');
  WriteLn('InRange|' + BoolToStr(InRange(5, 1, 5), True) + '|' + BoolToStr(InRange(0, 1, 5), True) + '|'
    + IntToStr(EnsureRange(9, 1, 5)) + '|' + IntToStr(EnsureRange(-3, 1, 5)) + '|' + IntToStr(IfThen(True, 1, 2)) + '|');
  WriteLn('Odd|' + BoolToStr(Odd(3), True) + '|' + BoolToStr(Odd(-4), True) + '|');
  WriteLn('Succ|' + IntToStr(Succ(5)) + '|' + IntToStr(Pred(5)) + '|' + Succ('a') + '|' + Pred('c') + '|');
  WriteLn('Ord|' + IntToStr(Ord('A')) + '|' + IntToStr(Ord(True)) + '|' + Chr(66) + '|' + IntToStr(Ord(Chr(200))) + '|');
  WriteLn('IntToStr|' + IntToStr(-42) + '|' + IntToStr(High(Int64)) + '|');
  WriteLn('IntToHex|' + IntToHex(255, 4) + '|' + IntToHex(-2, 8) + '|' + IntToHex(0, 0) + '|');
  // StrToInt of text that is no number is -1 in the dialect (Object Pascal raises EConvertError).
  WriteLn('StrToIntDef|' + IntToStr(StrToIntDef('12', 0)) + '|' + IntToStr(StrToIntDef('$1F', 0)) + '|' + IntToStr(StrToIntDef('1x', -5)) + '|');
  // A number beyond Integer fails TryStrToInt (as in Delphi; fpc accepts it).
  WriteLn('TryStrToInt|' + BoolToStr(TryStrToInt(' 42', i), True) + IntToStr(i) + '|' + BoolToStr(TryStrToInt('4 2', i), True) + '|'
    + BoolToStr(TryStrToInt('99999999999', i), True) + '|');
  big := 0;
  WriteLn('TryStrToInt64|' + BoolToStr(TryStrToInt64('99999999999', big), True) + IntToStr(big) + '|');
  WriteLn('TryStrToFloat|' + BoolToStr(TryStrToFloat('2.5', d), True) + FloatToStr(d) + '|' + BoolToStr(TryStrToFloat('x', d), True) + '|');
  WriteLn('StrToFloat|' + FloatToStr(StrToFloat('1e3')) + '|' + FloatToStr(StrToFloat('-0.125')) + '|');
  WriteLn('FloatToStr|' + FloatToStr(100) + '|' + FloatToStr(-0.5) + '|' + FloatToStr(1e-7) + '|' + FloatToStr(12345678.9) + '|');
  // A negative number that rounds to zero loses its sign ("0.0"; fpc writes "-0.0").
  WriteLn('FormatFloat|' + FormatFloat('0.00', 3.14159) + '|' + FormatFloat('#,##0.00', 1234567.891) + '|' + FormatFloat('0.###', 2.5) + '|'
    + FormatFloat('000', 7) + '|' + FormatFloat('#.##', 0.5) + '|' + FormatFloat('0.0', -0.04) + '|');
  WriteLn('FormatFloat2|' + FormatFloat('0.00;(0.00)', -1.5) + '|' + FormatFloat('0.00E+00', 1234.5) + '|' + FormatFloat('"$"0.00', 2) + '|'
    + FormatFloat('0.0', 0.05) + '|' + FormatFloat('0', 2.5) + '|');
  WriteLn('FloatToStrF|' + FloatToStrF(1234.5678, ffFixed, 15, 2) + '|' + FloatToStrF(1234.5678, ffNumber, 15, 1) + '|'
    + FloatToStrF(0.000123, ffGeneral, 15, 0) + '|');
  WriteLn('BoolToStr|' + BoolToStr(True, True) + '|' + BoolToStr(False, True) + '|' + BoolToStr(True, False) + '|' + BoolToStr(False, False) + '|');
  WriteLn('StrToBool|' + BoolToStr(StrToBool('true'), True) + '|' + BoolToStr(StrToBool('0'), True) + '|');
  Val('123', i, code);
  WriteLn('Val|' + IntToStr(i) + '|' + IntToStr(code) + '|');
  Val('12x', i, code);
  WriteLn('Val|' + IntToStr(code) + '|');
  Val('2.75', d, code);
  WriteLn('Val|' + FloatToStr(d) + '|' + IntToStr(code) + '|');
  Str(42, s);
  WriteLn('Str|' + s + '|');
  Str(42:6, s);
  WriteLn('Str|' + s + '|');
  Str(3.14159:8:3, s);
  WriteLn('Str|' + s + '|');
  Str(2.5:0:0, s);
  WriteLn('Str|' + s + '|');
  Randomize;
  i := Random(10);
  d := Random;
  WriteLn('Random|' + BoolToStr((i >= 0) and (i < 10) and (d >= 0) and (d < 1), True) + '|');
end.
