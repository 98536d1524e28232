#pragma once

#include <QString>
#include <QStringList>

// Splitting of command lines and parameter strings. An argument ends at a
// character with a code up to 32 (a blank or a control character) outside
// quotes; a double quote switches quoting on and off and is dropped, so blanks
// inside quotes stay; characters up to 32 between arguments are skipped.
QStringList SplitCommandLine(const QString &commandLine);

// On a command-line string whose first argument is the program: the number of
// arguments after the program, and argument k (1 is the first after the
// program, 0 the program itself; empty beyond the last).
int CommandLineArgCount(const QString &commandLine);
QString CommandLineArg(int k, const QString &commandLine);

// The same for the running process. Its arguments arrive already split (the
// desktop and the shell do that on this system), so they are taken as they
// are; argument 0 is the executable's full path.
int CommandLineArgCount();
QString CommandLineArg(int k);
