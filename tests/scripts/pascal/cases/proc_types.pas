type TFunc = function(X: Integer): Integer;
var f: TFunc;
function Double(X: Integer): Integer; begin Result := X * 2; end;
function Square(X: Integer): Integer; begin Result := X * X; end;
function Apply(fn: TFunc; v: Integer): Integer; begin Result := fn(v); end;
begin
  f := @Double; WriteLn(IntToStr(f(5)));
  f := @Square; WriteLn(IntToStr(Apply(f, 4)));
  if Assigned(f) then WriteLn('assigned');
  f := nil; if not Assigned(f) then WriteLn('nil');
end.
