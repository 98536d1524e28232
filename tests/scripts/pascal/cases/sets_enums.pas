type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TDays = set of TDay;
var d: TDay; ds: TDays; c: Char; n: Integer;
begin
  ds := [Sat, Sun];
  if Sat in ds then WriteLn('weekend');
  if not (Mon in ds) then WriteLn('mon is not');
  Include(ds, Mon); Exclude(ds, Sun);
  n := 0; for d := Mon to Sun do if d in ds then Inc(n);
  WriteLn(IntToStr(n) + ' ' + IntToStr(Ord(Wed)) + ' ' + IntToStr(Ord(High(TDay))));
  ds := ds + [Tue] - [Mon];
  if ds = [Tue, Sat] then WriteLn('set eq');
  if [Tue] <= ds then WriteLn('subset');
  c := 'k';
  if c in ['a'..'z', '_'] then WriteLn('letter');
  if not (c in ['0'..'9']) then WriteLn('not digit');
  d := Succ(Mon); WriteLn(IntToStr(Ord(d)));
  d := TDay(4); if d = Fri then WriteLn('cast ok');
end.
