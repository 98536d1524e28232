/*
 * Builds the program's icons in code or from images. Toolbar icons come from the desktop theme
 * with style fallbacks. Media icons are cut from a horizontal strip of square cells, using either
 * a user image or a strip painted here. Language flags are painted from a small table, and the
 * program icon is drawn at three sizes. Strips treat the colour of their top-left pixel as
 * transparent, and the built-in strip keeps that pixel magenta for this.
 */
#include "mainwindow/ui/IconStrips.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace mainwindow {

QIcon toolIcon(ToolIcon icon)
{
    // One row of a linear lookup from the enum to a theme icon name and a style pixmap.
    struct Entry
    {
        ToolIcon icon;
        const char *theme;
        QStyle::StandardPixmap fallback;
    };
    static const Entry entries[] = {
        {ToolIcon::New, "document-new", QStyle::SP_FileIcon},
        {ToolIcon::Open, "document-open", QStyle::SP_DialogOpenButton},
        {ToolIcon::SaveAs, "document-save-as", QStyle::SP_DialogSaveButton},
        {ToolIcon::Print, "document-print", QStyle::SP_FileDialogDetailedView},
        {ToolIcon::Exit, "application-exit", QStyle::SP_DialogCloseButton},
        {ToolIcon::Add, "list-add", QStyle::SP_FileDialogNewFolder},
        {ToolIcon::Edit, "document-properties", QStyle::SP_FileDialogContentsView},
        {ToolIcon::Delete, "edit-delete", QStyle::SP_TrashIcon},
        {ToolIcon::Find, "edit-find", QStyle::SP_FileDialogInfoView},
        {ToolIcon::Tasks, "view-list-details", QStyle::SP_FileDialogListView},
        {ToolIcon::Refresh, "view-refresh", QStyle::SP_BrowserReload},
        {ToolIcon::Help, "help-contents", QStyle::SP_DialogHelpButton},
        {ToolIcon::Folder, "folder", QStyle::SP_DirIcon},
    };
    // The first matching row wins. The theme icon is used when the desktop theme has it, else the
    // style icon; a value missing from the table gives a null icon.
    for (const Entry &e : entries)
        if (e.icon == icon)
            return QIcon::fromTheme(QLatin1String(e.theme), QApplication::style()->standardIcon(e.fallback));
    return {};
}

QList<QIcon> cutIconStrip(const QImage &strip)
{
    QList<QIcon> icons;
    // Cells are square with the strip's height as their side. A strip 16 high and 810 wide gives
    // 50 icons, and its last 10 columns are dropped. An empty strip gives an empty list.
    const int size = strip.height();
    if (size <= 0)
        return icons;
    // ARGB32 makes each scan line an array of QRgb whose alpha can be cleared.
    QImage image = strip.convertToFormat(QImage::Format_ARGB32);
    // Each pixel that matches this colour becomes transparent, wherever it lies, inside icons too.
    const QRgb transparent = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
    }
    for (int x = 0; x + size <= image.width(); x += size)
        icons.append(QIcon(QPixmap::fromImage(image.copy(x, 0, size, size))));
    return icons;
}

QImage builtInMediaStrip()
{
    // Discs and tapes in a few colours: 0-15 discs, 16-31 discs with a label
    // ring, 32-47 cassettes; the first pixel stays magenta (transparent).
    constexpr int count = 48;
    QImage strip(16 * count, 16, QImage::Format_ARGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < count; ++i) {
        // Hues run from 0 to 330 in steps of 22, so each group of 16 cells repeats the same
        // colours; cell 17 gets hue 22.
        const QColor colour = QColor::fromHsv((i % 16) * 22, 170, 220);
        // A 1-pixel inset leaves a 14×14 drawing area with background around it.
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
    // Set again after painting so cutIconStrip() reads magenta as the key, whatever the painting
    // touched.
    strip.setPixel(0, 0, qRgb(255, 0, 255));
    return strip;
}

QList<QIcon> mediaIcons(const QString &appFolder)
{
    // appFolder must end with a separator because the path is joined directly. A missing or
    // unreadable file falls back to the built-in strip.
    const QString user = appFolder + QStringLiteral("Toolbars/MediaIcons.png");
    QImage strip;
    if (!QFileInfo::exists(user) || !strip.load(user))
        strip = builtInMediaStrip();
    return cutIconStrip(strip);
}

namespace {

struct Flag
{
    const char *code;
    char kind; // 'h' horizontal stripes, 'v' vertical stripes, 'n' Nordic cross
    QRgb colours[3];
};

// Looked up by lowercase code. Colours are 0xRRGGBB, and QColor built from them is fully opaque.
// The third colour of an 'n' entry is not used.
const Flag flags[] = {
    {"de", 'h', {0x000000, 0xDD0000, 0xFFCE00}}, {"fr", 'v', {0x0055A4, 0xFFFFFF, 0xEF4135}},
    {"it", 'v', {0x009246, 0xFFFFFF, 0xCE2B37}}, {"nl", 'h', {0xAE1C28, 0xFFFFFF, 0x21468B}},
    {"ru", 'h', {0xFFFFFF, 0x0039A6, 0xD52B1E}}, {"es", 'h', {0xAA151B, 0xF1BF00, 0xAA151B}},
    {"hu", 'h', {0xCD2A3E, 0xFFFFFF, 0x436F4D}}, {"ro", 'v', {0x002B7F, 0xFCD116, 0xCE1126}},
    {"bg", 'h', {0xFFFFFF, 0x00966E, 0xD62612}}, {"et", 'h', {0x0072CE, 0x000000, 0xFFFFFF}},
    {"lt", 'h', {0xFDB913, 0x006A44, 0xC1272D}}, {"ga", 'v', {0x169B62, 0xFFFFFF, 0xFF883E}},
    {"pl", 'h', {0xFFFFFF, 0xDC143C, 0xDC143C}}, {"uk", 'h', {0x0057B7, 0xFFD700, 0xFFD700}},
    {"pt", 'v', {0x006600, 0xFF0000, 0xFF0000}}, {"tr", 'h', {0xE30A17, 0xE30A17, 0xE30A17}},
    {"sv", 'n', {0x006AA7, 0xFECC00, 0}}, {"da", 'n', {0xC8102E, 0xFFFFFF, 0}},
    {"fi", 'n', {0xFFFFFF, 0x002F6C, 0}}, {"no", 'n', {0xBA0C2F, 0xFFFFFF, 0}},
    {"is", 'n', {0x02529C, 0xFFFFFF, 0}},
};

} // namespace

QIcon flagIcon(const QString &languageCode)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The flag fills 16×11 at y = 2, leaving transparent rows above and below in the 16×16 pixmap.
    const QRect r(0, 2, 16, 11);
    const QString code = languageCode.toLower();
    bool drawn = false;
    // Code "en" is drawn from shapes: white 3-pixel diagonals, then a white cross 4 wide and 3
    // tall, then a red cross 2 wide and 1 tall over it.
    if (code == QLatin1String("en")) {
        p.fillRect(r, QColor(0x01, 0x21, 0x69));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.bottomLeft(), r.topRight());
        p.fillRect(QRect(6, 2, 4, 11), Qt::white);
        p.fillRect(QRect(0, 6, 16, 3), Qt::white);
        p.fillRect(QRect(7, 2, 2, 11), QColor(0xC8, 0x10, 0x2E));
        p.fillRect(QRect(0, 7, 16, 1), QColor(0xC8, 0x10, 0x2E));
        drawn = true;
    }
    for (const Flag &f : flags) {
        // Once a flag is drawn, the table is skipped, so the "en" branch or the first matching
        // entry wins.
        if (drawn || code != QLatin1String(f.code))
            continue;
        if (f.kind == 'n') {
            p.fillRect(r, QColor(f.colours[0]));
            // The vertical bar sits left of centre at x 4 to 5; the horizontal bar covers rows 6
            // to 8.
            p.fillRect(QRect(4, 2, 2, 11), QColor(f.colours[1]));
            p.fillRect(QRect(0, 6, 16, 3), QColor(f.colours[1]));
        } else {
            for (int i = 0; i < 3; ++i) {
                // Integer bounds split the area with no gaps. Horizontal stripes get heights 3, 4,
                // 4 at y 2, 5, 9; vertical stripes get widths 5, 5, 6.
                const QRect stripe = f.kind == 'h' ? QRect(0, 2 + i * 11 / 3, 16, (i + 1) * 11 / 3 - i * 11 / 3)
                                                   : QRect(i * 16 / 3, 2, (i + 1) * 16 / 3 - i * 16 / 3, 11);
                p.fillRect(stripe, QColor(f.colours[i]));
            }
        }
        drawn = true;
    }
    // An unknown code gets a grey circle with a horizontal line and a narrow inner ellipse, and no
    // frame.
    if (!drawn) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
        p.setBrush(QColor(0xD8, 0xD8, 0xD8));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        p.drawEllipse(QRectF(5.5, 2.5, 5, 11));
    } else {
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.setBrush(Qt::NoBrush);
        // The 1-pixel grey frame is shrunk by one so it stays inside the 16×11 area.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    p.end();
    return QIcon(pm);
}

QIcon programIcon()
{
    QIcon icon;
    // All three sizes go into one icon, so Qt picks the closest pixmap for each use.
    for (int size : {16, 32, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        p.setBrush(QColor(0x2B, 0x4C, 0x7E));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0.5, 0.5, s - 1, s - 1));
        p.setBrush(QColor(0xE8, 0xEE, 0xF6));
        // Six light dots 60 degrees apart on a circle of radius 0.27·size. At 32 pixels that is
        // 8.64, with dots of radius 3.2.
        for (int k = 0; k < 6; ++k) {
            const qreal angle = k * 60.0 * 3.14159265 / 180.0;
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
