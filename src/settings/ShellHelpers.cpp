/*
 * Hands documents, web addresses and programs to the desktop. OpenDocumentIn sends strings with a
 * scheme straight to openUrl and turns any other string into an absolute local file URL.
 * RunProgram either redirects EXPLORER.EXE to that path or splits its parameters and calls
 * StartProgram, which starts a detached process. Before reaching the desktop, openUrl and
 * StartProgram check a process-wide interceptor; when one is set, it alone gets the request and
 * its return value is the result. Help pages resolve to a numbered file in the application's Help
 * folder, with index.html as the fallback.
 */
#include "settings/ShellHelpers.h"

#include "settings/AppInfo.h"
#include "settings/CommandLine.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace {

// A function-local static that stays empty until SetShellInterceptor sets it.
std::function<bool(const ShellRequest &)> &interceptor()
{
    static std::function<bool(const ShellRequest &)> f;
    return f;
}

// The busy cursor while the desktop is asked, in programs with a window.
class BusyCursor
{
public:
    // Only a GUI application can change the cursor. In a console application, m_on is false and
    // the constructor and destructor do nothing. The destructor restores the cursor on every
    // return path.
    BusyCursor()
        : m_on(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_on;
};

bool openUrl(const QUrl &url)
{
    if (interceptor())
        return interceptor()({ ShellRequest::OpenUrl, url.toString(), {}, {} });
    BusyCursor busy;
    return QDesktopServices::openUrl(url);
}

bool looksLikeAddress(const QString &s)
{
    // "C:\..." and plain paths are files; "scheme:..." with a scheme of two or
    // more letters is an address (http:, https:, mailto:, file:).
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    // Rejects strings with no colon (-1), a leading colon, or a one-letter drive: in "C:\x" the
    // colon sits at 1.
    if (colon < 2)
        return false;
    // A scheme may hold only letters, digits, '+', '-' and '.', so "my file:x" counts as a path.
    for (qsizetype i = 0; i < colon; ++i) {
        const QChar c = s.at(i);
        if (!c.isLetterOrNumber() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

} // namespace

void SetShellInterceptor(std::function<bool(const ShellRequest &)> f)
{
    interceptor() = std::move(f);
}

bool OpenDocumentIn(const QString &path, const QString &workingFolder)
{
    if (path.isEmpty())
        return false;
    if (looksLikeAddress(path))
        return openUrl(QUrl(path));
    // A relative path is resolved against the working folder, or against the current folder when
    // none is given.
    const QString full = workingFolder.isEmpty() ? QFileInfo(path).absoluteFilePath()
                                                 : QDir(workingFolder).absoluteFilePath(path);
    return openUrl(QUrl::fromLocalFile(full));
}

bool OpenDocument(const QString &pathOrAddress)
{
    return OpenDocumentIn(pathOrAddress, QString());
}

bool RunProgram(const QString &program, const QString &parameters, const QString &workingFolder)
{
    // Every quote is removed, not just the outer ones, and blanks are trimmed. For example,
    // "\"C:\\Docs\"" becomes C:\Docs.
    if (program.compare(QLatin1String("EXPLORER.EXE"), Qt::CaseInsensitive) == 0) {
        QString folder = parameters;
        folder.remove(QLatin1Char('"'));
        return OpenDocumentIn(folder.trimmed(), workingFolder);
    }
    return StartProgram(program, SplitCommandLine(parameters), workingFolder);
}

bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                  QString *error)
{
    if (interceptor())
        return interceptor()({ ShellRequest::StartProgram, program, arguments, workingFolder });
    BusyCursor busy;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    // The process is not kept or watched, so only a failure to start is reported.
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

QString HelpTopicPath(int contextNumber)
{
    // For example, context 42 gives Help/42.html, then Help/index.html, and an empty string when
    // neither exists.
    const QString folder = AppFolder() + QStringLiteral("Help/");
    const QString page = folder + QString::number(contextNumber) + QStringLiteral(".html");
    if (QFileInfo::exists(page))
        return page;
    const QString index = folder + QStringLiteral("index.html");
    return QFileInfo::exists(index) ? index : QString();
}

bool ShowHelpTopic(int contextNumber)
{
    const QString page = HelpTopicPath(contextNumber);
    // An empty path returns false without asking the desktop.
    return !page.isEmpty() && OpenDocument(page);
}
