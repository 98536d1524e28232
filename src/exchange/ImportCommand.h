#pragma once

#include "exchange/ImportTable.h"

#include <QString>
#include <QStringList>

class QTextStream;

namespace exchange {

// Reads a delimited file into a table without mapping, the export's formula
// guard removed from the cells; empty lines are left out (the others keep
// their line numbers). EExportError naming the file when it cannot
// be read.
ImportTable ReadCsvTable(const QString &path, const QString &delimiter);

// The command line's "import CATALOG FILE [--format csv|xlsx|xls]
// [--delimiter C]": columns mapped by the header the export writes (or in
// field order without one), every row added in one transaction. Prints the
// number of movies added; with a bad cell prints its line and reason, writes
// nothing and gives 1.
int runImportCommand(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace exchange
