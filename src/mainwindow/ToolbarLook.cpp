/*
 * Turns the toolbar settings into pixels and style sheets. A stored integer becomes a
 * ToolbarColorType, which derivedToolbarImage applies pixel by pixel through derivedToolbarPixel
 * to an ARGB32 copy of the coloured image. A stored theme name is checked against toolbarThemes,
 * and toolbarThemeStyleSheet fills one shared sheet layout from the matching row of themeColours.
 * A name with no row in that table, such as "Default", yields an empty sheet.
 */
#include "mainwindow/ToolbarLook.h"

namespace mainwindow {

ToolbarColorType toolbarColorType(int stored)
{
    // Only 1..3 are cast directly; 0 and any other value, such as -1 or 7, fall back to Coloured.
    return stored >= 1 && stored <= 3 ? ToolbarColorType(stored) : ToolbarColorType::Coloured;
}

QRgb derivedToolbarPixel(QRgb pixel, ToolbarColorType type)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel), alpha = qAlpha(pixel);
    switch (type) {
    case ToolbarColorType::Coloured:
        return pixel;
    case ToolbarColorType::Grey: {
        // Integer division truncates: channels (10, 20, 40) give 70 / 3 = 23 for all three.
        const int mean = (r + g + b) / 3;
        return qRgba(mean, mean, mean, alpha);
    }
    case ToolbarColorType::Pale:
    case ToolbarColorType::Dimmed: {
        // The weights 75 and 180 add up to 255 of 256, so results stay inside 0..254: Pale maps c
        // = 0 to 19125 / 256 = 74 and c = 255 to 65025 / 256 = 254, while Dimmed maps c = 0 to
        // 9600 / 256 = 37 and c = 255 to 55500 / 256 = 216.
        const int a = type == ToolbarColorType::Pale ? 255 : 128;
        auto blend = [a](int c) {
            return (75 * a + 180 * c) / 256;
        };
        return qRgba(blend(r), blend(g), blend(b), alpha);
    }
    }
    // Reached only for an enum value outside the four named cases, such as one cast from an
    // unchecked int; that pixel comes back unchanged.
    return pixel;
}

QImage derivedToolbarImage(const QImage &coloured, ToolbarColorType type)
{
    // After this conversion each pixel is one non-premultiplied QRgb, which is what lets the loop
    // below index a scan line as QRgb by x and lets derivedToolbarPixel work on straight colour
    // values.
    QImage image = coloured.convertToFormat(QImage::Format_ARGB32);
    // The Coloured type still gets the converted copy, so every type returns an image in the same
    // format.
    if (type == ToolbarColorType::Coloured)
        return image;
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = derivedToolbarPixel(line[x], type);
    }
    return image;
}

const QStringList &toolbarThemes()
{
    // The order matters: validToolbarTheme falls back to the first entry, so "OfficeXP" is what an
    // unknown stored name becomes.
    static const QStringList themes = { QStringLiteral("OfficeXP"), QStringLiteral("Athen"),
                                        QStringLiteral("Dream"), QStringLiteral("Default") };
    return themes;
}

QString validToolbarTheme(const QString &stored)
{
    // The comparison is exact and case-sensitive, so "officexp" or an empty string also become
    // "OfficeXP".
    return toolbarThemes().contains(stored) ? stored : toolbarThemes().first();
}

namespace {

// The colours of a theme; one sheet layout serves them all.
struct ThemeColours
{
    const char *name;
    const char *barTop, *barBottom; // toolbar and menu bar background
    const char *hotTop, *hotBottom; // highlight box under the mouse
    const char *hotBorder, *pressed; // its frame, and the fill while pressed
    const char *menuBack, *menuFrame; // popup menus
    int radius; // corner radius of the highlight boxes
};

// "Default" has no row here on purpose; that is how toolbarThemeStyleSheet comes to return an
// empty sheet for it.
const ThemeColours themeColours[] = {
    // Flat: plain bars, square boxes in a light blue with a dark blue frame.
    { "OfficeXP", "#f4f3ef", "#f4f3ef", "#c1d2ee", "#c1d2ee", "#316ac5", "#98b5e2", "#fcfcfc", "#8a8a8a", 0 },
    // Cool and soft: a faint blue-grey gradient, rounded pale blue boxes.
    { "Athen", "#f8fafd", "#e2e8f1", "#eef5fe", "#cde0f7", "#8fb0dc", "#b7cff0", "#fbfcfe", "#a5b4c8", 3 },
    // Warm: a lavender gradient, rounder boxes in a light violet.
    { "Dream", "#fcfaff", "#ebe4f6", "#f8efff", "#e3d1f6", "#b195d8", "#d3bdee", "#fdfbff", "#b8a8cf", 5 },
};

} // namespace

QString toolbarThemeStyleSheet(const QString &theme)
{
    for (const ThemeColours &t : themeColours) {
        if (theme != QLatin1String(t.name))
            continue;
        // The radius becomes a CSS length, for example 3 for Athen gives "3px", and fills every %7
        // in the sheet.
        const QString radius = QString::number(t.radius) + QStringLiteral("px");
        QString sheet = QStringLiteral(
            "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);"
            " border: none; spacing: 2px; padding: 2px; }\n"
            "QToolBar QToolButton { background: transparent; border: 1px solid transparent;"
            " border-radius: %7; padding: 2px 4px; }\n"
            "QToolBar QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 %3, stop:1 %4); border-color: %5; }\n"
            "QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: %6; border-color: %5; "
            "}\n"
            "QToolBar QToolButton[popupMode=\"1\"] { padding-right: 14px; }\n"
            "QToolBar QToolButton::menu-button { background: transparent; border: 1px solid transparent;"
            " border-radius: %7; width: 12px; }\n"
            "QToolBar QToolButton::menu-button:hover { border-color: %5; }\n"
            "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); }\n"
            "QMenuBar::item { background: transparent; padding: 3px 8px; border: 1px solid transparent;"
            " border-radius: %7; }\n"
            "QMenuBar::item:selected { background: %4; border-color: %5; }\n"
            "QMenu { background: %8; border: 1px solid %9; padding: 2px; }\n"
            "QMenu::item { padding: 4px 24px 4px 28px; border: 1px solid transparent; border-radius: %7; }\n"
            "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
            " stop:0 %3, stop:1 %4); border-color: %5; color: black; }\n"
            "QMenu::item:disabled { color: #9a9a9a; background: transparent; border-color: transparent; }\n"
            "QMenu::icon { padding-left: 6px; }\n"
            "QMenu::separator { height: 1px; background: %9; margin: 3px 4px 3px 28px; }\n");
        // The single multi-argument arg call fills %1 to %9 in one pass, so a value already
        // inserted is never scanned for placeholders again; %5, %7 and %9 appear several times and
        // each occurrence gets the same value.
        return sheet.arg(QLatin1String(t.barTop), QLatin1String(t.barBottom), QLatin1String(t.hotTop),
                         QLatin1String(t.hotBottom), QLatin1String(t.hotBorder), QLatin1String(t.pressed),
                         radius, QLatin1String(t.menuBack), QLatin1String(t.menuFrame));
    }
    // Reached for "Default" and for any name that matched no row.
    return {};
}

} // namespace mainwindow
