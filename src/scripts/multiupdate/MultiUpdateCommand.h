#pragma once

#include <QStringList>

class QTextStream;

namespace scripts {

// orvikmc-cli multiupdate CATALOG SCRIPT [--ids 1,2,3] [--by-title] [--exclude NAMES] [--stop-at-failure]
// Runs an information script over movies of a catalog (every movie, in id
// order, without --ids) and writes what it sets into each, as the Multi
// Update window does with its results window off. NAMES are field names
// joined with "|" as in Scripts.ini ("Picture|Comments"); they are left
// alone besides the script's own excluded fields. Prints one line per movie,
// "ID<TAB>updated|not-updated|failed|gone|canceled<TAB>title<TAB>reason",
// then "Updated N / M". SCRIPT is a path or a file of the Scripts folder of
// `appFolder`. Returns 0 when the walk completed, 1 when the catalog or the
// script failed or the walk stopped at a failure, 2 for bad arguments.
int RunMultiUpdateCommand(const QStringList &args, const QString &appFolder, QTextStream &out,
                          QTextStream &err);

} // namespace scripts
