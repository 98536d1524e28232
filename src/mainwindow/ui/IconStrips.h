#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// Icons of the main window. Toolbar and menu icons are cells of the toolbar
// icon strip: the program's own drawings, or a user's strip named by the
// icon set (AppFolder + "Toolbars/" + name + ".png", square cells as wide as
// the strip is high), falling back to the drawn strip when that file is
// missing or unreadable.
// The media icons of the list rows are a strip of 16 x 16 pictures: the
// user's AppFolder + "Toolbars/MediaIcons.png" when it loads, else a strip
// drawn by the program; the top-left pixel's colour is transparent.

namespace mainwindow {

enum class ToolIcon { None, New, Open, SaveAs, Print, Exit, Add, Edit, Delete, Find, Tasks, Refresh, Help, Folder };

// The cell of each command in the toolbar strip.
int toolIconIndex(ToolIcon icon);

// The icon of a command in the current toolbar strip.
QIcon toolIcon(ToolIcon icon);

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

// Makes toolIcon() use the given icon set from now on.
void setToolbarIconSet(const QString &appFolder, const QString &iconSet);

// Cuts a strip into square icons as high as the strip, the top-left pixel's
// colour made transparent.
QList<QIcon> cutIconStrip(const QImage &strip);

// The built-in media icon strip (drawn, 48 icons).
QImage builtInMediaStrip();

QList<QIcon> mediaIcons(const QString &appFolder);

// A small flag for a language of the Language menu (drawn: striped flags,
// a cross for the Nordic languages, a simplified Union flag for English);
// a grey globe for languages without one.
QIcon flagIcon(const QString &languageCode);

// The program's own icon (a film reel), also used for the file type.
QIcon programIcon();

} // namespace mainwindow
