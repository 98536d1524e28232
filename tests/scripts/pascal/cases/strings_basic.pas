var s, t: string; c: Char;
begin
  s := 'Hello';
  t := s; t[1] := 'J';
  WriteLn(s + ' ' + t);
  WriteLn(IntToStr(Length(s)) + ' ' + s[2]);
  WriteLn(Copy(s, 2, 3) + '|' + Copy(s, 0, 2) + '|' + Copy(s, -5, 1) + '|' + Copy(s, 4, 100) + '|' + Copy(s, 9, 1) + '|' + Copy(s, 2, -1) + '|');
  WriteLn(IntToStr(Pos('l', s)) + ' ' + IntToStr(Pos('', s)) + ' ' + IntToStr(Pos('z', s)) + ' ' + IntToStr(PosEx('l', s, 4)));
  t := 'abcdef'; Delete(t, 2, 2); WriteLn(t);
  t := 'abcdef'; Delete(t, 0, 2); WriteLn(t);
  t := 'abcdef'; Delete(t, 5, 10); WriteLn(t);
  t := 'abc'; Insert('XY', t, 2); WriteLn(t);
  t := 'abc'; Insert('XY', t, 10); WriteLn(t);
  WriteLn(UpperCase('abc-Z') + LowerCase('ABC-z'));
  WriteLn('[' + Trim('  a b  ') + '][' + TrimLeft('  a ') + '][' + TrimRight(' a  ') + ']');
  WriteLn('[' + PadL('7', 3) + '][' + PadR('7', 3) + '][' + PadZ('7', 3) + '][' + PadL('1234', 2) + ']');
  WriteLn(Replicate('-', 5) + StringOfChar('=', 3));
  c := 'x'; s := c; s := s + c + 'y'; WriteLn(s);
  c := s[3]; WriteLn(c);
  s := 'é'; WriteLn(IntToStr(Length(s)));
  WriteLn(AnsiUpperCase('éa') + AnsiLowerCase('ÉA'));
  s := 'abc'; SetLength(s, 2); WriteLn(s);
  if 'abc' < 'abd' then WriteLn('less');
  if ('b' > 'a') and ('abc' = 'ab' + 'c') then WriteLn('cmp ok');
  WriteLn(#65#66'C'#13#10'D');
  WriteLn('it''s');
end.
