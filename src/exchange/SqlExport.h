#pragma once

#include "exchange/ExportRun.h"

#include <QList>
#include <QString>

namespace exchange {

struct SqlExportOptions
{
    QString tableName = QStringLiteral("Movies");
    bool update = false; // UPDATE ... WHERE ID = n instead of INSERT
    bool dropTable = false; // DROP TABLE IF EXISTS first
    bool createTable = true; // CREATE TABLE before the rows
    QList<int> fields; // exchange field ids, in column order
    // A PICTURENAME column with the file name of each movie's picture, and the
    // picture copied beside the output file.
    bool pictureNames = false;
    bool copyOnlyNew = false; // keep picture files already beside the output
};

// A text as an SQL string literal: in single quotes, inner ones doubled, each
// line break written as "|" so that every statement stays on one line.
QString SqlStringLiteral(const QString &text);
// The table name as written: a whole number gets "_" in front; a name that is
// not a plain identifier (letters, digits, "_") is written as a quoted
// identifier. EExportError for an empty name.
QString SqlTableName(const QString &name);

// Writes the movies as an SQL script, one statement per line ending with
// CR LF, UTF-8. Every value is a quoted literal; nothing of a value reaches
// the script unquoted.
ExportResult ExportSql(ExportSource &source, const QString &path, const SqlExportOptions &options);

} // namespace exchange
