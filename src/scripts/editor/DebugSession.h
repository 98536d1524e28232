#pragma once

#include "scripts/ScriptDialogs.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>

class QEventLoop;

namespace orvik::pascal {
class Debugger;
}

namespace scripts {
class Tclass_PScript;
class TScriptInfo;
} // namespace scripts

namespace scripts::editor {

// A script run inside the editor: compiles the editor's text with the script
// host, runs it with the engine's debugger, and stops at breakpoints and
// steps. While paused, Start() waits in a local event loop (windows keep
// working) until Resume, a step, RunToLine or Stop; Stop ends the run before
// Start returns, so nothing the run uses is freed under it. Compiler and run
// messages are collected for the "Messages" pane instead of message boxes.
class TDebugSession : public QObject
{
    Q_OBJECT
public:
    // `dialogs` shows what the script asks (message boxes, pick lists,
    // results); it must outlive the session.
    explicit TDebugSession(TScriptDialogs *dialogs, QObject *parent = nullptr);
    ~TDebugSession() override;

    Tclass_PScript &Host() { return *m_host; }

    enum class State { Idle, Running, Paused };
    State CurrentState() const { return m_state; }
    bool Busy() const { return m_state != State::Idle; }

    // Breakpoints by row of the editor's text (1-based). Rows without code
    // move to the next row with code when the text compiles.
    void ToggleBreakpoint(int row);
    void SetBreakpoint(int row);
    void ClearBreakpoint(int row);
    void ClearBreakpoints();
    const std::set<int> &Breakpoints() const { return m_breakpoints; }
    // The rows of the last compiled text where a statement's code begins.
    const std::set<int> &CodeRows() const { return m_codeRows; }

    // How a run begins: straight on, paused at the first statement, or
    // running until a row.
    enum class StartMode { Run, StepInto, RunToLine };
    // Compiles and runs; returns when the run has ended. False for a
    // compile error, a run-time error or a stop. Refused while busy.
    bool Start(TScriptInfo *script, const QString &source, bool showResults, StartMode mode = StartMode::Run,
               int row = 0);
    // Commands while paused (ignored otherwise, Stop also ends a running script).
    void Resume();
    void StepInto();
    void StepOver();
    void RunToLine(int row);
    void Stop();

    // Where the run is paused: row and column in the editor's text; the
    // include file's name when the row belongs to an include.
    int PausedRow() const { return m_pausedRow; }
    int PausedCol() const { return m_pausedCol; }
    const QString &PausedFile() const { return m_pausedFile; }
    // Routine names and rows, the current routine first.
    QList<QPair<QString, int>> CallStack() const;
    // The value of a variable, a record field or an array element ("Rec.Name",
    // "A[2]") while paused; false when it cannot be evaluated.
    bool Evaluate(const QString &expression, QString &value) const;

    // Watched expressions and their lines "name=value".
    const QStringList &Watches() const { return m_watches; }
    void AddWatch(const QString &expression);
    void RemoveWatch(int index);
    void ClearWatches();
    QStringList WatchLines() const;

    // The messages pane: compiler messages (the first error first), run
    // errors and the outcome lines. ErrorIndex is the first error's line (-1).
    const QStringList &Messages() const { return m_messages; }
    int ErrorIndex() const { return m_errorIndex; }
    void ClearMessages();

Q_SIGNALS:
    void stateChanged();
    void paused(int row, int col);
    void resumed();
    void breakpointsChanged();
    void watchesChanged();
    void messagesChanged();

private:
    class Dialogs;
    void onPause(orvik::pascal::Debugger &debugger);
    void setState(State state);
    void addMessage(const QString &text);
    void collectCodeRows();
    void moveBreakpoints();
    void applyBreakpoints();

    enum class Action { None, Resume, StepInto, StepOver, RunToLine, Stop };
    std::unique_ptr<Dialogs> m_dialogs;
    std::unique_ptr<Tclass_PScript> m_host;
    State m_state = State::Idle;
    Action m_action = Action::None;
    int m_actionRow = 0;
    QPointer<QEventLoop> m_pauseLoop;
    std::set<int> m_breakpoints;
    std::set<int> m_codeRows;
    QStringList m_watches;
    QStringList m_messages;
    int m_errorIndex = -1;
    int m_pausedRow = 0, m_pausedCol = 0;
    QString m_pausedFile;
    bool m_stopRequested = false;
};

} // namespace scripts::editor
