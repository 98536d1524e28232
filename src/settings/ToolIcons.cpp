/*
 * Finds icons for tool programs by scanning desktop entries in the XDG applications folders.
 * buildIndex reads each entry's [Desktop Entry] group. It maps two keys to the Icon value:
 * "entry:" plus the entry's file name without extension, and the file name of the program in its
 * Exec line. ToolIconName builds the index afresh for the given folders on each call.
 * ToolProgramIcon builds it once from the environment and keeps it. Both prefer a match by entry
 * name over one by program name.
 */
#include "settings/ToolIcons.h"

#include "settings/CommandLine.h"
#include "settings/FileHelpers.h"
#include "settings/ToolList.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

namespace {

// Program file name -> icon name, from every desktop entry; the first entry
// found wins (the user's own entries come first).
QHash<QString, QString> buildIndex(const XdgDirs &dirs)
{
    QHash<QString, QString> index;
    QStringList folders { dirs.dataHome + QStringLiteral("/applications") };
    for (const QString &d : dirs.dataDirs)
        folders << d + QStringLiteral("/applications");
    for (const QString &folder : folders) {
        QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Files that cannot be opened, or that are larger than 256 KiB, are skipped.
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text) || file.size() > 256 * 1024)
                continue;
            QTextStream in(&file);
            bool entry = false;
            QString exec, icon;
            while (!in.atEnd()) {
                const QString line = in.readLine().trimmed();
                if (line.startsWith(QLatin1Char('['))) {
                    // Keys are read only inside [Desktop Entry], and the next group header ends
                    // the scan of the file, so the Exec and Icon lines of action groups are never
                    // taken.
                    if (entry)
                        break;
                    entry = line == QLatin1String("[Desktop Entry]");
                } else if (entry && line.startsWith(QLatin1String("Exec="))) {
                    exec = line.mid(5);
                } else if (entry && line.startsWith(QLatin1String("Icon="))) {
                    icon = line.mid(5).trimmed();
                }
            }
            if (icon.isEmpty())
                continue;
            index.insert(QStringLiteral("entry:") + it.fileInfo().completeBaseName(), icon);
            // programOf gives the first Exec argument not starting with "%", and only its file
            // name is kept: "Exec=/usr/bin/vlc %U" gives "vlc". An entry with no Exec gives an
            // empty name and is indexed by entry name only.
            const QString program = QFileInfo(ToolDesktop::programOf(exec, QString())).fileName();
            if (!program.isEmpty() && !index.contains(program))
                index.insert(program, icon);
        }
    }
    return index;
}

} // namespace

QString ToolIconName(const QString &program, const XdgDirs &dirs)
{
    const QHash<QString, QString> index = buildIndex(dirs);
    const QString name = QFileInfo(program.trimmed()).fileName();
    if (name.isEmpty())
        return QString();
    const QString byEntry = index.value(QStringLiteral("entry:") + name);
    return byEntry.isEmpty() ? index.value(name) : byEntry;
}

QIcon ToolProgramIcon(const QString &program, bool large)
{
    if (program.trimmed().isEmpty())
        return QIcon();
    if (IsExplorerProgram(program)) {
        QIcon icon = QIcon::fromTheme(QStringLiteral("system-file-manager"));
        return icon.isNull() ? QIcon::fromTheme(QStringLiteral("folder")) : icon;
    }
    // Built once per run from the environment's folders, so entries added later in the run are not
    // seen.
    static const QHash<QString, QString> index = buildIndex(XdgDirs::fromEnvironment());
    const QString name = QFileInfo(program.trimmed()).fileName();
    QString iconName = index.value(QStringLiteral("entry:") + name);
    if (iconName.isEmpty())
        iconName = index.value(name);
    if (!iconName.isEmpty()) {
        // An absolute Icon value is loaded as a file, any other value as a theme name. A null icon
        // falls through to the desktop's icon for the file.
        const QIcon icon = QFileInfo(iconName).isAbsolute() ? QIcon(iconName) : QIcon::fromTheme(iconName);
        if (!icon.isNull())
            return icon;
    }
    return FileIconOf(program, large);
}
