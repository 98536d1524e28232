var d, t: TDateTime; y, m, dd, h, mi, s, ms: Word;
begin
  d := EncodeDate(2024, 2, 29);
  WriteLn(DateToStr(d) + ' ' + IntToStr(DayOfWeek(d)));
  DecodeDate(d + 1, y, m, dd);
  WriteLn(IntToStr(y) + '-' + IntToStr(m) + '-' + IntToStr(dd));
  t := EncodeTime(13, 5, 9, 250);
  WriteLn(TimeToStr(t));
  DecodeTime(d + t, h, mi, s, ms);
  WriteLn(IntToStr(h) + ':' + IntToStr(mi) + ':' + IntToStr(s) + '.' + IntToStr(ms));
  WriteLn(FormatDateTime('dd/mm/yyyy hh:nn:ss', d + t));
  WriteLn(FormatDateTime('d mmm yy, dddd', d));
  WriteLn(FormatDateTime('"Year" yyyy', d));
  WriteLn(IntToStr(Round(EncodeDate(1899, 12, 30))) + ' ' + IntToStr(Round(EncodeDate(1970, 1, 1))));
  WriteLn(IntToStr(DateTimeToUnix(EncodeDate(2000, 1, 1))));
  WriteLn(DateToStr(UnixToDateTime(86400)));
  WriteLn(DateToStr(StrToDate('2023-07-04')));
  if Now > EncodeDate(2020, 1, 1) then WriteLn('now ok');
  if (Date <= Now) and (Time < 1) then WriteLn('date ok');
  try EncodeDate(2023, 2, 29); except WriteLn('invalid date'); end;
end.
