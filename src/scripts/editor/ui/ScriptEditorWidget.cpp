/*
 * A script editor with two stacked pages: a script list read from the catalogue and scripts
 * folder, and a text editor driven by a debug session. The constructor installs the replaceable
 * dialog hooks, creates the actions, toolbar, pages and status bar, connects editor and session
 * signals, then calls fillList, NewFile and ShowPage(0) in that order. updateState is the single
 * place that works out read-only mode, enabled commands, the status labels and the window title
 * from the session's busy or paused state and the file manager. Closing goes through MayClose,
 * which stops a run first, and Finish, which saves field limits and the list.
 */
#include "scripts/editor/ui/ScriptEditorWidget.h"

#include "scripts/ScriptList.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "scripts/ui/WidgetScriptDialogs.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace scripts::editor;

namespace {
// Help topic number passed to ShowHelpTopic by the Help action.
constexpr int kHelpContext = 1057;
}

// m_session is given m_dialogs.get(), so m_dialogs must be declared before m_session for the
// pointer to be valid when it is passed.
TScriptEditorWidget::TScriptEditorWidget(const TScriptEditorSetup &setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(setup)
    , m_dialogs(std::make_unique<TWidgetScriptDialogs>(this, setup.Work))
    , m_session(std::make_unique<TDebugSession>(m_dialogs.get()))
{
    // The excluded languages come from the stored filter text, and LanguageFilter turns them back
    // into that form.
    m_langExcluded = ParseLanguageFilter(setup.LanguageFilter);
    m_viewStyle = setup.ListViewStyle;
    scripts::Tclass_PScript &host = m_session->Host();
    host.SetPlaces(setup.Places);
    host.SetProxy(setup.Proxy);
    host.MovieListAction = setup.MovieListAction;

    // Returns false on cancel and leaves value unchanged. On accept, value receives the typed
    // text.
    askText = [this](const QString &title, const QString &prompt, QString &value) {
        QInputDialog input(this);
        input.setWindowTitle(title);
        input.setLabelText(prompt);
        input.setTextValue(value);
        if (RunDialog(input) != QDialog::Accepted)
            return false;
        value = input.textValue();
        return true;
    };
    // The combo preselects items[index]. The index is recovered by searching for the chosen text,
    // so duplicate texts map to the first match, and -1 counts as a cancel.
    askChoice = [this](const QString &title, const QStringList &items, int &index) {
        QInputDialog input(this);
        input.setWindowTitle(title);
        input.setLabelText(title);
        input.setComboBoxItems(items);
        input.setComboBoxEditable(false);
        input.setTextValue(items.value(index));
        if (RunDialog(input) != QDialog::Accepted)
            return false;
        index = int(items.indexOf(input.textValue()));
        return index >= 0;
    };
    // Yes is the default button. Closing the box or pressing Escape gives Cancel.
    askSave = [this] {
        switch (MessageBox::Show(
            this, QMessageBox::Question, Tr("The file has been modified. Do you want to save it now ?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return TFileManager::Answer::Yes;
        case QMessageBox::No:
            return TFileManager::Answer::No;
        default:
            return TFileManager::Answer::Cancel;
        }
    };
    openUrl = [](const QUrl &url) {
        if (IsOpenableLink(url))
            OpenDocument(url.toString());
    };
    // The file manager asks through the widget's current askSave, so replacing that hook later
    // still takes effect. With the hook empty, the answer is Cancel.
    m_files.askSave = [this] {
        return askSave ? askSave() : TFileManager::Answer::Cancel;
    };

    // The editor must exist before buildActions and the page builders, which use m_editor.
    m_editor = new TScriptTextEdit(this);
    buildActions();
    toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Every command sits in a menu of the toolbar; the common ones also as buttons.
    auto menuButton = [this](const QString &text, std::initializer_list<QAction *> actions) {
        auto *menu = new QMenu(text, this);
        for (QAction *a : actions)
            a ? void(menu->addAction(a)) : void(menu->addSeparator());
        auto *button = new QToolButton(toolBar);
        button->setText(text);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        toolBar->addWidget(button);
    };
    toolBar->addAction(actPageScripts);
    toolBar->addAction(actPageEditor);
    toolBar->addSeparator();
    menuButton(Tr("&File"),
               { actNew, actOpen, actSave, actSaveAs, nullptr, actDelete, nullptr, actProperties });
    menuButton(Tr("&Search"), { actFind, actFindNext, actReplace, nullptr, actGoTo });
    menuButton(Tr("&Debug"),
               { actRun, actStop, nullptr, actBreakpoint, actClearBreakpoints, nullptr, actTraceInto,
                 actStepOver, actRunToCursor, nullptr, actEvaluate, actWatch });
    menuButton(Tr("&Help"), { actHelp });
    toolBar->addSeparator();
    // The toolbar buttons share their QAction objects with the menus, so updateState enables or
    // disables both at once.
    for (QAction *a : { actNew, actOpen, actSave, actProperties })
        toolBar->addAction(a);
    toolBar->addSeparator();
    for (QAction *a : { actRun, actStop, actBreakpoint, actTraceInto, actStepOver, actRunToCursor })
        toolBar->addAction(a);

    pages = new QStackedWidget(this);
    auto *scriptsPage = new QWidget(pages);
    auto *editorPage = new QWidget(pages);
    buildScriptsPage(scriptsPage);
    buildEditorPage(editorPage);
    pages->addWidget(scriptsPage);
    pages->addWidget(editorPage);
    auto *bar = new QWidget(this);
    buildStatusBar(bar);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addWidget(pages, 1);
    layout->addWidget(bar);

    // While m_loading is set, text loaded by the program does not mark the file modified.
    // updateState runs in every case.
    connect(m_editor, &TScriptTextEdit::modificationChanged, this, [this](bool on) {
        if (!m_loading)
            m_files.SetModified(on);
        updateState();
    });
    // The session owns the breakpoint rows. A toggle in the gutter goes to the session, and the
    // editor redraws its marks from the session's list when breakpointsChanged arrives.
    connect(m_editor, &TScriptTextEdit::breakpointToggled, this,
            [this](int row) { m_session->ToggleBreakpoint(row); });
    connect(m_session.get(), &TDebugSession::breakpointsChanged, this,
            [this] { m_editor->SetBreakpointRows(m_session->Breakpoints()); });
    connect(m_session.get(), &TDebugSession::messagesChanged, this, &TScriptEditorWidget::fillMessages);
    connect(m_session.get(), &TDebugSession::watchesChanged, this, &TScriptEditorWidget::fillWatches);
    connect(m_session.get(), &TDebugSession::paused, this, &TScriptEditorWidget::onPaused);
    connect(m_session.get(), &TDebugSession::resumed, this, &TScriptEditorWidget::onResumed);
    connect(m_session.get(), &TDebugSession::stateChanged, this, [this] {
        updateState();
        Q_EMIT runningChanged(m_session->Busy());
    });

    // fillList must come before NewFile, because NewFile takes a new entry from m_list.
    fillList();
    NewFile();
    ShowPage(0);
}

TScriptEditorWidget::~TScriptEditorWidget()
{
    // Only reached with the run ended (the window stops it first); a run
    // still paused is told to stop so its loop does not outlive the widget.
    m_session->Stop();
}

void TScriptEditorWidget::buildActions()
{
    // Each shortcut is limited to this widget and its children. Adding the action to the widget
    // lets the shortcut fire even when the action sits only in a closed menu.
    auto make = [this](const QString &text, const QKeySequence &key = {}) {
        auto *a = new QAction(text, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(a);
        return a;
    };
    actPageScripts = make(Tr("Scripts"));
    actPageEditor = make(Tr("Editor"));
    actPageScripts->setCheckable(true);
    actPageEditor->setCheckable(true);
    actNew = make(Tr("New"), QKeySequence::New);
    actOpen = make(Tr("Open"), QKeySequence::Open);
    actSave = make(Tr("Save"), QKeySequence::Save);
    actSaveAs = make(Tr("SaveAs"));
    actDelete = make(Tr("File Delete"));
    actProperties = make(Tr("Properties"));
    actFind = make(Tr("Find"), QKeySequence::Find);
    actFindNext = make(Tr("Find Next"), QKeySequence(Qt::Key_F3));
    actReplace = make(Tr("Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R));
    actGoTo = make(Tr("Go To..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    actHelp = make(Tr("Help"), QKeySequence::HelpContents);
    actRun = make(Tr("Run"), QKeySequence(Qt::Key_F9));
    actStop = make(Tr("Stop"), QKeySequence(Qt::CTRL | Qt::Key_F2));
    actBreakpoint = make(Tr("BreakPoint"), QKeySequence(Qt::Key_F5));
    actClearBreakpoints = make(Tr("Clear Breakpoint"));
    actTraceInto = make(Tr("Trace Into"), QKeySequence(Qt::Key_F7));
    actStepOver = make(Tr("Step Over"), QKeySequence(Qt::Key_F8));
    actRunToCursor = make(Tr("Run To Cursor"), QKeySequence(Qt::Key_F4));
    actEvaluate = make(Tr("Evaluate.."), QKeySequence(Qt::CTRL | Qt::Key_F7));
    actWatch = make(Tr("Watch Value"), QKeySequence(Qt::CTRL | Qt::Key_F5));
    // These actions have no shortcut and are not added to the widget. They are reached only
    // through the menus and buttons that hold them.
    actWatchRemove = new QAction(Tr("Remove"), this);
    actWatchClear = new QAction(Tr("Clear List"), this);
    actWatchCopy = new QAction(Tr("Copy Value of Clipboard"), this);
    actScriptDelete = new QAction(Tr("Script Delete"), this);
    actRefresh = new QAction(Tr("Refresh"), this);
    actOpenDirectory = new QAction(Tr("Open Directory"), this);
    actViewList = new QAction(Tr("List"), this);
    actViewDetailed = new QAction(Tr("Detailed"), this);
    actViewList->setCheckable(true);
    actViewDetailed->setCheckable(true);
    actLangAll = new QAction(Tr("Check &All"), this);
    actLangNone = new QAction(Tr("Check &None"), this);

    connect(actPageScripts, &QAction::triggered, this, [this] { ShowPage(0); });
    connect(actPageEditor, &QAction::triggered, this, [this] { ShowPage(1); });
    // NewFile does not ask about unsaved text, so the action asks first.
    connect(actNew, &QAction::triggered, this, [this] {
        if (confirmDiscard())
            NewFile();
    });
    connect(actOpen, &QAction::triggered, this, [this] { OpenFile(); });
    connect(actSave, &QAction::triggered, this, [this] { SaveFile(); });
    connect(actSaveAs, &QAction::triggered, this, [this] { SaveFileAs(); });
    connect(actDelete, &QAction::triggered, this, &TScriptEditorWidget::DeleteFile);
    connect(actProperties, &QAction::triggered, this, &TScriptEditorWidget::EditProperties);
    connect(actFind, &QAction::triggered, this, &TScriptEditorWidget::find);
    connect(actFindNext, &QAction::triggered, this, &TScriptEditorWidget::findNext);
    connect(actReplace, &QAction::triggered, this, &TScriptEditorWidget::replace);
    connect(actGoTo, &QAction::triggered, this, &TScriptEditorWidget::goTo);
    connect(actHelp, &QAction::triggered, this, [] { ShowHelpTopic(kHelpContext); });
    connect(actRun, &QAction::triggered, this, &TScriptEditorWidget::RunScript);
    connect(actStop, &QAction::triggered, this, &TScriptEditorWidget::StopScript);
    connect(actBreakpoint, &QAction::triggered, this, &TScriptEditorWidget::ToggleBreakpoint);
    connect(actClearBreakpoints, &QAction::triggered, this, [this] { m_session->ClearBreakpoints(); });
    connect(actTraceInto, &QAction::triggered, this, &TScriptEditorWidget::StepInto);
    connect(actStepOver, &QAction::triggered, this, &TScriptEditorWidget::StepOver);
    connect(actRunToCursor, &QAction::triggered, this, &TScriptEditorWidget::RunToCursor);
    connect(actEvaluate, &QAction::triggered, this, &TScriptEditorWidget::Evaluate);
    connect(actWatch, &QAction::triggered, this, &TScriptEditorWidget::WatchValue);
    connect(actViewList, &QAction::triggered, this, [this] { setViewStyle(1); });
    connect(actViewDetailed, &QAction::triggered, this, [this] { setViewStyle(3); });
}

void TScriptEditorWidget::buildStatusBar(QWidget *bar)
{
    lblPath = new QLabel(bar);
    lblPath->setTextFormat(Qt::RichText);
    lblPath->setToolTip(Tr("Open the script's folder"));
    // The link target is ignored: any click opens the folder of the current file, and does nothing
    // for an unnamed script.
    connect(lblPath, &QLabel::linkActivated, this, [this] {
        if (!m_files.FileName().isEmpty())
            OpenDocument(QFileInfo(m_files.FileName()).absolutePath());
    });
    btnMessages = new QToolButton(bar);
    btnMessages->setText(Tr("Messages"));
    btnMessages->setCheckable(true);
    btnMessages->setChecked(true);
    btnMessages->setAutoRaise(true);
    lblState = new QLabel(bar);
    lblState->setMinimumWidth(90);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(6, 2, 6, 2);
    h->addWidget(lblPath, 1);
    h->addWidget(btnMessages);
    h->addWidget(lblState);
    connect(btnMessages, &QToolButton::toggled, this, [this](bool on) { paneDebug->setVisible(on); });
}

// Page 0 is the script list and page 1 the editor. The two page actions are checked so that only
// the shown page's action is marked.
void TScriptEditorWidget::ShowPage(int page)
{
    pages->setCurrentIndex(page);
    actPageScripts->setChecked(page == 0);
    actPageEditor->setChecked(page == 1);
    if (page == 1)
        m_editor->setFocus();
}

QString TScriptEditorWidget::Title() const
{
    if (m_session->Busy())
        return Tr("Script Editor") + QStringLiteral(" - ") + Tr("Running");
    if (m_files.FileName().isEmpty())
        return Tr("Script Editor");
    return QStringLiteral("%1 - [%2]").arg(Tr("Script Editor"), QDir::toNativeSeparators(m_files.FileName()));
}

void TScriptEditorWidget::updateTitle()
{
    Q_EMIT titleChanged(Title());
}

void TScriptEditorWidget::updateState()
{
    // Paused counts as busy. So while paused, editing, the list and the file commands stay locked,
    // but Run, the step commands and Run To Cursor are enabled again, and Evaluate is enabled only
    // while paused.
    const bool busy = m_session->Busy();
    const bool paused = m_session->CurrentState() == TDebugSession::State::Paused;
    m_editor->setReadOnly(busy);
    lstScripts->setEnabled(!busy);
    for (QAction *a : { actNew, actOpen, actSave, actSaveAs, actDelete, actProperties, actReplace,
                        actScriptDelete, actRefresh })
        a->setEnabled(!busy);
    btnChange->setEnabled(!busy && lstOptions->currentItem());
    btnDefaults->setEnabled(!busy && lstOptions->topLevelItemCount() > 0);
    actRun->setEnabled(!busy || paused);
    actTraceInto->setEnabled(!busy || paused);
    actStepOver->setEnabled(!busy || paused);
    actRunToCursor->setEnabled(!busy || paused);
    actStop->setEnabled(busy);
    actEvaluate->setEnabled(paused);
    const QString path = QDir::toNativeSeparators(m_files.FileName());
    lblPath->setText(path.isEmpty() ? QString()
                                    : QStringLiteral("<a href=\"folder\">%1</a>").arg(path.toHtmlEscaped()));
    // While busy, the label shows "Read Only" even if the file has changes.
    lblState->setText(busy ? Tr("Read Only") : m_files.Modified() ? Tr("Modified") : QString());
    updateTitle();
}

void TScriptEditorWidget::showError(const QString &text)
{
    MessageBox::Error(this, text);
}

bool TScriptEditorWidget::confirmDiscard()
{
    // SaveFile is handed to the file manager as the way to save. It can still open a Save As
    // dialog for an unnamed script.
    return m_files.MayDiscard([this] { return SaveFile(); });
}

bool TScriptEditorWidget::MayClose()
{
    // While a run is active, closing is refused for now. m_closeAfterRun records that a close was
    // asked for, and Stop ends the run, also when it is paused.
    if (m_session->Busy()) {
        // The run ends first (also when paused); the window closes after it.
        m_closeAfterRun = true;
        m_session->Stop();
        return false;
    }
    return confirmDiscard();
}

// Writes the field checkboxes into the current entry, then saves the list. A failure only gives a
// warning.
void TScriptEditorWidget::Finish()
{
    saveFieldSelection(false);
    if (!m_list->Save())
        MessageBox::Warning(this, Tr("The script list could not be saved: %1").arg(m_list->Error()));
}

QString TScriptEditorWidget::LanguageFilter() const
{
    return FormatLanguageFilter(m_langExcluded);
}
