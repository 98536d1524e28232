type TColor = (clRed, clGreen, clBlue);
var i: Integer; s: string; c: TColor; ch: Char;
function Describe(n: Integer): string;
begin
  case n of
    0: Result := 'zero';
    1, 2, 3: Result := 'small';
    4..9: Result := 'digit';
  else
    Result := 'big';
  end;
end;
begin
  for i := 0 to 10 do Write(Describe(i) + ' ');
  WriteLn('');
  s := 'beta';
  case s of
    'alpha': WriteLn('A');
    'beta', 'gamma': WriteLn('B or G');
  end;
  c := clBlue;
  case c of clRed: WriteLn('red'); clBlue: WriteLn('blue'); end;
  ch := 'q';
  case ch of 'a'..'m': WriteLn('first half'); 'n'..'z': WriteLn('second half'); end;
  case 99 of 1: WriteLn('one'); end;
  WriteLn('end');
end.
