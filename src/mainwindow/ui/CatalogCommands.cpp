// The main window's catalog commands: open, new, reload, delete, refresh,
// Save As and Compact And Repair.
#include "catalog/MovieRec.h"
#include "catalog/MovieStore.h"
#include "catalog/Schema.h"
#include "catalog/jet/JetConverter.h"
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
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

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
        BusyCursor busy;
        m_mm.CloseDatabase();
        convertJetCatalogInPlace(path);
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
            opened = m_mm.OpenDatabase(path, selectFirst);
        } catch (const std::exception &e) {
            m_mm.LastError(); // the upgrade's own text is shown below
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
        } else if (!quiet && !m_mm.LastError().isEmpty()) {
            MessageBox::Error(this, m_mm.LastError());
        }
    } else if (!quiet) {
        const QString question =
            Tr("Filename not found!!\r\n\r\n\"%s\"\r\n\r\nDo you want new database file ?");
        if (MessageBox::Confirm(this, QString(question).replace(QLatin1String("%s"), path)))
            result = NewCatalog();
    }
    m_card->setEnabled(true);
    m_catalogOpen = result;
    return result;
}

bool TOrvikMainFrm::NewCatalog()
{
    CreateDatabaseWindow window(m_mm, m_settings, this);
    if (window.run() == QDialog::Accepted)
        return OpenCatalog(window.chosenFile(), true, true);
    // A failed creation closed the connection: the catalog of before again.
    if (!m_mm.IsOpen() && QFileInfo(m_catalogPath).isFile())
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
    if (!m_mm.IsOpen()) {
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
}

void TOrvikMainFrm::RefreshMovieRow()
{
    if (!m_mm.QArchive.Active() || m_mm.QArchive.IsEmpty())
        return;
    TMovieRec rec;
    FillMovieRec(m_mm.QArchive, rec);
    m_list->model()->updateRecord(rec);
    // A sorted list puts the row at its new place: the selection follows it.
    if (m_list->selectedId() != rec.ARCHIVEID)
        SelectMovie(rec.ARCHIVEID);
    ShowCurrentMovie();
}

void TOrvikMainFrm::addMovie()
{
    if (!movieEditor)
        return;
    const qint64 before = m_list->selectedId();
    // No movie is current while the new one is entered.
    m_list->view()->selectionModel()->clear();
    ShowCurrentMovie();
    bool ok = false;
    try {
        ok = movieEditor(0);
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
    }
    m_droppedFiles.clear(); // handed to this movie only
    if (ok && m_mm.QArchive.Active() && !m_mm.QArchive.IsEmpty()) {
        // The new movie joins the list at its sorted place (or last); check
        // marks and the quick-find result stay as they were.
        TMovieRec rec;
        FillMovieRec(m_mm.QArchive, rec);
        if (m_list->model()->viewRowOfId(rec.ARCHIVEID) < 0)
            m_list->model()->appendRecord(rec);
        SelectMovie(rec.ARCHIVEID);
    } else if (m_list->model()->visibleCount() > 0) {
        SelectMovie(before);
    }
}

void TOrvikMainFrm::editMovie()
{
    const qint64 id = m_list->selectedId();
    if (id < 0 || !movieEditor)
        return;
    try {
        if (moveToMovie(id) && movieEditor(1))
            RefreshMovieRow();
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
    const int row = m_list->selectedRow();
    try {
        BusyCursor busy;
        DeleteMoviesById(m_mm, ids);
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
        // Some movies may be gone, others not: the list shows what the
        // catalog holds.
        const qint64 selected = m_list->selectedId();
        ReloadMovieList();
        SelectMovie(selected);
        return;
    }
    model->removeIds(QSet<qint64>(ids.begin(), ids.end()));
    if (model->visibleCount() > 0)
        m_list->selectMovie(model->idAt(qBound(0, row, model->visibleCount() - 1)));
    ShowCurrentMovie();
}

void TOrvikMainFrm::refreshList()
{
    const qint64 id = m_list->selectedId();
    m_list->model()->clear();
    if (QFileInfo(m_templatePath).isFile())
        LoadCardTemplate(m_templatePath);
    // The card reads the movie rows afresh too: rows written by other
    // windows or programs are found and shown as they are now.
    try {
        if (m_mm.QArchive.Active())
            m_mm.QArchive.Refresh();
    } catch (const std::exception &e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
    }
    ReloadMovieList();
    SelectMovie(id);
}

void TOrvikMainFrm::compactAndRepair()
{
    const QString path = m_catalogPath;
    m_list->model()->clear();
    m_mm.CloseDatabase();
    bool ok = false;
    {
        BusyCursor busy;
        ok = CompactCatalog(path);
    }
    OpenCatalog(path, true, false);
    if (ok)
        m_compactDone = true;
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
    window.exec();
}

} // namespace mainwindow
