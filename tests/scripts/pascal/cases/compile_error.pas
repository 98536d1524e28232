begin
  WriteLn('x')
  WriteLn('y');
end.
