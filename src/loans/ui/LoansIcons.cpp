/*
 * Paints small icons in code and picks toolbar images from an image strip. Loan-state and borrower
 * icons are painted on the 16×16 canvas that drawn() prepares; each lambda gets a painter with
 * antialiasing and the ink pen already set. ToolbarCells loads the strip for the configured icon
 * set and cuts it into cells; it uses the built-in strip when that file cannot be used.
 * taskStatus() takes a strip cell when it has any visible pixel, and otherwise paints a 24×24
 * icon.
 */
#include "loans/ui/LoansIcons.h"

#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/AppInfo.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace loans::ui {

namespace {

// Shared palette; kInk is the outline colour for every drawn icon.
const QColor kInk(0x34, 0x45, 0x5A);
const QColor kBlue(0x3A, 0x7B, 0xD5);
const QColor kGreen(0x3C, 0xA5, 0x4E);
const QColor kRed(0xD6, 0x45, 0x3D);
const QColor kYellow(0xF2, 0xB8, 0x3A);
const QColor kPaper(0xF7, 0xF9, 0xFC);

template<typename Draw> QImage drawn(Draw draw)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    draw(p);
    return image;
}

// A disc, the medium that goes out.
void disc(QPainter &p, const QColor &fill)
{
    p.setBrush(fill);
    // The disc sits up and to the left of the centre, leaving the lower right corner for each
    // state's mark.
    p.drawEllipse(QPointF(7, 8), 6, 6);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(7, 8), 1.6, 1.6);
}

bool isEmpty(const QImage &image)
{
    // The image is converted to ARGB32 so that each scanline can be read as QRgb whatever format
    // it was loaded in. An image with no pixels counts as empty.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return false;
    }
    return true;
}

} // namespace

QIcon borrowerIcon()
{
    return QIcon(QPixmap::fromImage(drawn([](QPainter &p) {
        p.setBrush(kYellow);
        p.drawEllipse(QPointF(8, 5), 3.2, 3.2);
        p.setBrush(kBlue);
        QPainterPath body;
        body.moveTo(2.5, 15.5);
        body.cubicTo(2.5, 9.5, 13.5, 9.5, 13.5, 15.5);
        body.closeSubpath();
        p.drawPath(body);
    })));
}

QIcon loanStateIcon(LoanState state)
{
    return QIcon(QPixmap::fromImage(drawn([state](QPainter &p) {
        // Each state paints the disc in its own colour, then a mark in the lower right corner.
        switch (state) {
        case LoanState::Lent:
            disc(p, kBlue);
            // An arrow going out.
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(11, 13), QPointF(15, 13));
            p.drawLine(QPointF(13, 11), QPointF(15, 13));
            p.drawLine(QPointF(13, 15), QPointF(15, 13));
            break;
        case LoanState::Overdue:
            disc(p, kRed);
            // A clock.
            p.setBrush(kPaper);
            p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
            p.drawLine(QPointF(11.5, 11.5), QPointF(11.5, 9));
            p.drawLine(QPointF(11.5, 11.5), QPointF(13.5, 11.5));
            break;
        case LoanState::Returned:
            disc(p, kGreen);
            // A tick.
            p.setPen(QPen(kInk, 1.8));
            p.drawPolyline(QPolygonF({ { 9, 12 }, { 11, 14.5 }, { 15, 9 } }));
            break;
        }
    })));
}

// The list order is Lent, Overdue, Returned.
QList<QIcon> loanStateIcons()
{
    return { loanStateIcon(LoanState::Lent), loanStateIcon(LoanState::Overdue),
             loanStateIcon(LoanState::Returned) };
}

// Painted at 24×24 rather than with drawn(); the painter is ended before the image is turned into
// a pixmap.
QIcon drawnTaskStatusIcon(TaskStatus status)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (status) {
    case TaskStatus::Waiting:
        // An hourglass.
        p.setBrush(kYellow);
        p.drawPolygon(QPolygonF({ { 6, 3 }, { 18, 3 }, { 12, 12 } }));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({ { 12, 12 }, { 18, 21 }, { 6, 21 } }));
        break;
    case TaskStatus::Downloading:
        // An arrow down onto a tray.
        p.setBrush(kBlue);
        p.drawPolygon(
            QPolygonF({ { 9, 3 }, { 15, 3 }, { 15, 11 }, { 19, 11 }, { 12, 18 }, { 5, 11 }, { 9, 11 } }));
        p.drawLine(QPointF(4, 21), QPointF(20, 21));
        break;
    case TaskStatus::Completed:
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({ { 7, 12.5 }, { 10.5, 16 }, { 17, 8.5 } }));
        break;
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

ToolbarCells::ToolbarCells(TOrvikMcSettings &settings)
{
    QString iconSet = settings.Options().Display->ToolbarIconSet();
    const QString path = mainwindow::toolbarStripPath(AppFolder(), iconSet);
    QImage strip;
    // Falls back to the built-in strip when the path is empty, the file is missing or cannot be
    // loaded, its height is zero, or it is narrower than it is high.
    if (path.isEmpty() || !QFileInfo::exists(path) || !strip.load(path) || strip.height() <= 0 ||
        strip.width() < strip.height())
        strip = mainwindow::builtInToolbarStrip();
    m_images = mainwindow::cutStripImages(strip);
}

QIcon ToolbarCells::cell(int index) const
{
    // An index outside the cut cells gives a null icon.
    return index >= 0 && index < m_images.size() ? QIcon(QPixmap::fromImage(m_images.at(index))) : QIcon();
}

QIcon ToolbarCells::taskStatus(TaskStatus status) const
{
    // Downloading and Completed have their own cells; every other status, Waiting included, uses
    // cell 94.
    const int index = status == TaskStatus::Downloading ? 52 : (status == TaskStatus::Completed ? 84 : 94);
    // A strip too short for the cell, or a cell that is fully transparent, falls back to the
    // painted icon.
    if (index < m_images.size() && !isEmpty(m_images.at(index)))
        return cell(index);
    return drawnTaskStatusIcon(status);
}

QList<QIcon> ToolbarCells::taskStatusIcons() const
{
    // The list order is Waiting, Downloading, Completed.
    return { taskStatus(TaskStatus::Waiting), taskStatus(TaskStatus::Downloading),
             taskStatus(TaskStatus::Completed) };
}

} // namespace loans::ui
