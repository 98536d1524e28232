var g: Integer;
procedure Swap(var a, b: Integer);
var t: Integer;
begin t := a; a := b; b := t; end;
function Add(a: Integer; b: Integer = 10): Integer;
begin Add := a + b; end;
procedure SetOut(out s: string); begin s := 'out value'; end;
function Fact(n: Integer): Int64;
begin if n <= 1 then Result := 1 else Result := n * Fact(n - 1); end;
function EarlyExit(n: Integer): string;
begin
  Result := 'start';
  if n > 0 then Exit;
  Result := 'end';
end;
function ExitValue: Integer; begin Exit(42); end;
procedure Later; forward;
procedure CallsLater; begin Later; end;
procedure Later; begin WriteLn('later called'); end;
procedure UsesUndeclaredYet; begin DeclaredAfter(3); end;
procedure DeclaredAfter(n: Integer); begin g := g + n; end;
procedure Konst(const s: string); begin WriteLn('const ' + s); end;
var x, y: Integer; s: string;
begin
  x := 1; y := 2; Swap(x, y); WriteLn(IntToStr(x) + IntToStr(y));
  WriteLn(IntToStr(Add(1)) + ' ' + IntToStr(Add(1, 2)));
  SetOut(s); WriteLn(s);
  WriteLn(IntToStr(Fact(20)));
  WriteLn(EarlyExit(1) + ' ' + EarlyExit(0) + ' ' + IntToStr(ExitValue));
  CallsLater;
  g := 0; UsesUndeclaredYet; UsesUndeclaredYet; WriteLn(IntToStr(g));
  Konst('x');
end.
