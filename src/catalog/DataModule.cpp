/*
 * Owns the one SQLite connection and the shared datasets bound to it, and takes a file from a path
 * to an open, current catalog. OpenCatalog first opens the file without writing to confirm it
 * holds ARCHIVE and ORVIKINFO; when the file may be written it reopens it to bring the schema
 * stamp, the columns, the format step and the word index up to date, then opens the datasets and
 * makes the picture folders. The hooks set in the constructor on ARCHIVE, LOANS, BORROWER and
 * TASKS pass their writes on through the MoviePosted, MovieDeleted, LoansChanged and TasksChanged
 * callbacks. Writes that bypass the shared datasets only set a stale flag, and the datasets are
 * read again when next handed to scripts.
 */
#include "catalog/DataModule.h"

#include "catalog/AutoNumber.h"
#include "catalog/FullText.h"
#include "catalog/MovieCursor.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFileInfo>

namespace catalog {

// Each dataset keeps a pointer to m_db; m_db is declared before them, so it is built first and
// destroyed after them.
TMM::TMM()
    : QArchive(m_db, QStringLiteral("QArchive"))
    , QDiscs(m_db, QStringLiteral("QDiscs"))
    , QEpisodes(m_db, QStringLiteral("QEpisodes"))
    , QThumbnails(m_db, QStringLiteral("QThumbnails"))
    , QOrvikInfo(m_db, QStringLiteral("QOrvikInfo"))
    , QBorrow(m_db, QStringLiteral("QBorrow"))
    , QLoan(m_db, QStringLiteral("QLoan"))
    , QTasks(m_db, QStringLiteral("QTasks"))
    , List_Q(m_db, QStringLiteral("List_Q"))
    , QBOX(m_db, QStringLiteral("QBOX"))
    , ImportQBOX(m_db, QStringLiteral("ImportQBOX"))
{
    SetUpMovieDatasets(movieDatasets());
    QOrvikInfo.SetTableName(QStringLiteral("ORVIKINFO"));
    QBorrow.SetTableName(QStringLiteral("BORROWER"));
    QLoan.SetTableName(QStringLiteral("LOANS"));
    QTasks.SetTableName(QStringLiteral("TASKS"));
    // LOANS follows BORROWER: each move in QBorrow reloads QLoan with the rows whose BORROWID
    // matches.
    QLoan.SetMaster(&QBorrow, QStringLiteral("BORROWID"), QStringLiteral("BORROWID"));

    // The state is taken here because after the post it is Browse, and AfterPost could no longer
    // tell an insert from an edit.
    QArchive.BeforePost = [this](TDataSet &ds) {
        CountAutoNumberOnInsert(ds);
        m_archiveInserting = ds.GetState() == TDataSet::State::Insert;
    };
    QArchive.AfterPost = [this](TDataSet &ds) {
        if (MoviePosted)
            MoviePosted(ds.CurrentKey(), m_archiveInserting);
    };
    // The key is taken before the delete, since afterwards the position may be on another row.
    QArchive.BeforeDelete = [this](TDataSet &ds) {
        m_archiveDeleting = ds.CurrentKey();
    };
    QArchive.AfterDelete = [this](TDataSet &) {
        if (MovieDeleted)
            MovieDeleted(m_archiveDeleting);
    };
    QLoan.AfterPost = QLoan.AfterDelete = QBorrow.AfterDelete = [this](TDataSet &) {
        if (LoansChanged)
            LoansChanged();
    };
    QTasks.AfterPost = QTasks.AfterDelete = [this](TDataSet &) {
        if (TasksChanged)
            TasksChanged();
    };
}

TMM::~TMM()
{
    CloseDatabase();
}

void TMM::CloseDatabase()
{
    closeDatasets();
    m_db.close();
    // Cleared so the next catalog starts with no pending reload.
    m_sharedStale = false;
}

void TMM::closeDatasets()
{
    // LOANS is closed before BORROWER, its master, so the master's Close finds it inactive and
    // does not make it reload.
    for (TDataSet *ds : { &QEpisodes, &QDiscs, &QThumbnails, &QArchive, &QOrvikInfo, &QLoan, &QBorrow,
                          &QTasks, &List_Q, &QBOX, &ImportQBOX })
        ds->Close();
}

void TMM::checkIsCatalog()
{
    const QStringList tables = m_db.tableNames();
    // Table names are compared ignoring case; a file lacking either table fails with NotACatalog.
    for (const char *needed : { "ARCHIVE", "ORVIKINFO" }) {
        bool found = false;
        for (const QString &t : tables)
            found = found || t.compare(QLatin1String(needed), Qt::CaseInsensitive) == 0;
        if (!found)
            throw EDatabaseError(Tr("The file %1 is not a catalog.").arg(m_db.path()),
                                 EDatabaseError::Kind::NotACatalog);
    }
}

QString TMM::SchemaStamp()
{
    // Only the row with the lowest ORVIKID is read.
    SqlStatement st = m_db.prepare(QStringLiteral("SELECT UPDATEVERSION FROM ORVIKINFO ORDER BY ORVIKID"));
    return st.step() ? st.text(0) : QString();
}

bool TMM::needsUpgrade()
{
    const QString stamp = SchemaStamp();
    // Plain character order, as stored files expect: "1.0.10" sorts before "1.0.3".
    if (stamp.isEmpty() || stamp.compare(SchemaVersion) < 0)
        return true;
    // A file stamped current that lacks columns the program reads (made by
    // another program, or edited by hand) is brought in line as well.
    ReadSchemaScript();
    return !missingSchemaColumns(m_db, m_schema).isEmpty();
}

void TMM::upgradeIfOld(bool &progressShown)
{
    // Kept for UpgradedOnOpen.
    m_upgraded = needsUpgrade();
    if (!m_upgraded)
        return;
    if (ShowProgress)
        ShowProgress(1, Tr("Your database version is old, now fixed"), Tr("Please wait..."));
    // Tells OpenCatalog's closer to hide the progress window on the way out.
    progressShown = true;
    ReadSchemaScript();
    ReconcileSchema();
    // The stamp goes to the lowest ORVIKID row, the one SchemaStamp reads; an empty ORVIKINFO gets
    // a row inserted.
    SqlStatement first = m_db.prepare(QStringLiteral("SELECT ORVIKID FROM ORVIKINFO ORDER BY ORVIKID"));
    if (first.step())
        m_db.execute(QStringLiteral("UPDATE ORVIKINFO SET UPDATEVERSION=:V WHERE ORVIKID=:ID"),
                     { SchemaVersion, first.int64(0) });
    else
        m_db.execute(QStringLiteral("INSERT INTO ORVIKINFO (UPDATEVERSION) VALUES (:V)"), { SchemaVersion });
}

void TMM::OpenCatalog(const QString &path, bool showProgress, bool readOnly)
{
    bool progressShown = false;
    // Hides the progress window on every way out of OpenCatalog, by return or exception, but only
    // if it was shown.
    struct Closer
    {
        TMM &mm;
        bool &shown;
        ~Closer()
        {
            if (shown && mm.HideProgress)
                mm.HideProgress();
        }
    } closer { *this, progressShown };
    if (showProgress && ShowProgress) {
        ShowProgress(1, Tr("Connecting database"), Tr("Please wait..."));
        progressShown = true;
    }
    // Reset first so a failed open does not report the upgrade of an earlier one.
    m_upgraded = false;
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(Tr("The catalog %1 does not exist.").arg(path));
    // The old catalog is closed only once the new path is known to be a file; a missing file
    // leaves it open.
    CloseDatabase();
    // Nothing is written to a file before it is known to be a catalog: look
    // at it read-only first. A file or folder that cannot be written is
    // opened read-only for good (IsReadOnly); it cannot be upgraded then.
    const QFileInfo info(path);
    const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
    const bool writable = !readOnly && info.isWritable() && folderWritable;
    // A folder that cannot be written gets the Immutable mode instead of ReadOnly.
    const auto readMode =
        folderWritable ? SqlConnection::OpenMode::ReadOnly : SqlConnection::OpenMode::Immutable;
    m_db.open(path, readMode);
    try {
        checkIsCatalog();
        // A file that cannot be written stays open only when it needs neither a stamp or column
        // upgrade nor a format step; otherwise it fails with Kind::ReadOnly and the connection is
        // closed.
        if (!writable) {
            if (needsUpgrade() || catalogFormatStep(m_db) < CatalogFormatStep)
                throw EDatabaseError(
                    Tr("The catalog %1 is read-only and needs an upgrade that cannot be written. "
                       "Copy it to a folder you may write to, or make the file writable.")
                        .arg(path),
                    EDatabaseError::Kind::ReadOnly);
            openDatasets();
        }
    } catch (...) {
        CloseDatabase();
        throw;
    }
    if (!writable) {
        setPaths(path);
        return;
    }
    // Reopened in the default mode only after the read-only checks passed.
    m_db.close();
    m_db.open(path);
    try {
        checkIsCatalog();
        upgradeIfOld(progressShown);
        // Format steps run after the stamp upgrade; the callback shows each step's text as the
        // progress window's second line.
        if (catalogFormatStep(m_db) < CatalogFormatStep) {
            if (ShowProgress) {
                ShowProgress(1, Tr("Your database version is old, now fixed"), Tr("Please wait..."));
                progressShown = true;
            }
            upgradeCatalogFormat(m_db, [this](const QString &text) {
                if (ShowProgress)
                    ShowProgress(1, Tr("Your database version is old, now fixed"), text);
            });
        }
        // A missing word index is built here, so every catalog opened for writing leaves
        // OpenCatalog with one.
        if (!hasFullTextIndex(m_db)) {
            if (ShowProgress) {
                ShowProgress(1, Tr("Connecting database"), Tr("Building the word index..."));
                progressShown = true;
            }
            ensureFullTextIndex(m_db);
        }
        openDatasets();
    } catch (...) {
        CloseDatabase();
        throw;
    }
    setPaths(path);
}

void TMM::setPaths(const QString &path)
{
    // m_path is made absolute; Pictures/ and Thumbnails/ sit beside the catalog file and are
    // created if missing.
    m_path = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(m_path).absolutePath() + u'/';
    // The program's Data, Data/Pictures and Data/Thumbnails folders are made only after
    // SetAppFolder was called with a folder.
    if (!m_appFolder.isEmpty()) {
        const QString data = QDir(m_appFolder).filePath(QStringLiteral("Data")) + u'/';
        for (const QString &sub : { QString(), QStringLiteral("Pictures/"), QStringLiteral("Thumbnails/") })
            QDir().mkpath(data + sub);
    }
    m_pictures = folder + QStringLiteral("Pictures/");
    m_thumbnails = folder + QStringLiteral("Thumbnails/");
    QDir().mkpath(m_pictures);
    QDir().mkpath(m_thumbnails);
}

void TMM::openDatasets()
{
    for (TDataSet *ds : { &QArchive, &QDiscs, &QEpisodes, &QThumbnails, &QOrvikInfo })
        ds->Open();
    List_Q.Close();
    // List_Q is a query, so opening it reads no rows; they are read when first counted or moved
    // to.
    List_Q.SetSQL(QStringLiteral("SELECT * FROM ARCHIVE"));
    List_Q.Open();
}

void TMM::ExecuteSql(const QString &sql)
{
    // ExecSQL runs the text with QBOX's parameter values, which SetSQL has just reset to null, one
    // per name it found.
    QBOX.Close();
    QBOX.SetSQL(sql);
    QBOX.ExecSQL();
}

void TMM::ReadSchemaScript()
{
    m_schema = catalog::ReadSchemaScript();
}

void TMM::ReconcileSchema()
{
    catalog::ReconcileSchema(m_db, m_schema);
}

void TMM::RefreshSharedIfStale()
{
    if (!m_sharedStale)
        return;
    // Cleared before reloading, so a reload that throws is not tried again on each later call.
    m_sharedStale = false;
    // ARCHIVE is refreshed only in Browse: Refresh would post a row still being edited or
    // inserted.
    if (QArchive.Active() && QArchive.GetState() == TDataSet::State::Browse)
        QArchive.Refresh();
    // Reopened so List_Q reads its rows afresh on next use.
    if (List_Q.Active()) {
        List_Q.Close();
        List_Q.Open();
    }
}

TDataSet *TMM::DatasetByScriptName(const QString &name)
{
    RefreshSharedIfStale();
    // Script names match ignoring case; an unknown name gives null.
    const QString n = name.toUpper();
    if (n == QLatin1String("ARCHIVE"))
        return &QArchive;
    if (n == QLatin1String("DISCS"))
        return &QDiscs;
    if (n == QLatin1String("EPISODES"))
        return &QEpisodes;
    if (n == QLatin1String("THUMBNAILS"))
        return &QThumbnails;
    if (n == QLatin1String("TASKS"))
        return &QTasks;
    if (n == QLatin1String("QBOX"))
        return &QBOX;
    if (n == QLatin1String("BORROWER"))
        return &QBorrow;
    if (n == QLatin1String("LOANS"))
        return &QLoan;
    return nullptr;
}

void compactCatalogFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw EDatabaseError(Tr("The catalog %1 does not exist.").arg(path));
    // The engine rebuilds the file in place inside one transaction: a failure
    // or a kill leaves the original as it was, and another program that has
    // the catalog open is waited for (or reported) instead of being left with
    // a file that was replaced under it.
    SqlConnection db;
    // A file that is not a catalog is left exactly as it is.
    db.open(path, SqlConnection::OpenMode::ReadOnly);
    // The same table check as on open, made on a read-only connection so a file that is not a
    // catalog is never written.
    const QStringList tables = db.tableNames();
    for (const char *needed : { "ARCHIVE", "ORVIKINFO" })
        if (!tables.contains(QLatin1String(needed), Qt::CaseInsensitive))
            throw EDatabaseError(Tr("The file %1 is not a catalog.").arg(path),
                                 EDatabaseError::Kind::NotACatalog);
    db.close();
    db.open(path);
    // VACUUM rebuilds the file; the TRUNCATE checkpoint then moves the write-ahead log back into
    // it and empties the log.
    db.executeNative(QStringLiteral("VACUUM"));
    db.executeNative(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

bool CompactCatalog(const QString &path)
{
    // Only EDatabaseError becomes false; any other exception still propagates.
    try {
        compactCatalogFile(path);
        return true;
    } catch (const EDatabaseError &) {
        return false;
    }
}

} // namespace catalog
