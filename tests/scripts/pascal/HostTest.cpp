// Registration of host functions, types, constants, variables and classes.
#include "scripts/pascal/Engine.h"

#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

using namespace orvik::pascal;

namespace {

class HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.addFunction("procedure Out(const S: string);",
                           [this](HostCall &c) { out += c.getStdString(0) + "\n"; });
    }
    // Compiles and then executes. If compilation fails, it reports the first engine message as a
    // test failure and returns false without executing, so the caller's ASSERT_TRUE stops the
    // test.
    bool run(const std::string &src)
    {
        if (!engine.compile(src)) {
            ADD_FAILURE() << engine.messages().front().toString();
            return false;
        }
        return engine.execute();
    }
    // Each test gets a fresh Engine. The Out procedure that SetUp registers appends its argument
    // plus a newline to `out`, so a whole script's output can be compared as one string.
    Engine engine;
    std::string out;
};

TEST_F(HostTest, FunctionsWithVarParametersAndResults)
{
    // Argument index 2 is the `var value` parameter. setString writes through it into the script's
    // variable v, so v becomes "a/b" and the Boolean result makes the script print it.
    ASSERT_TRUE(engine.addFunction("function Input(caption, prompt: string; var value: string): Boolean;",
                                   [](HostCall &c) {
                                       c.setString(2, c.getStdString(0) + "/" + c.getStdString(1));
                                       c.returnBool(true);
                                   }));
    // The host returns Int64; the script converts it with IntToStr, so Twice(21) prints "42".
    ASSERT_TRUE(engine.addFunction("function Twice(N: Integer): Int64;",
                                   [](HostCall &c) { c.returnInt(c.getInt(0) * 2); }));
    ASSERT_TRUE(
        run("var v: string;\nbegin\n if Input('a', 'b', v) then Out(v);\n Out(IntToStr(Twice(21)));\nend."));
    EXPECT_EQ(out, "a/b\n42\n");
}

// Declarations as a host registers them, spacing included.
const char *const kHostDeclarations[] = {
    "function ExtractFilePath(const FileName: string): string;",
    "procedure ShowMessage(message: string);",
    "function Input(caption, prompt: string; var value: string): Boolean;",
    "Function Format( const Format : string; const Args : array of const) : string;",
    "function StrToFloatDef(const S: string; const Default: Extended): Extended;",
    "Function TrimSpecial(const S: string;BreakChr:Char) : string;",
    "function SetRatingFormat(Value: string): Double;",
    "function ShowMemoWin(Caption:String;Value:String):Boolean;",
    "procedure Sleep(ATime: Integer);",
    "procedure LinkAct(Index:Integer;var pUrl:String;pDescription:String);",
    "procedure MovieList(Index:Integer;Value:Integer);",
    "procedure HTMLDecode(var Value: string);",
    "procedure PickTreeClear;",
    "function PickTreeCount:Integer;",
    "function PickTreeExec(var Address: string): Boolean;",
    "function PickListExec(WelcomeText: string; var Selected: string): Boolean;",
};

// Each declaration must be accepted despite its odd spacing, capitalisation and missing blanks
// after semicolons. When one is refused, the text filled into `error` is printed beside it.
TEST_F(HostTest, HostDeclarationsParse)
{
    for (const char *decl : kHostDeclarations) {
        std::string error;
        EXPECT_TRUE(engine.addFunction(
            decl, [](HostCall &) {}, &error))
            << decl << ": " << error;
    }
    // Every host body here is a no-op, so PickTreeCount yields 0 and Format yields an empty
    // string; that gives "0\n\n". LinkAct takes u as its var argument.
    ASSERT_TRUE(
        run("var u: string;\nbegin\n LinkAct(3, u, 'x'); PickTreeClear; Out(IntToStr(PickTreeCount));\n"
            " Out(Format('%s=%d', ['a', 1]));\nend."));
    EXPECT_EQ(out, "0\n\n");
}

TEST_F(HostTest, ArrayOfConstReachesTheHostAsVariants)
{
    // An array of const arrives as one argument whose pointer is an ArrObj. Its count is the
    // number of elements, so [1, 'two', 3.0] gives 3 whatever the element types.
    engine.addFunction("function Count(const Args: array of const): Integer;",
                       [](HostCall &c) { c.returnInt(static_cast<ArrObj *>(c.arg(0).p)->count); });
    ASSERT_TRUE(run("begin\n Out(IntToStr(Count([1, 'two', 3.0])));\nend."));
    EXPECT_EQ(out, "3\n");
}

TEST_F(HostTest, VariantsAcrossTheBoundary)
{
    engine.addFunction("function Field(Index: Integer): Variant;", [](HostCall &c) {
        // The index selects the kind returned: 0 is a string, 1 an integer, 2 a double, and
        // anything else null. The script's loop from 0 to 3 therefore reaches the null case once.
        switch (c.getInt(0)) {
        case 0:
            c.returnVariant(std::string_view("text"));
            break;
        case 1:
            c.returnVariant(int64_t(42));
            break;
        case 2:
            c.returnVariant(2.5);
            break;
        default:
            c.returnNull();
            break;
        }
    });
    engine.addFunction("function Describe(V: Variant): string;", [](HostCall &c) {
        // isNull handles the null case, which prints "null". The other kinds are turned into text
        // by getVariantText, so 2.5 prints as "2.5".
        c.returnString(c.isNull(0) ? std::string("null") : c.getVariantText(0));
    });
    // Field(1) + 1 shows that a returned Variant takes part in integer arithmetic in the script:
    // 42 + 1 gives 43.
    ASSERT_TRUE(run("var i: Integer;\nbegin\n for i := 0 to 3 do Out(Describe(Field(i)));\n"
                    " Out(IntToStr(Field(1) + 1));\nend."));
    EXPECT_EQ(out, "text\n42\n2.5\nnull\n43\n");
}

TEST_F(HostTest, BadDeclarationIsRefused)
{
    std::string error;
    // The declaration has no name and an unclosed parameter list. addFunction returns false and
    // leaves a message in `error`.
    EXPECT_FALSE(engine.addFunction(
        "function (x: Integer;", [](HostCall &) {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(HostTest, EnumerationsSetsAndConstants)
{
    ASSERT_TRUE(
        engine.addType("TMsgDlgType", "(mtWarning, mtError, mtInformation, mtConfirmation, mtCustom)"));
    ASSERT_TRUE(engine.addType("TMsgDlgBtn",
                               "(mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore,    mbAll, "
                               "mbNoToAll, mbYesToAll, mbHelp)"));
    ASSERT_TRUE(engine.addType("TMsgDlgButtons", "set of TMsgDlgBtn"));
    // Enumerations reach the host as ordinals and sets as bit masks. mtConfirmation is the fourth
    // value, so it gives 3. [mbYes, mbNo] sets bits 0 and 1, so it gives 1 + 2 = 3.
    int64_t gotType = -1, gotButtons = -1;
    ASSERT_TRUE(engine.addFunction(
        "function MessageDlg(const Msg: string; DlgType: TMsgDlgType;  Buttons: TMsgDlgButtons): Integer;",
        [&](HostCall &c) {
            gotType = c.getInt(1);
            gotButtons = c.getInt(2);
            c.returnInt(6);
        }));
    // The constant is visible to the script by name. It is printed only when MessageDlg returns 6.
    engine.addConstant("fLinkGet", 3);
    ASSERT_TRUE(run(
        "begin\n if MessageDlg('q', mtConfirmation, [mbYes, mbNo]) = 6 then Out(IntToStr(fLinkGet));\nend."));
    EXPECT_EQ(out, "3\n");
    EXPECT_EQ(gotType, 3);
    EXPECT_EQ(gotButtons, 3);
}

TEST_F(HostTest, HostErrorsBecomeCatchableExceptions)
{
    // c.raise becomes a script exception whose text appears in ExceptionParam.
    engine.addFunction("function GetPage(address: string): string;",
                       [](HostCall &c) { c.raise("cannot reach " + c.getStdString(0)); });
    ASSERT_TRUE(run("begin\n try GetPage('x'); except Out(ExceptionParam); end;\nend."));
    // A C++ exception thrown from a host body is also caught by the script's try/except, with its
    // what() text as ExceptionParam.
    engine.addFunction("procedure Throws;", [](HostCall &) { throw std::runtime_error("host failure"); });
    ASSERT_TRUE(run("begin\n try Throws; except Out(ExceptionParam); end;\nend."));
    EXPECT_EQ(out, "cannot reach x\nhost failure\n");
    // When nothing catches the error, execution fails. lastError keeps the text and row 2, the
    // source line holding the call after "begin".
    ASSERT_FALSE(run("begin\n GetPage('y');\nend."));
    EXPECT_EQ(engine.lastError().text, "cannot reach y");
    EXPECT_EQ(engine.lastError().row, 2);
}

TEST_F(HostTest, HostExceptionClassesAreCaughtByClass)
{
    // Host exception classes are registered with a parent. A handler for a parent class catches a
    // subclass, so the order of the `on` clauses decides which one runs.
    engine.addClass("ENetworkError", "Exception");
    engine.addClass("ETimeout", "ENetworkError");
    // Kind 1 surfaces as ETimeout and kind 2 as ENetworkError, as the expected output shows.
    engine.addFunction("procedure Fetch(kind: Integer);", [](HostCall &c) {
        if (c.getInt(0) == 1)
            c.raise("timed out", "ETimeout");
        c.raise("refused", "ENetworkError");
    });
    // The ETimeout raised by the script passes over the EConvertError handler and is caught by the
    // ENetworkError one, where `is` confirms its real class.
    ASSERT_TRUE(run(R"(var k: Integer;
begin
  for k := 1 to 2 do
    try
      Fetch(k);
    except
      on E: ETimeout do Out('timeout: ' + E.Message);
      on E: ENetworkError do Out('network: ' + E.Message);
    end;
  try
    raise ETimeout.Create('by script');
  except
    on E: EConvertError do Out('wrong handler');
    on E: ENetworkError do if E is ETimeout then Out('script: ' + E.Message);
  end;
end.)"));
    EXPECT_EQ(out, "timeout: timed out\nnetwork: refused\nscript: by script\n");
}

// This is the host-side object behind TCounter. Each callback casts getObject(0) to it.
struct Counter
{
    int value = 0;
    std::map<int, std::string> names;
};

TEST_F(HostTest, ClassesWithMethodsAndProperties)
{
    ClassBuilder cls = engine.addClass("TCounter");
    // For methods and properties, argument 0 is the object. Method arguments start at 1. An
    // indexed getter gets its index at 1; an indexed setter gets its index at 1 and its value at
    // 2.
    cls.method("procedure Bump(By: Integer);",
               [](HostCall &c) { static_cast<Counter *>(c.getObject(0))->value += int(c.getInt(1)); })
        .property(
            "Value", "Integer",
            [](HostCall &c) { c.returnInt(static_cast<Counter *>(c.getObject(0))->value); },
            [](HostCall &c) { static_cast<Counter *>(c.getObject(0))->value = int(c.getInt(1)); })
        .property(
            "Names", "string",
            [](HostCall &c) {
                c.returnString(static_cast<Counter *>(c.getObject(0))->names[int(c.getInt(1))]);
            },
            [](HostCall &c) {
                static_cast<Counter *>(c.getObject(0))->names[int(c.getInt(1))] = c.getStdString(2);
            },
            "Index: Integer", true);
    // The global is declared by type before compiling. The C++ object is attached with
    // setGlobalObject after compiling and before execute.
    ASSERT_TRUE(engine.addVariable("Counter", "TCounter"));
    ASSERT_TRUE(engine.compile("begin\n Counter.Bump(2);\n Counter.Value := Counter.Value + 10;\n"
                               " Counter[1] := 'one'; Counter.Names[2] := 'two';\n"
                               " Out(Counter[1] + Counter.Names[2] + IntToStr(Counter.Value));\n"
                               " with Counter do Bump(100);\nend."))
        << engine.messages().front().toString();
    // Trace: Bump(2) makes 2, `+ 10` makes 12, and the output "onetwo12" is printed. Only then
    // does `with Counter do Bump(100)` raise the value to 112.
    Counter c;
    ASSERT_TRUE(engine.setGlobalObject("Counter", &c));
    ASSERT_TRUE(engine.execute()) << engine.lastError().toString();
    EXPECT_EQ(out, "onetwo12\n");
    // An index variable that also receives the property's value.
    ASSERT_TRUE(
        engine.compile("var i: Integer;\nbegin\n Counter.Names[3] := '7';\n i := 3;\n"
                       " i := StrToInt(Counter.Names[i]) + StrToInt(Counter[i]);\n Out(IntToStr(i));\nend."));
    // The same Counter is bound again after this compile, so its earlier value and names carry
    // over.
    ASSERT_TRUE(engine.setGlobalObject("Counter", &c));
    ASSERT_TRUE(engine.execute()) << engine.lastError().toString();
    EXPECT_EQ(out, "onetwo12\n14\n");
    EXPECT_EQ(c.value, 112);
    EXPECT_EQ(c.names[2], "two");
}

TEST_F(HostTest, ExistingClassesCanBeExtended)
{
    // extendClass adds a host method to the script's own TStringList. Argument 0 is the list, so
    // the file name is at index 1.
    engine.extendClass("TStringList")
        .method("procedure LoadFromFile(const FileName: string);",
                [](HostCall &c) { c.raise("no file access: " + c.getStdString(1)); });
    ASSERT_TRUE(run("var l: TStringList;\nbegin\n l := TStringList.Create;\n"
                    " try l.LoadFromFile('x.txt'); except Out(ExceptionParam); end;\n l.Free;\nend."));
    EXPECT_EQ(out, "no file access: x.txt\n");
}

TEST_F(HostTest, GlobalsBoundBeforeEachRunAndReadAfter)
{
    // The program is compiled once and executed twice. The host sets AExResult before each run and
    // reads the script's Total after it: 1 gives 2, and 5 gives 10.
    ASSERT_TRUE(engine.addVariable("AExResult", "Integer"));
    ASSERT_TRUE(engine.compile("var Total: Integer;\nbegin\n Total := AExResult * 2;\nend."));
    for (int v : { 1, 5 }) {
        ASSERT_TRUE(engine.setGlobalInt("AExResult", v));
        ASSERT_TRUE(engine.execute());
        int64_t total = 0;
        ASSERT_TRUE(engine.getGlobalInt("Total", total));
        EXPECT_EQ(total, v * 2);
    }
}

TEST_F(HostTest, NumberFormatChosenByTheHostHoldsAtEachRunStart)
{
    // The arguments are the decimal separator and the thousands separator. So 7.8 prints as "7,8",
    // Format('%n') turns 1234.5 into "1.234,50", and StrToFloat accepts "2,5".
    engine.setNumberFormat(',', '.');
    ASSERT_TRUE(run(
        "begin\n Out(FloatToStr(7.8) + ' ' + Format('%n', [1234.5]) + ' ' + FloatToStr(StrToFloat('2,5')));\n"
        " DecimalSeparator := '.';\n Out(FloatToStr(7.8));\nend."));
    // The script switches DecimalSeparator to '.' partway through. The second execute starts again
    // with the host's format, so the first output line repeats.
    ASSERT_TRUE(engine.execute());
    EXPECT_EQ(out, "7,8 1.234,50 2,5\n7.8\n7,8 1.234,50 2,5\n7.8\n");
}

TEST_F(HostTest, DefinesIncludesAndUnits)
{
    // The define enables the {$IFDEF ORVIK} branch.
    engine.define("ORVIK");
    // The include resolver supplies the text for lib.inc and returns false for any other name.
    engine.setIncludeResolver([](const std::string &name, std::string &content) {
        if (name != "lib.inc")
            return false;
        content = "function Lib: string; begin Result := 'lib'; end;";
        return true;
    });
    // The unit resolver accepts only the name "sysutils", yet the script's "SysUtils" compiles.
    // Any other unit, such as Windows, fails compilation with a message naming the unit as
    // written.
    engine.setUnitResolver([](const std::string &name) { return name == "sysutils"; });
    ASSERT_TRUE(run(
        "uses SysUtils;\n{$I lib.inc}\nbegin\n{$IFDEF ORVIK} Out(Lib); {$ELSE} Out('no'); {$ENDIF}\nend."));
    EXPECT_EQ(out, "lib\n");
    EXPECT_FALSE(engine.compile("uses Windows;\nbegin\nend."));
    EXPECT_EQ(engine.messages().front().text, "Unknown unit 'Windows'");
}

} // namespace
