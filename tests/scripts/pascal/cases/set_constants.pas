type TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun); TDays = set of TDay;
const
  Digits = ['0'..'9'];
  Blanks = [' ', #9, #13, #10];
  Weekend = [Sat, Sun];
var s: string; i, n: Integer; d: TDays;
begin
  s := '4 ab 12'#9'x';
  n := 0;
  for i := 1 to Length(s) do
    if s[i] in Digits then Inc(n)
    else if s[i] in Blanks then n := n + 10;
  WriteLn(IntToStr(n));
  d := Weekend;
  if Sun in d then WriteLn('sunday');
  if not (Mon in Weekend) then WriteLn('monday works');
end.
