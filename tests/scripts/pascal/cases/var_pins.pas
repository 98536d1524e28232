// Pins taken for var arguments end with the call, also when the call raises,
// recurses or replaces the container.
type
  TRec = record Name: string; Tags: array of string; end;
  TArr3 = array[0..2] of string;
var
  g: TArr3;
  recs: array of TRec;
  r: TRec;
  other: TArr3;
  depth: Integer;

procedure Fail(var s: string);
begin
  s := 'changed before the error';
  raise Exception.Create('inside');
end;

procedure Recurse(var s: string; n: Integer);
begin
  s := s + IntToStr(n);
  if n > 0 then
    Recurse(g[n mod 3], n - 1);
end;

procedure Replace(var s: string);
begin
  SetLength(recs, 0);
  s := 'into the old record';
  depth := Length(recs);
end;

begin
  g[0] := 'a';
  try
    Fail(g[0]);
  except
    on E: Exception do WriteLn(E.Message + ': ' + g[0]);
  end;
  // The array is no longer held: a copy and a write keep apart.
  other := g;
  g[0] := 'b';
  WriteLn(other[0] + ' ' + g[0]);

  g[0] := ''; g[1] := ''; g[2] := '';
  Recurse(g[0], 5);
  WriteLn(g[0] + ' ' + g[1] + ' ' + g[2]);

  SetLength(recs, 2);
  recs[1].Name := 'x';
  Replace(recs[1].Name);
  WriteLn(IntToStr(Length(recs)) + ' ' + IntToStr(depth));

  SetLength(r.Tags, 2);
  with r do
  begin
    Name := 'rec';
    Tags[1] := 't1';
    SetLength(Tags, 3);
    Tags[2] := 't2';
  end;
  WriteLn(r.Name + ' ' + r.Tags[1] + ' ' + r.Tags[2] + ' ' + IntToStr(Length(r.Tags)));
end.
