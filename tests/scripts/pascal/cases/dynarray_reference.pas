// Dynamic arrays are references: assignment and value parameters share the
// array until SetLength gives one holder a copy of its own. Static arrays,
// records and strings are values.
type
  TInts = array of Integer;
  TFixed = array[1..3] of Integer;
  THolder = record Name: string; Items: TInts; end;
var a, b, c: TInts; f1, f2: TFixed; h1, h2: THolder; s1, s2: string; i: Integer;

function Show(const x: TInts): string;
var k: Integer;
begin
  Result := '';
  for k := 0 to GetArrayLength(x) - 1 do Result := Result + IntToStr(x[k]) + ' ';
  Result := Trim(Result);
end;

procedure SetFirst(x: TInts; v: Integer); begin x[0] := v; end;
procedure Regrow(x: TInts); begin SetLength(x, 5); x[0] := -1; end;
procedure GrowVar(var x: TInts); begin SetLength(x, 4); x[3] := 4; end;
procedure FillFixed(x: TFixed); begin x[1] := 99; end;
procedure FillOpen(x: array of Integer); begin x[0] := -5; WriteLn('callee: ' + IntToStr(x[0])); end;

begin
  SetLength(a, 3);
  for i := 0 to 2 do a[i] := i + 1;
  b := a;
  b[1] := 20;
  WriteLn('shared: ' + Show(a) + ' / ' + Show(b));
  SetLength(b, 3);
  b[0] := 10;
  WriteLn('after SetLength: ' + Show(a) + ' / ' + Show(b));
  c := a;
  SetArrayLength(c, 2);
  c[0] := 7;
  WriteLn('SetArrayLength: ' + Show(a) + ' / ' + Show(c));
  SetFirst(a, 100);
  WriteLn('value parameter: ' + Show(a));
  Regrow(a);
  WriteLn('SetLength in callee: ' + Show(a));
  GrowVar(a);
  WriteLn('var parameter: ' + Show(a));
  b := a;
  a := nil;
  WriteLn('nil leaves the other: ' + IntToStr(GetArrayLength(a)) + ' ' + Show(b));
  FillOpen(b);
  WriteLn('open array parameter is a copy: ' + Show(b));
  f1[1] := 1; f1[2] := 2; f1[3] := 3;
  f2 := f1;
  f2[1] := 50;
  FillFixed(f1);
  WriteLn('static: ' + IntToStr(f1[1]) + ' ' + IntToStr(f2[1]));
  h1.Name := 'one';
  SetLength(h1.Items, 1);
  h1.Items[0] := 1;
  h2 := h1;
  h2.Name := 'two';
  h2.Items[0] := 2;
  WriteLn('record: ' + h1.Name + ' ' + IntToStr(h1.Items[0]) + ' ' + h2.Name + ' ' + IntToStr(h2.Items[0]));
  s1 := 'abc';
  s2 := s1;
  s2[1] := 'X';
  WriteLn('string: ' + s1 + ' ' + s2);
end.
