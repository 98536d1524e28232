program LibraryStrings;
// The string routines of the system library, one case a line: name, then the
// result between bars. The expected output is what Free Pascal in Delphi mode
// prints for this same file, except where a line says the dialect differs.
{$mode delphi}
uses SysUtils, StrUtils, Math;
var
  s: string;

begin
  WriteLn('UpCase|' + UpCase('a') + UpCase('Z') + UpCase('1') + '|');
  WriteLn('UpperCase|' + UpperCase('abc-Zy') + '|' + LowerCase('ABC-zY') + '|');
  // Strings are UTF-8 bytes: the Ansi forms also map Latin-1 letters written as two bytes (fpc garbles them).
  WriteLn('AnsiUpperCase|' + AnsiUpperCase('straße') + '|' + AnsiLowerCase('ÄÖÜ ABC') + '|');
  WriteLn('Copy|' + Copy('hello', 2, 3) + '|' + Copy('hello', 4, 100) + '|' + Copy('hello', 9, 2) + '|');
  WriteLn('Pos|' + IntToStr(Pos('lo', 'hello')) + '|' + IntToStr(Pos('x', 'hello')) + '|' + IntToStr(AnsiPos('l', 'hello')) + '|');
  WriteLn('PosEx|' + IntToStr(PosEx('l', 'hello', 4)) + '|' + IntToStr(PosEx('l', 'hello', 5)) + '|');
  s := 'abcdef';
  Delete(s, 2, 3);
  Insert('XY', s, 2);
  WriteLn('Delete/Insert|' + s + '|');
  WriteLn('Trim|' + Trim('  a b  ') + '|' + TrimLeft('  a ') + '|' + TrimRight(' a  ') + '|');
  WriteLn('StringOfChar|' + StringOfChar('x', 3) + '|' + StringOfChar('y', 0) + '|');
  WriteLn('LeftStr|' + LeftStr('hello', 2) + '|' + LeftStr('hi', 5) + '|' + RightStr('hello', 3) + '|' + RightStr('hi', 9) + '|');
  WriteLn('MidStr|' + MidStr('hello', 2, 3) + '|' + MidStr('hello', 4, 9) + '|' + MidStr('hello', 7, 1) + '|');
  WriteLn('ReverseString|' + ReverseString('abc') + '|' + ReverseString('') + '|');
  WriteLn('SameText|' + BoolToStr(SameText('Abc', 'aBC'), True) + '|' + BoolToStr(SameText('a', 'b'), True) + '|');
  // CompareStr and CompareText give -1, 0 or 1 (fpc and Delphi: the difference of the first unequal characters).
  WriteLn('CompareText|' + IntToStr(Sign(CompareText('abc', 'ABD'))) + '|' + IntToStr(CompareText('x', 'X')) + '|'
    + IntToStr(Sign(CompareStr('b', 'a'))) + '|' + IntToStr(Sign(CompareStr('a', 'B'))) + '|');
  WriteLn('AnsiCompareText|' + IntToStr(Sign(AnsiCompareText('a', 'B'))) + '|' + IntToStr(AnsiCompareText('Q', 'q')) + '|');
  WriteLn('IsDelimiter|' + BoolToStr(IsDelimiter('/\', 'a/b', 2), True) + '|' + BoolToStr(IsDelimiter('/', 'a/b', 1), True) + '|'
    + BoolToStr(IsDelimiter('/', 'a/b', 9), True) + '|');
  WriteLn('LastDelimiter|' + IntToStr(LastDelimiter('/.', 'a/b.c/d')) + '|' + IntToStr(LastDelimiter('x', 'abc')) + '|');
  // The dialect's line break is CR LF (fpc on Linux writes LF).
  s := AdjustLineBreaks('a'#10'b'#13'c'#13#10'd');
  WriteLn('AdjustLineBreaks|' + IntToStr(Length(s)) + '|' + IntToStr(Ord(s[2])) + IntToStr(Ord(s[3])) + '|');
  WriteLn('StartsStr|' + BoolToStr(StartsStr('ab', 'abc'), True) + '|' + BoolToStr(StartsStr('AB', 'abc'), True) + '|'
    + BoolToStr(EndsStr('bc', 'abc'), True) + '|' + BoolToStr(StartsText('AB', 'abc'), True) + '|' + BoolToStr(EndsText('BC', 'abc'), True) + '|');
  WriteLn('ContainsStr|' + BoolToStr(ContainsStr('hello', 'ell'), True) + '|' + BoolToStr(ContainsStr('hello', 'ELL'), True) + '|'
    + BoolToStr(ContainsText('hello', 'ELL'), True) + '|' + BoolToStr(AnsiContainsText('Hello', 'lLo'), True) + '|'
    + BoolToStr(AnsiStartsText('he', 'Hello'), True) + '|');
  WriteLn('DupeString|' + DupeString('ab', 3) + '|' + DupeString('x', 0) + '|');
  WriteLn('StringReplace|' + StringReplace('a-b-c', '-', '+', []) + '|' + StringReplace('a-b-c', '-', '', [rfReplaceAll]) + '|'
    + StringReplace('aXbxc', 'x', '_', [rfReplaceAll, rfIgnoreCase]) + '|' + StringReplace('abc', '', 'z', [rfReplaceAll]) + '|');
  WriteLn('ReplaceStr|' + ReplaceStr('a.b.c', '.', '::') + '|' + ReplaceText('Ab ab AB', 'ab', 'x') + '|');
  WriteLn('IfThen|' + IfThen(True, 'yes', 'no') + '|' + IfThen(False, 'yes', 'no') + '|');
  WriteLn('QuotedStr|' + QuotedStr('it''s') + '|');
  WriteLn('ExtractFileName|' + ExtractFileName('/a/b/c.txt') + '|' + ExtractFileName('c.txt') + '|' + ExtractFileName('/a/') + '|');
  WriteLn('ExtractFilePath|' + ExtractFilePath('/a/b/c.txt') + '|' + ExtractFileDir('/a/b/c.txt') + '|');
  WriteLn('ExtractFileExt|' + ExtractFileExt('/a/b.tar.gz') + '|' + ExtractFileExt('/a.b/c') + '|' + ExtractFileExt('noext') + '|');
  WriteLn('ChangeFileExt|' + ChangeFileExt('/a/b.txt', '.pas') + '|' + ChangeFileExt('b', '.x') + '|' + ChangeFileExt('b.txt', '') + '|');
  WriteLn('PathDelimiter|' + IncludeTrailingPathDelimiter('/a') + '|' + IncludeTrailingPathDelimiter('/a/') + '|'
    + ExcludeTrailingPathDelimiter('/a/') + '|' + ExcludeTrailingPathDelimiter('/a') + '|');
end.
