var a: array[0..2] of Integer; i: Integer;
begin
  WriteLn('before');
  i := 3;
  a[i] := 1;
  WriteLn('after');
end.
