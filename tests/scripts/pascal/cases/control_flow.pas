var i, j, n: Integer; s: string;
label Done;
begin
  s := '';
  for i := 1 to 5 do s := s + IntToStr(i);
  for i := 5 downto 1 do s := s + IntToStr(i);
  WriteLn(s);
  n := 0; i := 0;
  while i < 10 do begin Inc(i); if i mod 2 = 0 then Continue; if i > 7 then Break; n := n + i; end;
  WriteLn(IntToStr(n) + ' ' + IntToStr(i));
  n := 0;
  repeat Inc(n) until n >= 3;
  WriteLn(IntToStr(n));
  for i := 3 to 1 do WriteLn('never');
  s := '';
  for i := 1 to 3 do for j := 1 to 3 do begin if j = 2 then Break; s := s + IntToStr(i) + IntToStr(j) + ' '; end;
  WriteLn(s);
  i := 0;
  if i = 0 then WriteLn('zero') else WriteLn('nonzero');
  if (i > 0) or (i = 0) then WriteLn('or ok');
  if not (i <> 0) then WriteLn('not ok');
  goto Done;
  WriteLn('skipped');
Done:
  WriteLn('after goto');
end.
