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

    // The folders of the running session, from the environment.
    static XdgDirs fromEnvironment();
};

// The Exec line of the desktop entry that opens files of the extension
// (".html") by default, e.g. "firefox %u"; empty when there is none.
QString AssociatedCommand(const QString &extension);
QString AssociatedCommand(const QString &extension, const XdgDirs &dirs);

// The desktop entry id ("firefox.desktop") that opens the MIME type by default.
QString DefaultDesktopEntry(const QString &mimeType, const XdgDirs &dirs);
