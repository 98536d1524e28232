program LibraryDates;
// Date routines of the system library (SysUtils and DateUtils), one case a
// line. The expected output is what Free Pascal in Delphi mode prints for this
// same file, except where a line says the dialect differs.
{$mode delphi}
uses SysUtils, DateUtils, Math, StrUtils, Classes;
var
  d: TDateTime;
  y, m, day: Word;
  list: TStringList;
begin
  d := EncodeDate(2024, 1, 31) + EncodeTime(13, 45, 30, 0);
  // '/' in a date format is written as it stands (fpc and Delphi put the locale's date separator).
  WriteLn('FormatDateTime|' + FormatDateTime('yyyy-mm-dd hh:nn:ss', d) + '|' + FormatDateTime('d/m/yy', d) + '|');
  DecodeDate(d, y, m, day);
  WriteLn('DecodeDate|' + IntToStr(y) + '|' + IntToStr(m) + '|' + IntToStr(day) + '|' + IntToStr(DayOfWeek(d)) + '|');
  WriteLn('YearOf|' + IntToStr(YearOf(d)) + '|' + IntToStr(MonthOf(d)) + '|' + IntToStr(DayOf(d)) + '|');
  WriteLn('IncMonth|' + FormatDateTime('yyyy-mm-dd hh:nn', IncMonth(d)) + '|' + FormatDateTime('yyyy-mm-dd', IncMonth(d, -2)) + '|'
    + FormatDateTime('yyyy-mm-dd', IncMonth(d, 13)) + '|');
  WriteLn('IncDay|' + FormatDateTime('yyyy-mm-dd', IncDay(d)) + '|' + FormatDateTime('yyyy-mm-dd', IncDay(d, -31)) + '|');
  WriteLn('DaysBetween|' + IntToStr(DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1))) + '|'
    + IntToStr(DaysBetween(d, d + 0.5)) + '|');
  WriteLn('IsLeapYear|' + BoolToStr(IsLeapYear(2024), True) + '|' + BoolToStr(IsLeapYear(1900), True) + '|'
    + IntToStr(DaysInAMonth(2024, 2)) + '|' + IntToStr(DaysInAMonth(2023, 2)) + '|');
  // Dates as text are yyyy-mm-dd in the dialect (fpc follows the locale's short date format).
  WriteLn('StrToDate|' + FormatDateTime('yyyy-mm-dd', StrToDateDef('2024-02-29', 0)) + '|'
    + FloatToStr(StrToDateDef('2023-02-29', -1)) + '|' + BoolToStr(TryStrToDate('2024-13-01', d), True) + '|');
  WriteLn('IntPower|' + FloatToStr(IntPower(2, 10)) + '|' + FloatToStr(LogN(2, 8)) + '|' + IntToStr(CompareValue(2, 3)) + '|'
    + IntToStr(CompareValue(2.5, 2.5)) + '|');
  WriteLn('AnsiReplaceStr|' + AnsiReplaceStr('a.b', '.', '-') + '|' + AnsiReplaceText('A.b.A', 'a', 'x') + '|');
  list := TStringList.Create;
  list.Add('x');
  FreeAndNil(list);
  WriteLn('FreeAndNil|' + BoolToStr(list = nil, True) + '|');
end.
