// Compile errors and run-time errors with their positions; stopping a script;
// limits that must end in a script error rather than a crash.
#include "scripts/pascal/Engine.h"
#include "scripts/pascal/Value.h"
#include "scripts/pascal/runner/ConsoleHost.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace orvik::pascal;

namespace {

// row and col give the 1-based position of the first error; text is the exact message.
struct CompileCase
{
    const char *name;
    const char *source;
    int row, col;
    const char *text;
};

class CompileErrors : public ::testing::TestWithParam<CompileCase>
{
};

TEST_P(CompileErrors, ReportsFirstErrorWithPosition)
{
    const CompileCase &c = GetParam();
    Engine e;
    // Only the first message is checked. Later messages may follow it.
    ASSERT_FALSE(e.compile(c.source));
    ASSERT_FALSE(e.messages().empty());
    const CompilerMessage &m = e.messages().front();
    EXPECT_EQ(m.kind, CompilerMessage::Kind::Error);
    EXPECT_EQ(m.kindName(), "Error");
    EXPECT_EQ(m.row, c.row);
    EXPECT_EQ(m.col, c.col);
    EXPECT_EQ(m.text, c.text);
}

// Operator errors point at the operator. "const X = 1 div 0;" gives column 13, the d of div, and "
// c := c mod 2;" gives column 10, the m of mod. Assignment mismatches point at the start of the
// right-hand side, column 8. MissingSemicolon is reported where the next statement starts, on row
// 4. MissingEnd points just past the last line. NestingTooDeep points at the parenthesis where the
// limit is hit, not at the end of the run.
const CompileCase kCompileCases[] = {
    { "UnknownIdentifier", "begin\n  x := 1;\nend.", 2, 3, "Unknown identifier 'x'" },
    { "MissingSemicolon", "var a: Integer;\nbegin\n  a := 1\n  a := 2;\nend.", 4, 3, "';' expected" },
    { "TypeMismatch", "var a: Integer;\nbegin\n  a := 'text';\nend.", 3, 8, "Type mismatch" },
    { "UnknownType", "var a: TNothing;\nbegin\nend.", 1, 8, "Unknown type 'TNothing'" },
    { "Unterminated", "begin\n  WriteLnX('abc);\nend.", 2, 12, "Unterminated string" },
    { "MissingEnd", "begin\n  if True then\n", 3, 1, "Unexpected end of file" },
    { "BreakOutside", "begin\n  Break;\nend.", 2, 3, "BREAK outside a loop" },
    { "WrongArgCount", "function F(a: Integer): Integer; begin Result := a; end;\nbegin\n  F(1, 2);\nend.", 3,
      3, "Invalid number of parameters" },
    { "VarParamNeedsVariable", "procedure P(var a: Integer); begin end;\nbegin\n  P(3);\nend.", 3, 5,
      "Variable expected" },
    { "DuplicateIdentifier", "var a: Integer;\n    a: string;\nbegin\nend.", 2, 5,
      "Duplicate identifier 'a'" },
    { "MissingInclude", "{$I missing.inc}\nbegin\nend.", 1, 1, "Cannot open include file 'missing.inc'" },
    { "ConstantDivByZero", "const X = 1 div 0;\nbegin\nend.", 1, 13, "Division by zero" },
    { "CurrencyHasNoMod", "var c: Currency;\nbegin\n  c := c mod 2;\nend.", 3, 10, "Type mismatch" },
    { "CurrencyIntoInteger", "var c: Currency; i: Integer;\nbegin\n  i := c;\nend.", 3, 8, "Type mismatch" },
    { "HandlerClassUnknown", "begin\n  try\n  except\n    on E: ENothing do;\n  end;\nend.", 4, 11,
      "Unknown identifier 'ENothing'" },
    { "HandlerNeedsClass", "begin\n  try\n  except\n    on E: Integer do;\n  end;\nend.", 4, 11,
      "Class type expected" },
    { "NestedRoutineUsesOuterVariable",
      "procedure P;\nvar x: Integer;\n  procedure Q;\n  begin\n    x := 1;\n  end;\nbegin\n  "
      "Q;\nend;\nbegin\nend.",
      5, 5, "A nested routine cannot use 'x', a variable of the routine around it" },
    { "NestingTooDeep",
      "begin\n  WriteLn("
      "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
      "((((("
      "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
      "((((((((((((("
      "'x'));\nend.",
      2, 109, "Nesting too deep" },
};

// Each case's name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Messages, CompileErrors, ::testing::ValuesIn(kCompileCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CompileErrors, UnusedVariablesGiveHints)
{
    Engine e;
    ASSERT_TRUE(
        e.compile("procedure P;\nvar used, spare: Integer;\nbegin\n  used := 1;\nend;\nbegin\n  P;\nend."));
    // An unused local variable gives a hint, not an error, so compile still succeeds. Column 11 is
    // where "spare" starts.
    ASSERT_EQ(e.messages().size(), 1u);
    EXPECT_EQ(e.messages()[0].kind, CompilerMessage::Kind::Hint);
    EXPECT_EQ(e.messages()[0].toString(), "[Hint] (2:11): Variable 'spare' never used");
}

TEST(CompileErrors, ByteOrderMarkIsSkipped)
{
    Engine e;
    EXPECT_TRUE(e.compile("\xEF\xBB\xBFprogram P;\nbegin\nend."));
    // The byte order mark adds no row. x on the next row is still reported at row 2, column 3.
    ASSERT_FALSE(e.compile("\xEF\xBB\xBF\n  x := 1;"));
    EXPECT_EQ(e.messages().front().row, 2);
    EXPECT_EQ(e.messages().front().col, 3);
}

TEST(CompileErrors, MessageFormat)
{
    Engine e;
    ASSERT_FALSE(e.compile("begin\n  x := 1;\nend."));
    EXPECT_EQ(e.messages().front().toString(), "[Error] (2:3): Unknown identifier 'x'");
}

TEST(CompileErrors, ErrorInsideIncludeNamesTheFile)
{
    Engine e;
    // The resolver fills in the content and returns whether it knows the name. Errors inside the
    // included text give the file name and the row within that file.
    e.setIncludeResolver([](const std::string &name, std::string &content) {
        content = "procedure P;\nbegin\n  y := 2;\nend;\n";
        return name == "inc.pas";
    });
    ASSERT_FALSE(e.compile("{$I inc.pas}\nbegin\nend."));
    EXPECT_EQ(e.messages().front().toString(), "[Error] inc.pas(3:3): Unknown identifier 'y'");
}

// Same shape as CompileCase, for errors raised while the script runs.
struct RuntimeCase
{
    const char *name;
    const char *source;
    int row, col;
    const char *text;
};

class RuntimeErrors : public ::testing::TestWithParam<RuntimeCase>
{
};

TEST_P(RuntimeErrors, EndTheRunWithPosition)
{
    const RuntimeCase &c = GetParam();
    Engine e;
    // Every case compiles cleanly. The error must come from execute.
    ASSERT_TRUE(e.compile(c.source)) << e.messages().front().toString();
    EXPECT_FALSE(e.execute());
    const RuntimeError &err = e.lastError();
    EXPECT_EQ(err.row, c.row);
    EXPECT_EQ(err.col, c.col);
    EXPECT_EQ(err.text, c.text);
}

// In "  a := 10 div b;" column 11 is the d of div. Out-of-range writes point at the target's first
// column, and the freed-object call points at the dot, column 4. DeepRecursion, HugeString and
// HugeArray must end as script errors with these texts.
const RuntimeCase kRuntimeCases[] = {
    { "DivByZero", "var a, b: Integer;\nbegin\n  b := 0;\n  a := 10 div b;\nend.", 4, 11,
      "Division by zero" },
    { "StaticArrayRange", "var a: array[1..3] of Integer; i: Integer;\nbegin\n  i := 4;\n  a[i] := 1;\nend.",
      4, 3, "Out Of Range" },
    { "StringIndex", "var s: string; c: Char;\nbegin\n  s := 'ab';\n  c := s[3];\nend.", 4, 8,
      "Out of string range" },
    { "EmptyDynArray", "var a: array of Integer;\nbegin\n  a[0] := 1;\nend.", 3, 3, "Out Of Range" },
    { "CustomError", "begin\n  RaiseException(erCustomError, 'boom');\nend.", 2, 3, "boom" },
    { "InRoutine",
      "procedure P;\nvar z: Integer;\nbegin\n  z := 0;\n  z := 5 mod z;\nend;\nbegin\n  P;\nend.", 5, 10,
      "Division by zero" },
    { "DeepRecursion",
      "function R(n: Integer): Integer;\nbegin\n  Result := R(n + 1);\nend;\nbegin\n  R(0);\nend.", 3, 13,
      "Out of stack range (too deep recursion)" },
    { "HugeString", "var s: string;\nbegin\n  s := StringOfChar('x', 2000000000);\nend.", 3, 8,
      "Out of memory" },
    { "HugeArray", "var a: array of Integer;\nbegin\n  SetLength(a, 2000000000);\nend.", 3, 3,
      "Out of memory: array too large" },
    { "FreedObject", "var l: TStringList;\nbegin\n  l := TStringList.Create;\n  l.Free;\n  l.Add('x');\nend.",
      5, 4, "Null pointer exception: the object is nil or freed" },
};

INSTANTIATE_TEST_SUITE_P(Errors, RuntimeErrors, ::testing::ValuesIn(kRuntimeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RuntimeErrors, FormatCarriesProcedureAndBytecodePosition)
{
    Engine e;
    ASSERT_TRUE(e.compile(
        "procedure P;\nvar z: Integer;\nbegin\n  z := 0;\n  z := 5 div z;\nend;\nbegin\n  P;\nend."));
    ASSERT_FALSE(e.execute());
    const RuntimeError &err = e.lastError();
    // proc names the routine by index, 1 here for P, and pos is the bytecode offset within it.
    // toString shows both.
    EXPECT_EQ(err.proc, 1);
    EXPECT_GT(err.pos, 0);
    EXPECT_EQ(err.toString(),
              "[Runtime error] (5:10), bytecode(1:" + std::to_string(err.pos) + "): Division by zero");
}

TEST(RuntimeErrors, ErrorInsideIncludeNamesTheFile)
{
    Engine e;
    e.setIncludeResolver([](const std::string &, std::string &content) {
        content = "procedure Fail;\nvar z: Integer;\nbegin\n  z := 1 div z;\nend;\n";
        return true;
    });
    ASSERT_TRUE(e.compile("{$I lib.inc}\nbegin\n  Fail;\nend."));
    ASSERT_FALSE(e.execute());
    EXPECT_EQ(e.lastError().file, "lib.inc");
    EXPECT_EQ(e.lastError().row, 4);
    EXPECT_EQ(e.lastError().col, 10);
    // rfind with a start of 0 returning 0 is a starts-with check, because the bytecode position
    // varies.
    EXPECT_EQ(e.lastError().toString().rfind("[Runtime error] lib.inc(4:10), bytecode(", 0), 0u)
        << e.lastError().toString();
}

TEST(RuntimeErrors, ColumnsCountCharactersNotBytes)
{
    Engine e;
    // The quoted literal is six bytes long. A byte count would place a[i] to the right of column
    // 23, where it starts when characters are counted.
    ASSERT_TRUE(e.compile("var a: array[0..1] of Integer; i: Integer; s: string;\nbegin\n"
                          "  i := 5; s := '\xC3\xA4\xC3\xB6\xC3\xBC'; a[i] := 1;\nend."));
    ASSERT_FALSE(e.execute());
    EXPECT_EQ(e.lastError().row, 3);
    EXPECT_EQ(e.lastError().col, 23);
}

TEST(Limits, StringListLinesCountInTheMemoryBudget)
{
    // The budget is set through a global function, so it is restored to 1 GiB afterwards.
    // Otherwise later tests would run under 64 MiB.
    setHeapBudget(int64_t(64) << 20);
    std::ostringstream out, err;
    // 700 lines of 100000 characters is 70,000,000 bytes, already above 64 MiB (67,108,864). The
    // script catches the memory error, prints it, and keeps fewer than 700 lines. After Clear,
    // text split at CR LF gives 2 lines.
    int rc = runSource(
        "t.pas",
        "var l: TStringList; line: string; i: Integer;\n"
        "begin\n  l := TStringList.Create;\n  line := StringOfChar('x', 100000);\n"
        "  try\n    for i := 1 to 100000 do l.Add(line);\n  except\n    WriteLn(ExceptionParam);\n  end;\n"
        "  if l.Count < 700 then WriteLn('bounded');\n  l.Clear;\n  l.Text := line + #13#10 + line;\n"
        "  WriteLn(IntToStr(l.Count));\n  l.Free;\nend.",
        true, out, err);
    setHeapBudget(int64_t(1) << 30);
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), "Out of memory\nbounded\n2\n");
}

TEST(Limits, RunnerStopsAtTheTimeLimit)
{
    std::ostringstream out, err;
    RunLimits limits;
    limits.timeoutSeconds = 0.2;
    int rc = runSource("t.pas", "var i: Integer;\nbegin\n  while True do i := i + 1;\nend.", true, out, err,
                       limits);
    // A run ended by the time limit returns 2, and its error text names both the stop and the
    // limit.
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.str().find("Script stopped"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("time limit"), std::string::npos) << err.str();
}

TEST(RuntimeErrors, RecursionErrorIsCatchable)
{
    std::ostringstream out, err;
    int rc = runSource("t.pas",
                       "function R(n: Integer): Integer; begin Result := R(n + 1); end;\n"
                       "begin try R(0); except WriteLn('caught'); end; WriteLn('after'); end.",
                       true, out, err);
    // The recursion error reaches the script's except block like any exception, so the run
    // continues and returns 0.
    EXPECT_EQ(rc, 0) << err.str();
    EXPECT_EQ(out.str(), "caught\nafter\n");
}

TEST(Stop, HostStopsAnEndlessLoopFromAnotherThread)
{
    Engine e;
    ASSERT_TRUE(e.compile("var i: Integer;\nbegin\n  while True do\n    i := i + 1;\nend."));
    // The stopper waits until execute is running, then sleeps 30 ms so stop arrives during the
    // loop.
    std::thread stopper([&] {
        while (!e.running())
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        e.stop();
    });
    EXPECT_FALSE(e.execute());
    stopper.join();
    EXPECT_EQ(e.lastError().text, "Script stopped");
}

TEST(Stop, StopInAHostFunctionTakesEffectOnItsReturn)
{
    Engine e;
    e.addFunction("procedure Quit;", [&](HostCall &) { e.stop(); });
    ASSERT_TRUE(e.compile("var after: Integer;\nbegin\n  Quit;\n  after := 1;\nend."));
    EXPECT_FALSE(e.execute());
    EXPECT_EQ(e.lastError().text, "Script stopped");
    // A stop inside a host function takes effect when it returns. The error points at the call on
    // row 3, and after keeps its default of 0.
    EXPECT_EQ(e.lastError().row, 3);
    int64_t after = -1;
    ASSERT_TRUE(e.getGlobalInt("after", after));
    EXPECT_EQ(after, 0);
}

TEST(Stop, StopIsNotCaughtByTheScript)
{
    Engine e;
    int calls = 0;
    e.addFunction("procedure Tick;", [&](HostCall &) {
        // If the except block caught the stop, it would call Tick again and calls would pass 100.
        if (++calls == 100)
            e.stop();
    });
    ASSERT_TRUE(e.compile("procedure Loop; begin while True do Tick; end;\n"
                          "begin\n  try Loop; except Tick; end;\nend."));
    EXPECT_FALSE(e.execute());
    EXPECT_EQ(calls, 100);
    // A compiled script runs again after a stop.
    calls = 0;
    // A second execute of the same compiled script runs from the start and stops at the 100th call
    // again.
    EXPECT_FALSE(e.execute());
    EXPECT_EQ(calls, 100);
}

} // namespace

namespace {

// orvik-pascal --list: every routine, type and class member a script may use, by its declaration.
TEST(Library, ListShowsDeclarations)
{
    std::ostringstream out;
    listLibrary(out);
    std::string list = out.str();
    // Each declaration must appear exactly, including its line end. Overloads such as IntToHex
    // appear once per signature.
    for (const char *line :
         { "function IntToHex(Value: Integer; Digits: Integer): string;\n",
           "function IntToHex(Value: Int64; Digits: Integer): string;\n",
           "procedure Val(S: string; var V: number; var Code: Integer);\n",
           "function TryStrToInt(S: string; var Value: Integer): Boolean;\n",
           "function TStrings.Add(S: string): Integer;\n",
           "constructor Exception.CreateFmt(Msg: string; Args: array of const): Exception;\n",
           "property TStrings.Strings[Index: Integer]: string read write; default;\n",
           "const MaxInt = 2147483647;\n", "procedure WriteLn(const S: string);\n" })
        EXPECT_NE(list.find(line), std::string::npos) << line;
    EXPECT_EQ(list.find("__"), std::string::npos) << "internal helpers are not listed";
}

} // namespace
