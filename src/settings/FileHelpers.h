#pragma once

#include <QDateTime>
#include <QIcon>
#include <QString>

class QIODevice;

// File helpers. A path may end in a name pattern with * and ? (as in
// "Scripts/*.rops"); the helpers that look for "the first matching file"
// take the first match in name order.

// Size in bytes of the first matching file; -1 when none matches.
qint64 FileSizeOf(const QString &path);

struct FileTimes
{
    QDateTime created; // the birth time where the file system keeps one, else the last status change
    QDateTime accessed;
    QDateTime written;
    bool found = false;
};

// Local date-times of the first matching file.
FileTimes FileTimesOf(const QString &path);
// The last-access time; an invalid date-time when no file matches.
QDateTime FileAccessTime(const QString &path);

// Copies every file matching the pattern into the folder under its own name,
// replacing files already there. Returns the number of files copied.
int CopyMatchingFiles(const QString &pattern, const QString &targetFolder);

// The absolute, cleaned form of a path; the path unchanged when the result
// would be longer than 4095 characters.
QString FullPathOf(const QString &path);

// The kind of a picture: the first 10 bytes of the stream decide ("PNG",
// "JFIF", "GIF" in that order of checking), then the extension (".png";
// ".jpg", ".jpeg", ".jpe"; ".gif"; any case); otherwise `current` is returned.
// The stream's position is left as it was.
QString PictureKindOf(QIODevice &stream, const QString &extension, const QString &pngName,
                      const QString &jpegName, const QString &gifName, const QString &current = QString());

// The desktop's icon for a file of that name, by its name only (the file need
// not exist); a null icon when the icon theme has none. The icon holds every
// size the theme has; `large` tells the caller's intent (32 or 16 pixels).
QIcon FileIconOf(const QString &path, bool large);
