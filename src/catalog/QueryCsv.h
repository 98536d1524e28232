#pragma once

#include "catalog/SqliteDb.h"

#include <QTextStream>

namespace catalog {

// Writes the rows of a prepared statement as CSV (RFC 4180): a header line of
// the column names, then one line per row, fields separated by commas and
// quoted when they hold a comma, a quote or a line break, lines ending in
// CR LF. Empty values (NULL) are empty fields; numbers are written in the
// fixed form (a point as the decimal separator), blobs in base64. Returns the
// number of rows written.
qint64 writeQueryCsv(SqlStatement &st, QTextStream &out);

// One CSV field.
QString csvField(const QString &value);

} // namespace catalog
