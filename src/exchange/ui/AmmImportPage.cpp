/*
 * Import page for .amm files. openFile reads the chosen file in a child process under a wait
 * dialog and hands the tables to takeSource, which stores them and marks the page analysed.
 * runImport then passes the stored tables to ImportAmm under a progress dialog and reports the
 * outcome. The page's state is m_analysed, m_source and m_path, which showState and canImport
 * read; each change of it is followed by the changed signal so the window can re-enable Import,
 * and sourceChanged tells the window which file is open, or an empty path after a failed read.
 */
#include "exchange/ui/AmmImportPage.h"

#include "catalog/CatalogSession.h"
#include "exchange/amm/AmmImport.h"
#include "exchange/ui/FileFilter.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/WaitDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace exchange::ui {

using namespace exchange::amm;

// The label sits between two equal stretches so it stays vertically centred, and showState fills
// it with the Browse hint because m_analysed starts false.
TAmmImportPage::TAmmImportPage(catalog::CatalogSession &session, QWidget *parent)
    : ImportSourcePage(parent)
    , m_session(session)
    , m_state(new QLabel(this))
{
    m_state->setWordWrap(true);
    m_state->setAlignment(Qt::AlignCenter);
    QFont font = m_state->font();
    // The state text is a fifth larger than the default font: for example, 10 pt becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    m_state->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(m_state);
    layout->addStretch(1);
    showState();
}

QString TAmmImportPage::fileFilter() const
{
    return QtFileFilter(Tr("All My Movies Files (*.amm)|*.amm|All Files (*.*)|*.*"));
}

bool TAmmImportPage::openFile(const QString &path)
{
    // The previous source is dropped and the page shown as empty before reading, so a failed or
    // cancelled read leaves nothing importable and canImport false.
    m_analysed = false;
    m_source = AmmSource();
    showState();
    Q_EMIT changed();

    // The file is read into a local, so m_source only takes the tables once reading succeeded.
    AmmSource source;
    QString error;
    bool read = false, cancelled = false;
    {
        // The file is read by a child process; the window keeps painting
        // meanwhile, and Cancel ends the child.
        TWaitDialog wait(this, Tr("Analyze file"));
        // The wait dialog is scoped so it is gone before any warning box appears; cancelled() is
        // read inside that scope while the dialog still exists.
        read = ReadAmmFile(path, source, &error, [&wait] { return wait.poll(); });
        cancelled = wait.cancelled();
    }
    if (!read) {
        // An empty path tells the window that no file is open, which clears its "Import from"
        // line.
        Q_EMIT sourceChanged(QString());
        // A cancel is not an error, so no box is shown for it.
        if (!cancelled)
            MessageBox::Warning(this, Tr("Connection not succusfully!") + u'\n' + error);
        return false;
    }
    takeSource(path, std::move(source));
    Q_EMIT sourceChanged(path);
    return true;
}

void TAmmImportPage::takeSource(const QString &path, AmmSource source)
{
    m_path = path;
    m_source = std::move(source);
    m_analysed = true;
    showState();
    Q_EMIT changed();
}

bool TAmmImportPage::canImport() const
{
    // Importing also needs an open, writable catalog, since ImportAmm writes into the session.
    return m_analysed && m_session.isOpen() && !m_session.isReadOnly();
}

void TAmmImportPage::showState()
{
    if (!m_analysed) {
        m_state->setText(Tr("Choose an All My Movies file (*.amm) with \"Browse\"."));
        return;
    }
    // The counts are the row counts of the movies and images tables, for example "120 movies with
    // 240 pictures".
    m_state->setText(
        Tr("Now, please click the \"Import\" button") + u'\n' +
        Tr("%1 movies with %2 pictures").arg(m_source.movies.rows.size()).arg(m_source.images.rows.size()));
}

bool TAmmImportPage::runImport()
{
    if (!canImport())
        return false;
    QWidget *win = window();
    const int total = int(m_source.movies.rows.size());
    // The maximum is at least 1, so a file with no movies still gives the bar a range above zero.
    QProgressDialog progress(Tr("Please wait..."), Tr("Cancel"), 0, std::max(total, 1), win);
    progress.setWindowTitle(Tr("Importing data"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The callback copies each step's caption, text and done count into the dialog, ignores the
    // fourth argument, and returns false once Cancel was pressed so the import can stop.
    const AmmImportResult result = ImportAmm(
        m_session, m_source, [&progress](const QString &caption, const QString &text, int done, int) {
            progress.setWindowTitle(caption);
            progress.setLabelText(text);
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    // The dialog is hidden before any message box is shown.
    progress.reset();

    // A cancel returns quietly; problems are checked before the error text, and only the first
    // problem is shown.
    if (result.cancelled)
        return false;
    if (!result.problems.isEmpty()) {
        MessageBox::Warning(this,
                            AmmProblemText(result.problems.first()) + u'\n' + Tr("Nothing was imported."));
        return false;
    }
    if (!result.error.isEmpty()) {
        MessageBox::Error(this, result.error + u'\n' + Tr("Nothing was imported."));
        return false;
    }
    QString text = Tr("Import succusfully!");
    // Movies whose pictures could not be read are named once each, ten at most, with a "..." line
    // when more remain: 13 distinct names show the first ten and then "...".
    if (!result.unreadable.isEmpty()) {
        QStringList names = result.unreadable;
        names.removeDuplicates();
        const qsizetype shown = std::min<qsizetype>(names.size(), 10);
        text += QStringLiteral("\n\n") +
            Tr("The pictures of these movies could not be read and were left out:") + u'\n' +
            names.mid(0, shown).join(u'\n') + (names.size() > shown ? QStringLiteral("\n...") : QString());
    }
    MessageBox::Information(this, text);
    return true;
}

// The import window calls this to make its page for .amm files.
ImportSourcePage *CreateAmmImportPage(catalog::CatalogSession &session, TOrvikMcSettings &, QWidget *parent)
{
    return new TAmmImportPage(session, parent);
}

} // namespace exchange::ui
