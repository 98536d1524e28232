#pragma once

#include "catalog/DataSet.h"
#include "catalog/MovieCursor.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"

#include <functional>

namespace catalog {

// The data module: the one catalog connection and the datasets every window
// (and every script) works on.
class TMM
{
public:
    TMM();
    ~TMM();
    TMM(const TMM &) = delete;
    TMM &operator=(const TMM &) = delete;

    SqlConnection &Connection() { return m_db; }

    // The open of a catalog: connection, version check and upgrade, datasets,
    // folders. Raises EDatabaseError with a clear text for every failure
    // (a missing file included). `readOnly` asks for a read-only open even where the file could be written.
    void OpenCatalog(const QString &path, bool showProgress = false, bool readOnly = false);
    void CloseDatabase();
    bool IsOpen() const { return m_db.isOpen(); }
    // The open catalog could not be opened for writing (the file or its
    // folder is read-only): it can be viewed; every write fails.
    bool IsReadOnly() const { return m_db.isOpen() && m_db.isReadOnly(); }
    // True when the last open found an old schema stamp and upgraded the file.
    bool UpgradedOnOpen() const { return m_upgraded; }

    // Runs one statement on QBOX; errors propagate.
    void ExecuteSql(const QString &sql);
    void ReadSchemaScript();
    void ReconcileSchema();
    const SchemaInfo &Schema() const { return m_schema; }

    // The stamp of the open file ("" when it has none).
    QString SchemaStamp();

    // Paths of the open catalog and the folders beside it (with a trailing separator).
    const QString &CatalogPath() const { return m_path; }
    const QString &PicturesFolder() const { return m_pictures; }
    const QString &ThumbnailsFolder() const { return m_thumbnails; }
    // The program's folder; when set, its Data folders are made on open.
    void SetAppFolder(const QString &folder) { m_appFolder = folder; }

    // Seams for the progress window (mode, first line, second line) and its
    // closing; the main window connects them.
    std::function<void(int mode, const QString &caption, const QString &text)> ShowProgress;
    std::function<void()> HideProgress;
    // Told after a row of the shared datasets is written (scripts and other
    // dataset code write through them); the catalog session announces it.
    // `added` is true for a new movie.
    std::function<void(qint64 id, bool added)> MoviePosted;
    std::function<void(qint64 id)> MovieDeleted;
    std::function<void()> LoansChanged, TasksChanged;

    // The datasets scripts reach, by their script names: ARCHIVE, DISCS,
    // EPISODES, THUMBNAILS, TASKS, QBOX, BORROWER, LOANS.
    TDataSet *DatasetByScriptName(const QString &name);
    // Writes through cursors of their own leave the shared datasets' lists of
    // rows behind: they are read again before they are next handed out
    // (DatasetByScriptName) or walked (RefreshSharedIfStale).
    void MarkSharedStale() { m_sharedStale = true; }
    void RefreshSharedIfStale();
    // The shared movie datasets (ARCHIVE and what follows it), for dataset
    // code and scripts; windows read movies through cursors of their own.
    MovieDatasets movieDatasets() { return { QArchive, QDiscs, QEpisodes, QThumbnails }; }

private:
    void openDatasets();
    void closeDatasets();
    void checkIsCatalog();
    void upgradeIfOld(bool &progressShown);
    bool needsUpgrade();
    void setPaths(const QString &path);

    SqlConnection m_db;

public:
    TDataSet QArchive, QDiscs, QEpisodes, QThumbnails, QOrvikInfo, QBorrow, QLoan, QTasks, List_Q, QBOX,
        ImportQBOX;

private:
    SchemaInfo m_schema;
    QString m_path, m_pictures, m_thumbnails, m_appFolder;
    bool m_upgraded = false;
    bool m_archiveInserting = false;
    bool m_sharedStale = false;
    qint64 m_archiveDeleting = 0;
};

// Compacts a closed catalog in place; false on any error (the original file
// is then as it was).
bool CompactCatalog(const QString &path);
// The same, raising EDatabaseError with the reason.
void compactCatalogFile(const QString &path);

} // namespace catalog
