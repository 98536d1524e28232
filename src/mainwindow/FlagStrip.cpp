/*
 * Paints small flag icons for language codes into one image strip, one kFlagSize square per entry
 * of the flags table plus a neutral globe column, and then turns every untouched pixel into a
 * magenta key colour. Each table entry pairs a code with a drawing routine built from the helpers
 * here, all working inside the 16 x 11 kArea below two transparent rows. flagCodes lists the codes
 * in table order, and flagIndex maps a language code to a position in that list, which is also the
 * column where builtInFlagStrip draws that flag.
 */
#include "mainwindow/FlagStrip.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace mainwindow {

namespace {

// Each flag fills the 16 x 11 area below two transparent rows.
const QRectF kArea(0, 2, 16, 11);

struct Stripe
{
    // Written as 0xRRGGBB; a QColor made from a QRgb ignores alpha, so every colour here paints
    // opaque.
    QRgb colour;
    int weight = 1;
};

// Stripes run along the height when horizontal, else along the width, each taking a share of the
// length in proportion to its weight.
void stripes(QPainter &p, std::initializer_list<Stripe> list, bool horizontal)
{
    int total = 0;
    for (const Stripe &s : list)
        total += s.weight;
    const qreal length = horizontal ? kArea.height() : kArea.width();
    int done = 0;
    // Example with weights 1, 2, 1 over 11 rows: the bounds are 0, round(2.75) = 3, round(8.25) =
    // 8 and 11, so the stripes are 3, 5 and 3 rows tall with no gap or overlap.
    for (const Stripe &s : list) {
        // Whole pixels: each stripe ends where the running total rounds to.
        const qreal from = std::round(length * done / total),
                    to = std::round(length * (done + s.weight) / total);
        done += s.weight;
        // Vertical example: three equal stripes over 16 columns have bounds 0, 5, 11 and 16,
        // giving widths 5, 6 and 5.
        const QRectF r = horizontal ? QRectF(kArea.left(), kArea.top() + from, kArea.width(), to - from)
                                    : QRectF(kArea.left() + from, kArea.top(), to - from, kArea.height());
        p.fillRect(r, QColor(s.colour));
    }
}

void hstripes(QPainter &p, std::initializer_list<Stripe> list)
{
    stripes(p, list, true);
}
void vstripes(QPainter &p, std::initializer_list<Stripe> list)
{
    stripes(p, list, false);
}

void field(QPainter &p, QRgb colour)
{
    p.fillRect(kArea, QColor(colour));
}

void alternating(QPainter &p, int count, QRgb first, QRgb second)
{
    for (int i = 0; i < count; ++i) {
        // Nine stripes over 11 rows get the rounded bounds 0, 1, 2, 4, 5, 6, 7, 9, 10 and 11, so
        // two of them are 2 rows tall; even i takes the first colour, so the top and bottom
        // stripes share it.
        const qreal top = kArea.top() + std::round(kArea.height() * i / count);
        const qreal bottom = kArea.top() + std::round(kArea.height() * (i + 1) / count);
        p.fillRect(QRectF(0, top, 16, bottom - top), QColor(i % 2 ? second : first));
    }
}

void nordic(QPainter &p, QRgb back, QRgb cross, QRgb inner = 0)
{
    // The cross sits toward the hoist: its upright covers x 4 to 7 and its bar rows 6 to 9, and
    // the optional inner cross is one pixel in the middle of each; an inner of 0 draws none.
    field(p, back);
    p.fillRect(QRectF(4, 2, 3, 11), QColor(cross));
    p.fillRect(QRectF(0, 6, 16, 3), QColor(cross));
    if (inner) {
        p.fillRect(QRectF(5, 2, 1, 11), QColor(inner));
        p.fillRect(QRectF(0, 7, 16, 1), QColor(inner));
    }
}

void disc(QPainter &p, QRgb colour, QPointF centre, qreal radius)
{
    // With no pen only the fill is painted, so the disc keeps exactly the given radius.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawEllipse(centre, radius, radius);
}

void star(QPainter &p, QRgb colour, QPointF centre, qreal radius)
{
    QPolygonF points;
    for (int k = 0; k < 10; ++k) {
        // Ten points 36 degrees apart alternate between the full radius and 0.45 of it, starting
        // straight up because y grows downward, which gives a five-pointed star.
        const qreal angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5,
                    r = k % 2 ? radius * 0.45 : radius;
        points << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawPolygon(points);
}

void polygon(QPainter &p, QRgb colour, const QPolygonF &points)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(colour));
    p.drawPolygon(points);
}

// A small coat of arms near the hoist: a frame colour around a fill.
void shield(QPainter &p, QRgb frame, QRgb fill, QRectF box)
{
    // The frame is the box's outer ring of one pixel that is left after the fill is painted one
    // pixel inside it.
    p.fillRect(box, QColor(frame));
    p.fillRect(box.adjusted(1, 1, -1, -1), QColor(fill));
}

void unionFlag(QPainter &p)
{
    field(p, 0x012169);
    // The white diagonals are three wide with the one-wide red lines over them; the upright cross
    // is painted afterwards so it covers where the diagonals meet.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(kArea.topLeft(), kArea.bottomRight());
    p.drawLine(kArea.bottomLeft(), kArea.topRight());
    p.setPen(QPen(QColor(0xC8102E), 1));
    p.drawLine(kArea.topLeft(), kArea.bottomRight());
    p.drawLine(kArea.bottomLeft(), kArea.topRight());
    p.fillRect(QRectF(6, 2, 4, 11), Qt::white);
    p.fillRect(QRectF(0, 6, 16, 3), Qt::white);
    p.fillRect(QRectF(7, 2, 2, 11), QColor(0xC8102E));
    p.fillRect(QRectF(0, 7, 16, 1), QColor(0xC8102E));
}

void globe(QPainter &p)
{
    p.setPen(QPen(QColor(0x707070), 1));
    p.setBrush(QColor(0xD8D8D8));
    // An outlined grey disc with an equator line and a narrow ellipse as meridian, used where no
    // language flag applies.
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
    p.drawEllipse(QRectF(5.5, 2.5, 5, 11));
}

using Drawing = void (*)(QPainter &);

struct Flag
{
    const char *code;
    Drawing draw;
};

// The order of the entries fixes both the list returned by flagCodes and the column of each flag
// in the strip.
const Flag flags[kFlagCount] = {
    { "EN", unionFlag },
    { "DE",
      [](QPainter &p) {
          hstripes(p, { { 0x000000 }, { 0xDD0000 }, { 0xFFCE00 } });
      } },
    { "FR",
      [](QPainter &p) {
          vstripes(p, { { 0x0055A4 }, { 0xFFFFFF }, { 0xEF4135 } });
      } },
    { "IT",
      [](QPainter &p) {
          vstripes(p, { { 0x009246 }, { 0xFFFFFF }, { 0xCE2B37 } });
      } },
    { "ES",
      [](QPainter &p) {
          hstripes(p, { { 0xAA151B }, { 0xF1BF00, 2 }, { 0xAA151B } });
      } },
    { "NL",
      [](QPainter &p) {
          hstripes(p, { { 0xAE1C28 }, { 0xFFFFFF }, { 0x21468B } });
      } },
    { "PT",
      [](QPainter &p) {
          vstripes(p, { { 0x006600, 2 }, { 0xFF0000, 3 } });
          disc(p, 0xFFCC00, { 6.4, 7.5 }, 2.3);
      } },
    { "RU",
      [](QPainter &p) {
          hstripes(p, { { 0xFFFFFF }, { 0x0039A6 }, { 0xD52B1E } });
      } },
    { "TR",
      [](QPainter &p) {
          field(p, 0xE30A17);
          disc(p, 0xFFFFFF, { 6, 7.5 }, 3.2);
          disc(p, 0xE30A17, { 6.9, 7.5 }, 2.6);
          star(p, 0xFFFFFF, { 10.6, 7.5 }, 1.9);
      } },
    { "PL",
      [](QPainter &p) {
          hstripes(p, { { 0xFFFFFF }, { 0xDC143C } });
      } },
    { "HU",
      [](QPainter &p) {
          hstripes(p, { { 0xCD2A3E }, { 0xFFFFFF }, { 0x436F4D } });
      } },
    { "CS",
      [](QPainter &p) {
          hstripes(p, { { 0xFFFFFF }, { 0xD7141A } });
          // The hoist triangle reaches the middle of the width and covers both stripes.
          polygon(p, 0x11457E, QPolygonF({ { 0, 2 }, { 8, 7.5 }, { 0, 13 } }));
      } },
    { "SK",
      [](QPainter &p) {
          hstripes(p, { { 0xFFFFFF }, { 0x0B4EA2 }, { 0xEE1C25 } });
          shield(p, 0xFFFFFF, 0xEE1C25, { 3, 4, 5, 6 });
      } },
    { "SV",
      [](QPainter &p) {
          nordic(p, 0x006AA7, 0xFECC00);
      } },
    { "DA",
      [](QPainter &p) {
          nordic(p, 0xC8102E, 0xFFFFFF);
      } },
    { "NO",
      [](QPainter &p) {
          nordic(p, 0xBA0C2F, 0xFFFFFF, 0x00205B);
      } },
    { "FI",
      [](QPainter &p) {
          nordic(p, 0xFFFFFF, 0x002F6C);
      } },
    { "IS",
      [](QPainter &p) {
          nordic(p, 0x02529C, 0xFFFFFF, 0xDC1E35);
      } },
    { "ET",
      [](QPainter &p) {
          hstripes(p, { { 0x0072CE }, { 0x000000 }, { 0xFFFFFF } });
      } },
    { "LV",
      [](QPainter &p) {
          hstripes(p, { { 0x9E3039, 2 }, { 0xFFFFFF }, { 0x9E3039, 2 } });
      } },
    { "LT",
      [](QPainter &p) {
          hstripes(p, { { 0xFDB913 }, { 0x006A44 }, { 0xC1272D } });
      } },
    { "RO",
      [](QPainter &p) {
          vstripes(p, { { 0x002B7F }, { 0xFCD116 }, { 0xCE1126 } });
      } },
    { "BG",
      [](QPainter &p) {
          hstripes(p, { { 0xFFFFFF }, { 0x00966E }, { 0xD62612 } });
      } },
    { "EL",
      [](QPainter &p) {
          alternating(p, 9, 0x0D5EAF, 0xFFFFFF);
          // A 6 x 6 canton over the top stripes, crossed by a white upright and bar each 2 pixels
          // wide.
          p.fillRect(QRectF(0, 2, 6, 6), QColor(0x0D5EAF));
          p.fillRect(QRectF(2, 2, 2, 6), Qt::white);
          p.fillRect(QRectF(0, 4, 6, 2), Qt::white);
      } },
    { "UK",
      [](QPainter &p) {
          hstripes(p, { { 0x0057B7 }, { 0xFFD700 } });
      } },
    { "HR",
      [](QPainter &p) {
          hstripes(p, { { 0xFF0000 }, { 0xFFFFFF }, { 0x171796 } });
          // The chequered shield: three rows of two squares.
          p.fillRect(QRectF(6, 4, 4, 6), Qt::white);
          // Red squares at x 6, 8 and 6 in rows 4, 6 and 8 leave white squares beside them,
          // forming the chequer.
          for (int row = 0; row < 3; ++row)
              p.fillRect(QRectF(6 + (row % 2) * 2, 4 + row * 2, 2, 2), QColor(0xFF0000));
      } },
    { "SR",
      [](QPainter &p) {
          hstripes(p, { { 0xC6363C }, { 0x0C4076 }, { 0xFFFFFF } });
      } },
    { "SL",
      [](QPainter &p) {
          hstripes(p, { { 0xFFFFFF }, { 0x005DA4 }, { 0xED1C24 } });
          shield(p, 0xED1C24, 0x005DA4, { 3, 3, 4, 5 });
      } },
    { "GA",
      [](QPainter &p) {
          vstripes(p, { { 0x169B62 }, { 0xFFFFFF }, { 0xFF883E } });
      } },
    { "CA",
      [](QPainter &p) {
          alternating(p, 9, 0xFCDD09, 0xDA121A);
      } },
    { "JA",
      [](QPainter &p) {
          field(p, 0xFFFFFF);
          disc(p, 0xBC002D, { 8, 7.5 }, 3.3);
      } },
    { "ZH",
      [](QPainter &p) {
          field(p, 0xEE1C25);
          star(p, 0xFFFF00, { 4, 5.5 }, 2.6);
      } },
    { "KO",
      [](QPainter &p) {
          field(p, 0xFFFFFF);
          p.setPen(Qt::NoPen);
          p.setBrush(QColor(0xCD2E3A));
          // Pie angles are in sixteenths of a degree from three o'clock, counterclockwise: the
          // first call fills the upper half red, the second the lower half blue.
          p.drawPie(QRectF(4.5, 4, 7, 7), 0, 180 * 16);
          p.setBrush(QColor(0x0047A0));
          p.drawPie(QRectF(4.5, 4, 7, 7), 180 * 16, 180 * 16);
      } },
    { "HE",
      [](QPainter &p) {
          field(p, 0xFFFFFF);
          p.fillRect(QRectF(0, 3, 16, 1.5), QColor(0x0038B8));
          p.fillRect(QRectF(0, 10.5, 16, 1.5), QColor(0x0038B8));
          p.setPen(QPen(QColor(0x0038B8), 0.8));
          p.setBrush(Qt::NoBrush);
          p.drawPolygon(QPolygonF({ { 8, 5 }, { 10.2, 8.8 }, { 5.8, 8.8 } }));
          p.drawPolygon(QPolygonF({ { 8, 10 }, { 10.2, 6.2 }, { 5.8, 6.2 } }));
      } },
    { "ID",
      [](QPainter &p) {
          hstripes(p, { { 0xFF0000 }, { 0xFFFFFF } });
      } },
    { "TH",
      [](QPainter &p) {
          hstripes(p, { { 0xA51931 }, { 0xF4F5F8 }, { 0x2D2A4A, 2 }, { 0xF4F5F8 }, { 0xA51931 } });
      } },
    { "VI",
      [](QPainter &p) {
          field(p, 0xDA251D);
          star(p, 0xFFFF00, { 8, 7.7 }, 3.4);
      } },
    { "FA",
      [](QPainter &p) {
          hstripes(p, { { 0x239F40 }, { 0xFFFFFF }, { 0xDA0000 } });
      } },
    { "HI",
      [](QPainter &p) {
          hstripes(p, { { 0xFF9933 }, { 0xFFFFFF }, { 0x138808 } });
          disc(p, 0x000080, { 8, 7.5 }, 1.5);
      } },
    { "PT_BR",
      [](QPainter &p) {
          field(p, 0x009C3B);
          polygon(p, 0xFFDF00, QPolygonF({ { 8, 3 }, { 14.5, 7.5 }, { 8, 12 }, { 1.5, 7.5 } }));
          disc(p, 0x002776, { 8, 7.5 }, 2.5);
      } },
    { "ZH_TW",
      [](QPainter &p) {
          field(p, 0xFE0000);
          p.fillRect(QRectF(0, 2, 8, 6), QColor(0x000095));
          disc(p, 0xFFFFFF, { 4, 5 }, 1.7);
      } },
    { "SQ",
      [](QPainter &p) {
          field(p, 0xE41E20);
          polygon(p, 0x000000, QPolygonF({ { 8, 3.5 }, { 11.5, 7.5 }, { 8, 11.5 }, { 4.5, 7.5 } }));
      } },
    { "MK",
      [](QPainter &p) {
          field(p, 0xD20000);
          p.setPen(QPen(QColor(0xFFE600), 1.4));
          // Eight rays run from the centre to the four corners and the four edge midpoints; the
          // disc painted after them covers where they meet.
          for (const QPointF &end : { QPointF(0, 2), QPointF(16, 2), QPointF(0, 13), QPointF(16, 13),
                                      QPointF(8, 2), QPointF(8, 13), QPointF(0, 7.5), QPointF(16, 7.5) })
              p.drawLine(QPointF(8, 7.5), end);
          disc(p, 0xFFE600, { 8, 7.5 }, 2.3);
      } },
    { "KA",
      [](QPainter &p) {
          field(p, 0xFFFFFF);
          p.fillRect(QRectF(7, 2, 2, 11), QColor(0xFF0000));
          p.fillRect(QRectF(0, 6.5, 16, 2), QColor(0xFF0000));
          // Each point is the centre of a 2 x 2 red square, one in each quarter.
          for (const QPointF &c :
               { QPointF(3.5, 4.2), QPointF(12.5, 4.2), QPointF(3.5, 10.8), QPointF(12.5, 10.8) })
              p.fillRect(QRectF(c.x() - 1, c.y() - 1, 2, 2), QColor(0xFF0000));
      } },
};

// Opaque magenta, since qRgb sets alpha 255; key pixels are therefore no longer transparent in the
// returned image.
const QRgb kTransparentKey = qRgb(255, 0, 255);

} // namespace

const QStringList &flagCodes()
{
    // Built once on the first call, in table order.
    static const QStringList codes = [] {
        QStringList list;
        for (const Flag &f : flags)
            list.append(QLatin1String(f.code));
        return list;
    }();
    return codes;
}

int flagIndex(const QString &languageCode)
{
    QString code = languageCode.toUpper();
    code.replace(QLatin1Char('-'), QLatin1Char('_'));
    // Example: "pt-br" becomes "PT_BR" and is found at once; "de-AT" becomes "DE_AT", is missing
    // and falls back to "DE"; a code with no entry gives -1.
    int index = int(flagCodes().indexOf(code));
    // A regional variant without a flag of its own takes its language's.
    if (index < 0 && code.contains(QLatin1Char('_')))
        index = int(flagCodes().indexOf(code.section(QLatin1Char('_'), 0, 0)));
    return index;
}

QImage builtInFlagStrip()
{
    // Drawn on transparency first, so that smoothed edges keep their partial
    // alpha; the untouched pixels become the magenta key colour at the end.
    QImage strip(kFlagSize * (kFlagCount + 1), kFlagSize, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    for (int i = 0; i <= kFlagCount; ++i) {
        // save and restore around each column undo its translation, clip and render hints before
        // the next column is drawn.
        p.save();
        p.translate(i * kFlagSize, 0);
        p.setClipRect(0, 0, kFlagSize, kFlagSize);
        // Column kNeutralFlagIcon gets the globe, clipped only to its square; every other column i
        // gets flags[i].
        if (i == kNeutralFlagIcon) {
            p.setRenderHint(QPainter::Antialiasing);
            globe(p);
        } else {
            // Clipped to the flag area, so smoothed emblems never bleed into
            // the transparent rows.
            p.setClipRect(kArea);
            p.setRenderHint(QPainter::Antialiasing);
            flags[i].draw(p);
            // Smoothing is off for the frame: QRect(0, 2, 15, 10) drawn with a one-pixel pen
            // covers x 0 to 15 and y 2 to 12, exactly the 16 x 11 flag area.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(QColor(0x606060));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRect(0, 2, 15, 10));
        }
        p.restore();
    }
    // The painter is ended before pixels are written directly, so no painting on the image is
    // still open.
    p.end();
    for (int y = 0; y < strip.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(strip.scanLine(y));
        // Only fully transparent pixels are replaced; smoothed edges with partial alpha keep their
        // own alpha.
        for (int x = 0; x < strip.width(); ++x)
            if (qAlpha(line[x]) == 0)
                line[x] = kTransparentKey;
    }
    return strip;
}

} // namespace mainwindow
