// Nested routines see the constants, types and routines around them (not
// their variables: see the compile errors); they may recurse and nest deeper.
function Outer(x: Integer): Integer;
const Factor = 3;
type TPair = record A, B: Integer; end;

  function Inner(y: Integer): Integer;
  var p: TPair;
  begin
    p.A := y;
    p.B := Factor;
    Result := p.A * p.B;
  end;

  function Countdown(n: Integer): string;
    function Mark(k: Integer): string;
    begin
      Result := '<' + IntToStr(k) + '>';
    end;
  begin
    if n = 0 then
      Result := Mark(0)
    else
      Result := Mark(n) + Countdown(n - 1);
  end;

begin
  Result := Inner(x) + 1;
  WriteLn(Countdown(2));
  if x > 0 then
    Result := Result + Outer(x - 1);
end;

procedure Twice(var s: string);
  procedure Add(var t: string);
  begin
    t := t + t;
  end;
begin
  Add(s);
end;

var s: string;
begin
  WriteLn(IntToStr(Outer(2)));
  s := 'ab';
  Twice(s);
  WriteLn(s);
end.
