/*
 * Plans and runs Save As: saveAsCopyList lists source and target pairs with the catalog first, and
 * runSaveAs copies them in that order, handing the first pair to an optional copyCatalog callback.
 * snapshotCatalog writes a catalog copy with VACUUM INTO through a ".part" file.
 */
#include "mainwindow/SaveAsPlan.h"

#include "catalog/DataModule.h"
#include "catalog/SqliteDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwindow {

// Rejects empty names, any slash or backslash, and "." or "..". "a/b.jpg" fails, but "..b.jpg"
// passes because only the whole name is compared.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
        name != QLatin1String(".") && name != QLatin1String("..");
}

std::vector<CopyPair> saveAsCopyList(catalog::TMM &mm, const QString &targetFile, const QString &appFolder,
                                     const SaveAsOptions &options)
{
    std::vector<CopyPair> pairs;
    // Folder of the new catalog with a trailing slash, so names append directly.
    const QString target = QFileInfo(targetFile).absolutePath() + QLatin1Char('/');
    pairs.emplace_back(mm.CatalogPath(), targetFile);
    if (options.configFiles)
        for (const QString &name :
             { QStringLiteral("DropFields.xml"), QStringLiteral("UserFilter.xml"), options.settingsFileName })
            pairs.emplace_back(appFolder + name, target + name);
    // Without pictures or screenshots the archive is neither walked nor moved.
    if (!options.pictures && !options.thumbnails)
        return pairs;
    mm.RefreshSharedIfStale();
    catalog::TDataSet &archive = mm.QArchive;
    // The current row is remembered and relocated at the end, because the loop leaves the archive
    // at Eof.
    const qint64 keep = archive.CurrentKey();
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (options.pictures) {
            const QString picture = archive.FieldByName(QStringLiteral("PICTURE")).AsString();
            if (isPlainFileName(picture))
                pairs.emplace_back(mm.PicturesFolder() + picture,
                                   target + QStringLiteral("Pictures/") + picture);
        }
        if (options.thumbnails && mm.QThumbnails.Active()) {
            // The thumbnail set is rewound and walked in full for each archive row.
            for (mm.QThumbnails.First(); !mm.QThumbnails.Eof(); mm.QThumbnails.Next()) {
                const QString path = mm.QThumbnails.FieldByName(QStringLiteral("PATH")).AsString();
                if (isPlainFileName(path))
                    pairs.emplace_back(mm.ThumbnailsFolder() + path,
                                       target + QStringLiteral("Thumbnails/") + path);
            }
        }
    }
    if (keep > 0)
        archive.Locate(QStringLiteral("ARCHIVEID"), keep);
    return pairs;
}

bool snapshotCatalog(catalog::SqlConnection &db, const QString &target)
{
    // Written beside the target first, so a failure leaves an older copy there.
    const QString part = target + QStringLiteral(".part");
    // VACUUM INTO does not write over an existing non-empty file, so a leftover part file is
    // cleared first.
    QFile::remove(part);
    try {
        catalog::SqlStatement st = db.prepareNative(QStringLiteral("VACUUM INTO ?"));
        st.bind(0, part);
        st.execute();
    } catch (const std::exception &) {
        QFile::remove(part);
        return false;
    }
    // QFile::rename does not replace an existing file, so the old target is removed, and only
    // after the snapshot succeeded.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::remove(part);
        return false;
    }
    return QFile::rename(part, target);
}

int runSaveAs(const std::vector<CopyPair> &pairs, const QString &targetFolder, const SaveAsOptions &options,
              const std::function<void(int, int, const QString &)> &progress,
              const std::function<bool(const QString &target)> &copyCatalog)
{
    const QString folder =
        targetFolder.endsWith(QLatin1Char('/')) ? targetFolder : targetFolder + QLatin1Char('/');
    if (options.pictures)
        QDir().mkpath(folder + QStringLiteral("Pictures"));
    if (options.thumbnails)
        QDir().mkpath(folder + QStringLiteral("Thumbnails"));
    int copied = 0;
    const int total = int(pairs.size());
    for (int i = 0; i < total; ++i) {
        const auto &[source, target] = pairs[size_t(i)];
        if (progress)
            progress(i, total, target);
        // Copying a file onto itself would delete the source at the remove below. For example, a
        // Save As into the program folder leaves its XML files as they are.
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            continue;
        if (i == 0 && copyCatalog && copyCatalog(target)) {
            ++copied;
            continue;
        }
        // A missing source is skipped and not counted.
        if (!QFileInfo(source).isFile())
            continue;
        // QFile::copy fails when the target exists, so the target is removed first.
        QFile::remove(target);
        if (QFile::copy(source, target))
            ++copied;
    }
    // Three pairs report (0,3), (1,3) and (2,3) before each copy, then this (3,3) call with an
    // empty target marks the end.
    if (progress)
        progress(total, total, QString());
    return copied;
}

} // namespace mainwindow
