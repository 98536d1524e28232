#include "mainwindow/SaveAsPlan.h"

#include "catalog/DataModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mainwindow {

bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

std::vector<CopyPair> saveAsCopyList(catalog::TMM &mm, const QString &targetFile, const QString &appFolder,
                                     const SaveAsOptions &options)
{
    std::vector<CopyPair> pairs;
    const QString target = QFileInfo(targetFile).absolutePath() + QLatin1Char('/');
    pairs.emplace_back(mm.CatalogPath(), targetFile);
    if (options.configFiles)
        for (const char *name : {"DropFields.xml", "UserFilter.xml", "Orvikmc.xml"})
            pairs.emplace_back(appFolder + QLatin1String(name), target + QLatin1String(name));
    if (!options.pictures && !options.thumbnails)
        return pairs;
    catalog::TDataSet &archive = mm.QArchive;
    const qint64 keep = archive.CurrentKey();
    for (archive.First(); !archive.Eof(); archive.Next()) {
        if (options.pictures) {
            const QString picture = archive.FieldByName(QStringLiteral("PICTURE")).AsString();
            if (isPlainFileName(picture))
                pairs.emplace_back(mm.PicturesFolder() + picture, target + QStringLiteral("Pictures/") + picture);
        }
        if (options.thumbnails && mm.QThumbnails.Active()) {
            for (mm.QThumbnails.First(); !mm.QThumbnails.Eof(); mm.QThumbnails.Next()) {
                const QString path = mm.QThumbnails.FieldByName(QStringLiteral("PATH")).AsString();
                if (isPlainFileName(path))
                    pairs.emplace_back(mm.ThumbnailsFolder() + path, target + QStringLiteral("Thumbnails/") + path);
            }
        }
    }
    if (keep > 0)
        archive.Locate(QStringLiteral("ARCHIVEID"), keep);
    return pairs;
}

int runSaveAs(const std::vector<CopyPair> &pairs, const QString &targetFolder, const SaveAsOptions &options,
              const std::function<void(int, int, const QString &)> &progress)
{
    const QString folder = targetFolder.endsWith(QLatin1Char('/')) ? targetFolder : targetFolder + QLatin1Char('/');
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
        if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
            continue;
        if (!QFileInfo(source).isFile())
            continue;
        QFile::remove(target);
        if (QFile::copy(source, target))
            ++copied;
    }
    if (progress)
        progress(total, total, QString());
    return copied;
}

} // namespace mainwindow
