#pragma once

#include "catalog/SqliteDb.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace catalog {

// The schema version a catalog is brought to by its first open.
inline const QString SchemaVersion = QStringLiteral("1.0.3");

// Steps of the file's format beyond the schema version, counted in the file
// header (PRAGMA user_version): 1 = every text column has the catalog's
// collation. New catalogs are made at the last step.
inline constexpr int CatalogFormatStep = 1;
int catalogFormatStep(SqlConnection &db);
// Takes an open catalog through the steps it lacks; `progress` hears what is
// being done. Runs outside any open transaction.
void upgradeCatalogFormat(SqlConnection &db, const std::function<void(const QString &)> &progress = {});

// The schema script "TABLES" as it is stored in the program.
QString schemaScript();

struct SchemaColumn
{
    int table; // index into SchemaInfo::tables
    QString descriptor; // NAME-TYPE[-SIZE], e.g. MEDIA_LABEL-VARCHAR-30, [YEAR]-INTEGER
};

// What the schema script declares: SchemaTables and SchemaColumns.
struct SchemaInfo
{
    QStringList tables;
    QList<SchemaColumn> columns;
};

// Reads the tables and column descriptors from the upper-cased script.
SchemaInfo ReadSchemaScript(const QString &script = schemaScript());

// The creation statements cut from the upper-cased script, with the schema
// version put into the version table's defaults.
QStringList schemaCreateStatements(const QString &script = schemaScript());

// Makes a new, empty catalog file (an existing file of that name is replaced).
// A failure leaves no file behind. `progress` hears each step's text.
void createCatalogFile(const QString &path, const std::function<void(const QString &)> &progress = {});

// NAME-TYPE-SIZE (or NAME-TYPE when the size is 0) of a column of the file.
QString describeColumn(const ColumnInfo &column);

// The statements that bring a file's tables in line with the script (after
// a table "Paste Errors" has been dropped). Exposed for tests.
QStringList reconcileStatements(SqlConnection &db, const SchemaInfo &schema);

// The columns the script declares that the file's tables lack ("ARCHIVE.ORIGINAL_TITLE").
QStringList missingSchemaColumns(SqlConnection &db, const SchemaInfo &schema);

// Drops "Paste Errors", then runs the statements one by one; the first
// failing one stops with its error, those before it stay done.
void ReconcileSchema(SqlConnection &db, const SchemaInfo &schema);

// The indexes every catalog has on its detail keys (made when missing).
void ensureCatalogIndexes(SqlConnection &db);

} // namespace catalog
