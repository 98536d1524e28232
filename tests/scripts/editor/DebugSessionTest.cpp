// The debug session over the engine's debugger: breakpoints, steps, the
// call stack, watches, and Stop while paused.
#include "scripts/editor/DebugSession.h"

#include "scripts/ScriptHost.h"
#include "scripts/editor/EditorText.h"
#include "scripts/pascal/Engine.h"

#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace scripts;
using namespace scripts::editor;

namespace {

// Rows are numbered as the editor shows them.
const char *kScript = "program T;\n" // 1
                      "type TRec = record Name: string; Count: Integer; end;\n" // 2
                      "var G: Integer;\n" // 3
                      "    R: TRec;\n" // 4
                      "    A: array[1..3] of Integer;\n" // 5
                      "\n" // 6
                      "procedure AddTwo(var X: Integer);\n" // 7
                      "var Local: Integer;\n" // 8
                      "begin\n" // 9
                      "  Local := X;\n" // 10
                      "  X := Local + 2;\n" // 11
                      "end;\n" // 12
                      "\n" // 13
                      "begin\n" // 14
                      "  G := 1;\n" // 15
                      "  R.Name := 'Ann';\n" // 16
                      "  A[2] := 42;\n" // 17
                      "  // a comment line\n" // 18
                      "  AddTwo(G);\n" // 19
                      "  G := G + 10;\n" // 20
                      "end.\n"; // 21

// One pause as the fixture saw it: the row, the call stack as name/row pairs with the innermost
// frame first, and the watch lines in "name=value" form.
struct Pause
{
    int row;
    QList<QPair<QString, int>> stack;
    QStringList watches;
};

// Answers each pause with the next step of the script; records where it stopped.
class Fixture : public ::testing::Test
{
protected:
    // Each pause first takes a snapshot, then pops and runs the next queued step. A pause with no
    // step queued fails the test and returns from the handler without resuming.
    void SetUp() override
    {
        QObject::connect(&session, &TDebugSession::paused, [this](int row, int) {
            pauses.push_back({ row, session.CallStack(), session.WatchLines() });
            ASSERT_FALSE(steps.empty()) << "unexpected pause at row " << row;
            auto step = steps.front();
            steps.pop_front();
            step(session);
        });
    }
    // Returns the result of Start, which is true in the tests that let the script run to its end.
    bool run(const char *source = kScript)
    {
        return session.Start(nullptr, QString::fromUtf8(source), false);
    }
    qint64 global(const char *name)
    {
        // Stays -1 if getGlobalInt leaves the value unset.
        int64_t value = -1;
        session.Host().Engine().getGlobalInt(name, value);
        return value;
    }

    // dialogs is declared before session because the session takes its address. Tests check its
    // Messages to show that no message box appeared.
    TAutoDialogs dialogs;
    TDebugSession session { &dialogs };
    std::deque<std::function<void(TDebugSession &)>> steps;
    std::vector<Pause> pauses;
};

TEST_F(Fixture, BreakpointOnACommentMovesToTheNextCodeLineAndIsHit)
{
    // Row 18 is a comment, so the breakpoint moves to 19, the AddTwo call. G is 1 there; the call
    // adds 2 and row 20 adds 10, giving 13 at the end.
    session.SetBreakpoint(18);
    session.AddWatch(QStringLiteral("G"));
    session.AddWatch(QStringLiteral("R.Name"));
    session.AddWatch(QStringLiteral("A[2]"));
    session.AddWatch(QStringLiteral("Nothing"));
    QString evaluated;
    bool evaluatedOk = false;
    steps.push_back([&](TDebugSession &s) {
        evaluatedOk = s.Evaluate(QStringLiteral("A[2]"), evaluated);
        // A second Start while paused is refused.
        EXPECT_FALSE(s.Start(nullptr, QStringLiteral("begin end."), false)); // refused while busy
        s.Resume();
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(session.Breakpoints(), std::set<int> { 19 });
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].row, 19);
    ASSERT_EQ(pauses[0].stack.size(), 1);
    EXPECT_EQ(pauses[0].stack[0].second, 19);
    // Watches keep their order of adding. An unknown name still gets a line, starting with
    // "Nothing=[".
    ASSERT_EQ(pauses[0].watches.size(), 4);
    EXPECT_EQ(pauses[0].watches[0], QStringLiteral("G=1"));
    EXPECT_TRUE(pauses[0].watches[1].startsWith(QStringLiteral("R.Name=")))
        << pauses[0].watches[1].toStdString();
    EXPECT_TRUE(pauses[0].watches[1].contains(QStringLiteral("Ann")));
    EXPECT_EQ(pauses[0].watches[2], QStringLiteral("A[2]=42"));
    EXPECT_TRUE(pauses[0].watches[3].startsWith(QStringLiteral("Nothing=[")));
    EXPECT_TRUE(evaluatedOk);
    EXPECT_EQ(evaluated, QStringLiteral("42"));
    EXPECT_EQ(global("G"), 13);
    EXPECT_EQ(session.CurrentState(), TDebugSession::State::Idle);
    EXPECT_EQ(session.Messages().first(), QStringLiteral("Succesfully compiled"));
    EXPECT_EQ(session.Messages().last(), QStringLiteral("Succesfully executed"));
}

TEST_F(Fixture, StepOverStaysInTheRoutineAndStepIntoEntersTheCall)
{
    // StepOver at 19 runs the whole call and pauses at 20 with still one frame on the stack.
    session.SetBreakpoint(19);
    steps.push_back([](TDebugSession &s) { s.StepOver(); });
    steps.push_back([](TDebugSession &s) { s.Resume(); });
    EXPECT_TRUE(run());
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[1].row, 20);
    EXPECT_EQ(pauses[1].stack.size(), 1);

    pauses.clear();
    QString local, x;
    // With the breakpoint still at 19, StepInto pauses at 10 inside AddTwo with two frames, where
    // X reads 1. StepOver then pauses at 11, where Local holds 1.
    steps.push_back([](TDebugSession &s) { s.StepInto(); });
    steps.push_back([&](TDebugSession &s) {
        s.Evaluate(QStringLiteral("X"), x);
        s.StepOver();
    });
    steps.push_back([&](TDebugSession &s) {
        s.Evaluate(QStringLiteral("local"), local); // names ignore case
        s.Resume();
    });
    EXPECT_TRUE(run());
    ASSERT_EQ(pauses.size(), 3u);
    EXPECT_EQ(pauses[1].row, 10);
    ASSERT_EQ(pauses[1].stack.size(), 2);
    EXPECT_EQ(pauses[1].stack[0].first.toLower(), QStringLiteral("addtwo"));
    EXPECT_EQ(pauses[1].stack[0].second, 10);
    EXPECT_EQ(pauses[1].stack[1].second, 19); // the caller, at its call
    EXPECT_EQ(x, QStringLiteral("1"));
    EXPECT_EQ(pauses[2].row, 11);
    EXPECT_EQ(local, QStringLiteral("1"));
    EXPECT_EQ(global("G"), 13);
}

TEST_F(Fixture, StepIntoFromTheStartAndRunToLine)
{
    // StepInto as the start mode pauses at the first statement, row 15. RunToLine(20) from there
    // skips straight to 20.
    steps.push_back([](TDebugSession &s) { s.RunToLine(20); });
    steps.push_back([](TDebugSession &s) { s.Resume(); });
    EXPECT_TRUE(
        session.Start(nullptr, QString::fromUtf8(kScript), false, TDebugSession::StartMode::StepInto));
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0].row, 15);
    EXPECT_EQ(pauses[1].row, 20);

    pauses.clear();
    steps.push_back([](TDebugSession &s) { s.Resume(); });
    // RunToLine as the start mode with row 17 pauses only there.
    EXPECT_TRUE(
        session.Start(nullptr, QString::fromUtf8(kScript), false, TDebugSession::StartMode::RunToLine, 17));
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0].row, 17);
}

TEST_F(Fixture, StopWhilePausedEndsTheRunAtOnce)
{
    session.SetBreakpoint(19);
    // Stopping at the 19 breakpoint makes Start return false with G still 1. The session is Idle
    // again and its last message is "Script stopped".
    steps.push_back([](TDebugSession &s) { s.Stop(); });
    EXPECT_FALSE(run());
    EXPECT_EQ(global("G"), 1); // nothing after the breakpoint ran
    EXPECT_EQ(session.CurrentState(), TDebugSession::State::Idle);
    EXPECT_EQ(session.Messages().last(), QStringLiteral("Script stopped"));

    // Stop from the event loop the pause waits in (the Stop button).
    pauses.clear();
    // This step returns without resuming, so the pause keeps waiting until the queued Stop runs.
    steps.push_back([](TDebugSession &s) { QTimer::singleShot(0, &s, [&s] { s.Stop(); }); });
    EXPECT_FALSE(run());
    EXPECT_EQ(pauses.size(), 1u);
    EXPECT_EQ(global("G"), 1);

    // The next run starts afresh.
    pauses.clear();
    // With the breakpoint removed, a full run reaches G = 13, so nothing from the stopped runs is
    // left over.
    session.ClearBreakpoints();
    EXPECT_TRUE(run());
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(global("G"), 13);
}

TEST_F(Fixture, ALoopThatNeverEndsStopsFromTheEventLoop)
{
    // The script loops forever with no breakpoint, so the Stop queued for 100 ms can only take
    // effect if the running script lets events be processed.
    QTimer::singleShot(100, &session, [this] { session.Stop(); });
    EXPECT_FALSE(run("var I: Integer;\nbegin\n  while True do I := I + 1;\nend."));
    EXPECT_EQ(session.Messages().last(), QStringLiteral("Script stopped"));
}

TEST_F(Fixture, CompileErrorComesFirstWithItsPosition)
{
    session.SetBreakpoint(2);
    // The error on row 4 must be the first message (ErrorIndex 0), and MessagePosition must read
    // row 4 from it.
    EXPECT_FALSE(run("program E;\nvar unused: Integer;\nbegin\n  G := ;\nend."));
    ASSERT_FALSE(session.Messages().isEmpty());
    EXPECT_EQ(session.ErrorIndex(), 0);
    const QString first = session.Messages().first();
    EXPECT_TRUE(first.startsWith(QStringLiteral("[Error]"))) << first.toStdString();
    TextPosition position;
    ASSERT_TRUE(MessagePosition(first, position));
    EXPECT_EQ(position.Row, 4);
    EXPECT_TRUE(dialogs.Messages.isEmpty()); // no message box
    EXPECT_EQ(session.Breakpoints(), std::set<int> { 2 }); // not moved without code rows
}

TEST_F(Fixture, RunTimeErrorGoesToThePane)
{
    // Division by zero on row 4 goes to the messages pane with a "(4:" position, and no dialog
    // opens.
    EXPECT_FALSE(run("var A, B: Integer;\nbegin\n  B := 0;\n  A := 10 div B;\nend."));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    const QString last = session.Messages().last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("[Runtime error] (4:"))) << last.toStdString();
}

TEST_F(Fixture, WatchListCommands)
{
    // AddWatch trims the name and ignores empty names and names already watched in another case.
    // RemoveWatch(5) is out of range and leaves the list as it is.
    session.AddWatch(QStringLiteral(" G "));
    session.AddWatch(QStringLiteral("g")); // already watched
    session.AddWatch(QString());
    session.AddWatch(QStringLiteral("R"));
    EXPECT_EQ(session.Watches(), (QStringList { QStringLiteral("G"), QStringLiteral("R") }));
    session.RemoveWatch(0);
    session.RemoveWatch(5);
    EXPECT_EQ(session.Watches(), QStringList { QStringLiteral("R") });
    session.ClearWatches();
    EXPECT_TRUE(session.Watches().isEmpty());
    QString value;
    EXPECT_FALSE(session.Evaluate(QStringLiteral("G"), value)); // only while paused
}

} // namespace
