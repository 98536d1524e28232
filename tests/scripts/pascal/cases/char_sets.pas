type TCharSet = set of Char;
var cs, vowels, seen: TCharSet; s: string; i, n: Integer; c: Char; b: set of Byte;
begin
  vowels := ['a', 'e', 'i', 'o', 'u'];
  cs := ['a'..'z'] - vowels;
  s := 'programming in pascal';
  n := 0;
  for i := 1 to Length(s) do if s[i] in cs then Inc(n);
  WriteLn(IntToStr(n));
  seen := [];
  for i := 1 to Length(s) do Include(seen, s[i]);
  n := 0;
  for c := #0 to #255 do if c in seen then Inc(n);
  WriteLn(IntToStr(n));
  Exclude(seen, ' ');
  if not (' ' in seen) then WriteLn('no blank');
  if vowels <= ['a'..'z'] then WriteLn('subset');
  if vowels * cs = [] then WriteLn('disjoint');
  if (vowels + cs) = ['a'..'z'] then WriteLn('union');
  c := 'x';
  if c in vowels + ['x'] then WriteLn('dynamic');
  b := [200, 255];
  if 255 in b then WriteLn('byte set');
  cs := [c, Chr(Ord(c) + 1)];
  if 'y' in cs then WriteLn('built');
end.
