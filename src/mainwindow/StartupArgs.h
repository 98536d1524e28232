#pragma once

#include <QString>
#include <QStringList>

// The command line of the catalog program (switches in any letter case):
//   <catalog>          the catalog to open, made a full path
//   /ASSOC, /UNASSOC   register or remove the ".ovk" file type, then end
//   /DP                accepted, needs a catalog argument
//   /WIZARD <value>    accepted with its value, needs a catalog argument
// An unknown switch, a second catalog, "/WIZARD" without its value, or /DP or
// /WIZARD without a catalog end the program with exit code 1.
//
// Paths on this desktop begin with "/" as well: an argument that is no known
// switch but contains a second "/" or names an existing file is a catalog.

namespace mainwindow {

enum class StartAction { Run, Assoc, Unassoc, Fail };

struct StartupArgs
{
    StartAction action = StartAction::Run;
    QString catalog; // full path, or empty
    bool dp = false;
    QString wizard;
    QString error; // why the arguments were refused
};

// args: the arguments after the program's own path.
StartupArgs parseStartupArgs(const QStringList &args, const QString &workingFolder);

// Exit codes of the program.
constexpr int kExitOk = 0;
constexpr int kExitBadArguments = 1;
constexpr int kExitAssocFailed = 2;

} // namespace mainwindow
