program Strs;
type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TDays = set of TDay;
  TRec = record A: array[1..3] of Integer; S: string; D: TDays; end;
var
  r1, r2: TRec;
  s, t, u: string;
  i, k: Integer;
  d: TDay;
  words: array of string;
  b: Byte; w: Word; si: ShortInt; c: Cardinal; i64: Int64;
  x: Double;

function Join(const a: array of string; const sep: string): string;
var k: Integer;
begin
  Result := '';
  for k := Low(a) to High(a) do
  begin
    if k > Low(a) then Result := Result + sep;
    Result := Result + a[k];
  end;
end;

procedure Split(const s: string; var parts: array of string; var count: Integer);
begin
  count := 0;
end;

function CountChar(const s: string; ch: Char): Integer;
var k: Integer;
begin
  Result := 0;
  for k := 1 to Length(s) do if s[k] = ch then Inc(Result);
end;

begin
  r1.A[1] := 1; r1.A[2] := 2; r1.A[3] := 3; r1.S := 'one'; r1.D := [Mon, Wed];
  r2 := r1;
  r2.A[2] := 20; r2.S := r2.S + '!'; Include(r2.D, Sun);
  WriteLn(IntToStr(r1.A[2]) + r1.S + ' ' + IntToStr(r2.A[2]) + r2.S);
  k := 0; for d := Mon to Sun do if d in r2.D then k := k + Ord(d); WriteLn(IntToStr(k));
  SetLength(words, 4);
  words[0] := 'alpha'; words[1] := 'beta'; words[2] := 'gamma'; words[3] := 'delta';
  WriteLn(Join(words, ', '));
  s := 'The quick brown fox jumps over the lazy dog';
  WriteLn(IntToStr(CountChar(s, 'o')) + ' ' + IntToStr(Length(s)) + ' ' + IntToStr(Pos('fox', s)));
  t := s; Delete(t, 5, 6); Insert('slow ', t, 5); WriteLn(t);
  u := '';
  i := 1;
  while i <= Length(s) do
  begin
    if s[i] = ' ' then u := u + '_' else u := u + UpperCase(s[i]);
    i := i + 3;
  end;
  WriteLn(u);
  b := 200; b := b + 100; w := 65000; w := w + 1000; si := -100; si := si - 100;
  c := 4000000000; c := c + 500000000; i64 := 5000000000; i64 := i64 * 3;
  WriteLn(IntToStr(b) + ' ' + IntToStr(w) + ' ' + IntToStr(si) + ' ' + IntToStr(c) + ' ' + IntToStr(i64));
  x := 10 / 4; WriteLn(FloatToStr(x)); // "/" between integers divides as integers (2)
  x := 2.5; WriteLn(IntToStr(Round(x)) + ' ' + IntToStr(Round(x + 1)) + ' ' + IntToStr(Trunc(-x)));
  WriteLn(Format('%5.2f|%-6s|%04d|%x', [3.14159, 'ab', 42, 255]));
  s := '';
  repeat
    s := s + Chr(Ord('A') + Length(s));
  until Length(s) >= 5;
  WriteLn(s + ' ' + LowerCase(s) + ' ' + Copy(s, 2, 2) + StringOfChar('*', 3));
  WriteLn(Trim('   padded   ') + '|' + TrimLeft('  l') + '|' + TrimRight('r  ') + '|');
  k := 0;
  for i := 1 to 10 do
  begin
    if i mod 3 = 0 then Continue;
    if i > 8 then Break;
    k := k + i;
  end;
  WriteLn(IntToStr(k));
  WriteLn(IntToStr(Ord(High(TDay))) + ' ' + IntToStr(Ord(Succ(Mon))) + ' ' + IntToStr(Ord(Pred(Sun))));
end.
