#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// How the toolbars look: the colour type that derives the toolbars' normal
// images from the coloured icon strip (the coloured images stay as the hot
// ones, shown under the mouse), and the named themes with their style sheets.

namespace mainwindow {

enum class ToolbarColorType { Coloured = 0, Grey = 1, Pale = 2, Dimmed = 3 };

// The stored ToolbarColorType value; values outside 0..3 are read as coloured.
ToolbarColorType toolbarColorType(int stored);

// One pixel of a derived image; alpha is kept. Grey takes the integer mean of
// the three channels; Pale and Dimmed blend each channel c with a = 255 or 128
// as (75 * a + 180 * c) / 256.
QRgb derivedToolbarPixel(QRgb pixel, ToolbarColorType type);

// The derived copy of a coloured image (ARGB32, not premultiplied); the
// coloured type gives the image back unchanged.
QImage derivedToolbarImage(const QImage &coloured, ToolbarColorType type);

// The themes offered: "OfficeXP", "Athen", "Dream" and "Default".
const QStringList &toolbarThemes();

// A stored theme name as it is applied: one of toolbarThemes() (compared
// exactly), any other value becomes "OfficeXP".
QString validToolbarTheme(const QString &stored);

// The style sheet of a theme for toolbars, the menu bar and menus; "Default"
// keeps the desktop's own look (an empty sheet).
QString toolbarThemeStyleSheet(const QString &theme);

} // namespace mainwindow
