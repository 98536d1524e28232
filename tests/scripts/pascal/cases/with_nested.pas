type
  TInner = record V: Integer; end;
  TOuter = record Name: string; Inner: TInner; Items: array[1..2] of TInner; end;
var o: TOuter; list: array of TOuter;
begin
  with o do
  begin
    Name := 'outer';
    Inner.V := 5;
    with Inner do V := V + 1;
    Items[2].V := 7;
  end;
  WriteLn(o.Name + ' ' + IntToStr(o.Inner.V) + ' ' + IntToStr(o.Items[2].V));
  SetLength(list, 2);
  list[1] := o;
  list[1].Items[1].V := 3;
  with list[1] do Name := 'copy';
  WriteLn(list[1].Name + ' ' + IntToStr(list[1].Items[1].V) + ' ' + o.Name + ' ' + IntToStr(o.Items[1].V));
end.
