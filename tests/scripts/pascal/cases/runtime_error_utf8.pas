// Error columns count characters, also after non-ASCII text on the line.
var s: string; a: array[0..1] of Integer; i: Integer;
begin
  i := 5; s := 'äöü'; a[i] := 1;
end.
