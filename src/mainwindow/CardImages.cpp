/*
 * Reads the pictures a card refers to. resolveImageReference turns a reference into a path.
 * loadCardImage reads at most kMaxCardFileBytes through readRegularFile and tells the format from
 * the bytes themselves. It then either passes a readable unknown format through unchanged, or
 * decodes JPEG, PNG or BMP, scaled to fit, and encodes it again.
 */
#include "mainwindow/CardImages.h"

#include "mainwindow/LocalFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

namespace card {

namespace {
constexpr int kMaxWidth = 180;
constexpr int kMaxHeight = 150;
} // namespace

QString resolveImageReference(const QString &reference, const QString &templateFolder)
{
    if (reference.isEmpty())
        return QString();
    // A drive-letter form such as "C:pics" is treated as a full path on every platform, even where
    // QDir would call it relative.
    const bool drivePath = reference.size() > 1 && reference.at(1) == QLatin1Char(':');
    if (drivePath || QDir::isAbsolutePath(reference))
        return reference;
    return QDir(templateFolder).filePath(reference);
}

CardImage loadCardImage(const QString &path)
{
    std::optional<QByteArray> bytes = mainwindow::readRegularFile(path, kMaxCardFileBytes);
    if (!bytes || bytes->isEmpty())
        return {};
    QBuffer source(&*bytes);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty())
        return {};
    if (format != "jpeg" && format != "jpg" && format != "png" && format != "bmp") {
        // Another picture format: the bytes as they are, when they are one.
        if (!reader.canRead())
            return {};
        return { std::move(*bytes), format };
    }
    const QSize size = reader.size();
    // Only larger pictures are shrunk, keeping their shape. For example, 360 x 200 becomes 180 x
    // 100, since width needs the larger factor, 2.
    if (size.isValid() && (size.width() > kMaxWidth || size.height() > kMaxHeight))
        reader.setScaledSize(size.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return {};

    CardImage result;
    // "jpg" is stored as "jpeg", so the writer and the quality check see only one name.
    result.format = format == "jpg" ? QByteArray("jpeg") : format;
    QBuffer buffer(&result.data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, result.format);
    if (result.format == "jpeg")
        writer.setQuality(70);
    if (!writer.write(image))
        return {};
    return result;
}

} // namespace card
