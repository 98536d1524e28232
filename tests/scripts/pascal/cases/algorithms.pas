program Algo;
type
  TItem = record Key: Integer; Name: string; end;
  TItems = array of TItem;
var
  items: TItems;
  i, j, n, seed: Integer;
  tmp: TItem;
  s, acc: string;
  primes: array[2..200] of Boolean;
  fibs: array[0..30] of Int64;
  counts: array[0..9] of Integer;

function NextRand: Integer;
begin
  seed := (seed * 1103 + 12345) mod 65536;
  if seed < 0 then seed := -seed;
  Result := seed;
end;

function Gcd(a, b: Integer): Integer;
begin
  if b = 0 then Result := a else Result := Gcd(b, a mod b);
end;

procedure QuickSort(var a: TItems; lo, hi: Integer);
var p, l, r: Integer; t: TItem;
begin
  l := lo; r := hi; p := a[(lo + hi) div 2].Key;
  repeat
    while a[l].Key < p do Inc(l);
    while a[r].Key > p do Dec(r);
    if l <= r then
    begin
      t := a[l]; a[l] := a[r]; a[r] := t;
      Inc(l); Dec(r);
    end;
  until l > r;
  if lo < r then QuickSort(a, lo, r);
  if l < hi then QuickSort(a, l, hi);
end;

function Reverse(const s: string): string;
var k: Integer;
begin
  Result := '';
  for k := Length(s) downto 1 do Result := Result + s[k];
end;

function Caesar(s: string; shift: Integer): string;
var k: Integer;
begin
  for k := 1 to Length(s) do
    if (s[k] >= 'a') and (s[k] <= 'z') then
      s[k] := Chr(Ord('a') + (Ord(s[k]) - Ord('a') + shift) mod 26);
  Result := s;
end;

begin
  seed := 42;
  n := 200;
  SetLength(items, n);
  for i := 0 to n - 1 do
  begin
    items[i].Key := NextRand mod 1000;
    items[i].Name := 'n' + IntToStr(i);
  end;
  QuickSort(items, 0, n - 1);
  acc := '';
  for i := 0 to 9 do acc := acc + IntToStr(items[i * 20].Key) + ':' + items[i * 20].Name + ' ';
  WriteLn(acc);
  for i := 2 to 200 do primes[i] := True;
  for i := 2 to 200 do
    if primes[i] then
    begin
      j := i * i;
      while j <= 200 do begin primes[j] := False; j := j + i; end;
    end;
  n := 0; for i := 2 to 200 do if primes[i] then Inc(n);
  WriteLn('primes ' + IntToStr(n));
  fibs[0] := 0; fibs[1] := 1;
  for i := 2 to 30 do fibs[i] := fibs[i - 1] + fibs[i - 2];
  WriteLn('fib ' + IntToStr(fibs[30]));
  WriteLn('gcd ' + IntToStr(Gcd(1071, 462)));
  s := 'hello world';
  WriteLn(Reverse(s) + ' ' + Caesar(s, 3) + ' ' + Caesar(Caesar(s, 3), 23));
  for i := 0 to 9 do counts[i] := 0;
  for i := 1 to 1000 do Inc(counts[NextRand mod 10]);
  acc := '';
  for i := 0 to 9 do acc := acc + IntToStr(counts[i]) + ',';
  WriteLn(acc);
  n := 1;
  for i := 1 to 40 do n := n * 3 + i;
  WriteLn('wrap ' + IntToStr(n));
  i := -17;
  WriteLn(IntToStr(i div 5) + ' ' + IntToStr(i mod 5) + ' ' + IntToStr(i shr 28) + ' ' + IntToStr(not i));
  s := '';
  for i := 1 to 5 do
    case i of
      1: s := s + 'one ';
      2, 3: s := s + 'few ';
    else
      s := s + 'many ';
    end;
  WriteLn(s);
  WriteLn(UpperCase(Copy('abcdefgh', 3, 4)) + IntToStr(Pos('de', 'abcdefgh')));
end.
