/*
 * Derives page geometry from a report template, checks a template before it is used, and splits
 * bracketed names out of object texts. paperSize() feeds bodyRect(), and validate() uses
 * bodyRect() to reject margins that leave no printable area. Every length is in millimetres.
 */
#include "exchange/report/ReportTemplate.h"

#include "settings/Translation.h"

namespace exchange::report {

QSizeF ReportTemplate::paperSize() const
{
    // Landscape swaps width and height: 210 x 297 becomes 297 x 210.
    return landscape ? pageSize.transposed() : pageSize;
}

QRectF ReportTemplate::bodyRect() const
{
    const QSizeF paper = paperSize();
    // With A4 portrait and 10 mm margins, the body starts at (10, 10) and measures 190 x 277.
    return QRectF(QPointF(margins.left(), margins.top()),
                  QSizeF(paper.width() - margins.left() - margins.right(),
                         paper.height() - margins.top() - margins.bottom()));
}

// Returns a pointer into bands, so it is valid only while bands is not changed.
const ReportBand *ReportTemplate::band(BandKind kind) const
{
    for (const ReportBand &b : bands) {
        if (b.kind == kind)
            return &b;
    }
    return nullptr;
}

void ReportTemplate::validate() const
{
    if (version != kVersion)
        throw EReportError(Tr("The report template has the unknown version %1.").arg(version));
    // Written as !(x > 0) so that a NaN size fails too, not only zero or negative sizes.
    if (!(pageSize.width() > 0) || !(pageSize.height() > 0))
        throw EReportError(Tr("The report template has no page size."));
    if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0)
        throw EReportError(Tr("The margins of the report template cannot be negative."));
    const QRectF body = bodyRect();
    // The printable area must exceed 1 mm each way, e.g. 210 mm wide paper with 105 mm side
    // margins leaves 0 and fails.
    if (!(body.width() > 1) || !(body.height() > 1))
        throw EReportError(Tr("The margins of the report template leave no room on the page."));
    if (dataSource != kMoviesSource && dataSource != kLoansSource)
        throw EReportError(Tr("The report template names the unknown data source \"%1\".").arg(dataSource));
    for (const ReportBand &b : bands) {
        if (!(b.height >= 0))
            throw EReportError(Tr("A band of the report template has a negative height."));
        if (b.columns < 1 || b.columnGap < 0)
            throw EReportError(Tr("A band of the report template has no room for its columns."));
        for (const ReportObject &o : b.objects) {
            // A line may run in any direction; everything else has a size.
            if (o.kind != ObjectKind::Line && (o.geometry.width() < 0 || o.geometry.height() < 0))
                throw EReportError(Tr("An object of the report template has a negative size."));
        }
    }
}

// Scans for "[" and then the next "]". An unclosed "[" ends the scan, and a "[" inside a name is
// kept, so "a[b]" gives "a[b" and "x [Y" gives nothing.
QStringList BracketedNames(const QString &text)
{
    QStringList names;
    qsizetype pos = 0;
    while ((pos = text.indexOf(u'[', pos)) >= 0) {
        const qsizetype end = text.indexOf(u']', pos + 1);
        if (end < 0)
            break;
        names << text.mid(pos + 1, end - pos - 1);
        pos = end + 1;
    }
    return names;
}

} // namespace exchange::report
