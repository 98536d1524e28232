// The debugger: breakpoints, stepping over and into calls, inspection.
#include "scripts/pascal/Debugger.h"

#include "scripts/pascal/Engine.h"

#include <gtest/gtest.h>
#include <map>

using namespace orvik::pascal;

namespace {

// Line numbers matter below.
const char *kScript = "var g: Integer;\n" // 1
                      "type TRec = record Name: string; N: Integer; end;\n" // 2
                      "var r: TRec;\n" // 3
                      "function Twice(x: Integer): Integer;\n" // 4
                      "var t: Integer;\n" // 5
                      "begin\n" // 6
                      "  t := x * 2;\n" // 7
                      "  Result := t;\n" // 8
                      "end;\n" // 9
                      "begin\n" // 10
                      "  g := 1;\n" // 11
                      "  r.Name := 'abc';\n" // 12
                      "  g := Twice(g);\n" // 13
                      "  g := g + 1;\n" // 14
                      "end.\n"; // 15

// Each test compiles the same script and enables the debugger. A failed compile prints the first
// compiler message.
class DebuggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.compile(kScript)) << engine.messages().front().toString();
        engine.debugger().setEnabled(true);
    }
    std::map<std::string, std::string> toMap(const std::vector<std::pair<std::string, std::string>> &v)
    {
        // Puts the name-value pairs into a map for lookup by name. If a name repeats, the first
        // pair is kept.
        return { v.begin(), v.end() };
    }
    Engine engine;
};

TEST_F(DebuggerTest, BreakpointStopsWithGlobalsAndRecordFields)
{
    Debugger &d = engine.debugger();
    d.setBreakpoint(13);
    std::vector<int> stops;
    std::string name, g;
    // The pause happens before row 13 runs. g is still 1, and r.Name already holds the value set
    // on row 12.
    d.onPause = [&](Debugger &dbg) {
        stops.push_back(dbg.row());
        dbg.value("r.Name", name);
        g = toMap(dbg.globals())["g"];
    };
    ASSERT_TRUE(engine.execute()) << engine.lastError().toString();
    EXPECT_EQ(stops, std::vector<int> { 13 });
    EXPECT_EQ(name, "abc");
    EXPECT_EQ(g, "1");
    std::string after;
    // After the run, a name that is not a variable gives false.
    EXPECT_FALSE(d.value("nothing", after));
}

TEST_F(DebuggerTest, StepOverDoesNotEnterTheCall)
{
    Debugger &d = engine.debugger();
    d.setBreakpoint(13);
    std::vector<int> stops;
    d.onPause = [&](Debugger &dbg) {
        stops.push_back(dbg.row());
        // Step over from the call row pauses next at row 14. Rows 7 and 8 inside Twice run without
        // a pause.
        if (stops.size() == 1)
            dbg.stepOver();
    };
    ASSERT_TRUE(engine.execute());
    EXPECT_EQ(stops, (std::vector<int> { 13, 14 }));
}

TEST_F(DebuggerTest, StepIntoShowsParametersAndLocals)
{
    Debugger &d = engine.debugger();
    d.setBreakpoint(13);
    std::vector<int> stops;
    std::vector<std::map<std::string, std::string>> locals;
    std::vector<std::string> routines;
    std::vector<std::vector<std::pair<std::string, int>>> stacks;
    d.onPause = [&](Debugger &dbg) {
        stops.push_back(dbg.row());
        stacks.push_back(dbg.callStack());
        locals.push_back(toMap(dbg.locals()));
        routines.push_back(dbg.routineName());
        // Three steps into the code give stops at rows 13, 7, 8 and 14. At row 7, x is 1 and t
        // still holds its default of 0. At row 8, t is 2. The call stack lists the outermost
        // routine first, each with its current row.
        if (stops.size() < 4)
            dbg.stepInto();
    };
    ASSERT_TRUE(engine.execute());
    ASSERT_GE(stops.size(), 4u);
    EXPECT_EQ(stops[0], 13);
    EXPECT_EQ(stops[1], 7);
    EXPECT_EQ(stacks[1], (std::vector<std::pair<std::string, int>> { { "Main", 13 }, { "Twice", 7 } }));
    EXPECT_EQ(routines[1], "Twice");
    EXPECT_EQ(locals[1]["x"], "1");
    EXPECT_EQ(locals[1]["t"], "0");
    EXPECT_EQ(stops[2], 8);
    EXPECT_EQ(locals[2]["t"], "2");
    EXPECT_EQ(stops[3], 14);
    int64_t g = 0;
    EXPECT_TRUE(engine.getGlobalInt("g", g));
    // Twice(1) returns 2 and row 14 adds 1, so g ends at 3.
    EXPECT_EQ(g, 3);
}

TEST_F(DebuggerTest, LineHookSeesEveryNewLine)
{
    std::vector<int> lines;
    engine.debugger().onLine = [&](int row) {
        lines.push_back(row);
    };
    ASSERT_TRUE(engine.execute());
    // The hook fires once for each new row that runs, including rows inside Twice. It does not
    // fire for declarations.
    EXPECT_EQ(lines, (std::vector<int> { 11, 12, 13, 7, 8, 14 }));
}

TEST_F(DebuggerTest, PauseRequestAndStopFromThePause)
{
    Debugger &d = engine.debugger();
    // A pause asked for before execute stops at the first statement, row 11. Stopping from inside
    // the pause makes execute fail with "Script stopped".
    d.pause();
    int pauses = 0;
    d.onPause = [&](Debugger &dbg) {
        ++pauses;
        EXPECT_EQ(dbg.row(), 11);
        engine.stop();
    };
    EXPECT_FALSE(engine.execute());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(engine.lastError().text, "Script stopped");
}

TEST_F(DebuggerTest, StepOutReturnsToTheCaller)
{
    Debugger &d = engine.debugger();
    d.setBreakpoint(7);
    std::vector<int> stops;
    std::vector<std::map<std::string, std::string>> globals;
    d.onPause = [&](Debugger &dbg) {
        stops.push_back(dbg.row());
        globals.push_back(toMap(dbg.globals()));
        if (stops.size() == 1)
            dbg.stepOut();
    };
    ASSERT_TRUE(engine.execute());
    // Step out from row 7 runs the rest of Twice and pauses at row 14, after g has received 2 from
    // the call.
    EXPECT_EQ(stops, (std::vector<int> { 7, 14 }));
    EXPECT_EQ(globals[1]["g"], "2");
    // A record value is shown as its fields in brackets. N still has its default of 0.
    EXPECT_EQ(globals[1]["r"], "(Name: abc; N: 0)");
}

TEST_F(DebuggerTest, DisabledDebuggerNeverStops)
{
    Debugger &d = engine.debugger();
    // A disabled debugger ignores breakpoints, so onPause is never called.
    d.setEnabled(false);
    d.setBreakpoint(13);
    int pauses = 0;
    d.onPause = [&](Debugger &) {
        ++pauses;
    };
    ASSERT_TRUE(engine.execute());
    EXPECT_EQ(pauses, 0);
}

TEST_F(DebuggerTest, RunToLine)
{
    Debugger &d = engine.debugger();
    // The run pauses once, at row 8, which is inside Twice, and then runs to the end.
    d.runToLine(8);
    std::vector<int> stops;
    d.onPause = [&](Debugger &dbg) {
        stops.push_back(dbg.row());
    };
    ASSERT_TRUE(engine.execute());
    EXPECT_EQ(stops, std::vector<int> { 8 });
}

} // namespace
