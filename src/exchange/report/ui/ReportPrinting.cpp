/*
 * Prints a ReportDocument page by page through QPrinter, asking for the printer and the page range
 * through a replaceable dialog runner. runner holds a static function that SetPrintDialogRunner
 * overwrites; while it is empty the desktop QPrintDialog is used. The printer gets the document's
 * paper in millimetres and full-page mode, so every page is painted across the whole sheet.
 */
#include "exchange/report/ui/ReportPrinting.h"

#include "exchange/report/ReportRender.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace exchange::report::ui {

namespace {

PrintDialogRunner &runner()
{
    static PrintDialogRunner r;
    return r;
}

bool runDialog(QPrinter &printer, QWidget *parent)
{
    if (runner())
        return runner()(printer, parent);
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

void SetPrintDialogRunner(PrintDialogRunner r)
{
    runner() = std::move(r);
}

bool PrintReport(const ReportDocument &doc, QWidget *parent)
{
    if (doc.pages.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.title);
    // Paper wider than tall is given as the transposed size plus landscape orientation, e.g. 297
    // by 210 mm becomes 210 by 297 in landscape.
    const bool landscape = doc.paper.width() > doc.paper.height();
    printer.setPageSize(QPageSize(landscape ? doc.paper.transposed() : doc.paper, QPageSize::Millimeter));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(true);
    printer.setFromTo(1, int(doc.pages.size()));
    if (!runDialog(printer, parent))
        return false;
    int first = 1, last = int(doc.pages.size());
    // A chosen range is cut to the document, e.g. 2 to 9 on five pages prints 2 to 5; a to-page
    // below the from-page prints only the from-page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, std::max(first, printer.toPage()));
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = first; page <= last; ++page) {
        if (page > first)
            printer.newPage();
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        PaintReportPage(painter, doc, page - 1, QRectF(QPointF(0, 0), paper.size()));
    }
    return painter.end();
}

} // namespace exchange::report::ui
