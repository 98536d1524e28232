#pragma once

// Cover and screenshot files: their names, reading and writing them, and the
// texts the picture windows show about them. No widgets.
//
// Stored names (PICTURE, THUMBNAILS.PATH) also come from imports, scripts and
// other people's catalogs: only a plain file name names a file in its folder;
// a name with "/", "\\", ".." or an absolute name names none and is never
// read, written or deleted.

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace media {

// A title as a part of a file name: runs of blanks made one, the Turkish
// letters made Latin, blanks made ".", everything but ".", digits and Latin
// letters removed, ".." made ".", and characters below "/" cut from both ends.
QString CleanFileTitle(const QString &title);

// True for a name without folder parts that can name a file of a folder.
bool IsPlainFileName(const QString &name);
// folder + "/" + name for a plain name, otherwise empty.
QString FileInFolder(const QString &folder, const QString &name);

// The clock the naming rule reads (a seam for tests).
struct PictureNameClock
{
    std::function<QDateTime()> now;
    std::function<qint64()> tick; // milliseconds
};

// A new or reused picture file in `folder` (created when missing):
// - folder + `wanted`, when `wanted` is a plain name of an existing file
//   (the caller replaces it);
// - otherwise "<clean title>-<n>.<md5>.jpg", the title cut so the name
//   before ".jpg" stays within 60 characters; each of up to ten candidates
//   has its own digest, and the file is created empty and exclusively, so
//   two calls never get one name. Empty when no file could be created
//   (`error` says why).
QString UniquePictureFileName(const QString &folder, const QString &wanted, const QString &title, qint64 n,
                              QString *error = nullptr, const PictureNameClock *clock = nullptr);

// The colour depth text of bits per pixel ("16b" for 24, "256" for 8, ...).
QString ColourDepthName(int bitsPerPixel);
// "%d KB" (bytes / 1024) above 1023 bytes, else "%d bytes".
QString FileSizeText(qint64 bytes);

// What the status bars tell about a picture file, read from its header.
struct PictureInfo
{
    bool valid = false;
    QSize size; // as stored (before the EXIF orientation)
    int bitsPerPixel = 0; // from the header: a 4-bit BMP gives 4
    QString format; // "jpeg", "png", "bmp", or the reader's name of others
    qint64 fileSize = -1; // -1 when the file cannot be found
};
PictureInfo ReadPictureInfo(const QString &path);
// "%dx%dx%s %s": width, height, depth name, format.
QString PictureInfoText(const PictureInfo &info);

// Pictures are read by content, turned as their EXIF orientation says.
// JPEGs larger than the reader's memory limit are read scaled to about
// 4096 pixels; other formats over it are refused naming their size. An
// unreadable file gives a null image and `error`.
QImage LoadPicture(const QString &path, QString *error = nullptr);
QImage LoadPictureData(const QByteArray &data, QString *error = nullptr);
inline constexpr int kHugePictureSide = 4096;
// A small copy fitting `box`, read scaled where the format allows (a JPEG
// is decoded at a fraction of its size); null when unreadable.
QImage LoadThumbnail(const QString &path, const QSize &box);
// The picture extensions the reader knows (lower case, no point).
const QStringList &PictureExtensions();
bool IsPictureFile(const QString &path);
// "*.jpg *.jpeg *.png ..." for file dialogs.
QString PictureFilePattern();

// Picture files written for one save of the editor: new files are written
// under a temporary name and renamed into place (the rename replaces a link,
// it never writes through one); a replaced file is kept aside. Commit drops
// the kept and the dropped files; Rollback removes the new files and puts the
// kept ones back.
class PictureFileWrites
{
public:
    PictureFileWrites() = default;
    PictureFileWrites(const PictureFileWrites &) = delete;
    PictureFileWrites &operator=(const PictureFileWrites &) = delete;
    ~PictureFileWrites(); // rolls back when neither was called

    // Writes `image` as JPEG to `path` (made by UniquePictureFileName).
    bool WriteJpeg(const QImage &image, const QString &path, int quality, QString *error);
    // A file removed at Commit (its row is gone).
    void RemoveAtCommit(const QString &path);
    void Commit();
    void Rollback();
    const QStringList &Written() const { return m_written; }

private:
    struct Replaced
    {
        QString path, keptAs;
    };
    QStringList m_written;
    std::vector<Replaced> m_replaced;
    QStringList m_remove;
    bool m_done = false;
};

// JPEG quality of a cover after a JPEG was loaded into the editor, and else.
inline constexpr int kCoverJpegQuality = 70;
inline constexpr int kDefaultJpegQuality = 80;

} // namespace media
