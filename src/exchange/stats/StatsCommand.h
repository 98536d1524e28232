#pragma once

#include <QStringList>

class QTextStream;

namespace exchange::stats {

// The command line's "stats CATALOG [--user NAME]...": opens the catalog
// read-only and prints each statistic in built-in order, its caption and
// then one line per point ("  label<TAB>value"), at most ten. Up to five
// --user options name the users of "User Seen" and "User Not Seen" (the
// program's defaults User1 ... User5 otherwise). 1 with a message on `err`
// on bad arguments or a catalog that cannot be read.
int runStatsCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace exchange::stats
