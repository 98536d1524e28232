// The main window's catalog commands: open, new, reload, delete, refresh,
// Save As and Compact And Repair.
#include "catalog/MovieRec.h"
#include "catalog/MovieStore.h"
#include "catalog/Schema.h"
#include "catalog/jet/JetConverter.h"
#include "catalog/jet/JetIsolated.h"
#include "catalog/jet/JetReader.h"
#include "mainwindow/TemplateFolders.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/CreateDatabaseWindow.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/SaveAsWindow.h"
#include "settings/AppInfo.h"
#include "settings/DropFieldSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/WaitDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>

namespace mainwindow {

using namespace catalog;

namespace {

QString catalogFilter()
{
    // The pattern in the parentheses is the filter: nothing added after it.
    return Tr("Orvik Movie Catalog Files(*.ovk)");
}

class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// A catalog of the Jet 4.0 format is converted before it is opened, when the
// user agrees; the original is kept beside it under a backup name.
bool TOrvikMainFrm::ConvertOldCatalog(const QString &path)
{
    const QString question =
        Tr("The catalog \"%1\" is in the format of an older version and must be converted before it can be "
           "opened.\r\n\r\nConvert it now? The original file is kept as \"%2\".")
            .arg(path, jetBackupPath(path));
    if (!MessageBox::Confirm(this, question))
        return false;
    try {
        m_session.close();
        // The old file is read by a child process with limits on memory and
        // time: a damaged file ends the child, not this window; Cancel ends
        // it as well. The file stays as it was in both cases.
        const QString cli = jetConverterProgram();
        if (!cli.isEmpty()) {
            TWaitDialog wait(this, Tr("Converting the catalog"));
            try {
                convertJetCatalogInChild(path, cli, {}, QStringLiteral("convert"),
                                         [&wait] { return wait.poll(); });
            } catch (const std::exception &) {
                if (wait.cancelled())
                    return false; // the user's own choice: no message
                throw;
            }
        } else {
            BusyCursor busy;
            convertJetCatalogInPlace(path);
        }
        return true;
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
        return false;
    }
}

bool TOrvikMainFrm::OpenCatalog(const QString &path, bool selectFirst, bool quiet)
{
    m_panels[3]->clear();
    m_catalogOpen = false;
    m_list->model()->clear();
    ShowCurrentMovie();
    m_card->setEnabled(false);
    bool result = false;
    if (QFileInfo(path).isFile() && JetReader::looksLikeJet(path) && !ConvertOldCatalog(path)) {
        result = false;
    } else if (QFileInfo(path).isFile()) {
        BusyCursor busy;
        bool opened = false;
        try {
            m_session.open(path, selectFirst);
            opened = true;
        } catch (const std::exception &e) {
            if (!quiet)
                MessageBox::Error(this, QString::fromUtf8(e.what()));
        }
        if (opened) {
            m_catalogPath = QFileInfo(path).absoluteFilePath();
            m_reopen.add(m_catalogPath);
            m_panels[3]->setText(m_catalogPath);
            m_catalogOpen = true;
            ReloadMovieList();
            if (selectFirst)
                SelectMovie(-1);
            result = true;
        }
    } else if (!quiet) {
        const QString question =
            Tr("Filename not found!!\r\n\r\n\"%s\"\r\n\r\nDo you want new database file ?");
        if (MessageBox::Confirm(this, QString(question).replace(QLatin1String("%s"), path)))
            result = NewCatalog();
    }
    m_card->setEnabled(true);
    m_catalogOpen = result;
    updateActions();
    return result;
}

bool TOrvikMainFrm::NewCatalog()
{
    CreateDatabaseWindow window(m_session, m_settings, this);
    if (window.run() == QDialog::Accepted)
        return OpenCatalog(window.chosenFile(), true, true);
    // A failed creation closed the connection: the catalog of before again.
    if (!m_session.isOpen() && QFileInfo(m_catalogPath).isFile())
        return OpenCatalog(m_catalogPath, true, true);
    return false;
}

void TOrvikMainFrm::openCatalogDialog()
{
    const QString folder = m_settings.Folders().Path(FolderId::DatabaseOpen);
    const QString file = FileDialog::OpenFileName(this, Tr("Open"), folder, catalogFilter());
    if (file.isEmpty())
        return;
    m_settings.Folders().SetPath(FolderId::DatabaseOpen, QFileInfo(file).absolutePath() + QLatin1Char('/'));
    OpenCatalog(file, true, false);
}

void TOrvikMainFrm::ReloadMovieList()
{
    if (!m_session.isOpen()) {
        m_list->model()->clear();
        return;
    }
    try {
        m_list->model()->loadRecords(m_mm.Connection());
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
    }
}

void TOrvikMainFrm::SelectMovie(qint64 id)
{
    m_list->selectMovie(id);
    // The commands follow the selection at once; the card follows when the
    // list has settled.
    updateActions();
}

void TOrvikMainFrm::connectSession()
{
    connect(&m_session, &CatalogSession::moviesChanged, this, &TOrvikMainFrm::moviesChanged);
    connect(&m_session, &CatalogSession::moviesAdded, this, &TOrvikMainFrm::moviesAdded);
    connect(&m_session, &CatalogSession::moviesRemoved, this, &TOrvikMainFrm::moviesRemoved);
    connect(&m_session, &CatalogSession::catalogClosed, this, [this] { m_cardCursor.close(); });
}

// Beyond this many movies at once (an import, a multi update) the list is
// read again whole instead of row by row.
constexpr qsizetype kRowByRowLimit = 2000;

void TOrvikMainFrm::moviesChanged(const QList<qint64> &ids)
{
    const qint64 selected = m_list->selectedId();
    if (ids.size() > kRowByRowLimit) {
        ReloadMovieList();
        SelectMovie(selected);
        return;
    }
    for (const TMovieRec &rec : m_session.loadRecords(ids))
        m_list->model()->updateRecord(rec);
    if (selected >= 0 && ids.contains(selected)) {
        // A sorted list puts the row at its new place: the selection follows it.
        if (m_list->selectedId() != selected)
            SelectMovie(selected);
        ShowCurrentMovie();
    } else {
        updateActions();
    }
}

void TOrvikMainFrm::moviesAdded(const QList<qint64> &ids)
{
    // New movies join the list at their sorted place (or last); check marks
    // and the quick-find result stay as they were.
    MovieListModel *model = m_list->model();
    if (ids.size() > kRowByRowLimit) {
        const qint64 selected = m_list->selectedId();
        ReloadMovieList();
        SelectMovie(selected);
        return;
    }
    for (const TMovieRec &rec : m_session.loadRecords(ids))
        if (model->viewRowOfId(rec.ARCHIVEID) < 0)
            model->appendRecord(rec);
    m_panels[4]->setText(QStringLiteral(" ") + Tr("Total %1").arg(model->totalCount()));
    updateActions();
}

void TOrvikMainFrm::moviesRemoved(const QList<qint64> &ids)
{
    MovieListModel *model = m_list->model();
    const qint64 selected = m_list->selectedId();
    const int row = m_list->selectedRow();
    model->removeIds(QSet<qint64>(ids.begin(), ids.end()));
    if (selected >= 0 && ids.contains(selected)) {
        // The row that took the removed one's place becomes current.
        if (model->visibleCount() > 0)
            m_list->selectMovie(model->idAt(qBound(0, row, model->visibleCount() - 1)));
        ShowCurrentMovie();
    } else {
        if (selected >= 0 && m_list->selectedId() != selected)
            SelectMovie(selected);
        ShowCurrentMovie();
    }
}

void TOrvikMainFrm::addMovie()
{
    addMovieNow();
}

qint64 TOrvikMainFrm::addMovieWithFiles(const QStringList &files)
{
    if (!m_catalogOpen || m_session.isReadOnly() || !movieEditor)
        return 0;
    m_droppedFiles = files;
    return addMovieNow();
}

qint64 TOrvikMainFrm::addMovieNow()
{
    if (!movieEditor)
        return 0;
    const qint64 before = m_list->selectedId();
    // No movie is current while the new one is entered.
    m_list->view()->selectionModel()->clear();
    ShowCurrentMovie();
    qint64 added = 0;
    try {
        // The new movie joins the list through the session's announcement.
        added = movieEditor(EditorMode::Add, 0);
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
    }
    m_droppedFiles.clear(); // handed to this movie only
    if (added > 0)
        SelectMovie(added);
    else if (m_list->model()->visibleCount() > 0)
        SelectMovie(before);
    return added;
}

void TOrvikMainFrm::editMovie()
{
    const qint64 id = m_list->selectedId();
    if (id < 0 || !movieEditor)
        return;
    try {
        // The row and the card follow through the session's announcement.
        movieEditor(EditorMode::Edit, id);
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
    }
}

void TOrvikMainFrm::deleteMovies()
{
    MovieListModel *model = m_list->model();
    const int checked = model->checkedCount();
    bool yes = false;
    if (checked == 0)
        yes = MessageBox::ConfirmDelete(this);
    else
        yes = MessageBox::Confirm(this,
                                  Tr("Are you sure you want to remove the ( %d ) checked items ?")
                                      .replace(QLatin1String("%d"), QString::number(checked)));
    if (!yes)
        return;
    QList<qint64> ids = checked > 0 ? model->checkedIds() : QList<qint64> {};
    if (checked == 0 && m_list->selectedId() >= 0)
        ids.append(m_list->selectedId());
    if (ids.isEmpty())
        return;
    try {
        BusyCursor busy;
        // The rows leave the list through the session's announcement.
        m_session.deleteMovies(ids);
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
        // Some movies may be gone, others not: the list shows what the
        // catalog holds.
        const qint64 selected = m_list->selectedId();
        ReloadMovieList();
        SelectMovie(selected);
    }
}

void TOrvikMainFrm::refreshList()
{
    const qint64 id = m_list->selectedId();
    m_list->model()->clear();
    if (QFileInfo(m_templatePath).isFile())
        LoadCardTemplate(m_templatePath);
    // The card reads its movie afresh on every showing: rows written by
    // other programs are shown as they are now.
    m_mm.MarkSharedStale();
    ReloadMovieList();
    SelectMovie(id);
}

void TOrvikMainFrm::compactAndRepair()
{
    const QString path = m_catalogPath;
    m_list->model()->clear();
    m_session.close();
    bool ok = false;
    {
        BusyCursor busy;
        ok = CompactCatalog(path);
    }
    OpenCatalog(path, true, false);
    if (ok)
        m_compactDone = true;
    updateActions();
}

void TOrvikMainFrm::saveAs()
{
    // The copied configuration holds this run's drop-down values too.
    try {
        m_dropFields->Save();
    } catch (const std::exception &) {
        // A read-only program folder: the file as it is gets copied.
    }
    SaveAsWindow window(m_mm, m_settings, this);
    RunDialog(window);
}

} // namespace mainwindow
