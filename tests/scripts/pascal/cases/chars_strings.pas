var c: Char; s: string; i, n: Integer; w: WideString; a: AnsiString;
begin
  s := 'a';
  c := s;
  WriteLn(c);
  c := 'A'; Inc(c); Inc(c, 2); WriteLn(c);
  n := 0; for c := 'a' to 'e' do Inc(n); WriteLn(IntToStr(n));
  s := 'hello world';
  n := 0; for i := 1 to Length(s) do if s[i] = 'o' then Inc(n); WriteLn(IntToStr(n));
  WriteLn(IntToStr(High(s)) + ' ' + IntToStr(Low(s)));
  w := 'wide'; a := w + '/' + 'ansi'; WriteLn(a);
  s := ''; for i := 1 to 3 do s := Chr(Ord('a') + i) + s; WriteLn(s);
  if 'B' in ['A'..'C'] then WriteLn('in range');
  s := 'x'; s := s + s + s; WriteLn(s);
  WriteLn(IntToStr(Length('')) + IntToStr(Length(#0)));
  s := 'abc'; s[2] := #0; WriteLn(IntToStr(Length(s)));
  WriteLn(IntToStr(CompareText('ABC', 'abd')) + ' ' + IntToStr(CompareStr('b', 'a')));
  if SameText('Hello', 'HELLO') then WriteLn('same');
  WriteLn(QuotedStr('it''s'));
end.
