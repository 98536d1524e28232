/*
 * Builds the dialog for one task: name, explanation, extra text, status and web address, with OK
 * and Cancel buttons. setTask copies a Task into the fields and task() reads them back; both rely
 * on a status list row being equal to its TaskStatus value. The status list starts with no choice,
 * and showEvent picks Waiting when nothing else set one. Placement is read from the TaskAddFrm
 * form settings in the constructor and written back on the first done.
 */
#include "loans/ui/TaskAddFrm.h"

#include "loans/ui/LoansIcons.h"
#include "mainwindow/LinkPolicy.h"
#include "settings/FormSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace loans::ui {

// The trimmed text becomes a URL through QUrl::fromUserInput, and classifyLink decides what
// happens to it. A web address goes to OpenDocument as URL text. A document goes as a local path
// when the URL is a file URL. A refused link returns false without opening anything.
bool OpenTaskUrl(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QUrl url = QUrl::fromUserInput(trimmed);
    switch (mainwindow::classifyLink(url, QString())) {
    case mainwindow::LinkAction::OpenUrl:
        return OpenDocument(url.toString());
    case mainwindow::LinkAction::OpenDocument:
        return OpenDocument(url.isLocalFile() ? url.toLocalFile() : url.toString());
    case mainwindow::LinkAction::Refused:
        break;
    }
    return false;
}

namespace {

// The constructor and done both go through this, so the placement is read from and written to the
// same TaskAddFrm entry.
TSettingsForm &placement(TOrvikMcSettings &settings)
{
    return settings.Forms().Form(FormId::TaskAddFrm);
}

} // namespace

TTaskAddFrm::TTaskAddFrm(QWidget *owner, const QString &caption, TOrvikMcSettings &settings,
                         const ToolbarCells &cells)
    : QDialog(owner)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TaskAddFrm"));
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    auto *form = new QFormLayout;
    eTaskName = new QLineEdit(this);
    eTaskName->setObjectName(QStringLiteral("eTaskName"));
    form->addRow(Tr("Task Name"), eTaskName);
    mExplain = new QPlainTextEdit(this);
    mExplain->setObjectName(QStringLiteral("mExplain"));
    mExplain->setLineWrapMode(QPlainTextEdit::NoWrap);
    mExplain->setTabChangesFocus(true);
    form->addRow(Tr("Explain"), mExplain);
    eExtra = new QLineEdit(this);
    eExtra->setObjectName(QStringLiteral("eExtra"));
    form->addRow(Tr("Extra"), eExtra);
    cbStatus = new QComboBox(this);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    // The names are added in TaskStatus order 0, 1, 2, so a list row equals int(status). TrNoop
    // only marks the names; Tr translates them here.
    const char *const statuses[] = { TrNoop("Waiting"), TrNoop("Downloading"), TrNoop("Completed") };
    for (int s = 0; s < 3; ++s)
        cbStatus->addItem(cells.taskStatus(TaskStatus(s)), Tr(statuses[s]));
    // Leaving no row chosen (-1) lets showEvent tell whether setTask or the caller already set a
    // status.
    cbStatus->setCurrentIndex(-1);
    form->addRow(Tr("Status"), cbStatus);
    auto *urlRow = new QHBoxLayout;
    eUrl = new QLineEdit(this);
    eUrl->setObjectName(QStringLiteral("eUrl"));
    bUrl = new QToolButton(this);
    bUrl->setObjectName(QStringLiteral("bUrl"));
    bUrl->setIcon(cells.cell(49));
    bUrl->setToolTip(Tr("Open the address"));
    // The address is read at click time, so text typed after the dialog opened is used; the result
    // is ignored.
    connect(bUrl, &QToolButton::clicked, this, [this] { OpenTaskUrl(eUrl->text()); });
    urlRow->addWidget(eUrl, 1);
    urlRow->addWidget(bUrl);
    form->addRow(Tr("URL"), urlRow);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto *buttons = new QDialogButtonBox(this);
    bOK = buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole);
    bCancel = buttons->addButton(Tr("Cancel"), QDialogButtonBox::RejectRole);
    bOK->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addWidget(buttons);
    // "Explain" takes what the dialog grows by.
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    mExplain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // A negative Left or Top, for example -250, is set to -1 before RestorePlacement reads it.
    TSettingsForm &form_ = placement(settings);
    if (form_.Left() < 0)
        form_.SetLeft(-1);
    if (form_.Top() < 0)
        form_.SetTop(-1);
    RestorePlacement(this, form_);
}

TTaskAddFrm::~TTaskAddFrm() = default;

void TTaskAddFrm::setTask(const Task &task)
{
    eTaskName->setText(task.name);
    mExplain->setPlainText(task.explain);
    eExtra->setText(task.extra);
    eUrl->setText(task.url);
    cbStatus->setCurrentIndex(int(task.status));
}

Task TTaskAddFrm::task() const
{
    Task t;
    t.name = eTaskName->text();
    t.explain = mExplain->toPlainText();
    t.extra = eExtra->text();
    t.url = eUrl->text();
    // With no row chosen, index -1 becomes 0, so the task gets the first status, Waiting.
    t.status = taskStatus(qMax(0, cbStatus->currentIndex()));
    return t;
}

void TTaskAddFrm::showEvent(QShowEvent *event)
{
    // This runs on every show, and a status chosen beforehand is kept.
    if (cbStatus->currentIndex() < 0)
        cbStatus->setCurrentIndex(int(TaskStatus::Waiting));
    eTaskName->setFocus();
    QDialog::showEvent(event);
}

void TTaskAddFrm::accept()
{
    // A name made only of blanks counts as empty. Returning without QDialog::accept keeps the
    // dialog open, with the cursor in the name.
    if (eTaskName->text().trimmed().isEmpty()) {
        MessageBox::Warning(this, Tr("Please Enter The Task Name"));
        eTaskName->setFocus();
        return;
    }
    QDialog::accept();
}

void TTaskAddFrm::done(int result)
{
    // If done runs again, m_stored keeps the placement from being written a second time.
    if (!m_stored) {
        m_stored = true;
        StorePlacement(this, placement(m_settings));
    }
    QDialog::done(result);
}

} // namespace loans::ui
