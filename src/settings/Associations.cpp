/*
 * Finds the default application for a file extension the way freedesktop desktops do. Qt's MIME
 * database turns the extension into a MIME type. The desktop entry id then comes from xdg-mime
 * when a path to it is given, or else from the mimeapps.list, defaults.list and mimeinfo.cache
 * files searched in XDG order. An id counts only if its .desktop file is found under an
 * applications folder, and the Exec line of that file is the result. Every file is read through a
 * small line-based ini reader.
 */
#include "settings/Associations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace {

QString envOr(const char *name, const QString &fallback)
{
    // An unset variable and an empty one both give the fallback.
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

QStringList envList(const char *name, const QString &fallback)
{
    // Empty items, as in "a::b" or after a trailing ':', are dropped.
    return envOr(name, fallback).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// The value of `key` in `[group]` of a desktop-style ini file.
QString iniValue(const QString &file, const QString &group, const QString &key)
{
    QFile f(file);
    // A missing or unreadable file reads as an empty value, the same as an absent key.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&f);
    bool inGroup = false;
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header ends the group, so keys are read only up to the next header; a
            // group that appears twice is read in both places.
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first matching line wins, and keys compare case-sensitively. A line starting with
        // "=" has no key and is skipped.
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QStringList applicationFolders(const XdgDirs &dirs)
{
    // The order sets precedence: the user's data home comes before the system data folders.
    QStringList result { dirs.dataHome + QStringLiteral("/applications") };
    for (const QString &d : dirs.dataDirs)
        result << d + QStringLiteral("/applications");
    return result;
}

QString desktopFile(const QString &id, const XdgDirs &dirs)
{
    for (const QString &folder : applicationFolders(dirs)) {
        const QString path = folder + QLatin1Char('/') + id;
        if (QFileInfo::exists(path))
            return path;
        // "vendor-app.desktop" may live as vendor/app.desktop.
        QString nested = id;
        const QString candidate =
            folder + QLatin1Char('/') + nested.replace(QLatin1Char('-'), QLatin1Char('/'));
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

} // namespace

XdgDirs XdgDirs::fromEnvironment()
{
    const QString home = QDir::homePath();
    XdgDirs d;
    d.configHome = envOr("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    d.configDirs = envList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    d.dataHome = envOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    d.dataDirs = envList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    d.desktops = envList("XDG_CURRENT_DESKTOP", QString());
    return d;
}

QString DefaultDesktopEntry(const QString &mimeType, const XdgDirs &dirs)
{
    // mimeapps.list files in order of precedence (the desktop's own variant
    // before the common one in each folder), then the caches of installed
    // entries (the older defaults.list and mimeinfo.cache).
    const auto listsIn = [&dirs](const QString &folder) {
        // The desktop name is lowercased, so "GNOME" gives "gnome-mimeapps.list".
        QStringList result;
        for (const QString &desktop : dirs.desktops)
            result << folder + QLatin1Char('/') + desktop.toLower() + QStringLiteral("-mimeapps.list");
        result << folder + QStringLiteral("/mimeapps.list");
        return result;
    };
    // The order is the config home, then the config folders, then the applications folders; within
    // each, the desktop-specific lists come before mimeapps.list.
    QStringList lists = listsIn(dirs.configHome);
    for (const QString &d : dirs.configDirs)
        lists << listsIn(d);
    for (const QString &folder : applicationFolders(dirs))
        lists << listsIn(folder);
    struct Source
    {
        QString file, group;
    };
    QList<Source> sources;
    for (const QString &l : lists)
        sources << Source { l, QStringLiteral("Default Applications") };
    for (const QString &folder : applicationFolders(dirs)) {
        sources << Source { folder + QStringLiteral("/defaults.list"),
                            QStringLiteral("Default Applications") };
        sources << Source { folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache") };
    }
    // The first id, in the first source, whose desktop file exists wins. Ids with a missing file
    // are skipped, so a list that names a removed application falls through to its next id or to
    // the next source. Ids are trimmed, so "a.desktop; b.desktop" works.
    for (const Source &s : sources) {
        const QString value = iniValue(s.file, s.group, mimeType);
        for (const QString &id : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!desktopFile(id.trimmed(), dirs).isEmpty())
                return id.trimmed();
        }
    }
    return QString();
}

QString AssociatedCommand(const QString &extension, const XdgDirs &dirs, const QString &xdgMime)
{
    if (extension.isEmpty())
        return QString();
    // A made-up file name is built so that only the extension decides: "html" and ".html" both
    // become "x.html".
    const QString name = extension.startsWith(QLatin1Char('.')) ? QStringLiteral("x") + extension
                                                                : QStringLiteral("x.") + extension;
    // The database is created once, on the first call.
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    // An unknown extension maps to the default type (application/octet-stream), which is treated
    // as having no association.
    if (!type.isValid() || type.isDefault())
        return QString();
    QString id;
    if (!xdgMime.isEmpty()) {
        // The desktop's own answer first, when its tool is installed.
        QProcess query;
        query.start(xdgMime, { QStringLiteral("query"), QStringLiteral("default"), type.name() });
        // xdg-mime gets 3 s. A timeout, crash or non-zero exit leaves `id` empty, and the lists
        // are searched instead.
        if (query.waitForFinished(3000) && query.exitStatus() == QProcess::NormalExit &&
            query.exitCode() == 0)
            id = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        else
            query.kill();
        // An answer whose desktop file cannot be found in these folders is dropped as well.
        if (!id.isEmpty() && desktopFile(id, dirs).isEmpty())
            id.clear();
    }
    if (id.isEmpty())
        id = DefaultDesktopEntry(type.name(), dirs);
    if (id.isEmpty())
        return QString();
    // The Exec value is returned as written, field codes such as %u included; a desktop file
    // without Exec gives an empty string.
    return iniValue(desktopFile(id, dirs), QStringLiteral("Desktop Entry"), QStringLiteral("Exec"));
}

QString AssociatedCommand(const QString &extension)
{
    // Uses the session's folders and no xdg-mime, so only the lists are read.
    return AssociatedCommand(extension, XdgDirs::fromEnvironment());
}
