// The "Editor" page and the debugger commands of the script editor.
#include "scripts/ScriptList.h"
#include "scripts/editor/ui/ScriptEditorWidget.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace scripts::editor;

// Builds the Editor page: the script text above a debug splitter with messages, watches and call
// stack, and beside them the options and limitation groups. m_editor and the actWatch actions must
// exist before this runs, because they are placed and connected here.
void TScriptEditorWidget::buildEditorPage(QWidget *page)
{
    lstMessages = new QListWidget(page);
    lstWatches = new QListWidget(page);
    lstWatches->setContextMenuPolicy(Qt::CustomContextMenu);
    lstCallStack = new QListWidget(page);
    // Puts a label above a widget, with no margins, for each debug pane.
    auto titled = [page](const QString &title, QWidget *content) {
        auto *box = new QWidget(page);
        auto *v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(1);
        v->addWidget(new QLabel(title, box));
        v->addWidget(content);
        return box;
    };
    auto *debugSplit = new QSplitter(Qt::Horizontal, page);
    debugSplit->addWidget(titled(Tr("Messages"), lstMessages));
    debugSplit->addWidget(titled(Tr("Watch list"), lstWatches));
    debugSplit->addWidget(titled(Tr("Call stack"), lstCallStack));
    // Messages, watches and call stack share the width 3:2:1.
    debugSplit->setStretchFactor(0, 3);
    debugSplit->setStretchFactor(1, 2);
    debugSplit->setStretchFactor(2, 1);
    paneDebug = debugSplit;

    auto *textSplit = new QSplitter(Qt::Vertical, page);
    textSplit->addWidget(m_editor);
    textSplit->addWidget(paneDebug);
    textSplit->setStretchFactor(0, 4);
    textSplit->setStretchFactor(1, 1);

    // The script's options and, for information scripts, its limitations.
    auto *side = new QWidget(page);
    auto *grpOptions = new QGroupBox(Tr("Script Options"), side);
    lstOptions = new QTreeWidget(grpOptions);
    lstOptions->setColumnCount(2);
    lstOptions->setHeaderLabels({ Tr("Option"), Tr("Value") });
    lstOptions->setRootIsDecorated(false);
    btnChange = new QPushButton(Tr("Change..."), grpOptions);
    btnDefaults = new QPushButton(Tr("Default values"), grpOptions);
    auto *optionButtons = new QHBoxLayout;
    optionButtons->addWidget(btnChange);
    optionButtons->addWidget(btnDefaults);
    auto *optionsLayout = new QVBoxLayout(grpOptions);
    optionsLayout->addWidget(lstOptions);
    optionsLayout->addLayout(optionButtons);

    grpLimits = new QGroupBox(Tr("Script Limitations"), side);
    lstFields = new QListWidget(grpLimits);
    btnCheckAll = new QPushButton(Tr("Check &All"), grpLimits);
    btnCheckNone = new QPushButton(Tr("Check &None"), grpLimits);
    btnSaveFields = new QPushButton(Tr("Save Field Selections"), grpLimits);
    auto *checkButtons = new QHBoxLayout;
    checkButtons->addWidget(btnCheckAll);
    checkButtons->addWidget(btnCheckNone);
    auto *limitsLayout = new QVBoxLayout(grpLimits);
    limitsLayout->addWidget(new QLabel(Tr("Modifiable fields"), grpLimits));
    limitsLayout->addWidget(lstFields);
    limitsLayout->addLayout(checkButtons);
    limitsLayout->addWidget(btnSaveFields);
    // Field limitations apply only to information scripts, so the group is hidden for import
    // scripts.
    grpLimits->setVisible(m_setup.Kind == ScriptKind::Information);

    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(grpOptions, 1);
    sideLayout->addWidget(grpLimits, 2);

    auto *split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(textSplit);
    split->addWidget(side);
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(split);

    connect(lstMessages, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { GoToMessage(lstMessages->row(item)); });
    connect(lstWatches, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const QString line = item->text();
        // Shows the text after the first "=": "x=5" gives "5". Without "=", indexOf gives -1 and
        // the whole line is shown.
        const QString value = line.mid(line.indexOf(u'=') + 1);
        MessageBox::Show(this, QMessageBox::Information, value, QMessageBox::Ok, QMessageBox::Ok,
                         Tr("Watch List  [Length = %1]   ").arg(value.size()));
    });
    connect(lstWatches, &QListWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        // Remove and Copy need a current row; Clear is always offered.
        actWatchRemove->setEnabled(lstWatches->currentRow() >= 0);
        actWatchCopy->setEnabled(lstWatches->currentRow() >= 0);
        menu.addAction(actWatchRemove);
        menu.addAction(actWatchClear);
        menu.addAction(actWatchCopy);
        menu.exec(lstWatches->viewport()->mapToGlobal(pos));
    });
    connect(actWatchRemove, &QAction::triggered, this,
            [this] { m_session->RemoveWatch(lstWatches->currentRow()); });
    connect(actWatchClear, &QAction::triggered, this, [this] { m_session->ClearWatches(); });
    connect(actWatchCopy, &QAction::triggered, this, [this] {
        if (QListWidgetItem *item = lstWatches->currentItem()) {
            const QString line = item->text();
            QGuiApplication::clipboard()->setText(line.mid(line.indexOf(u'=') + 1));
        }
    });
    // Double-click and activation (such as Enter) both open the change dialog.
    connect(lstOptions, &QTreeWidget::itemDoubleClicked, this, [this] { changeOption(); });
    connect(lstOptions, &QTreeWidget::itemActivated, this, [this] { changeOption(); });
    connect(lstOptions, &QTreeWidget::currentItemChanged, this, [this] { updateState(); });
    connect(btnChange, &QPushButton::clicked, this, &TScriptEditorWidget::changeOption);
    connect(btnDefaults, &QPushButton::clicked, this, &TScriptEditorWidget::defaultOptions);
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { checkFields(true); });
    connect(btnCheckNone, &QPushButton::clicked, this, [this] { checkFields(false); });
    connect(btnSaveFields, &QPushButton::clicked, this, [this] { saveFieldSelection(true); });
}

// Loads the movie selected in the main window and copies its modifiable fields, except the
// picture, into the run's old values.
void TScriptEditorWidget::prepareOldValues()
{
    // The main window's current movie, read only: the run's old values.
    scripts::Tclass_PScript &host = m_session->Host();
    catalog::TMovie movie;
    // If the movie fails to load, the id falls back to 0: no old values, and the catalog is set
    // with id 0.
    qint64 id = m_setup.CurrentMovieId ? m_setup.CurrentMovieId() : 0;
    if (id > 0 && !(m_setup.LoadMovie && m_setup.LoadMovie(id, movie)))
        id = 0;
    // Cleared on every run so values from an earlier movie do not remain.
    host.Results().OldValues.Clear();
    if (id > 0)
        for (int fieldId : scripts::ModifiableFields())
            if (fieldId != catalog::fPicture)
                host.Results().OldValues.SetField(fieldId, movie.Field(fieldId));
    host.SetCatalog(m_setup.Catalog, id);
}

// Starts a run in the given mode. It does nothing while the session is busy and creates a list
// entry when no script is selected.
void TScriptEditorWidget::startRun(TDebugSession::StartMode mode, int row)
{
    if (m_session->Busy())
        return;
    if (!m_script)
        setScript(m_list->Add());
    // Breakpoints follow the text as it was edited.
    const std::set<int> rows = m_editor->BreakpointRows();
    m_session->ClearBreakpoints();
    for (int r : rows)
        m_session->SetBreakpoint(r);
    m_editor->ClearError();
    prepareOldValues();
    ShowPage(1);
    btnMessages->setChecked(true);
    const bool information = m_setup.Kind == ScriptKind::Information;
    const bool ok = m_session->Start(m_script, m_editor->text(), information, mode, row);
    // After Start returns, the execution marker and call stack are cleared and the watches
    // refilled.
    m_editor->SetExecutionRow(0);
    lstCallStack->clear();
    fillWatches();
    // The entry is saved only after a successful start and only when it has a file name.
    if (ok && m_script && !m_script->FileName.isEmpty())
        m_script->Save(); // the catalogue entry (options, field selection) as the run left it
    updateState();
    // A close request made during the run is handled here. The flag is reset before emitting so
    // the close happens once.
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        Q_EMIT closeAfterRun();
    }
}

void TScriptEditorWidget::RunScript()
{
    // While paused, Run continues the paused run instead of starting a new one.
    if (m_session->CurrentState() == TDebugSession::State::Paused)
        m_session->Resume();
    else
        startRun(TDebugSession::StartMode::Run);
}

void TScriptEditorWidget::StopScript()
{
    m_session->Stop();
}

void TScriptEditorWidget::ToggleBreakpoint()
{
    m_session->ToggleBreakpoint(m_editor->CaretRow());
}

void TScriptEditorWidget::StepInto()
{
    if (m_session->CurrentState() == TDebugSession::State::Paused)
        m_session->StepInto();
    else
        startRun(TDebugSession::StartMode::StepInto);
}

void TScriptEditorWidget::StepOver()
{
    if (m_session->CurrentState() == TDebugSession::State::Paused)
        m_session->StepOver();
    else
        startRun(TDebugSession::StartMode::StepInto); // the first statement, as Trace Into
}

void TScriptEditorWidget::RunToCursor()
{
    // The caret row serves both to continue to a line and to start a run that stops there.
    const int row = m_editor->CaretRow();
    if (m_session->CurrentState() == TDebugSession::State::Paused)
        m_session->RunToLine(row);
    else
        startRun(TDebugSession::StartMode::RunToLine, row);
}

void TScriptEditorWidget::Evaluate()
{
    // Evaluation needs a paused run; otherwise nothing happens.
    if (m_session->CurrentState() != TDebugSession::State::Paused)
        return;
    const QString expression = m_editor->ExpressionAtCaret();
    QString value;
    // An empty expression leads to the "cannot be evaluated" message with empty quotes.
    if (!expression.isEmpty() && m_session->Evaluate(expression, value))
        MessageBox::Information(this, expression + QStringLiteral(" = ") + value);
    else
        MessageBox::Information(this, Tr("\"%1\" cannot be evaluated.").arg(expression));
}

void TScriptEditorWidget::WatchValue()
{
    QString expression = m_editor->ExpressionAtCaret();
    // askText may edit the expression. Without the callback, or when the dialog is cancelled, no
    // watch is added.
    if (!askText || !askText(Tr("Watch Value"), Tr("Expression:"), expression))
        return;
    m_session->AddWatch(expression);
}

void TScriptEditorWidget::GoToMessage(int index)
{
    // value() yields an empty string for a bad index, and the bounds check right after returns for
    // it.
    const QString text = m_session->Messages().value(index);
    if (index < 0 || index >= m_session->Messages().size())
        return;
    TextPosition position;
    // When no position is found, position stays at 1, 1, so the caret goes to the start of the
    // text.
    const bool found = MessagePosition(text, position);
    ShowPage(1);
    m_editor->GoTo(position.Row, position.Col);
    // Only the message at the session's error index marks the error in the text.
    if (found && index == m_session->ErrorIndex())
        m_editor->MarkError(position.Row, position.Col);
}

void TScriptEditorWidget::fillMessages()
{
    lstMessages->clear();
    lstMessages->addItems(m_session->Messages());
    const int error = m_session->ErrorIndex();
    // The error message is selected, coloured red and jumped to; without one, the list scrolls to
    // its last message.
    if (error >= 0 && error < lstMessages->count()) {
        lstMessages->setCurrentRow(error);
        lstMessages->item(error)->setForeground(QColor(190, 0, 0));
        GoToMessage(error);
    } else if (lstMessages->count() > 0) {
        lstMessages->scrollToBottom();
    }
}

void TScriptEditorWidget::fillWatches()
{
    lstWatches->clear();
    lstWatches->addItems(m_session->WatchLines());
}

void TScriptEditorWidget::fillCallStack()
{
    lstCallStack->clear();
    for (const auto &frame : m_session->CallStack()) {
        // A frame with an empty name is shown as "(main block)", followed by frame.second in
        // parentheses.
        const QString name = frame.first.isEmpty() ? Tr("(main block)") : frame.first;
        lstCallStack->addItem(QStringLiteral("%1 (%2)").arg(name).arg(frame.second));
    }
}

void TScriptEditorWidget::onPaused(int row, int col)
{
    Q_UNUSED(col);
    ShowPage(1);
    // The execution marker is shown only when PausedFile() is empty; a pause in another file
    // clears the marker.
    if (m_session->PausedFile().isEmpty())
        m_editor->SetExecutionRow(row);
    else
        m_editor->SetExecutionRow(0);
    fillWatches();
    fillCallStack();
    updateState();
    // Brings the editor's window to the front when a run pauses.
    if (QWidget *top = window())
        top->activateWindow();
}

void TScriptEditorWidget::onResumed()
{
    // On resume the marker and the call stack are cleared, but the watch list stays.
    m_editor->SetExecutionRow(0);
    lstCallStack->clear();
    updateState();
}
