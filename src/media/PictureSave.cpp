/*
 * Writes the cover and screenshot files of one editor save through a shared PictureFileWrites, so
 * new files can still be rolled back and files to delete wait for commit. WriteCover and
 * WriteThumbs only name and write files; they return the file names the caller stores in the rows.
 */
#include "media/PictureSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace media {

bool WriteCover(const QImage &image, const QString &folder, const QString &oldName, int quality,
                const PictureNaming &naming, PictureFileWrites &writes, QString &name, QString *error)
{
    // A removed cover only queues its old file for commit, so a store that fails keeps it.
    if (image.isNull()) {
        writes.RemoveAtCommit(FileInFolder(folder, oldName));
        name.clear();
        return true;
    }
    const QString path =
        UniquePictureFileName(folder, oldName, naming.title, naming.number, error, naming.clock);
    if (path.isEmpty())
        return false;
    if (!writes.WriteJpeg(image, path, quality, error))
        return false;
    // Only the file name is returned; the row names the file inside `folder`.
    name = QFileInfo(path).fileName();
    return true;
}

ThumbWriteResult WriteThumbs(const QList<ThumbItem> &items, const QList<StoredThumb> &stored,
                             const QString &folder, const PictureNaming &naming, PictureFileWrites &writes,
                             const std::function<void(int, int)> &progress)
{
    ThumbWriteResult result;
    // Starts with every stored id; ids met in the list are taken out, and files of the ids left
    // are removed at commit.
    QSet<qint32> gone;
    for (const StoredThumb &s : stored)
        gone.insert(s.id);
    const int total = int(items.size());
    for (int i = 0; i < total; ++i) {
        const ThumbItem &item = items.at(i);
        // A tag other than 0 and -1 is a stored THUMBNAILID: its file stays and its name is reused
        // as it is.
        if (item.tag != 0 && item.tag != -1) {
            gone.remove(item.tag);
            result.rows << ThumbRow { item.text, QFileInfo(item.path).fileName() };
        } else {
            QString error;
            const QImage image = IsPictureFile(item.path) ? LoadPicture(item.path, &error) : QImage();
            if (image.isNull()) {
                result.skipped << item.path;
            } else {
                const QString path = UniquePictureFileName(folder, QString(), naming.title, naming.number,
                                                           &error, naming.clock);
                // Returning here skips the removal loop below, so a failed run queues no
                // deletions.
                if (path.isEmpty() || !writes.WriteJpeg(image, path, kDefaultJpegQuality, &error)) {
                    result.error = error;
                    return result;
                }
                result.rows << ThumbRow { item.text, QFileInfo(path).fileName() };
            }
        }
        if (progress)
            progress(i + 1, total);
    }
    for (const StoredThumb &s : stored) {
        if (gone.contains(s.id))
            writes.RemoveAtCommit(FileInFolder(folder, s.path));
    }
    return result;
}

} // namespace media
