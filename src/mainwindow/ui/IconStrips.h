#pragma once

#include <QIcon>
#include <QList>
#include <QString>

// Icons of the main window. Toolbar and menu icons come from the desktop's
// icon theme, with the style's standard pictures where the theme has none.
// The media icons of the list rows are a strip of 16 x 16 pictures: the
// user's AppFolder + "Toolbars/MediaIcons.png" when it loads, else a strip
// drawn by the program; the top-left pixel's colour is transparent.

namespace mainwindow {

enum class ToolIcon { None, New, Open, SaveAs, Print, Exit, Add, Edit, Delete, Find, Tasks, Refresh, Help, Folder };

QIcon toolIcon(ToolIcon icon);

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
