var s: string; n, z: Integer;
procedure Fails; begin RaiseException(erCustomError, 'custom failure'); end;
function Divide(a, b: Integer): Integer; begin Result := a div b; end;
begin
  try
    Fails;
    WriteLn('not reached');
  except
    WriteLn('caught: ' + ExceptionParam);
    if ExceptionType = erCustomError then WriteLn('custom type');
  end;
  z := 0;
  try
    n := Divide(1, z);
  except
    WriteLn('div: ' + ExceptionToString(ExceptionType, ExceptionParam));
  end;
  s := '';
  try
    try
      s := s + 'a';
      Fails;
    finally
      s := s + 'f';
    end;
  except
    s := s + 'e';
  end;
  WriteLn(s);
  try
    s := 'abc';
    s := s[10];
  except
    WriteLn('string index');
  end;
  for n := 1 to 3 do
  begin
    try
      if n = 2 then Continue;
      Write(IntToStr(n));
    finally
      Write('F');
    end;
  end;
  WriteLn('');
  try
    try RaiseException(erCustomError, 'inner'); except WriteLn('handled ' + ExceptionParam); raise; end;
  except
    WriteLn('reraised ' + ExceptionParam);
  end;
  try raise 'plain'; except WriteLn(ExceptionParam); end;
  try
    RaiseException(erCustomError, 'on handler');
  except
    on E: Exception do WriteLn('on: ' + ExceptionParam);
  end;
end.
