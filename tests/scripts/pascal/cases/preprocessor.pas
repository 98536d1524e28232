program Pre;
{$DEFINE FEATURE}
{$IFDEF FEATURE}
const Mode = 'feature';
{$ELSE}
const Mode = 'plain';
{$ENDIF}
{$IFNDEF MISSING}
const Other = 'no missing';
{$ENDIF}
{$UNDEF FEATURE}
{$IFDEF FEATURE}
  this text is skipped (* even *) with { junk }
{$ENDIF}
{$I include_helper.inc}
{$INCLUDE include_helper2.inc}
begin
  WriteLn(Mode + ' ' + Other + ' ' + Helper + ' ' + IntToStr(Helper2));
end.
