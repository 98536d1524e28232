#pragma once

// The picture files of one save of the movie editor: the cover and the
// screenshots. Files are written before the rows and named by the rows;
// the caller commits the writes after the rows are stored, or rolls them back
// (new files removed, replaced ones restored) when the store fails. Files of
// removed pictures go only at commit.

#include "media/PictureFiles.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

namespace media {

// Names a new picture file: title and number of the naming rule.
struct PictureNaming
{
    QString title; // the movie's original title
    qint64 number = 0; // the next movie number of the catalog
    const PictureNameClock *clock = nullptr;
};

// The cover: a null image removes the old file (at commit) and gives an empty
// name; otherwise the image is written as JPEG, replacing the old file when
// its name is a plain name of an existing file, else under a new name. The
// new PICTURE is stored in `name`; false with `error` when nothing could be
// written (nothing then changed).
bool WriteCover(const QImage &image, const QString &folder, const QString &oldName, int quality,
                const PictureNaming &naming, PictureFileWrites &writes, QString &name, QString *error);

// One screenshot of the editor's list, in list order.
struct ThumbItem
{
    QString path; // full path of the picture shown
    QString text;
    qint32 tag = 0; // THUMBNAILID; 0 or -1 for a new one
};
// A stored screenshot: its id and PATH.
struct StoredThumb
{
    qint32 id = 0;
    QString path;
};
// A THUMBNAILS row to write.
struct ThumbRow
{
    QString text;
    QString fileName;
};
struct ThumbWriteResult
{
    QList<ThumbRow> rows;
    QStringList skipped; // new pictures that could not be read
    // Set when a new file could not be written (a full or read-only
    // folder): the save must stop; nothing further was written.
    QString error;
};
// New items are read from their path and written as JPEG under new names
// (an unreadable one is skipped, a write that fails ends the run);
// stored items keep their file; stored thumbs no longer in the list lose
// theirs at commit. `progress` hears (done, total).
ThumbWriteResult WriteThumbs(const QList<ThumbItem> &items, const QList<StoredThumb> &stored,
                             const QString &folder, const PictureNaming &naming, PictureFileWrites &writes,
                             const std::function<void(int, int)> &progress = {});

} // namespace media
