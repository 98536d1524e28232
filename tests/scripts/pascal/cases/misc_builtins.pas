type TE = (eA, eB, eC); TR = record A: Integer; B: Byte; end;
var g: Integer; l: TStringList; r: TR; i64: Int64;
procedure LoopGlobal; begin for g := 1 to 3 do Write(IntToStr(g)); WriteLn(''); end;
begin
  WriteLn(IntToStr(Low(Integer)) + ' ' + IntToStr(High(Integer)) + ' ' + IntToStr(High(Byte)) + ' ' + IntToStr(Ord(Low(TE))) + ' ' + IntToStr(Ord(High(TE))));
  WriteLn(IntToStr(High(Int64)) + ' ' + IntToStr(Low(ShortInt)) + ' ' + IntToStr(High(Word)));
  WriteLn(IntToStr(SizeOf(r)) + ' ' + IntToStr(SizeOf(TE)) + ' ' + IntToStr(SizeOf(Char)));
  LoopGlobal; WriteLn(IntToStr(g));
  l := TStringList.Create;
  if Assigned(l) then WriteLn('assigned object');
  l.Free;
  try
    RaiseException(erCustomError, 'where');
  except
    if (ExceptionProc = 0) and (ExceptionPos > 0) then WriteLn('position known');
  end;
  i64 := 1; i64 := i64 shl 40; WriteLn(IntToStr(i64));
  WriteLn(IntToStr(Trunc(1e10)) + ' ' + IntToStr(Round(-0.5)) + ' ' + IntToStr(Round(1.5)));
  WriteLn(BoolToStr(True) + ' ' + BoolToStr(1 > 2));
  try WriteLn(IntToStr(Round(1e30))); except WriteLn('round overflow'); end;
  try WriteLn(FloatToStr(Sqrt(-1))); except WriteLn('sqrt error'); end;
  try WriteLn(FloatToStr(1.0 / 0)); except WriteLn('float div zero'); end;
end.
