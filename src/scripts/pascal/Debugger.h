#pragma once
// Breakpoints, stepping and inspection. While debugging is enabled the engine
// runs its checking interpreter and calls lineHook where each statement's code
// begins; onPause is then called synchronously, and the host picks the next
// action (resume, stepInto, stepOver, stepOut, or Engine::stop) before it
// returns. Without debugging the engine runs the plain interpreter.

#include <atomic>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace orvik::pascal {

class Vm;
class Engine;

class Debugger
{
public:
    explicit Debugger(Engine &engine)
        : m_engine(engine)
    {
    }

    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    void setBreakpoint(int row) { m_breakpoints.insert(row); }
    void clearBreakpoint(int row) { m_breakpoints.erase(row); }
    void clearBreakpoints() { m_breakpoints.clear(); }
    bool hasBreakpoint(int row) const { return m_breakpoints.count(row) > 0; }

    // Next action, set before a run or from inside onPause.
    void resume() { m_mode = Mode::Run; }
    void stepInto() { m_mode = Mode::StepInto; }
    void stepOver() { m_mode = Mode::StepOver; }
    void stepOut() { m_mode = Mode::StepOut; }
    void runToLine(int row)
    {
        m_mode = Mode::RunToLine;
        m_targetRow = row;
    }
    // Thread-safe request to pause at the next line.
    void pause() { m_pauseRequested = true; }

    std::function<void(Debugger &)> onPause;
    std::function<void(int row)> onLine;

    // Where the script is paused.
    bool paused() const { return m_paused; }
    int row() const { return m_row; }
    // Empty in the main text, else the include file the row belongs to.
    const std::string &file() const { return m_file; }
    int col() const { return m_col; }
    int depth() const { return m_depth; }
    std::string routineName() const;

    // Routine names and rows from the main block (first) to the current routine (last).
    std::vector<std::pair<std::string, int>> callStack() const;
    // Names and values (as display text) of the current routine's parameters and locals, and of the globals.
    std::vector<std::pair<std::string, std::string>> locals() const;
    std::vector<std::pair<std::string, std::string>> globals() const;
    // A variable, or a record field or array element by dotted name ("Rec.Name", "A[2]").
    bool value(const std::string &name, std::string &out) const;

    void lineHook(Vm &vm); // called by the interpreter

private:
    enum class Mode { Run, StepInto, StepOver, StepOut, RunToLine };
    Engine &m_engine;
    bool m_enabled = false;
    std::set<int> m_breakpoints;
    Mode m_mode = Mode::Run;
    int m_targetRow = 0;
    std::atomic<bool> m_pauseRequested { false };
    bool m_paused = false;
    int m_row = 0, m_col = 0, m_depth = 0;
    std::string m_file;
    int m_stepDepth = 0, m_lastRow = -1, m_lastDepth = -1;
    Vm *m_vm = nullptr;
    friend class Engine;
};

} // namespace orvik::pascal
