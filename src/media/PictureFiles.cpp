/*
 * Handles picture files: turns titles into plain file names and reserves a unique one, reads a
 * picture's size, format and colour depth, loads pictures and thumbnails within the image
 * allocation limit, and writes JPEG files as a group that is committed or rolled back.
 * UniquePictureFileName leaves an empty file at the name it returns, which WriteJpeg treats as
 * replaceable and removes again when a write fails.
 */
#include "media/PictureFiles.h"

#include "settings/Translation.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QtEndian>
#include <cstdio>

namespace media {

// Keeps only ASCII letters, digits and points: blanks become points, everything else is dropped,
// runs of points shrink to one and points at either end are cut. "Film - 2" becomes "Film.-.2",
// then "Film..2", then "Film.2".
QString CleanFileTitle(const QString &title)
{
    QString s = title;
    while (s.contains(QLatin1String("  ")))
        s.replace(QLatin1String("  "), QLatin1String(" "));
    // Mapped before the filter below, which would drop them: "Şu" becomes "Su" rather than "u".
    static const std::pair<char16_t, char> turkish[] = {
        { u'ı', 'i' }, { u'ğ', 'g' }, { u'ü', 'u' }, { u'ş', 's' }, { u'ö', 'o' }, { u'ç', 'c' },
        { u'İ', 'I' }, { u'Ğ', 'G' }, { u'Ü', 'U' }, { u'Ş', 'S' }, { u'Ö', 'O' }, { u'Ç', 'C' },
    };
    for (const auto &[from, to] : turkish)
        s.replace(QChar(from), QLatin1Char(to));
    s.replace(u' ', u'.');
    QString kept;
    kept.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u'.' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            kept.append(c);
    }
    while (kept.contains(QLatin1String("..")))
        kept.replace(QLatin1String(".."), QLatin1String("."));
    qsizetype from = 0, to = kept.size();
    while (from < to && kept.at(from).unicode() < 47)
        ++from;
    while (to > from && kept.at(to - 1).unicode() < 47)
        --to;
    return kept.mid(from, to - from);
}

// Rejects blank names, the two folder entries, any separator or NUL, and a drive prefix, so the
// name cannot reach outside the folder it is joined to.
bool IsPlainFileName(const QString &name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // "C:name" names a file on another drive.
    return !(name.size() >= 2 && name.at(1) == u':');
}

QString FileInFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || !IsPlainFileName(name))
        return {};
    return QDir(folder).filePath(name);
}

QString UniquePictureFileName(const QString &folder, const QString &wanted, const QString &title, qint64 n,
                              QString *error, const PictureNameClock *clock)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (error)
            *error = Tr("Cannot create the folder %1.").arg(folder);
        return {};
    }
    // A wanted name that already names a file in the folder is returned as it is, without a new
    // file being made.
    if (!wanted.isEmpty()) {
        const QString existing = FileInFolder(folder, wanted);
        if (!existing.isEmpty() && QFileInfo(existing).isFile())
            return existing;
    }
    // One timer for the process, started at the first call; its milliseconds join the digest input
    // unless the clock gives a tick.
    static QElapsedTimer sinceStart;
    if (!sinceStart.isValid())
        sinceStart.start();
    const QString clean = CleanFileTitle(title);
    QString lastError;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QDateTime now = clock && clock->now ? clock->now() : QDateTime::currentDateTime();
        const qint64 tick = clock && clock->tick ? clock->tick() : sinceStart.elapsed();
        // The attempt is part of the digest: candidates made within one
        // millisecond still differ.
        const QString text = QStringLiteral("%1-%2-%3-%4")
                                 .arg(n)
                                 .arg(now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss:zzz")))
                                 .arg(tick)
                                 .arg(attempt);
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
        const QString suffix = QStringLiteral("-%1.%2").arg(n).arg(digest);
        // The name before ".jpg" is kept to 60 characters: for n = 7 the suffix "-7." plus 32 hex
        // digits is 35 long, so the title keeps its first 25.
        const QString name =
            clean.left(std::max<qsizetype>(0, 60 - suffix.size())) + suffix + QLatin1String(".jpg");
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        // NewOnly fails when the file exists, so a name is returned only once an empty file of
        // this call holds it; that empty file stays for the later write.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        lastError = file.errorString();
    }
    if (error)
        *error = Tr("Cannot create a picture file in %1: %2").arg(folder, lastError);
    return {};
}

QString ColourDepthName(int bitsPerPixel)
{
    // Bits per pixel become the number of colours, 8 giving "256"; depths not listed, such as 48
    // from a 16-bit RGB PNG, give "Unknown".
    switch (bitsPerPixel) {
    case 1:
        return QStringLiteral("2");
    case 2:
        return QStringLiteral("4");
    case 3:
        return QStringLiteral("8");
    case 4:
        return QStringLiteral("16");
    case 5:
        return QStringLiteral("32");
    case 6:
        return QStringLiteral("64");
    case 7:
        return QStringLiteral("128");
    case 8:
        return QStringLiteral("256");
    case 16:
        return QStringLiteral("65,536");
    case 24:
        return QStringLiteral("16b");
    case 32:
        return QStringLiteral("32b");
    default:
        return QStringLiteral("Unknown");
    }
}

QString FileSizeText(qint64 bytes)
{
    // Whole kilobytes, rounded down: 1023 gives "1023 bytes", 1535 gives "1 KB".
    if (bytes > 1023)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 bytes").arg(bytes);
}

namespace {

// Bits per pixel as the file's header states them; 0 when unknown.
int HeaderDepth(const QByteArray &h)
{
    const auto *b = reinterpret_cast<const uchar *>(h.constData());
    // The BMP header size at offset 14 picks the layout: a 12-byte core header holds the bit count
    // at offset 24, the larger headers at 28.
    if (h.startsWith("BM") && h.size() >= 30) {
        const quint32 dib = qFromLittleEndian<quint32>(b + 14);
        return dib == 12 ? qFromLittleEndian<quint16>(b + 24) : qFromLittleEndian<quint16>(b + 28);
    }
    if (h.startsWith("\x89PNG\r\n\x1a\n") && h.size() >= 26) {
        const int depth = b[24];
        // Samples per pixel by PNG colour type, indexed 0 to 6; types 1 and 5 are not defined and
        // give 0. 8-bit RGBA gives 8 × 4 = 32.
        const int samples[] = { 1, 0, 3, 1, 2, 0, 4 };
        const int type = b[25];
        return type <= 6 ? depth * samples[type] : 0;
    }
    if (h.startsWith("\xff\xd8")) {
        // Markers up to the frame header: precision × components.
        qsizetype i = 2;
        // The bound keeps b[i + 9] inside the buffer; a frame header past the end of the bytes
        // given is not found and 0 comes back.
        while (i + 9 < h.size()) {
            if (b[i] != 0xff) {
                ++i;
                continue;
            }
            const uchar m = b[i + 1];
            if (m == 0xff) {
                ++i;
                continue;
            }
            // Start-of-frame markers C0 to CF without C4, C8 and CC; precision sits at i + 4 and
            // the component count at i + 9, so 8-bit colour gives 8 × 3 = 24.
            if ((m >= 0xc0 && m <= 0xcf) && m != 0xc4 && m != 0xc8 && m != 0xcc)
                return b[i + 4] * b[i + 9];
            if (m == 0xd8 || (m >= 0xd0 && m <= 0xd7) || m == 0x01) {
                i += 2;
                continue;
            }
            // Other markers carry a big-endian length that counts its own two bytes, so the next
            // marker lies 2 + length further on.
            i += 2 + qFromBigEndian<quint16>(b + i + 2);
        }
    }
    return 0;
}

QImage ReadImage(QImageReader &reader, QString *error)
{
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // allocationLimit is in megabytes and 0 turns the check off; each pixel counts four bytes.
    // With a limit of 256, a 10000 × 8000 picture needs 320,000,000 bytes, above 268,435,456.
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit) {
        // A JPEG is decoded straight to a size that fits kHugePictureSide on both sides; other
        // formats over the limit are refused.
        if (reader.format() == "jpeg") {
            reader.setScaledSize(size.scaled(kHugePictureSide, kHugePictureSide, Qt::KeepAspectRatio));
        } else {
            if (error)
                *error =
                    Tr("The picture is too large (%1 x %2 pixels).").arg(size.width()).arg(size.height());
            return {};
        }
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = Tr("This is no picture the program can read.");
    return image;
}

} // namespace

PictureInfo ReadPictureInfo(const QString &path)
{
    PictureInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    info.fileSize = file.size();
    // The first 64 KB are kept for HeaderDepth, then the file goes back to its start so the reader
    // sees all of it.
    const QByteArray head = file.read(64 * 1024);
    file.seek(0);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    info.size = reader.size();
    const QByteArray format = reader.format();
    info.valid = !format.isEmpty() && info.size.isValid();
    info.format = QString::fromLatin1(format).toLower();
    info.bitsPerPixel = HeaderDepth(head);
    if (info.bitsPerPixel == 0 && info.valid) {
        const QImage image = reader.read();
        info.bitsPerPixel = image.isNull() ? 0 : image.depth();
    }
    return info;
}

QString PictureInfoText(const PictureInfo &info)
{
    return QStringLiteral("%1x%2x%3 %4")
        .arg(info.size.width())
        .arg(info.size.height())
        .arg(ColourDepthName(info.bitsPerPixel), info.format);
}

QImage LoadPicture(const QString &path, QString *error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = Tr("The file %1 cannot be read.").arg(path);
        return {};
    }
    QImageReader reader(&file);
    return ReadImage(reader, error);
}

QImage LoadThumbnail(const QString &path, const QSize &box)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (size.isValid()) {
        // The reader's size is before rotation: it is turned to compare with the box as shown, and
        // the result turned back because the scaled size applies before rotation. 4000 × 3000
        // turned a quarter shows 3000 × 4000; a 200 × 200 box gives 150 × 200, set as 200 × 150.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            size.transpose();
        if (size.width() > box.width() || size.height() > box.height()) {
            QSize scaled = size.scaled(box, Qt::KeepAspectRatio);
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                scaled.transpose();
            reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
        }
    }
    return reader.read();
}

QImage LoadPictureData(const QByteArray &data, QString *error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return ReadImage(reader, error);
}

const QStringList &PictureExtensions()
{
    static const QStringList extensions = [] {
        QStringList list;
        for (const QByteArray &f : QImageReader::supportedImageFormats()) {
            const QString ext = QString::fromLatin1(f).toLower();
            // Vector and container formats are no screenshots.
            if (ext != QLatin1String("svg") && ext != QLatin1String("svgz") && ext != QLatin1String("pdf"))
                list << ext;
        }
        list.removeDuplicates();
        return list;
    }();
    return extensions;
}

bool IsPictureFile(const QString &path)
{
    return PictureExtensions().contains(QFileInfo(path).suffix().toLower());
}

QString PictureFilePattern()
{
    QStringList patterns;
    for (const QString &ext : PictureExtensions())
        patterns << QStringLiteral("*.") + ext;
    return patterns.join(u' ');
}

namespace {

bool RenameOver(const QString &from, const QString &to)
{
    // std::rename replaces an existing target in one step on POSIX systems, which QFile::rename
    // does not do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

PictureFileWrites::~PictureFileWrites()
{
    if (!m_done)
        Rollback();
}

bool PictureFileWrites::WriteJpeg(const QImage &image, const QString &path, int quality, QString *error)
{
    const QFileInfo target(path);
    // The new picture is written beside the target under a hidden name, so the final rename stays
    // within one folder and the target never holds half a file.
    QTemporaryFile temp(
        target.dir().filePath(QStringLiteral(".~") + target.fileName() + QStringLiteral(".XXXXXX")));
    auto fail = [&](const QString &reason) {
        if (error)
            *error = Tr("The picture %1 cannot be written: %2").arg(path, reason);
        // An empty file made by the naming rule is ours.
        if (!m_written.contains(path) && QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
            QFile::remove(path);
        return false;
    };
    if (image.isNull())
        return fail(Tr("no picture"));
    if (!temp.open())
        return fail(temp.errorString());
    QImageWriter writer(&temp, "jpeg");
    writer.setQuality(quality);
    const QImage rgb = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_RGB32) : image;
    if (!writer.write(rgb) || !temp.flush())
        return fail(writer.errorString());
    const QFileInfo old(path);
    QString keptAs;
    // An old file is moved aside only when it holds data and was not written earlier in this
    // group: an empty one is the naming rule's placeholder, and after a second write the first
    // kept copy is still the one to restore.
    if (old.exists() && !(old.isFile() && old.size() == 0) && !m_written.contains(path)) {
        // Opening a temporary file reserves a free name; it is closed with auto-removal off and
        // then replaced by the old file.
        QTemporaryFile keep(
            target.dir().filePath(QStringLiteral(".~") + target.fileName() + QStringLiteral(".old.XXXXXX")));
        if (!keep.open())
            return fail(keep.errorString());
        keptAs = keep.fileName();
        keep.setAutoRemove(false);
        keep.close();
        if (!RenameOver(path, keptAs)) {
            QFile::remove(keptAs);
            return fail(Tr("the old file cannot be moved aside"));
        }
    }
    temp.close();
    if (!RenameOver(temp.fileName(), path)) {
        if (!keptAs.isEmpty())
            RenameOver(keptAs, path);
        return fail(Tr("the file cannot be renamed"));
    }
    temp.setAutoRemove(false);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!keptAs.isEmpty())
        m_replaced.push_back({ path, keptAs });
    if (!m_written.contains(path))
        m_written << path;
    return true;
}

void PictureFileWrites::RemoveAtCommit(const QString &path)
{
    // Removal waits for Commit, so a rollback leaves the file; a path written in this group is
    // never scheduled.
    if (!path.isEmpty() && !m_written.contains(path))
        m_remove << path;
}

void PictureFileWrites::Commit()
{
    m_done = true;
    for (const Replaced &r : m_replaced)
        QFile::remove(r.keptAs);
    for (const QString &path : std::as_const(m_remove))
        QFile::remove(path);
    m_replaced.clear();
    m_remove.clear();
    m_written.clear();
}

// Each written path gets back the file it replaced, or is removed when it replaced nothing with
// data; scheduled removals are dropped.
void PictureFileWrites::Rollback()
{
    m_done = true;
    for (const QString &path : std::as_const(m_written)) {
        auto kept = std::find_if(m_replaced.begin(), m_replaced.end(),
                                 [&](const Replaced &r) { return r.path == path; });
        if (kept != m_replaced.end())
            RenameOver(kept->keptAs, path);
        else
            QFile::remove(path);
    }
    m_replaced.clear();
    m_remove.clear();
    m_written.clear();
}

} // namespace media
