/*
 * Decides what a click on a card link may do. Web and mail schemes go to the browser, local paths
 * open as documents unless they look like programs, and any other scheme is refused. The program
 * check runs three tests in turn and refuses on the first that matches: the permission bit, the
 * content type from Qt's MIME database (including types that inherit a program type), and finally
 * the file suffix.
 */
#include "mainwindow/LinkPolicy.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStringList>

namespace mainwindow {

// A folder is never treated as a program, although folders usually carry the execute bit on Unix.
bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return false;
    if (info.isExecutable())
        return true;
    static const QStringList programTypes = { QStringLiteral("application/x-executable"),
                                              QStringLiteral("application/x-sharedlib"),
                                              QStringLiteral("application/x-shellscript"),
                                              QStringLiteral("application/x-msdownload"),
                                              QStringLiteral("application/x-ms-dos-executable"),
                                              QStringLiteral("application/x-desktop"),
                                              QStringLiteral("application/x-perl"),
                                              QStringLiteral("text/x-python"),
                                              QStringLiteral("application/x-java-archive"),
                                              QStringLiteral(
                                                  "application/vnd.microsoft.portable-executable") };
    // The MIME database looks at both the name and the content, so a program under a harmless name
    // can still be caught by its type. inherits() also accepts subtypes of the listed types.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString &name : programTypes)
        if (type.inherits(name))
            return true;
    static const QStringList programSuffixes = { QStringLiteral("exe"),      QStringLiteral("com"),
                                                 QStringLiteral("bat"),      QStringLiteral("cmd"),
                                                 QStringLiteral("sh"),       QStringLiteral("desktop"),
                                                 QStringLiteral("appimage"), QStringLiteral("jar"),
                                                 QStringLiteral("msi") };
    // The suffix is compared in lower case and only the part after the last dot counts, so
    // "Setup.EXE" gives "exe" and "x.tar.sh" gives "sh".
    return programSuffixes.contains(info.suffix().toLower());
}

LinkAction classifyLink(const QUrl &url, const QString &templateFolder)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto") || scheme == QLatin1String("ftp"))
        return LinkAction::OpenUrl;
    QString path;
    if (scheme == QLatin1String("file"))
        path = url.toLocalFile();
    else if (scheme.isEmpty() || scheme.size() == 1) // relative, or a drive letter
        path = url.toString();
    else
        return LinkAction::Refused;
    // The path is joined to the template folder as plain text, which relies on the folder ending
    // with "/". For example, "posters/a.jpg" is looked up inside that folder.
    if (QFileInfo(path).isRelative())
        path = templateFolder + path;
    // A missing file fails the permission test, so it is judged by its name and suffix alone.
    return isExecutableFile(path) ? LinkAction::Refused : LinkAction::OpenDocument;
}

} // namespace mainwindow
