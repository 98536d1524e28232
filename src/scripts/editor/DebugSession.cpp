/*
 * Drives one debugged script run for the editor. Start() compiles the text through Tclass_PScript,
 * moves breakpoints onto rows that carry code, and runs the script with the engine's debugger
 * enabled. Each time the debugger pauses, the callback installed in the constructor calls
 * onPause() from inside the run. onPause spins a nested QEventLoop until Resume, a step, RunToLine
 * or Stop stores an Action and quits it, and then hands that action to the debugger. The Dialogs
 * wrapper sends warnings into the messages list and passes every other dialog call to the editor's
 * dialogs. m_state gates the commands, and m_breakpoints is kept between runs.
 */
#include "scripts/editor/DebugSession.h"

#include "scripts/ScriptHost.h"
#include "scripts/pascal/Bytecode.h"
#include "scripts/pascal/Debugger.h"
#include "scripts/pascal/Engine.h"
#include "settings/Translation.h"

#include <QEventLoop>

namespace scripts::editor {

// The run's dialogs: what the script asks goes to the editor's dialogs;
// warnings (compile and run errors, "No data was found.") go to the
// messages pane; no "Script is running" window (the editor has Stop).
class TDebugSession::Dialogs : public TScriptDialogs
{
public:
    // Wraps the editor's dialogs; every override forwards to inner except Warning, which feeds the
    // session's messages pane.
    Dialogs(TScriptDialogs *inner, TDebugSession *session)
        : m_inner(inner)
        , m_session(session)
    {
    }
    int MessageDlg(const QString &text, int type, quint32 buttons) override
    {
        return m_inner->MessageDlg(text, type, buttons);
    }
    void Warning(const QString &text) override
    {
        // While quiet is set, warnings are dropped, because Start lists the compiler messages
        // itself.
        if (!quiet)
            m_session->addMessage(text);
    }
    bool Input(const QString &caption, const QString &prompt, QString &value) override
    {
        return m_inner->Input(caption, prompt, value);
    }
    bool ShowMemo(const QString &caption, QString &value) override
    {
        return m_inner->ShowMemo(caption, value);
    }
    int PickTree(const QString &title, const TPickTree &tree, QString &address) override
    {
        return m_inner->PickTree(title, tree, address);
    }
    int PickList(const QString &welcome, const QStringList &texts) override
    {
        return m_inner->PickList(welcome, texts);
    }
    int ShowResults(const QString &title, TScriptResults &results) override
    {
        return m_inner->ShowResults(title, results);
    }
    void RequestStarted(const QString &title, const QString &status, std::function<void()> cancel) override
    {
        m_inner->RequestStarted(title, status, std::move(cancel));
    }
    void RequestStatus(const QString &text) override { m_inner->RequestStatus(text); }
    void RequestEnded() override { m_inner->RequestEnded(); }
    void RunEnded() override { m_inner->RunEnded(); }

    bool quiet = false; // Load's warning repeats a compiler message the pane lists already

private:
    TScriptDialogs *m_inner;
    TDebugSession *m_session;
};

// m_dialogs is declared before m_host, so it exists when the host is given its pointer.
TDebugSession::TDebugSession(TScriptDialogs *dialogs, QObject *parent)
    : QObject(parent)
    , m_dialogs(std::make_unique<Dialogs>(dialogs, this))
    , m_host(std::make_unique<Tclass_PScript>(m_dialogs.get(), 2))
{
    // The callback runs inside m_host->Run(), so onPause blocks the run until a command arrives.
    m_host->Engine().debugger().onPause = [this](orvik::pascal::Debugger &debugger) {
        onPause(debugger);
    };
}

TDebugSession::~TDebugSession()
{
    // A session freed while paused (should not happen: the window stops
    // first) must not leave the run waiting on a loop that is gone.
    Stop();
    // Drops the callback that captures this before the members are destroyed.
    m_host->Engine().debugger().onPause = nullptr;
}

void TDebugSession::setState(State state)
{
    // stateChanged is emitted only on a real change.
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void TDebugSession::addMessage(const QString &text)
{
    m_messages << text;
    Q_EMIT messagesChanged();
}

void TDebugSession::ClearMessages()
{
    m_messages.clear();
    m_errorIndex = -1;
    Q_EMIT messagesChanged();
}

void TDebugSession::ToggleBreakpoint(int row)
{
    if (m_breakpoints.count(row))
        ClearBreakpoint(row);
    else
        SetBreakpoint(row);
}

void TDebugSession::SetBreakpoint(int row)
{
    if (row < 1)
        return;
    // During a run, a row without code moves to the next code row; with code on rows 3 and 7, row
    // 4 becomes 7. A row after the last code row is dropped. While idle, the row is stored as
    // given and moved at the next Start.
    if (Busy() && !m_codeRows.empty()) {
        auto next = m_codeRows.lower_bound(row);
        if (next == m_codeRows.end())
            return;
        row = *next;
    }
    m_breakpoints.insert(row);
    // While idle, only the set is kept; applyBreakpoints hands it to the debugger at Start.
    if (Busy())
        m_host->Engine().debugger().setBreakpoint(row);
    Q_EMIT breakpointsChanged();
}

void TDebugSession::ClearBreakpoint(int row)
{
    // erase returns 0 for a row without a breakpoint, so nothing is emitted then.
    if (!m_breakpoints.erase(row))
        return;
    if (Busy())
        m_host->Engine().debugger().clearBreakpoint(row);
    Q_EMIT breakpointsChanged();
}

void TDebugSession::ClearBreakpoints()
{
    m_breakpoints.clear();
    // Unlike Set and Clear, this clears the debugger's breakpoints even while idle.
    m_host->Engine().debugger().clearBreakpoints();
    Q_EMIT breakpointsChanged();
}

void TDebugSession::collectCodeRows()
{
    m_codeRows.clear();
    const orvik::pascal::Program *program = m_host->Engine().program();
    if (!program)
        return;
    // Null routines are skipped.
    for (const auto &routine : program->routines) {
        if (!routine)
            continue;
        // Counts only instructions flagged as line starts at positions in file 0. Both arrays are
        // read up to the shorter length.
        for (size_t pc = 0; pc < routine->lineStart.size() && pc < routine->pos.size(); ++pc)
            if (routine->lineStart[pc] && routine->pos[pc].file == 0)
                m_codeRows.insert(routine->pos[pc].row);
    }
}

void TDebugSession::moveBreakpoints()
{
    // Each breakpoint moves to the first code row at or after it, and several can merge: with code
    // on 3 and 7, breakpoints 4 and 5 both become 7. Breakpoints past the last code row vanish,
    // and the signal fires only if the set changed.
    std::set<int> moved;
    for (int row : m_breakpoints) {
        auto next = m_codeRows.lower_bound(row);
        if (next != m_codeRows.end())
            moved.insert(*next);
    }
    if (moved != m_breakpoints) {
        m_breakpoints = moved;
        Q_EMIT breakpointsChanged();
    }
}

void TDebugSession::applyBreakpoints()
{
    orvik::pascal::Debugger &debugger = m_host->Engine().debugger();
    // Rebuilt from scratch so that no breakpoint left from an earlier run stays in the debugger.
    debugger.clearBreakpoints();
    for (int row : m_breakpoints)
        debugger.setBreakpoint(row);
}

bool TDebugSession::Start(TScriptInfo *script, const QString &source, bool showResults, StartMode mode,
                          int row)
{
    if (Busy())
        return false;
    // Reset for each run so that a Stop left from the last run does not make onPause stop the new
    // one at once.
    m_stopRequested = false;
    m_messages.clear();
    m_errorIndex = -1;
    setState(State::Running);

    m_dialogs->quiet = true;
    // An empty text would make the host read the script's file instead.
    const bool compiled = m_host->Load(script, source.isEmpty() ? QStringLiteral(" ") : source);
    m_dialogs->quiet = false;
    const auto &messages = m_host->Engine().messages();
    // The first compiler error goes to index 0 and ErrorIndex points at it; the other messages
    // follow in order. With [hint, error1, error2], the pane shows [error1, hint, error2]. If the
    // compiler reported no error, the host's LastError takes the first place instead.
    if (!compiled) {
        QStringList others;
        for (const auto &m : messages) {
            const QString text = QString::fromStdString(m.toString());
            if (m_errorIndex < 0 && m.kind == orvik::pascal::CompilerMessage::Kind::Error) {
                m_messages.prepend(text);
                m_errorIndex = 0;
            } else {
                others << text;
            }
        }
        if (m_errorIndex < 0 && !m_host->LastError().isEmpty()) {
            m_messages.prepend(m_host->LastError());
            m_errorIndex = 0;
        }
        m_messages << others;
        Q_EMIT messagesChanged();
        setState(State::Idle);
        return false;
    }
    m_messages << Tr("Succesfully compiled");
    for (const auto &m : messages)
        m_messages << QString::fromStdString(m.toString());
    Q_EMIT messagesChanged();

    // The order matters: the new program's code rows must be known before breakpoints are moved
    // onto them, and they must be moved before being sent to the debugger.
    collectCodeRows();
    moveBreakpoints();
    applyBreakpoints();
    orvik::pascal::Debugger &debugger = m_host->Engine().debugger();
    // The debugger is on only while Run lasts. The start mode picks its first command: resume runs
    // to a breakpoint, stepInto pauses at the first statement, runToLine runs to row.
    debugger.setEnabled(true);
    switch (mode) {
    case StartMode::Run:
        debugger.resume();
        break;
    case StartMode::StepInto:
        debugger.stepInto();
        break;
    case StartMode::RunToLine:
        debugger.runToLine(row);
        break;
    }
    // Blocks until the run ends; every pause happens inside this call through onPause.
    const bool ok = m_host->Run(showResults);
    debugger.setEnabled(false);
    m_pausedRow = m_pausedCol = 0;
    m_pausedFile.clear();
    // A failed run that was neither stopped nor cancelled adds no outcome line here.
    if (ok)
        addMessage(Tr("Succesfully executed"));
    else if (m_stopRequested || m_host->Cancelled())
        addMessage(Tr("Script stopped"));
    setState(State::Idle);
    return ok;
}

void TDebugSession::onPause(orvik::pascal::Debugger &debugger)
{
    m_pausedRow = debugger.row();
    m_pausedCol = debugger.col();
    m_pausedFile = QString::fromStdString(debugger.file());
    // A Stop asked while running can still be followed by a pause; then the loop is skipped and
    // the Stop case cancels the host at once.
    m_action = m_stopRequested ? Action::Stop : Action::None;
    setState(State::Paused);
    if (m_action == Action::None)
        Q_EMIT paused(m_pausedRow, m_pausedCol);
    if (m_action == Action::None) {
        // The command slots quit this nested loop. m_pauseLoop is a QPointer, so it does not keep
        // pointing at the loop after the loop is gone.
        QEventLoop loop;
        m_pauseLoop = &loop;
        loop.exec();
        m_pauseLoop = nullptr;
    }
    switch (m_action) {
    case Action::None:
        // The loop ended without a command (the program is quitting): the run ends.
        m_stopRequested = true;
        m_host->Cancel();
        break;
    case Action::Resume:
        debugger.resume();
        break;
    case Action::StepInto:
        debugger.stepInto();
        break;
    case Action::StepOver:
        debugger.stepOver();
        break;
    case Action::RunToLine:
        debugger.runToLine(m_actionRow);
        break;
    case Action::Stop:
        m_host->Cancel(); // the engine stops before the next statement
        break;
    }
    // The paused row and column stay as they were until Start clears them after the run.
    m_action = Action::None;
    setState(State::Running);
    Q_EMIT resumed();
}

namespace {
void quitLoop(QEventLoop *loop)
{
    if (loop)
        loop->quit();
}
} // namespace

void TDebugSession::Resume()
{
    // Each command only records an action and quits the pause loop; onPause applies it once the
    // loop has returned, on the run's own stack.
    if (m_state != State::Paused)
        return;
    m_action = Action::Resume;
    quitLoop(m_pauseLoop);
}

void TDebugSession::StepInto()
{
    if (m_state != State::Paused)
        return;
    m_action = Action::StepInto;
    quitLoop(m_pauseLoop);
}

void TDebugSession::StepOver()
{
    if (m_state != State::Paused)
        return;
    m_action = Action::StepOver;
    quitLoop(m_pauseLoop);
}

void TDebugSession::RunToLine(int row)
{
    if (m_state != State::Paused)
        return;
    m_action = Action::RunToLine;
    m_actionRow = row;
    quitLoop(m_pauseLoop);
}

void TDebugSession::Stop()
{
    if (m_state == State::Idle)
        return;
    m_stopRequested = true;
    // While paused, the stop goes through onPause's Stop case; while running, the host is
    // cancelled directly.
    if (m_state == State::Paused) {
        m_action = Action::Stop;
        quitLoop(m_pauseLoop);
    } else {
        m_host->Cancel();
    }
}

QList<QPair<QString, int>> TDebugSession::CallStack() const
{
    QList<QPair<QString, int>> out;
    if (m_state != State::Paused)
        return out;
    // prepend reverses the debugger's order, so its last frame comes first.
    for (const auto &frame : m_host->Engine().debugger().callStack())
        out.prepend({ QString::fromStdString(frame.first), frame.second });
    return out;
}

bool TDebugSession::Evaluate(const QString &expression, QString &value) const
{
    value.clear();
    if (m_state != State::Paused)
        return false;
    QString name = expression.trimmed();
    // All spaces are removed, so "A[ 2 ]" is looked up as "A[2]".
    name.remove(u' ');
    std::string out;
    if (name.isEmpty() || !m_host->Engine().debugger().value(name.toStdString(), out))
        return false;
    value = QString::fromStdString(out);
    return true;
}

void TDebugSession::AddWatch(const QString &expression)
{
    const QString name = expression.trimmed();
    // Duplicates are compared ignoring case, so "count" is not added after "Count"; the first
    // spelling is kept.
    if (name.isEmpty() || m_watches.contains(name, Qt::CaseInsensitive))
        return;
    m_watches << name;
    Q_EMIT watchesChanged();
}

void TDebugSession::RemoveWatch(int index)
{
    if (index < 0 || index >= m_watches.size())
        return;
    m_watches.removeAt(index);
    Q_EMIT watchesChanged();
}

void TDebugSession::ClearWatches()
{
    m_watches.clear();
    Q_EMIT watchesChanged();
}

QStringList TDebugSession::WatchLines() const
{
    QStringList out;
    for (const QString &name : m_watches) {
        QString value;
        // When not paused, every watch reads "[not available]" without being evaluated.
        if (m_state != State::Paused)
            out << name + u'=' + Tr("[not available]");
        else if (Evaluate(name, value))
            out << name + u'=' + value;
        else
            out << name + u'=' + Tr("[cannot be evaluated]");
    }
    return out;
}

} // namespace scripts::editor
