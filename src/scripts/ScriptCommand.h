#pragma once

#include <QStringList>

class QTextStream;

namespace scripts {

// orvikmc-cli script SCRIPT --title TEXT [--catalog FILE --movie ID] [--pick N] [--check]
// Runs an information script without a window through the same host as the
// program: pick lists are answered by their first item (the pick tree by its
// N-th item), and every field the script sets is printed as "NAME<TAB>value"
// (NAME the script constant, line breaks as "\n"). --check only compiles.
// `args` are the words after "script"; `appFolder` holds the Scripts folder.
// Returns the exit code: 0 done, 1 script error, 2 bad arguments.
int RunScriptCommand(const QStringList &args, const QString &appFolder, QTextStream &out, QTextStream &err);

} // namespace scripts
