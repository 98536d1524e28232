// A run-time error inside an include file names that file.
{$I include_fault.inc}
begin
  WriteLn('before');
  Store(2);
end.
