function F: string;
begin
  Result := 'a';
  try
    Result := Result + 'b';
    Exit;
    Result := Result + 'never';
  finally
    Result := Result + 'c';
  end;
end;
var i: Integer; s: string;
begin
  WriteLn(F);
  s := '';
  for i := 1 to 5 do
  begin
    try
      if i = 3 then Break;
      s := s + IntToStr(i);
    finally
      s := s + '.';
    end;
  end;
  WriteLn(s);
  s := '';
  i := 0;
  while i < 3 do
  begin
    Inc(i);
    try
      try
        if i = 2 then RaiseException(erCustomError, 'two');
        s := s + 'ok';
      finally
        s := s + 'f';
      end;
    except
      s := s + 'E';
    end;
  end;
  WriteLn(s);
end.
