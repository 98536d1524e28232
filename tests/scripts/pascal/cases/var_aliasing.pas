// Two var arguments into the same static array or record: both write into
// the one container (the call must not copy it between the two).
type
  TPair = record A, B: string; end;
  THolder = record Items: array[0..1] of string; end;
  TArr3 = array[0..2] of string;
var
  g: TArr3;
  p: TPair;
  h: THolder;
  n: array[1..2] of Integer;
  i, j: Integer;
  list: array[0..4] of string;
  s: string;
  copyOfG: TArr3;

procedure Swap(var x, y: string);
var t: string;
begin
  t := x; x := y; y := t;
end;

procedure AddBoth(var x, y: Integer);
begin
  x := x + 1;
  y := y + 10;
end;

procedure WriteThrough(var x: string);
begin
  g[2] := 'owner';
  x := 'param';
end;

begin
  g[0] := '1'; g[1] := '2'; g[2] := '3';
  Swap(g[0], g[1]);
  WriteLn(g[0] + g[1] + g[2]);

  list[0] := 'ccc'; list[1] := 'aaa'; list[2] := 'eee'; list[3] := 'bbb'; list[4] := 'ddd';
  for i := 0 to 3 do
    for j := 0 to 3 - i do
      if list[j] > list[j + 1] then
        Swap(list[j], list[j + 1]);
  s := '';
  for i := 0 to 4 do s := s + list[i] + ' ';
  WriteLn(s);

  p.A := 'a'; p.B := 'b';
  Swap(p.A, p.B);
  WriteLn(p.A + p.B);

  h.Items[0] := 'x'; h.Items[1] := 'y';
  Swap(h.Items[0], h.Items[1]);
  WriteLn(h.Items[0] + h.Items[1]);

  n[1] := 0; n[2] := 0;
  AddBoth(n[1], n[1]);
  WriteLn(IntToStr(n[1]) + ' ' + IntToStr(n[2]));
  AddBoth(n[1], n[2]);
  WriteLn(IntToStr(n[1]) + ' ' + IntToStr(n[2]));

  // A copy taken before the call keeps its own values.
  copyOfG := g;
  Swap(g[0], g[2]);
  WriteLn(g[0] + g[1] + g[2] + ' ' + copyOfG[0] + copyOfG[1] + copyOfG[2]);

  // The callee writes through the variable and through the parameter.
  WriteThrough(g[0]);
  WriteLn(g[0] + ' ' + g[2]);

  with p do Swap(A, B);
  WriteLn(p.A + p.B);
end.
