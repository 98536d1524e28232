const
  Max = 10;
  Half = Max div 2;
  Greeting = 'Hi' + '!';
  Ratio = 1.5;
  Flag = True;
  Counter: Integer = 7;
type TSmall = 1..Max;
var v: TSmall; s: string = 'init';
begin
  WriteLn(IntToStr(Max) + ' ' + IntToStr(Half) + ' ' + Greeting + ' ' + FloatToStr(Ratio));
  if Flag then WriteLn('flag');
  Counter := Counter + 1; WriteLn(IntToStr(Counter));
  v := 3; WriteLn(IntToStr(v) + ' ' + IntToStr(High(TSmall)) + ' ' + s);
  WriteLn(IntToStr(SizeOf(Integer)) + IntToStr(SizeOf(Byte)) + IntToStr(SizeOf(Int64)));
end.
