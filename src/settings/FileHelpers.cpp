/*
 * Turns a path, whose last part may hold a * and ? pattern, into its matching files through
 * matchingFiles. The size, time and copy helpers all go through it. Pattern matches come back
 * sorted by name, so "the first matching file" is the alphabetically first entry, which may be a
 * folder. The remaining helpers build on Qt's file, stream and MIME classes alone.
 */
#include "settings/FileHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeDatabase>

namespace {

bool hasWildcard(const QString &name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

// The files a path names: the file itself, or the matches of its pattern.
QFileInfoList matchingFiles(const QString &path)
{
    // An empty path matches nothing, so callers report -1, an unfound FileTimes or zero copies.
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // Only the name part is tested for wildcards, so * or ? in a folder part of the path is taken
    // literally.
    if (!hasWildcard(info.fileName()))
        return info.exists() ? QFileInfoList { info } : QFileInfoList {};
    // The pattern is matched inside the path's own folder, which a relative path resolves against
    // the current directory; hidden entries and folders match, while . and .. never do.
    const QDir dir = info.absoluteDir();
    return dir.entryInfoList(QStringList { info.fileName() },
                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

qint64 FileSizeOf(const QString &path)
{
    const QFileInfoList files = matchingFiles(path);
    if (files.isEmpty())
        return -1;
    // A folder that matches first counts as size 0, not -1.
    return files.first().isDir() ? 0 : files.first().size();
}

FileTimes FileTimesOf(const QString &path)
{
    FileTimes times;
    const QFileInfoList files = matchingFiles(path);
    if (files.isEmpty())
        return times;
    const QFileInfo &f = files.first();
    times.created = f.birthTime().isValid() ? f.birthTime() : f.metadataChangeTime();
    times.accessed = f.lastRead();
    times.written = f.lastModified();
    times.found = true;
    return times;
}

QDateTime FileAccessTime(const QString &path)
{
    const FileTimes times = FileTimesOf(path);
    return times.found ? times.accessed : QDateTime();
}

int CopyMatchingFiles(const QString &pattern, const QString &targetFolder)
{
    const QDir target(targetFolder);
    int copied = 0;
    for (const QFileInfo &f : matchingFiles(pattern)) {
        // Folders among the matches are skipped and never add to the count.
        if (!f.isFile())
            continue;
        const QString dest = target.filePath(f.fileName());
        // Copying a file onto itself is skipped; otherwise the remove below would delete the
        // source before the copy.
        if (QFileInfo(dest).absoluteFilePath() == f.absoluteFilePath())
            continue;
        // QFile::copy does not overwrite an existing file, so the old one is removed first; if the
        // copy then fails, the old file is gone and the count is not raised.
        if (QFileInfo::exists(dest))
            QFile::remove(dest);
        if (QFile::copy(f.absoluteFilePath(), dest))
            ++copied;
    }
    return copied;
}

QString FullPathOf(const QString &path)
{
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Example: from the folder /data, "a/../b" becomes "/data/b".
    return full.size() > 4095 ? path : full;
}

QString PictureKindOf(QIODevice &stream, const QString &extension, const QString &pngName,
                      const QString &jpegName, const QString &gifName, const QString &current)
{
    QByteArray head;
    // A sequential device cannot seek, so its first bytes are peeked without being consumed. Other
    // devices are read from offset 0 and then returned to their old position, so the check always
    // sees the start of the data.
    if (stream.isSequential()) {
        head = stream.peek(10);
    } else {
        const qint64 pos = stream.pos();
        stream.seek(0);
        head = stream.read(10);
        stream.seek(pos);
    }
    // Each signature may sit anywhere in the 10 bytes. The extension is consulted only when none
    // is found, and it must include its leading dot.
    if (head.contains("PNG"))
        return pngName;
    if (head.contains("JFIF"))
        return jpegName;
    if (head.contains("GIF"))
        return gifName;
    const QString ext = extension.toLower();
    if (ext == QLatin1String(".jpe") || ext == QLatin1String(".jpeg") || ext == QLatin1String(".jpg"))
        return jpegName;
    if (ext == QLatin1String(".gif"))
        return gifName;
    if (ext == QLatin1String(".png"))
        return pngName;
    return current;
}

QIcon FileIconOf(const QString &path, bool large)
{
    // One database serves every call; matching by extension alone means the file is never opened.
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    // A theme icon carries every size; callers draw it at 32 or 16 pixels.
    Q_UNUSED(large);
    return icon;
}
