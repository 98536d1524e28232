#pragma once

#include "exchange/report/ReportTemplate.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A laid-out report: pages of drawing items in millimetres on the paper.
// Texts are already broken into lines, so every device draws the same pages.

namespace exchange::report {

// Fonts are measured at this fixed resolution (dots per inch), with pixel
// sizes and no hinting: the line breaks never depend on the screen.
constexpr double kLayoutDpi = 1200;
constexpr double kDotsPerMm = kLayoutDpi / 25.4;

// The font of a template at the layout resolution.
QFont LayoutFont(const ReportFont &font);

struct TextLine
{
    QString text;
    QPointF origin; // mm: the left end of the line's baseline
};

struct DrawItem
{
    ObjectKind kind = ObjectKind::Text;
    QRectF rect; // mm on the page (a line runs from topLeft to bottomRight)
    QRectF clip; // mm; drawing stays inside (the band's part on this page)
    ReportFont font;
    QColor color = Qt::black;
    QColor fill;
    double lineWidth = 0.2;
    QList<TextLine> lines; // texts
    QString picturePath; // pictures
};

struct ReportPage
{
    QList<DrawItem> items;
};

struct ReportDocument
{
    QString title;
    QSizeF paper { 210, 297 }; // mm
    QList<ReportPage> pages;
    int rows = 0; // data rows laid out
    // Every text of the pages in drawing order, one line each (for tests and searching).
    QStringList texts(int page) const;
};

} // namespace exchange::report
