program LibraryLanguage;
// Language features plain scripts use: overloaded routines, enumerations with
// explicit values, routines assigned to procedural variables without @, Copy
// of dynamic arrays, Exception.CreateFmt. The expected output is what Free
// Pascal in Delphi mode prints for this same file.
{$mode delphi}
uses SysUtils;
type
  TColor = (clNone, clRed = 4, clGreen, clBlue = 10);
  TIntFunc = function(X: Integer): Integer;
  TNotify = procedure(const S: string);
  TInts = array of Integer;
var
  f: TIntFunc;
  p: TNotify;
  a, b: TInts;
  c: TColor;
  i: Integer;
  s: string;

function Describe(X: Integer): string; overload;
begin
  Result := 'Integer ' + IntToStr(X);
end;

function Describe(const X: string): string; overload;
begin
  Result := 'string ' + X;
end;

function Describe(X: Double): string; overload;
begin
  Result := 'Double ' + FloatToStr(X);
end;

function Describe(X, Y: Integer): string; overload;
begin
  Result := 'two ' + IntToStr(X + Y);
end;

function Twice(X: Integer): Integer;
begin
  Result := X * 2;
end;

function Square(X: Integer): Integer;
begin
  Result := X * X;
end;

procedure Shout(const S: string);
begin
  WriteLn(UpperCase(S));
end;

function Apply(F: TIntFunc; X: Integer): Integer;
begin
  Result := F(X);
end;

begin
  WriteLn(Describe(7) + '|' + Describe('seven') + '|' + Describe(7.5) + '|' + Describe(3, 4));
  WriteLn(IntToStr(Ord(clNone)) + ' ' + IntToStr(Ord(clRed)) + ' ' + IntToStr(Ord(clGreen)) + ' ' + IntToStr(Ord(clBlue))
    + ' ' + IntToStr(Ord(High(TColor))) + ' ' + IntToStr(Ord(Succ(clRed))));
  c := clGreen;
  if c > clRed then
    WriteLn('ordered');
  case c of
    clRed: WriteLn('red');
    clGreen: WriteLn('green');
  end;
  f := Twice;
  WriteLn(IntToStr(f(21)));
  f := @Square;
  WriteLn(IntToStr(f(5)) + ' ' + IntToStr(Apply(Twice, 8)) + ' ' + IntToStr(Apply(Square, 3)));
  p := Shout;
  p('loud');
  SetLength(a, 5);
  for i := 0 to 4 do
    a[i] := i * 10;
  b := Copy(a, 1, 3);
  b[0] := -1;
  WriteLn(IntToStr(Length(b)) + ' ' + IntToStr(b[0]) + ' ' + IntToStr(b[2]) + ' ' + IntToStr(a[1]));
  b := Copy(a);
  a[0] := 99;
  WriteLn(IntToStr(Length(b)) + ' ' + IntToStr(b[0]) + ' ' + IntToStr(Length(Copy(a, 3))) + ' ' + IntToStr(Length(Copy(a, 9, 2))));
  try
    raise Exception.CreateFmt('%s failed after %d tries', ['Fetch', 3]);
  except
    on E: Exception do
      WriteLn(E.Message);
  end;
  try
    raise EConvertError.CreateFmt('bad %.1f', [2.25]);
  except
    on E: EConvertError do
      WriteLn('EConvertError ' + E.Message);
  end;
  s := '';
  for c := clNone to clGreen do
    s := s + IntToStr(Ord(c)) + ',';
  WriteLn(s);
end.
