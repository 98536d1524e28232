unit MyUnit;
interface
function Greet(Name: string): string;
implementation
function Greet(Name: string): string;
begin
  Result := 'Hello ' + Name;
end;
initialization
  WriteLn(Greet('unit'));
end.
