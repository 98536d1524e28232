var calls: Integer; l: TStringList;
function Hit(v: Boolean): Boolean; begin Inc(calls); Result := v; end;
begin
  calls := 0;
  if Hit(False) and Hit(True) then WriteLn('no');
  WriteLn(IntToStr(calls));
  calls := 0;
  if Hit(True) or Hit(True) then WriteLn('yes');
  WriteLn(IntToStr(calls));
  l := nil;
  if (l <> nil) and (l.Count > 0) then WriteLn('never') else WriteLn('guarded');
  calls := 0;
  if not (Hit(False) or Hit(False)) then WriteLn('both false');
  WriteLn(IntToStr(calls));
end.
