#pragma once

#include "catalog/DataSet.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"

#include <functional>

namespace catalog {

// Set whenever an ARCHIVE row has been posted or deleted; the main window
// clears it before an import and refreshes the list when it is set.
extern bool CatalogChanged;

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

    // Closes the connection and connects to the file; any error gives false
    // (the text stays in LastError()).
    bool ConnectDatabase(const QString &path);
    // The open of a catalog: connection, version check and upgrade, datasets,
    // folders. False for a missing file or a failed connection; an upgrade
    // error propagates.
    bool OpenDatabase(const QString &path, bool showProgress = false);
    // The same, raising EDatabaseError with a clear text for every failure.
    // `readOnly` asks for a read-only open even where the file could be written.
    void OpenCatalog(const QString &path, bool showProgress = false, bool readOnly = false);
    void CloseDatabase();
    bool IsOpen() const { return m_db.isOpen(); }
    // The open catalog could not be opened for writing (the file or its
    // folder is read-only): it can be viewed; every write fails.
    bool IsReadOnly() const { return m_db.isOpen() && m_db.isReadOnly(); }
    const QString &LastError() const { return m_lastError; }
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
    // Told after a loan row is posted or deleted.
    std::function<void()> LoansChanged;

    // The datasets scripts reach, by their script names: ARCHIVE, DISCS,
    // EPISODES, THUMBNAILS, TASKS, QBOX, BORROWER, LOANS.
    TDataSet *DatasetByScriptName(const QString &name);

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
    QString m_path, m_pictures, m_thumbnails, m_appFolder, m_lastError;
    bool m_upgraded = false;
};

// Compacts a closed catalog in place; false on any error (the original file
// is then as it was).
bool CompactCatalog(const QString &path);
// The same, raising EDatabaseError with the reason.
void compactCatalogFile(const QString &path);

} // namespace catalog
