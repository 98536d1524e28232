/*
 * Gives the program's version and locates its data folder. The version comes from the
 * ORVIK_VERSION build define, padded to four dot-separated parts. InitAppFolder chooses the folder
 * from the executable's place and the XDG data home and stores it in a function-local static,
 * which AppFolder reads back and SetAppFolder overwrites. When an installed resources folder
 * exists, its files are copied into the per-user folder, and no file already there is replaced.
 */
#include "settings/AppInfo.h"

#include "settings/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <unistd.h>

#ifndef ORVIK_VERSION
// These fallbacks apply when the build passes no version or data path; the data path is relative
// to the executable's folder.
#define ORVIK_VERSION "0.0.0"
#endif
#ifndef ORVIK_DATADIR_FROM_BIN
#define ORVIK_DATADIR_FROM_BIN "../share/OrvikMovieCatalog"
#endif

namespace {

QString &appFolderValue()
{
    static QString folder;
    return folder;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool isWritableFolder(const QString &folder)
{
    // access() checks write and search permission; search (X_OK) is needed to create files inside
    // the folder.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Copies every file below `from` that `to` does not have yet.
void copyMissing(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString file = it.next();
        // The relative path is appended directly, so `to` must end with "/". For example,
        // ".../share/X/Scripts/a.ini" below ".../share/X" becomes to + "Scripts/a.ini".
        const QString target = to + source.relativeFilePath(file);
        // A file the user already has is kept, whatever its content.
        if (QFileInfo::exists(target))
            continue;
        // Failures of mkpath or copy are not reported; that file is simply absent from the copy.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFile::copy(file, target)) {
            // Installed files are read-only; the user's copies must not be.
            QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        }
    }
}

} // namespace

QString FileVersionText()
{
    QStringList parts = QString::fromLatin1(ORVIK_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QLatin1Char('.'));
}

QString FileVersionText(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        throw ESystemError(ENOENT);
    const QString ownDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    // Without a QCoreApplication, every existing file gives ENODATA.
    if (!ownDir.isEmpty() && info.isExecutable() && info.absoluteDir() == QDir(ownDir))
        return FileVersionText();
    throw ESystemError(ENODATA);
}

QString ProgramVersion()
{
    const QString full = FileVersionText();
    return full.left(full.lastIndexOf(QLatin1Char('.')));
}

QString AppFolder()
{
    return appFolderValue();
}

void SetAppFolder(const QString &folder)
{
    // An empty folder stays empty, so AppFolder can still report "not set"; any other folder gets
    // a trailing slash.
    appFolderValue() = folder.isEmpty() ? folder : withSlash(folder);
}

QString ResolveAppFolder(const QString &executableDir, const QString &dataHome, const QString &installedData)
{
    // When the resources folder exists, the executable's folder is not used, even if it is
    // writable.
    const bool installed = !installedData.isEmpty() && QFileInfo(installedData).isDir();
    if (!installed && isWritableFolder(executableDir))
        return withSlash(QDir::cleanPath(executableDir));
    const QString folder = withSlash(QDir::cleanPath(dataHome)) + QStringLiteral("OrvikMovieCatalog/");
    // The mkpath result is not checked; the path is returned even if the folder could not be
    // created.
    QDir().mkpath(folder);
    if (installed)
        copyMissing(installedData, folder);
    return folder;
}

QString InitAppFolder()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString installed =
        QDir::cleanPath(exeDir + QLatin1Char('/') + QStringLiteral(ORVIK_DATADIR_FROM_BIN));
    SetAppFolder(ResolveAppFolder(exeDir, dataHome, installed));
    return AppFolder();
}

QString SettingsFilePath(const QString &appFolder, const QString &executablePath)
{
    // Example: the folder "~/.local/share/OrvikMovieCatalog" and an executable named
    // OrvikMovieCatalog give ".../OrvikMovieCatalog/OrvikMovieCatalog.xml"; completeBaseName drops
    // only the last suffix.
    return withSlash(appFolder) + QFileInfo(executablePath).completeBaseName() + QStringLiteral(".xml");
}
