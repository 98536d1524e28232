begin
  WriteLn(Format('%d|%5d|%-5d|%.3d|%x|%u', [42, 42, 42, 7, 255, 3]));
  WriteLn(Format('%s|%8s|%-8s|%.2s', ['abc', 'abc', 'abc', 'abc']));
  WriteLn(Format('%.2f|%8.3f|%f|%n|%e', [3.14159, 2.5, 1, 1234567.891, 1234.5]));
  WriteLn(Format('%g|%g', [0.5, 100]));
  WriteLn(Format('%1:s %0:s %%', ['world', 'hello']));
  WriteLn(Format('%*d|%-*d|', [4, 1, 3, 2]));
  WriteLn(Format('no args', []));
  try
    WriteLn(Format('%d', ['text']));
  except
    WriteLn('bad format: ' + ExceptionParam);
  end;
end.
