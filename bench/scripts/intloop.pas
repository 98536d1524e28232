program IntLoop;
var
  i, k: Integer;
begin
  k := 0;
  for i := 1 to 30000000 do
  begin
    k := k + (i mod 7) * 3;
    if k > 1000000 then
      k := k - 1000000;
  end;
  WriteLn(IntToStr(k));
end.
