var o: TObject; l: TStringList;
begin
  try
    raise Exception.Create('made by create');
  except
    on E: Exception do WriteLn('message: ' + E.Message);
  end;
  try
    RaiseException(erCustomError, 'from raise');
  except
    on Ex: Exception do
    begin
      WriteLn(Ex.Message);
      WriteLn(ExceptionParam);
    end;
  end;
  l := TStringList.Create;
  o := l;
  if o is TStringList then WriteLn('is list');
  if not (o is Exception) then WriteLn('not exception');
  (o as TStringList).Add('via as');
  WriteLn(l[0]);
  try
    (o as Exception).Message;
  except
    WriteLn(ExceptionParam);
  end;
  l.Free;
end.
