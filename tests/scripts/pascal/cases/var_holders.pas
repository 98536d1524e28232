// A copy of a record or static array made while a var argument points into
// it is a copy of its own: the writes through the argument stay out of it.
type
  TArr3 = array[0..2] of string;
  TRec = record Name: string; Items: TArr3; end;
var
  g, other: TArr3;
  r, rcopy: TRec;
  list: array of TRec;
  pairs: array[0..1] of TRec;
  saved: TRec;

procedure CopyWhileHeld(var s: string);
begin
  other := g;
  s := 'held';
end;

procedure ValueWhileHeld(var s: string; v: TArr3);
begin
  s := 'written';
  WriteLn(v[0] + ' ' + g[0]);
end;

procedure LocalCopy(var s: string);
var mine: TArr3;
begin
  mine := g;
  s := 'late';
  WriteLn(mine[1] + ' ' + g[1]);
end;

procedure RecordCopy(var s: string);
begin
  rcopy := r;
  s := 'inner';
  WriteLn(rcopy.Items[2] + ' ' + r.Items[2]);
end;

procedure DynShared(var s: string);
var alias: array of TRec;
begin
  alias := list;
  s := 'shared';
  WriteLn(alias[0].Name);
end;

begin
  g[0] := 'v'; g[1] := 'w';
  CopyWhileHeld(g[0]);
  WriteLn(g[0] + ' ' + other[0]);
  g[0] := 'a';
  ValueWhileHeld(g[0], g);
  LocalCopy(g[1]);
  r.Items[2] := 'before';
  RecordCopy(r.Items[2]);
  SetLength(list, 1);
  DynShared(list[0].Name);
  pairs[0].Name := 'first';
  with pairs[0] do
  begin
    saved := pairs[0];
    Name := 'renamed';
  end;
  WriteLn(saved.Name + ' ' + pairs[0].Name);
end.
