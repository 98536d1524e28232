/*
 * Paints a laid-out report onto a QPainter, for a preview through PaintReportPage or into a PDF
 * through WriteReportPdf. paintPage maps the paper's millimetres onto a target rectangle and draws
 * each item by its kind, clipped to the part of its band on the page. Texts are drawn at the
 * layout resolution with the layout font, so they show the lines as measured. Pictures are decoded
 * at the size they are drawn, or at a fixed resolution in a PDF, through an optional cache keyed
 * by path and size.
 */
#include "exchange/report/ReportRender.h"

#include "settings/Translation.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace exchange::report {

namespace {

// Pictures with more pixels than this are refused before decoding.
constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;
constexpr int kPdfDpi = 1200;
constexpr double kPictureDpi = 200; // pictures in a PDF

// The fill covers the whole rect. Clipping to both the band part and the object keeps an over-wide
// line inside its object.
void paintText(QPainter &p, const DrawItem &item)
{
    if (item.fill.isValid())
        p.fillRect(item.rect, item.fill);
    if (item.lines.isEmpty())
        return;
    p.save();
    p.setClipRect(item.clip.intersected(item.rect), Qt::IntersectClip);
    // Texts are drawn in layout dots, with the font they were measured with.
    p.scale(1 / kDotsPerMm, 1 / kDotsPerMm);
    p.setFont(LayoutFont(item.font));
    p.setPen(item.color);
    for (const TextLine &line : item.lines)
        p.drawText(line.origin * kDotsPerMm, line.text);
    p.restore();
}

QSize pixelSize(const QPainter &p, const QRectF &rect)
{
    // The rect in mm is mapped through the painter's transform to device pixels, rounded up and
    // held at least 1×1.
    const QRectF device = p.transform().mapRect(rect);
    return QSize(std::max(1, int(std::ceil(device.width()))), std::max(1, int(std::ceil(device.height()))));
}

void paintPicture(QPainter &p, const DrawItem &item, PictureCache *cache, double pdfScale)
{
    QSize size = pixelSize(p, item.rect);
    // In a PDF the size comes from the fixed picture resolution. For example, 50 mm wide gives
    // int(50 / 25.4 * 200) = 393 pixels.
    if (pdfScale > 0)
        size = QSize(std::max(1, int(item.rect.width() / 25.4 * kPictureDpi)),
                     std::max(1, int(item.rect.height() / 25.4 * kPictureDpi)));
    const QImage image =
        cache ? cache->picture(item.picturePath, size) : LoadReportPicture(item.picturePath, size);
    if (image.isNull())
        return;
    // The image is scaled to fit the rect, keeping its aspect, and centred in it.
    QSizeF shown = QSizeF(image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
    const QRectF target(item.rect.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    p.save();
    p.setClipRect(item.clip, Qt::IntersectClip);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image);
    p.restore();
}

void paintPage(QPainter &p, const ReportDocument &doc, int page, const QRectF &target, PictureCache *pictures,
               double pdfScale)
{
    // An empty paper size is rejected here, which also keeps the scale below from dividing by
    // zero.
    if (page < 0 || page >= doc.pages.size() || doc.paper.isEmpty())
        return;
    p.save();
    p.translate(target.topLeft());
    // Maps mm to target units. For example, 210 mm paper onto a 1050-unit target gives 5 units per
    // mm.
    p.scale(target.width() / doc.paper.width(), target.height() / doc.paper.height());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const DrawItem &item : doc.pages[page].items) {
        switch (item.kind) {
        case ObjectKind::Text:
            paintText(p, item);
            break;
        case ObjectKind::Picture:
            paintPicture(p, item, pictures, pdfScale);
            break;
        case ObjectKind::Line:
            p.save();
            // The clip is widened by the line width so a line on the band's top or bottom edge is
            // not cut in half.
            p.setClipRect(item.clip.adjusted(0, -item.lineWidth, 0, item.lineWidth), Qt::IntersectClip);
            p.setPen(QPen(item.color, item.lineWidth));
            p.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            p.restore();
            break;
        case ObjectKind::Rectangle:
            p.save();
            p.setClipRect(item.clip.adjusted(0, -item.lineWidth, 0, item.lineWidth), Qt::IntersectClip);
            p.setPen(item.lineWidth > 0 ? QPen(item.color, item.lineWidth) : QPen(Qt::NoPen));
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            p.drawRect(item.rect);
            p.restore();
            break;
        }
    }
    p.restore();
}

} // namespace

// The format is judged from the content, not the extension. The size is checked before anything is
// decoded. Decoding only ever shrinks: for example, 4000×3000 into 400×400 reads at 400×300.
QImage LoadReportPicture(const QString &path, const QSize &size)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "jpeg" && format != "jpg" && format != "png" && format != "bmp")
        return QImage();
    const QSize full = reader.size();
    if (!full.isValid() || full.isEmpty() || qint64(full.width()) * full.height() > kMaxPicturePixels)
        return QImage();
    if (reader.supportsOption(QImageIOHandler::Quality))
        reader.setQuality(70);
    const QSize scaled = full.scaled(size, Qt::KeepAspectRatio);
    if (scaled.width() < full.width() && !scaled.isEmpty())
        reader.setScaledSize(scaled);
    QImage image = reader.read();
    return image;
}

QImage PictureCache::picture(const QString &path, const QSize &size)
{
    // The key includes the size, so each zoom level is cached apart. Failed loads are cached as
    // null images too.
    const QString key = path + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height());
    if (QImage *cached = m_cache.object(key))
        return *cached;
    QImage image = LoadReportPicture(path, size);
    // With a cost of 1 per entry, the cache's capacity counts pictures.
    const qint64 cost = 1;
    m_cache.insert(key, new QImage(image), cost);
    return image;
}

void PaintReportPage(QPainter &painter, const ReportDocument &doc, int page, const QRectF &target,
                     PictureCache *pictures)
{
    paintPage(painter, doc, page, target, pictures, 0);
}

void WriteReportPdf(const ReportDocument &doc, const QString &path,
                    const std::function<bool(int done, int total)> &progress)
{
    const QString shown = QFileInfo(path).fileName();
    // QSaveFile writes a temporary file that commit renames over the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(Tr("The file %1 cannot be written: %2").arg(shown, file.errorString()));
    bool cancelled = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDpi);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Orvik Movie Catalog"));
        // A landscape paper is the portrait size turned.
        const bool landscape = doc.paper.width() > doc.paper.height();
        writer.setPageLayout(
            QPageLayout(QPageSize(landscape ? doc.paper.transposed() : doc.paper, QPageSize::Millimeter),
                        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                        QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EReportError(Tr("The file %1 cannot be written: %2").arg(shown, file.errorString()));
        // Paper in PDF device units: for example, 210 mm gives 210 / 25.4 * 1200 ≈ 9921.
        const QRectF target(0, 0, doc.paper.width() / 25.4 * kPdfDpi, doc.paper.height() / 25.4 * kPdfDpi);
        const int total = int(doc.pages.size());
        for (int i = 0; i < total; ++i) {
            if (i > 0)
                writer.newPage();
            // A pdfScale of 1 makes pictures use the fixed PDF picture resolution.
            paintPage(painter, doc, i, target, nullptr, 1);
            if (progress && !progress(i + 1, total)) {
                cancelled = true;
                break;
            }
        }
        // The painter is ended and the writer destroyed at the block's end, before the file is
        // committed or cancelled.
        painter.end();
    }
    if (cancelled) {
        // Cancelling discards the temporary file and leaves any old file untouched.
        file.cancelWriting();
        return;
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        throw EReportError(Tr("The file %1 cannot be written: %2").arg(shown, file.errorString()));
}

} // namespace exchange::report
