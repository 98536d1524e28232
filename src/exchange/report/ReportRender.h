#pragma once

#include "exchange/report/ReportDocument.h"

#include <QCache>
#include <QImage>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace exchange::report {

// Pictures of a report read by their content (JPEG, PNG or BMP only),
// decoded at the size they are drawn. A missing, broken or huge file gives
// a null image: the picture object stays empty.
QImage LoadReportPicture(const QString &path, const QSize &size);

// Pictures already decoded, for a preview that paints the same pages often.
class PictureCache
{
public:
    explicit PictureCache(int maxPictures = 200)
        : m_cache(maxPictures)
    {
    }
    QImage picture(const QString &path, const QSize &size);
    void clear() { m_cache.clear(); }

private:
    QCache<QString, QImage> m_cache;
};

// Paints one page so that the paper fills `target` (device coordinates of
// the painter). Pictures come from the cache when one is given.
void PaintReportPage(QPainter &painter, const ReportDocument &doc, int page, const QRectF &target,
                     PictureCache *pictures = nullptr);

// Writes the pages as PDF: into a temporary file beside `path`, renamed over
// it only when every page was written (a failure leaves no partial file and
// the old one in place). EReportError on failure. `progress` is told each
// page written; returning false cancels (and nothing is written).
void WriteReportPdf(const ReportDocument &doc, const QString &path,
                    const std::function<bool(int done, int total)> &progress = {});

} // namespace exchange::report
