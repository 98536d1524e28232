/*
 * Implements the script host's dialog interface with Qt windows shown over an owner widget, which
 * is held by a QPointer. Message boxes map the script's button bits and message types to
 * QMessageBox, then translate the pressed button back into a modal result. The pick tree, pick
 * list and results windows are created on first use and kept for later calls. RequestStarted and
 * RequestEnded bracket a request: between them the progress window is shown, its Cancel calls the
 * script's cancel callback, and the owner may be disabled. Running and RunEnded bracket the
 * "Script is running" window in the same way.
 */
#include "scripts/ui/WidgetScriptDialogs.h"

#include "scripts/ui/ScriptResultsWin.h"
#include "scripts/ui/ScriptWindows.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/WorkWin.h"

#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace scripts;

TWidgetScriptDialogs::TWidgetScriptDialogs(QWidget *owner, TWorkWin *work)
    : m_owner(owner)
    , m_work(work)
{
}

TWidgetScriptDialogs::~TWidgetScriptDialogs() = default;

int TWidgetScriptDialogs::MessageDlg(const QString &text, int type, quint32 buttons)
{
    // Each entry pairs a bit number in `buttons` with a Qt button. Both mbAll and mbYesToAll map
    // to YesToAll, so the answer is told apart afterwards by which bit was set.
    const std::pair<MsgDlgBtn, QMessageBox::StandardButton> map[] = {
        { mbYes, QMessageBox::Yes },         { mbNo, QMessageBox::No },
        { mbOK, QMessageBox::Ok },           { mbCancel, QMessageBox::Cancel },
        { mbAbort, QMessageBox::Abort },     { mbRetry, QMessageBox::Retry },
        { mbIgnore, QMessageBox::Ignore },   { mbAll, QMessageBox::YesToAll },
        { mbNoToAll, QMessageBox::NoToAll }, { mbYesToAll, QMessageBox::YesToAll },
        { mbHelp, QMessageBox::Help },
    };
    QMessageBox::StandardButtons qtButtons;
    for (const auto &[bit, button] : map)
        if (buttons & (1u << bit))
            qtButtons |= button;
    // A mask with no known bit, such as 0, still shows an OK button.
    if (!qtButtons)
        qtButtons = QMessageBox::Ok;
    // Any other type value shows no icon.
    const QMessageBox::Icon icon = type == mtWarning ? QMessageBox::Warning
        : type == mtError                            ? QMessageBox::Critical
        : type == mtInformation                      ? QMessageBox::Information
        : type == mtConfirmation                     ? QMessageBox::Question
                                                     : QMessageBox::NoIcon;
    switch (MessageBox::Show(m_owner, icon, text, qtButtons)) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Cancel:
        return mrCancel;
    case QMessageBox::Abort:
        return mrAbort;
    case QMessageBox::Retry:
        return mrRetry;
    case QMessageBox::Ignore:
        return mrIgnore;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::YesToAll:
        // If mbAll was requested, the shared YesToAll button reports mrAll, including when
        // mbYesToAll is set as well.
        return (buttons & (1u << mbAll)) ? mrAll : mrYesToAll;
    case QMessageBox::NoToAll:
        return mrNoToAll;
    // Help and any other result give mrNone.
    default:
        return mrNone;
    }
}

void TWidgetScriptDialogs::Warning(const QString &text)
{
    MessageBox::Warning(m_owner, text);
}

bool TWidgetScriptDialogs::Input(const QString &caption, const QString &prompt, QString &value)
{
    bool ok = false;
    // On Cancel, `value` is left unchanged.
    const QString text = QInputDialog::getText(m_owner, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

bool TWidgetScriptDialogs::ShowMemo(const QString &caption, QString &value)
{
    // The memo window is made anew for each call and destroyed on return, unlike the pick and
    // results windows.
    TMemoWin memo(m_owner);
    return memo.Execute(caption, value);
}

int TWidgetScriptDialogs::PickTree(const QString &title, const TPickTree &tree, QString &address)
{
    // If the owner has been destroyed, the QPointer yields null and the new window has no parent.
    if (!m_pickTree)
        m_pickTree = std::make_unique<TPickTreeWin>(m_owner);
    return m_pickTree->Execute(title, tree, address);
}

int TWidgetScriptDialogs::PickList(const QString &welcome, const QStringList &texts)
{
    if (!m_pickList)
        m_pickList = std::make_unique<TPickListWin>(m_owner);
    return m_pickList->Execute(welcome, texts);
}

int TWidgetScriptDialogs::ShowResults(const QString &title, TScriptResults &results)
{
    if (!m_results)
        m_results = std::make_unique<TScriptResultsWin>(m_owner);
    return m_results->Execute(title, results);
}

void TWidgetScriptDialogs::RequestStarted(const QString &title, const QString &status,
                                          std::function<void()> cancel)
{
    // Without a program progress window, one is created here, owned by this object, and used by
    // every later request.
    if (!m_work) {
        m_ownWork = std::make_unique<TWorkWin>();
        m_work = m_ownWork.get();
    }
    // The owner waits disabled; a progress window inside it would be
    // disabled with it, so that one blocks the other windows instead.
    bool inside = false;
    // The walk stops at the owner or at the top of the progress window's parent chain.
    for (QWidget *w = m_work; w && !inside; w = w->parentWidget())
        inside = w == m_owner;
    // Example: a progress window parented to the owner gives inside = true, so the owner stays
    // enabled and the progress window becomes application-modal instead. A null or destroyed owner
    // also takes the application-modal path.
    m_disabledOwner = m_owner && !inside;
    if (!m_disabledOwner)
        m_work->setWindowModality(Qt::ApplicationModal);
    m_work->Start(m_owner, 0);
    m_work->SetTitle(title);
    m_work->SetStatus(status);
    m_work->SetPositionText(QString());
    // The handler wraps the script's cancel; RequestEnded clears it, so a Cancel press after the
    // request has ended does not reach it.
    m_work->SetCancelHandler([cancel](TWorkWin *) { cancel(); });
    if (m_disabledOwner)
        m_owner->setEnabled(false);
}

void TWidgetScriptDialogs::RequestStatus(const QString &text)
{
    // Status text that arrives while no progress window is visible is dropped.
    if (m_work && m_work->isVisible())
        m_work->SetPositionText(text);
}

void TWidgetScriptDialogs::RequestEnded()
{
    // The owner is re-enabled only if this object disabled it, and only if the owner still exists.
    if (m_owner && m_disabledOwner)
        m_owner->setEnabled(true);
    m_disabledOwner = false;
    if (m_work) {
        m_work->SetCancelHandler({});
        m_work->Close();
        // Modality always returns to NonModal, so the next RequestStarted chooses it afresh.
        m_work->setWindowModality(Qt::NonModal);
    }
}

void TWidgetScriptDialogs::Running(qint64 elapsedMs, const std::function<void()> &stop)
{
    // This is called repeatedly during a run. Nothing happens before 2000 ms, and once the window
    // exists later calls do nothing, so only the first `stop` after 2 s is wired to the button.
    if (elapsedMs < 2000 || m_runningWin)
        return;
    m_runningWin = std::make_unique<QDialog>(m_owner);
    m_runningWin->setWindowTitle(Tr("Script is running"));
    auto *layout = new QVBoxLayout(m_runningWin.get());
    layout->addWidget(new QLabel(Tr("Script is running"), m_runningWin.get()));
    auto *button = new QPushButton(Tr("Stop"), m_runningWin.get());
    layout->addWidget(button);
    // The window is shown with show(), not exec(), so the run goes on while it is visible and Stop
    // calls the captured copy of `stop`.
    QObject::connect(button, &QPushButton::clicked, m_runningWin.get(), [stop] { stop(); });
    m_runningWin->show();
}

void TWidgetScriptDialogs::RunEnded()
{
    // Destroys the running window if there is one; the next run shows it again only after its own
    // 2 s.
    m_runningWin.reset();
}
