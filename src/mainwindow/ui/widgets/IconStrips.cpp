/*
 * Makes the program's icons, either painted in code or cut from horizontal image strips of square
 * cells. builtInToolbarStrip() paints each toolDrawings entry into its cell; setToolbarIconSet()
 * loads a PNG from the Toolbars folder and falls back to that built-in strip. cutStripImages()
 * slices a strip and makes the colour of its top-left pixel transparent. One process-wide
 * ToolIcons holds the current set: it is filled from the built-in strip on first use and replaced
 * whole by setToolbarIconSet(). toolIcon() and toolbarIcon() reach a cell through toolIconIndex(),
 * and media and flag icons follow the same cut-a-strip path.
 */
#include "mainwindow/ui/widgets/IconStrips.h"

#include "mainwindow/FlagStrip.h"

#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace mainwindow {

namespace {

// One look for every drawing: a dark outline, light fills, one accent colour.
const QColor kInk(0x34, 0x45, 0x5A);
const QColor kPaper(0xF7, 0xF9, 0xFC);
const QColor kBlue(0x3A, 0x7B, 0xD5);
const QColor kGreen(0x3C, 0xA5, 0x4E);
const QColor kRed(0xD6, 0x45, 0x3D);
const QColor kYellow(0xF2, 0xB8, 0x3A);

// Coordinates lie within 0–24. The .5 offsets put 1-pixel outlines on pixel centres, so they stay
// crisp under antialiasing. The page outline is filled with kPaper, and the corner fold is stroked
// over it with the current pen.
void page(QPainter &p)
{
    QPainterPath path;
    path.moveTo(5.5, 2.5);
    path.lineTo(14.5, 2.5);
    path.lineTo(19.5, 7.5);
    path.lineTo(19.5, 21.5);
    path.lineTo(5.5, 21.5);
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({ { 14.5, 2.5 }, { 14.5, 7.5 }, { 19.5, 7.5 } }));
}

// The back panel is drawn darker first, then the front over it. open draws the front as a slanted
// quadrilateral; otherwise it is a rectangle.
void folder(QPainter &p, bool open)
{
    p.setBrush(kYellow.darker(115));
    p.drawPolygon(QPolygonF(
        { { 2.5, 5.5 }, { 9.5, 5.5 }, { 11.5, 7.5 }, { 20.5, 7.5 }, { 20.5, 19.5 }, { 2.5, 19.5 } }));
    p.setBrush(kYellow);
    if (open)
        p.drawPolygon(QPolygonF({ { 5.5, 10.5 }, { 22.5, 10.5 }, { 19.5, 19.5 }, { 2.5, 19.5 } }));
    else
        p.drawRect(QRectF(2.5, 9.5, 18, 10));
}

// Each arm reaches half the radius from the centre. At the end the pen goes back to the 1-pixel
// ink pen, so later strokes in the same drawing use the usual outline.
void plus(QPainter &p, QPointF c, qreal r)
{
    p.setBrush(kGreen);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r / 2, 0), c + QPointF(r / 2, 0));
    p.drawLine(c + QPointF(0, -r / 2), c + QPointF(0, r / 2));
    p.setPen(QPen(kInk, 1));
}

// t is the tip's y, m the shoulder line and b the shaft's end. up=true puts the tip at 3.5 and the
// shaft end at 20.5; false mirrors them.
void arrow(QPainter &p, bool up)
{
    const qreal t = up ? 3.5 : 20.5, m = up ? 12.5 : 11.5, b = up ? 20.5 : 3.5;
    p.setBrush(kBlue);
    p.drawPolygon(
        QPolygonF({ { 12, t }, { 20.5, m }, { 15.5, m }, { 15.5, b }, { 8.5, b }, { 8.5, m }, { 3.5, m } }));
}

// up swaps the heights, putting the point at y 9 instead of 15, with the ends at 15.
void chevron(QPainter &p, bool up)
{
    p.setPen(QPen(kBlue, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal a = up ? 15 : 9, b = up ? 9 : 15;
    p.drawPolyline(QPolygonF({ { 6, a }, { 12, b }, { 18, a } }));
}

// Three rows 5 apart (y 7, 12 and 17), each a green tick and an ink line. The pen changes for each
// stroke and ends back on the outline pen.
void checklist(QPainter &p)
{
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(3.5, 2.5, 15, 19), 1.5, 1.5);
    for (int i = 0; i < 3; ++i) {
        const qreal y = 7 + i * 5;
        p.setPen(QPen(kGreen, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawPolyline(QPolygonF({ { 6, y }, { 7.5, y + 1.5 }, { 10, y - 1.5 } }));
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(11.5, y), QPointF(16, y));
    }
    p.setPen(QPen(kInk, 1));
}

// barFirst puts the bar at x 4 and shifts the text box to start at 6; otherwise the text starts at
// 1 and the bar sits at x 21.
void letters(QPainter &p, const QString &text, bool barFirst)
{
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(barFirst ? 6 : 1, 4, 18, 16), Qt::AlignCenter, text);
    p.setPen(QPen(kBlue, 2));
    const qreal x = barFirst ? 4 : 21;
    p.drawLine(QPointF(x, 5), QPointF(x, 19));
}

using Drawing = void (*)(QPainter &);

// Pairs a drawing with the strip cell it is painted into; cells without an entry stay transparent.
struct ToolDrawing
{
    int index;
    Drawing draw;
};

// Each index is a cell number in the strip, not a position in this array, so gaps such as 16 to 48
// leave cells empty.
const ToolDrawing toolDrawings[] = {
    { 0,
      [](QPainter &p) {
          page(p);
      } },
    { 1,
      [](QPainter &p) {
          folder(p, true);
      } },
    { 2,
      [](QPainter &p) {
          page(p);
          plus(p, { 16.5, 17.5 }, 5.5);
      } },
    { 3,
      [](QPainter &p) {
          page(p);
          p.setBrush(kYellow);
          p.drawPolygon(
              QPolygonF({ { 9.5, 19.5 }, { 10.5, 15.5 }, { 19.5, 6.5 }, { 22.5, 9.5 }, { 13.5, 18.5 } }));
          p.setBrush(kRed);
          p.drawPolygon(QPolygonF({ { 19.5, 6.5 }, { 20.5, 5.5 }, { 23.5, 8.5 }, { 22.5, 9.5 } }));
      } },
    { 4,
      [](QPainter &p) {
          p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
          p.drawLine(QPointF(6, 6), QPointF(18, 18));
          p.drawLine(QPointF(18, 6), QPointF(6, 18));
      } },
    { 5,
      [](QPainter &p) {
          p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
          p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
          p.setPen(QPen(kInk, 1.6));
          p.setBrush(QColor(0xCF, 0xE3, 0xFA));
          p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
      } },
    { 6, checklist },
    { 7,
      [](QPainter &p) {
          p.setBrush(kPaper);
          p.drawRect(QRectF(6.5, 2.5, 11, 7));
          p.setBrush(QColor(0x9A, 0xA7, 0xB8));
          p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
          p.setBrush(kPaper);
          p.drawRect(QRectF(6.5, 14.5, 11, 7));
          p.setBrush(kGreen);
          p.drawEllipse(QPointF(18, 11.5), 1, 1);
      } },
    { 8,
      [](QPainter &p) {
          p.setBrush(kBlue);
          p.drawPolygon(
              QPolygonF({ { 3.5, 3.5 }, { 17.5, 3.5 }, { 20.5, 6.5 }, { 20.5, 20.5 }, { 3.5, 20.5 } }));
          p.setBrush(kPaper);
          p.drawRect(QRectF(7.5, 3.5, 9, 6));
          p.drawRect(QRectF(6.5, 13.5, 11, 7));
      } },
    { 9,
      [](QPainter &p) {
          p.setBrush(QColor(0xB8, 0x86, 0x52));
          p.drawRect(QRectF(4.5, 2.5, 10, 19));
          p.setBrush(kRed);
          p.drawPolygon(QPolygonF(
              { { 12, 10 }, { 17, 10 }, { 17, 7 }, { 22, 12 }, { 17, 17 }, { 17, 14 }, { 12, 14 } }));
      } },
    { 10,
      [](QPainter &p) {
          QPainterPath gear;
          for (int k = 0; k < 16; ++k) {
              const qreal a = k * 3.14159265 / 8, r = (k % 2) ? 7.5 : 10;
              const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
              // Radii of 10 and 7.5 alternate over 16 steps of 22.5° (π/8) to form the toothed
              // outline; the first point starts the path.
              k ? gear.lineTo(pt) : gear.moveTo(pt);
          }
          gear.closeSubpath();
          // The centre circle is a second subpath; under QPainterPath's default odd-even fill it
          // stays a hole.
          gear.addEllipse(QPointF(12, 12), 3, 3);
          p.setBrush(QColor(0x9A, 0xA7, 0xB8));
          p.drawPath(gear);
      } },
    { 11,
      [](QPainter &p) {
          p.setPen(QPen(kGreen, 3, Qt::SolidLine, Qt::RoundCap));
          p.setBrush(Qt::NoBrush);
          // Angles are in sixteenths of a degree: the arc starts at 60° and runs 280°, leaving an
          // 80° gap.
          p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
          p.setPen(Qt::NoPen);
          p.setBrush(kGreen);
          p.drawPolygon(QPolygonF({ { 13, 1 }, { 20, 5 }, { 13, 9.5 } }));
      } },
    { 12,
      [](QPainter &p) {
          p.setBrush(kBlue);
          p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
          QFont f = p.font();
          f.setPixelSize(15);
          f.setBold(true);
          p.setFont(f);
          p.setPen(Qt::white);
          p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
      } },
    { 13,
      [](QPainter &p) {
          arrow(p, false);
      } },
    { 14,
      [](QPainter &p) {
          folder(p, false);
      } },
    { 15,
      [](QPainter &p) {
          arrow(p, true);
      } },
    { 49,
      [](QPainter &p) {
          p.setBrush(QColor(0xCF, 0xE3, 0xFA));
          p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
          p.setBrush(Qt::NoBrush);
          p.drawEllipse(QPointF(12, 12), 4.5, 9.5);
          p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
          p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
      } },
    { 70,
      [](QPainter &p) {
          chevron(p, false);
      } },
    { 71,
      [](QPainter &p) {
          chevron(p, true);
      } },
    { 86,
      [](QPainter &p) {
          letters(p, QStringLiteral("ab"), true);
      } },
    { 87,
      [](QPainter &p) {
          letters(p, QStringLiteral("ab"), true);
          // The same as cell 86, plus a second bar at x 21, where letters() puts the bar when
          // barFirst is false.
          p.drawLine(QPointF(21, 5), QPointF(21, 19));
      } },
    { 97,
      [](QPainter &p) {
          p.drawPolyline(QPolygonF({ { 2.5, 2.5 }, { 2.5, 21.5 }, { 21.5, 21.5 } }));
          const QColor colours[] = { kBlue, kGreen, kYellow, kRed };
          const qreal heights[] = { 9, 15, 11, 5 };
          for (int i = 0; i < 4; ++i) {
              p.setBrush(colours[i]);
              // Each bar is 3.5 wide, placed at 4.5-unit steps, and rises from the baseline at y
              // 21.5 by its height.
              p.drawRect(QRectF(4.5 + i * 4.5, 21.5 - heights[i], 3.5, heights[i]));
          }
      } },
    { 98,
      [](QPainter &p) {
          const QRectF r(2.5, 2.5, 19, 19);
          p.setBrush(kBlue);
          // In sixteenths of a degree the three slices span 90°–250°, 250°–360° and 0°–90°,
          // together a full circle.
          p.drawPie(r, 90 * 16, 160 * 16);
          p.setBrush(kGreen);
          p.drawPie(r, 250 * 16, 110 * 16);
          p.setBrush(kYellow);
          p.drawPie(r, 0, 90 * 16);
      } },
    { 99,
      [](QPainter &p) {
          checklist(p);
          plus(p, { 17.5, 17.5 }, 5);
      } },
};

// The icons of the current icon set: the coloured pictures, the icons menus
// use and the icons of toolbar buttons.
struct ToolIcons
{
    QList<QImage> images;
    QList<QIcon> icons, toolbar;
    // toolbar holds the same icons as icons, unless setToolbarIconSet() was given a non-coloured
    // type.
    ToolbarColorType colorType = ToolbarColorType::Coloured;
};

ToolIcons &currentToolIcons()
{
    // One instance for the whole program. An empty image list marks it as not yet filled, so the
    // first call builds it from the built-in strip.
    static ToolIcons current;
    if (current.images.isEmpty()) {
        current.images = cutStripImages(builtInToolbarStrip());
        for (const QImage &image : current.images) {
            current.icons.append(QIcon(QPixmap::fromImage(image)));
            current.toolbar.append(current.icons.last());
        }
    }
    return current;
}

QImage loadToolbarStrip(const QString &appFolder, const QString &iconSet)
{
    const QString path = toolbarStripPath(appFolder, iconSet);
    QImage strip;
    // Any failure falls back to the painted strip: no path, a missing or unreadable file, a zero
    // height, or a strip narrower than one square cell.
    if (path.isEmpty() || !QFileInfo::exists(path) || !strip.load(path) || strip.height() <= 0 ||
        strip.width() < strip.height())
        strip = builtInToolbarStrip();
    return strip;
}

} // namespace

// Searches the table one entry at a time. A ToolIcon that is not listed gives -1, which toolIcon()
// and toolbarIcon() turn into an empty QIcon.
int toolIconIndex(ToolIcon icon)
{
    struct Entry
    {
        ToolIcon icon;
        int index;
    };
    static const Entry entries[] = {
        { ToolIcon::New, 0 },     { ToolIcon::Open, 1 }, { ToolIcon::Add, 2 },      { ToolIcon::Edit, 3 },
        { ToolIcon::Delete, 4 },  { ToolIcon::Find, 5 }, { ToolIcon::Tasks, 6 },    { ToolIcon::Print, 7 },
        { ToolIcon::SaveAs, 8 },  { ToolIcon::Exit, 9 }, { ToolIcon::Refresh, 11 }, { ToolIcon::Help, 12 },
        { ToolIcon::Folder, 14 },
    };
    for (const Entry &e : entries)
        if (e.icon == icon)
            return e.index;
    return -1;
}

QIcon toolIcon(ToolIcon icon)
{
    const QList<QIcon> &icons = currentToolIcons().icons;
    const int index = toolIconIndex(icon);
    // An index past the end of the current set, as with a loaded PNG of few cells, also gives an
    // empty icon.
    return index >= 0 && index < icons.size() ? icons.at(index) : QIcon();
}

QIcon toolbarIcon(ToolIcon icon)
{
    const QList<QIcon> &icons = currentToolIcons().toolbar;
    const int index = toolIconIndex(icon);
    return index >= 0 && index < icons.size() ? icons.at(index) : QIcon();
}

// For non-coloured types the derived image is the normal look, and the coloured one appears only
// in the Active and Selected modes.
QIcon toolbarModeIcon(const QImage &coloured, ToolbarColorType colorType)
{
    const QPixmap hot = QPixmap::fromImage(coloured);
    if (colorType == ToolbarColorType::Coloured)
        return QIcon(hot);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(derivedToolbarImage(coloured, colorType)), QIcon::Normal);
    icon.addPixmap(hot, QIcon::Active);
    icon.addPixmap(hot, QIcon::Selected);
    return icon;
}

QImage builtInToolbarStrip()
{
    // Cell i starts at x = i·kToolbarIconSize. The strip starts fully transparent, so unpainted
    // areas and unlisted cells stay clear.
    QImage strip(kToolbarIconSize * kToolbarIconCount, kToolbarIconSize, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const ToolDrawing &d : toolDrawings) {
        // save() and restore() undo each drawing's translation, clip, pen, brush and font changes
        // before the next cell, so no drawing has to reset its own state.
        p.save();
        p.translate(d.index * kToolbarIconSize, 0);
        // The clip is set after the translate, so it covers exactly the current cell and strokes
        // cannot spill into a neighbouring cell.
        p.setClipRect(0, 0, kToolbarIconSize, kToolbarIconSize);
        p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        d.draw(p);
        p.restore();
    }
    p.end();
    return strip;
}

QString toolbarStripPath(const QString &appFolder, const QString &iconSet)
{
    // An empty name or "?" selects the built-in drawings: the empty path returned makes
    // loadToolbarStrip() fall back.
    if (iconSet.isEmpty() || iconSet == QLatin1String("?"))
        return {};
    // Folder "/opt/app/" with set "Classic" gives "/opt/app/Toolbars/Classic.png". appFolder must
    // already end with a separator.
    return appFolder + QStringLiteral("Toolbars/") + iconSet + QStringLiteral(".png");
}

QList<QIcon> toolbarIcons(const QString &appFolder, const QString &iconSet)
{
    return cutIconStrip(loadToolbarStrip(appFolder, iconSet));
}

void setToolbarIconSet(const QString &appFolder, const QString &iconSet, ToolbarColorType colorType)
{
    ToolIcons fresh;
    fresh.colorType = colorType;
    fresh.images = cutStripImages(loadToolbarStrip(appFolder, iconSet));
    for (const QImage &image : fresh.images) {
        fresh.icons.append(QIcon(QPixmap::fromImage(image)));
        fresh.toolbar.append(colorType == ToolbarColorType::Coloured ? fresh.icons.last()
                                                                     : toolbarModeIcon(image, colorType));
    }
    // The shared set is replaced whole. Icons fetched earlier keep their old pictures until
    // callers fetch them again.
    currentToolIcons() = fresh;
}

ToolbarColorType currentToolbarColorType()
{
    return currentToolIcons().colorType;
}

QList<QImage> cutStripImages(const QImage &strip)
{
    QList<QImage> images;
    const int size = strip.height();
    if (size <= 0)
        return images;
    // ARGB32, not premultiplied, gives one plain QRgb per pixel for the exact comparison below.
    QImage image = strip.convertToFormat(QImage::Format_ARGB32);
    // The top-left pixel's colour is taken as the background, and every pixel of exactly that
    // colour, in any cell, becomes fully transparent. For the media strip that is magenta.
    const QRgb transparent = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    // Cells are square, as wide as the strip is high, and a partial cell at the right is dropped.
    // A 100×16 strip gives 6 icons.
    for (int x = 0; x + size <= image.width(); x += size)
        images.append(image.copy(x, 0, size, size));
    return images;
}

QList<QIcon> cutIconStrip(const QImage &strip)
{
    QList<QIcon> icons;
    for (const QImage &image : cutStripImages(strip))
        icons.append(QIcon(QPixmap::fromImage(image)));
    return icons;
}

QImage builtInMediaStrip()
{
    // Discs and tapes in a few colours: 0-15 discs, 16-31 discs with a label
    // ring, 32-47 cassettes; the first pixel stays magenta (transparent).
    constexpr int count = 48;
    // Each 16×16 cell holds a 14-pixel drawing with a 1-pixel margin on every side.
    QImage strip(16 * count, 16, QImage::Format_ARGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // Hue steps of 22 give 16 hues from 0 to 330, and each of the three kinds repeats them.
        const QColor colour = QColor::fromHsv((i % 16) * 22, 170, 220);
        const QRectF cell(i * 16 + 1, 1, 14, 14);
        p.setPen(QPen(colour.darker(160), 1));
        if (i < 32) {
            p.setBrush(colour);
            p.drawEllipse(cell);
            if (i >= 16) {
                p.setBrush(Qt::white);
                p.drawEllipse(cell.adjusted(3, 3, -3, -3));
            }
            p.setBrush(QColor(240, 240, 240));
            p.drawEllipse(cell.center(), 2, 2);
        } else {
            p.setBrush(colour);
            p.drawRoundedRect(cell.adjusted(0, 3, 0, -3), 2, 2);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(cell.left() + 4.5, cell.center().y()), 1.8, 1.8);
            p.drawEllipse(QPointF(cell.right() - 4.5, cell.center().y()), 1.8, 1.8);
        }
    }
    p.end();
    // Setting pixel (0,0) again makes sure cutStripImages() reads magenta as the background
    // colour.
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    return strip;
}

QList<QIcon> mediaIcons(const QString &appFolder)
{
    const QString user = appFolder + QStringLiteral("Toolbars/MediaIcons.png");
    QImage strip;
    // A user strip in the Toolbars folder replaces the painted one when it loads and has a height.
    if (!QFileInfo::exists(user) || !strip.load(user) || strip.height() <= 0)
        strip = builtInMediaStrip();
    QList<QIcon> icons = cutIconStrip(strip);
    if (!icons.isEmpty())
        icons[0] = flagIcons().value(kNeutralFlagIcon);
    return icons;
}

const QList<QIcon> &flagIcons()
{
    // The flag strip is cut once, on first use, and shared for the rest of the run.
    static const QList<QIcon> icons = cutIconStrip(builtInFlagStrip());
    return icons;
}

QIcon flagIcon(const QString &languageCode)
{
    const int index = flagIndex(languageCode);
    // A code that flagIndex() does not know gives a negative index, which falls back to the
    // neutral flag.
    return flagIcons().value(index >= 0 ? index : kNeutralFlagIcon);
}

QIcon programIcon()
{
    QIcon icon;
    // Pixmaps of 16, 32 and 64 pixels go into one QIcon, which picks among them by the size it is
    // asked for.
    for (int size : { 16, 32, 64 }) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        p.setBrush(QColor(0x2B, 0x4C, 0x7E));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
        p.setBrush(QColor(0xE8, 0xEE, 0xF6));
        for (int k = 0; k < 6; ++k) {
            const qreal angle = k * 60.0 * 3.14159265 / 180.0;
            // Six discs sit 60° apart on a circle of radius 0.27·size. At 32 pixels that radius is
            // 8.64, and each disc's radius is 3.2.
            const QPointF c(s / 2 + std::cos(angle) * s * 0.27, s / 2 + std::sin(angle) * s * 0.27);
            p.drawEllipse(c, s * 0.1, s * 0.1);
        }
        p.setBrush(QColor(0xF2, 0xB1, 0x34));
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.08, s * 0.08);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace mainwindow
