#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Opening documents and starting programs. Nothing goes through a shell:
// programs get their arguments as a list, so values of a movie can never
// become shell syntax. Failures are not reported to the user (the functions
// return false for callers that care).

// Opens a path or web address in the desktop's default program.
bool OpenDocument(const QString &pathOrAddress);
// The same, a relative path taken from the working folder.
bool OpenDocumentIn(const QString &path, const QString &workingFolder);

// Starts `program` with `parameters` split into arguments as command lines are
// (quotes group, see CommandLine.h), in `workingFolder`. The program
// "EXPLORER.EXE" (any case) opens its parameters as a folder in the desktop's
// file manager instead.
bool RunProgram(const QString &program, const QString &parameters, const QString &workingFolder = QString());
// Starts `program` with ready arguments, detached, in `workingFolder` (empty:
// the current folder). On failure `error` gets the system's reason.
bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder,
                  QString *error = nullptr);

// Opens the help page of a context number: AppFolder + "Help/<number>.html",
// or AppFolder + "Help/index.html" when the page is missing.
bool ShowHelpTopic(int contextNumber);
// The page ShowHelpTopic opens (empty when there is none).
QString HelpTopicPath(int contextNumber);

// Test seam: when set, receives what would be handed to the desktop (the URL
// to open, or the program, arguments and folder to start) instead.
struct ShellRequest
{
    enum Kind { OpenUrl, StartProgram } kind;
    QString target;
    QStringList arguments;
    QString folder;
};
void SetShellInterceptor(std::function<bool(const ShellRequest &)> interceptor);
