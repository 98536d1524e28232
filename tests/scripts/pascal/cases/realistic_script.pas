program InfoScript;
// The shape of an information script: cut values out of a page.
const
  CRLF = #13#10;
  Page = '<html><title>The Matrix (1999)</title>' + CRLF +
         '<div class="rating">8.7/10</div>' + CRLF +
         '<ul><li><a href="/name/1">Keanu Reeves</a></li><li><a href="/name/2">Carrie-Anne Moss</a></li></ul>' + CRLF +
         '<p class="plot">  A hacker learns &amp; fights.  </p>';
var
  Title, Year, Cast, Plot: string;
  Rating: Double;
  Names: TStringList;

function TextBetween(const S, StartTag, EndTag: string): string;
var p, q: Integer;
begin
  Result := '';
  p := Pos(StartTag, S);
  if p = 0 then Exit;
  p := p + Length(StartTag);
  q := PosEx(EndTag, S, p);
  if q > 0 then
    Result := Copy(S, p, q - p);
end;

procedure CollectLinks(Source: string; List: TStringList);
var p: Integer; Item: string;
begin
  repeat
    p := Pos('<a href="', Source);
    if p > 0 then
    begin
      Delete(Source, 1, p + 8);
      Item := TextBetween(Source, '>', '<');
      if Item <> '' then List.Add(Item);
    end;
  until p = 0;
end;

function Decode(S: string): string;
var p: Integer;
begin
  p := Pos('&amp;', S);
  while p > 0 do
  begin
    Delete(S, p + 1, 4);
    p := Pos('&amp;', S);
  end;
  Result := S;
end;

begin
  Title := TextBetween(Page, '<title>', '</title>');
  Year := Copy(Title, Pos('(', Title) + 1, 4);
  Title := Trim(Copy(Title, 1, Pos('(', Title) - 1));
  Rating := StrToFloat(TextBetween(Page, '"rating">', '/'));
  Names := TStringList.Create;
  try
    CollectLinks(TextBetween(Page, '<ul>', '</ul>'), Names);
    Names.Delimiter := ',';
    Cast := Names.CommaText;
  finally
    Names.Free;
  end;
  Plot := Decode(Trim(TextBetween(Page, '<p class="plot">', '</p>')));
  WriteLn(Format('%s [%s] %.1f', [Title, Year, Rating]));
  WriteLn(Cast);
  WriteLn(Plot);
  if (Rating > 8) and (StrToIntDef(Year, 0) < 2000) then WriteLn('classic');
end.
