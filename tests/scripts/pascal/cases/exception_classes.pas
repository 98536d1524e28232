// "on E: Class do" takes exceptions of that class and its descendants; the
// first matching handler runs, "else" takes the rest, and an exception no
// handler takes goes on to the enclosing try.
var i: Integer; fixed: array[1..3] of Integer;

procedure Provoke(kind: Integer);
var zero: Integer;
begin
  zero := 0;
  case kind of
    0: raise Exception.Create('plain');
    1: raise EConvertError.Create('made by script');
    2: WriteLn(IntToStr(kind div zero));
    3: RaiseException(erCustomError, 'custom');
    4: StrToFloat('twelve');
    5: fixed[kind] := 1;
    6: raise 'a string';
  end;
end;

begin
  for i := 0 to 6 do
    try
      try
        Provoke(i);
      except
        on E: EConvertError do WriteLn(IntToStr(i) + ' convert: ' + E.Message);
        on EDivByZero do WriteLn(IntToStr(i) + ' division: ' + ExceptionParam);
      end;
    except
      on E: ERangeError do WriteLn(IntToStr(i) + ' range: ' + E.Message);
      on E: Exception do
      begin
        if E is EConvertError then WriteLn('never');
        WriteLn(IntToStr(i) + ' outer: ' + E.Message);
      end;
    end;
  try
    Provoke(1);
  except
    on EDivByZero do WriteLn('never');
  else
    WriteLn('else: ' + ExceptionParam);
  end;
  try
    try
      Provoke(2);
    except
      on E: EConvertError do WriteLn('never');
    end;
  except
    WriteLn('plain except after no match: ' + ExceptionParam);
  end;
  try
    try
      Provoke(1);
    except
      on E: Exception do
      begin
        WriteLn('re-raise ' + E.Message);
        raise;
      end;
    end;
  except
    on E: EConvertError do WriteLn('class kept: ' + E.Message);
  end;
  Provoke(4);
  WriteLn('not reached');
end.
