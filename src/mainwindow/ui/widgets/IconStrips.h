#pragma once

#include "mainwindow/ToolbarLook.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// Icons of the main window. Toolbar and menu icons are cells of the toolbar
// icon strip: the program's own drawings, or a user's strip named by the
// icon set (AppFolder + "Toolbars/" + name + ".png", square cells as wide as
// the strip is high), falling back to the drawn strip when that file is
// missing or unreadable.
// With a colour type other than coloured, the toolbars show a derived copy
// of each icon and the coloured one under the mouse (QIcon's Normal and
// Active modes); menus keep the coloured icons.
// The media icons of the list rows are a strip of 16 x 16 pictures: the
// user's AppFolder + "Toolbars/MediaIcons.png" when it loads, else a strip
// drawn by the program; the top-left pixel's colour is transparent, and icon
// 0 is the flag strip's neutral icon 44.

namespace mainwindow {

enum class ToolIcon {
    None,
    New,
    Open,
    SaveAs,
    Print,
    Exit,
    Add,
    Edit,
    Delete,
    Find,
    Tasks,
    Refresh,
    Help,
    Folder
};

// The cell of each command in the toolbar strip.
int toolIconIndex(ToolIcon icon);

// The icon of a command in the current toolbar strip (menus and actions).
QIcon toolIcon(ToolIcon icon);

// The icon of a command on a toolbar button: the derived image as the normal
// one and the coloured image as the hot one, or the coloured icon alone with
// the coloured type.
QIcon toolbarIcon(ToolIcon icon);

constexpr int kToolbarIconSize = 24;
constexpr int kToolbarIconCount = 100;

// The drawn toolbar strip: kToolbarIconCount cells of 24 x 24 on a
// transparent background; cells without a drawing stay empty.
QImage builtInToolbarStrip();

// The strip file of an icon set, or an empty text for the built-in strip
// ("?" and an empty name).
QString toolbarStripPath(const QString &appFolder, const QString &iconSet);

// The icons of an icon set: the named strip when it loads, else the drawn one.
QList<QIcon> toolbarIcons(const QString &appFolder, const QString &iconSet);

// Makes toolIcon() and toolbarIcon() use the given icon set and colour type
// from now on.
void setToolbarIconSet(const QString &appFolder, const QString &iconSet,
                       ToolbarColorType colorType = ToolbarColorType::Coloured);
ToolbarColorType currentToolbarColorType();

// A toolbar icon made of one coloured picture (see toolbarIcon()).
QIcon toolbarModeIcon(const QImage &coloured, ToolbarColorType colorType);

// Cuts a strip into square pictures as high as the strip, the top-left
// pixel's colour made transparent (ARGB32).
QList<QImage> cutStripImages(const QImage &strip);
QList<QIcon> cutIconStrip(const QImage &strip);

// The built-in media icon strip (drawn, 48 icons).
QImage builtInMediaStrip();

QList<QIcon> mediaIcons(const QString &appFolder);

// The flag strip cut into icons (kFlagCount flags and the neutral globe).
const QList<QIcon> &flagIcons();

// The flag of a language for the Language menu; the neutral globe (icon 44)
// for languages without one.
QIcon flagIcon(const QString &languageCode);

// The program's own icon (a film reel), also used for the file type.
QIcon programIcon();

} // namespace mainwindow
