#pragma once

#include <QString>
#include <QStringList>

// The desktop's file-type associations (freedesktop.org MIME applications
// rules): which program opens a file type by default, and its command line.

struct XdgDirs
{
    QString configHome; // $XDG_CONFIG_HOME (~/.config)
    QStringList configDirs; // $XDG_CONFIG_DIRS (/etc/xdg)
    QString dataHome; // $XDG_DATA_HOME (~/.local/share)
    QStringList dataDirs; // $XDG_DATA_DIRS (/usr/local/share:/usr/share)
    QStringList desktops; // $XDG_CURRENT_DESKTOP ("GNOME", "KDE")

    // The folders of the running session, from the environment.
    static XdgDirs fromEnvironment();
};

// The Exec line of the desktop entry that opens files of the extension
// (".html") by default, e.g. "firefox %u"; empty when there is none. The
// entry is the one "xdg-mime query default" names when that tool is
// installed, else the one the MIME applications lists name.
QString AssociatedCommand(const QString &extension);
// The same with given folders; xdgMime is the path of xdg-mime or empty.
QString AssociatedCommand(const QString &extension, const XdgDirs &dirs, const QString &xdgMime = QString());

// The desktop entry id ("firefox.desktop") that opens the MIME type by default.
QString DefaultDesktopEntry(const QString &mimeType, const XdgDirs &dirs);
