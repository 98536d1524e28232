/*
 * Writes and removes the two freedesktop files that tie ".ovk" files to the program, then has the
 * desktop's tools rebuild their caches. registerFileType builds both texts from a FileTypeTarget,
 * writes each through writeFile and then calls runUpdateTools. unregisterFileType deletes a file
 * only while it still holds the mark this code wrote into it. A failing step throws EFileTypeError
 * with the errno code and the system's text for it, and the steps after it do not run.
 */
#include "mainwindow/FileTypeRegistration.h"

#include "settings/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

namespace mainwindow {

namespace {

// The last line of every desktop entry written here; unregisterFileType deletes an entry only when
// it contains this line, so a file of the same name without it stays.
const char *kMarker = "X-Orvik-FileType=true";

QString mimePackagePath(const FileTypeTarget &t)
{
    return t.dataHome + QStringLiteral("/mime/packages/") + QLatin1String(kMimePackageName);
}

QString desktopEntryPath(const FileTypeTarget &t)
{
    return t.dataHome + QStringLiteral("/applications/") + QLatin1String(kDesktopEntryName);
}

// Desktop entry values: quote the program for the Exec key (the key's own
// escaping of backslash, quote, backtick and dollar inside quotes).
QString quotedExec(const QString &program)
{
    QString quoted;
    for (const QChar c : program) {
        // Two backslashes are written because the desktop entry's string escaping turns them into
        // one, which the Exec quoting rule then reads as escaping the next character; "/opt/a$b"
        // is written as "/opt/a\\$b" inside quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1String("\\\\");
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString xmlEscaped(const QString &text)
{
    // Escapes &, <, > and the double quote, which matters because the icon path goes inside a
    // quoted attribute.
    return text.toHtmlEscaped();
}

[[noreturn]] void fail(int code)
{
    throw EFileTypeError(code, QString::fromLocal8Bit(std::strerror(code)));
}

void writeFile(const QString &path, const QByteArray &content)
{
    // When errno holds no code, EACCES is reported instead, so the error always carries a code.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(errno ? errno : EACCES);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        fail(errno ? errno : EIO);
}

void removeIfOurs(const QString &path, const QByteArray &mark)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        fail(errno ? errno : EACCES);
    // The whole file is read and searched for the mark; a file without it is left in place and no
    // error is raised.
    const bool ours = file.readAll().contains(mark);
    file.close();
    if (ours && !QFile::remove(path))
        fail(errno ? errno : EACCES);
}

void runUpdateTools(const FileTypeTarget &t)
{
    if (!t.runUpdateTools)
        return;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // A tool not found on PATH is skipped; execute waits for the tool to end and its exit code is
    // not looked at.
    if (!mime.isEmpty())
        QProcess::execute(mime, { t.dataHome + QStringLiteral("/mime") });
    const QString desktop = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktop.isEmpty())
        QProcess::execute(desktop, { t.dataHome + QStringLiteral("/applications") });
}

} // namespace

FileTypeTarget FileTypeTarget::forRunningProgram(const QString &appFolder)
{
    FileTypeTarget t;
    t.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (t.dataHome.isEmpty())
        t.dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    // appFolder is joined without a separator, so it must end with one: "/opt/ovk/" gives
    // "/opt/ovk/Toolbars/FileType.ico".
    t.executable = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    t.iconFile = appFolder + QStringLiteral("Toolbars/FileType.ico");
    return t;
}

// The translated text keeps the "%d" and "%s" slots and they are filled by plain replacement: code
// 13 with "Permission denied" gives "Error creating file association:\r\n13 - Permission denied".
EFileTypeError::EFileTypeError(int code, const QString &text)
    : std::runtime_error(text.toStdString())
    , m_code(code)
    , m_message(Tr("Error creating file association:\r\n%d - %s")
                    .replace(QLatin1String("%d"), QString::number(code))
                    .replace(QLatin1String("%s"), text))
{
}

void registerFileType(const FileTypeTarget &t)
{
    const QString mime = QLatin1String(kMimeType);
    const QByteArray package =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <comment>Orvik Movie Catalog</comment>\n"
                       "    <icon name=\"%2\"/>\n"
                       "    <glob pattern=\"*.ovk\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(mime, xmlEscaped(t.iconFile))
            .toUtf8();
    const QByteArray entry = QStringLiteral("[Desktop Entry]\n"
                                            "Type=Application\n"
                                            "Name=Orvik Movie Catalog\n"
                                            "Comment=Orvik Movie Catalog\n"
                                            "Icon=%1\n"
                                            "Exec=%2 %f\n"
                                            "MimeType=%3;\n"
                                            "Terminal=false\n"
                                            "Categories=AudioVideo;Database;\n"
                                            "%4\n")
                                 .arg(t.iconFile, quotedExec(t.executable), mime, QLatin1String(kMarker))
                                 .toUtf8();
    // The MIME package is written first; when the desktop entry then fails, the package stays and
    // the cache tools are not run.
    writeFile(mimePackagePath(t), package);
    writeFile(desktopEntryPath(t), entry);
    runUpdateTools(t);
}

void unregisterFileType(const FileTypeTarget &t)
{
    // Each file is recognised by its own mark: the entry by the marker line, the package by its
    // type attribute.
    removeIfOurs(desktopEntryPath(t), kMarker);
    removeIfOurs(mimePackagePath(t), QByteArray("type=\"") + kMimeType + '"');
    runUpdateTools(t);
}

} // namespace mainwindow
