#pragma once

#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace catalog {
class TMM;
class SqlConnection;
} // namespace catalog

// Save As copies the open catalog, and on request the program's
// configuration files and the movies' pictures and screenshots, into the
// folder of a new catalog file. The open catalog stays the one it was.

namespace mainwindow {

struct SaveAsOptions
{
    bool configFiles = false, pictures = false, thumbnails = false;
    // The name of the program's settings file in its folder, copied with the
    // configuration files.
    QString settingsFileName = QStringLiteral("Orvikmc.xml");
};

using CopyPair = std::pair<QString, QString>; // source, target

// The copies in order: the catalog; "DropFields.xml", "UserFilter.xml" and
// the settings file of the program folder; then per movie, in table order, its
// picture and its screenshots. Picture and screenshot names that are not
// plain file names (a folder part, "..") are left out, so a stored value
// can never read or write outside those folders.
std::vector<CopyPair> saveAsCopyList(catalog::TMM &mm, const QString &targetFile, const QString &appFolder,
                                     const SaveAsOptions &options);

// Makes the Pictures and Thumbnails folders asked for, then copies every
// pair (replacing targets); a failing copy is skipped. progress hears
// (done, total, target). The first pair is the catalog: when copyCatalog is
// given it writes that target (a false result falls back to a file copy).
// Returns the number of files copied.
int runSaveAs(const std::vector<CopyPair> &pairs, const QString &targetFolder, const SaveAsOptions &options,
              const std::function<void(int, int, const QString &)> &progress = {},
              const std::function<bool(const QString &target)> &copyCatalog = {});

// Writes a complete copy of an open catalog to target, replacing it: what the
// connection sees, including changes still in the write-ahead log beside the
// file (a plain file copy would miss them). False, with target untouched,
// when it fails.
bool snapshotCatalog(catalog::SqlConnection &db, const QString &target);

bool isPlainFileName(const QString &name);

} // namespace mainwindow
