/*
 * Runs a modal dialog that either builds a new, empty catalog file or picks an existing one, and
 * on success closes with Accepted and keeps the file path. The two radio buttons decide which
 * controls are enabled. Browse and Generate each ask for a file, store its folder in the settings
 * and call accept() when they succeed. Generating first closes the session's current catalog, then
 * builds the file while a callback writes each step into the status label and moves the progress
 * bar. run() either shows the dialog or, when file dialogs are non-interactive, runs the checked
 * command once.
 */
#include "mainwindow/ui/CreateDatabaseWindow.h"

#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {
// Range of the progress bar. say() stops one short of it, so the bar is only full once generate()
// sets it at the end. With 12 reported steps, for example, the bar waits at 9.
constexpr int kSteps = 10;
} // namespace

CreateDatabaseWindow::CreateDatabaseWindow(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                           QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TCreateDatabasef"));
    setWindowTitle(Tr("Create New Database"));
    rbOpen = new QRadioButton(Tr("Open Database"), this);
    ePath = new QLineEdit(this);
    // The path is filled only by browseOpen() once a file is picked; the user cannot type into it.
    ePath->setReadOnly(true);
    bBrowse = new QToolButton(this);
    bBrowse->setText(QStringLiteral("..."));
    rbCreate = new QRadioButton(Tr("Create Database"), this);
    rbCreate->setChecked(true);
    bGenerate = new QPushButton(Tr("Generate"), this);
    bCancel = new QPushButton(Tr("Cancel"), this);
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    // Reserves room for four lines of status text before any message arrives.
    lStatus->setMinimumHeight(lStatus->fontMetrics().lineSpacing() * 4);
    lStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lStatus->setWordWrap(true);
    progress = new QProgressBar(this);
    progress->setRange(0, kSteps);
    progress->setValue(0);

    auto *grid = new QGridLayout;
    grid->addWidget(rbOpen, 0, 0, 1, 2);
    grid->addWidget(ePath, 1, 0);
    grid->addWidget(bBrowse, 1, 1);
    grid->addWidget(rbCreate, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bGenerate);
    buttons->addWidget(bCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lStatus, 1);
    layout->addWidget(progress);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    // Only rbOpen's toggled signal is connected. The two radio buttons share a parent and are
    // auto-exclusive, so checking either one also toggles rbOpen.
    auto follow = [this] {
        ePath->setEnabled(rbOpen->isChecked());
        bBrowse->setEnabled(rbOpen->isChecked());
        bGenerate->setEnabled(rbCreate->isChecked());
    };
    connect(rbOpen, &QRadioButton::toggled, this, follow);
    // Called by hand because rbCreate was checked before the connection existed, so no signal set
    // the initial state.
    follow();
    connect(bBrowse, &QToolButton::clicked, this, &CreateDatabaseWindow::browseOpen);
    connect(bGenerate, &QPushButton::clicked, this, &CreateDatabaseWindow::generate);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
}

CreateDatabaseWindow::~CreateDatabaseWindow() = default;

int CreateDatabaseWindow::run()
{
    // Here the dialog is never shown; the command's bool result becomes Accepted or Rejected.
    if (FileDialog::isNonInteractive())
        return (rbCreate->isChecked() ? generate() : browseOpen()) ? Accepted : Rejected;
    return exec();
}

void CreateDatabaseWindow::say(const QString &text)
{
    // Appends to the earlier text, so the messages build up as a log.
    lStatus->setText(lStatus->text() + text + QLatin1Char('\n'));
    progress->setValue(std::min(progress->value() + 1, kSteps - 1));
    // Repaints the label and the bar while the catalog is built synchronously, without letting
    // clicks or keys through.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CreateDatabaseWindow::browseOpen()
{
    const QString folder = m_settings.Folders().Path(FolderId::DatabaseOpen);
    const QString file =
        FileDialog::OpenFileName(this, Tr("Open Database"), folder, Tr("Orvik Movie Catalog Files(*.ovk)"));
    // An empty name means the dialog was cancelled; isFile() rejects a missing path or a folder.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    // Stored with a trailing slash because generate() appends the proposed file name directly to
    // this folder.
    m_settings.Folders().SetPath(FolderId::DatabaseOpen, QFileInfo(file).absolutePath() + QLatin1Char('/'));
    ePath->setText(QDir::toNativeSeparators(file));
    m_file = file;
    accept();
    return true;
}

bool CreateDatabaseWindow::generate()
{
    const QString folder = m_settings.Folders().Path(FolderId::DatabaseOpen);
    QString file =
        FileDialog::SaveFileName(this, Tr("Create New Database"), folder + QStringLiteral("Orvikmc.ovk"),
                                 Tr("Orvik Movie Catalog Files(*.ovk)"));
    if (file.isEmpty())
        return false; // the window stays open
    // Only a name without a suffix is changed. Typing "movies" gives "movies.ovk", and if that
    // exists the user must confirm. A name such as "a.db" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty()) {
        // The dialog asked about replacing the name as typed, not this one.
        file += QStringLiteral(".ovk");
        if (QFileInfo::exists(file) &&
            !MessageBox::Confirm(this,
                                 Tr("The file \"%1\" exists already.\r\n\r\nDo you want to replace it with a "
                                    "new, empty catalog?")
                                     .arg(QDir::toNativeSeparators(file))))
            return false;
    }
    m_settings.Folders().SetPath(FolderId::DatabaseOpen, QFileInfo(file).absolutePath() + QLatin1Char('/'));
    lStatus->clear();
    progress->setValue(0);
    bGenerate->setEnabled(false);
    bool made = false;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The current catalog is closed before the file is written, and it is not reopened here,
        // even when creation fails.
        m_session.close();
        catalog::createCatalogFile(file, [this](const QString &step) { say(step); });
        say(Tr("Database generate done."));
        made = true;
    } catch (const std::exception &e) {
        // Override cursors stack. The cursor is restored so the warning gets a normal one, then
        // set again so the single restore below balances the set made before the try.
        QApplication::restoreOverrideCursor();
        MessageBox::Warning(this, QString::fromUtf8(e.what()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    // "Completed" and a full bar are shown after a failure too.
    say(Tr("Completed"));
    progress->setValue(kSteps);
    // Matches what follow() would set for the current radio choice.
    bGenerate->setEnabled(rbCreate->isChecked());
    // On failure the window stays open with the log and the warning's result.
    if (!made)
        return false;
    m_file = file;
    accept();
    return true;
}

} // namespace mainwindow
