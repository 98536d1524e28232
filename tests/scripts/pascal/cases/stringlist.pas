var l: TStringList; i: Integer; s: string;
begin
  l := TStringList.Create;
  try
    l.Add('banana'); l.Add('apple'); l.Insert(0, 'cherry');
    WriteLn(IntToStr(l.Count) + ' ' + l[0] + ' ' + l.Strings[2]);
    l.Sort; WriteLn(l.CommaText);
    l.Delete(0); WriteLn(l.CommaText + ' ' + IntToStr(l.IndexOf('CHERRY')) + ' ' + IntToStr(l.IndexOf('kiwi')));
    l[0] := 'blue berry'; WriteLn(l.CommaText);
    l.Clear; WriteLn(IntToStr(l.Count));
    l.Text := 'a' + #13#10 + 'b' + #10 + 'c';
    WriteLn(IntToStr(l.Count) + l[2]);
    s := l.Text; WriteLn(IntToStr(Length(s)));
    l.CommaText := 'x,"y z",w';
    WriteLn(IntToStr(l.Count) + ' ' + l[1]);
    l.Delimiter := ';'; l.StrictDelimiter := True; l.DelimitedText := 'p q;r';
    WriteLn(IntToStr(l.Count) + ' [' + l[0] + '] ' + l.DelimitedText);
    l.Clear; l.Add('name=value'); l.Add('key=k1');
    WriteLn(l.Names[1] + ' ' + l.Values['name'] + ' ' + IntToStr(l.IndexOfName('key')));
    l.Values['key'] := 'k2'; l.Values['new'] := 'n'; WriteLn(l.CommaText);
    WriteLn('[' + l.GetString(10) + ']');
    l.Clear; l.Sorted := True; l.Add('b'); l.Add('a'); l.Add('b');
    WriteLn(l.CommaText);
    l.Sorted := False; l.Duplicates := dupAccept; l.Add('a'); WriteLn(IntToStr(l.Count));
    try s := l[99]; except WriteLn(ExceptionParam); end;
    for i := 0 to l.Count - 1 do Write(l[i]);
    WriteLn('');
  finally
    l.Free;
  end;
end.
