#pragma once

#include "exchange/ExportRun.h"

#include <QList>
#include <QString>

namespace exchange {

struct CsvExportOptions
{
    QString delimiter = QStringLiteral(";"); // any length, not empty
    QString replaceDelimiter = QStringLiteral(","); // without quoting only
    bool columnTitles = false; // a first line of the fields' captions
    // Values holding the delimiter, a quote or a line break are enclosed in
    // double quotes with inner quotes doubled (RFC 4180), so nothing is lost.
    // Off gives the cleaned form: the delimiter replaced, line breaks turned
    // into blanks and double quotes into single ones, nothing quoted.
    bool quoteValues = true;
    // Text that a spreadsheet would take as a formula (starting with = + - @)
    // gets a leading apostrophe; plain numbers such as "-5" are left alone.
    bool protectFormulas = true;
    QList<int> fields; // exchange field ids, in column order
};

// One value as written into a line (exposed for the import's tests).
QString CsvValue(const QString &text, const CsvExportOptions &options);

// Writes the movies as delimited text, one line per movie ending with CR LF,
// UTF-8. EExportError for bad options or a file that cannot be written.
ExportResult ExportCsv(ExportSource &source, const QString &path, const CsvExportOptions &options);

} // namespace exchange
