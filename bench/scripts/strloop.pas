program StrLoop;
var
  page, chunk, part, acc: string;
  i, p, total: Integer;
begin
  page := '';
  for i := 1 to 16384 do
    page := page + 'abcdefghijklmnopqrstuvwxyz <td class="x">  value ' + IntToStr(i mod 10) + ' </td>   ';
  page := Copy(page, 1, 1048576);
  total := 0;
  for i := 1 to 300000 do
  begin
    chunk := Copy(page, (i * 4099) mod 1040000 + 1, 4096);
    p := Pos('<td', chunk);
    Delete(chunk, 1, p - 1);
    p := Pos('</td>', chunk);
    part := Copy(chunk, 1, p + 4);
    part := UpperCase(Trim(part));
    total := total + Length(part);
  end;
  WriteLn(IntToStr(total));
end.
