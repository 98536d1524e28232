#pragma once

#include <QString>
#include <functional>

// Converts a catalog kept in the Jet 4.0 format into a new catalog file:
// every table (also tables the schema does not name, also names with blanks),
// every row and every column, with types mapped (text -> VARCHAR(n), memo ->
// LONGCHAR, byte/integer/long -> INTEGER, single/double/decimal -> FLOAT,
// currency -> CURRENCY, date -> DATETIME, boolean -> BIT, autonumber ->
// COUNTER keeping its values, OLE and binary -> LONGBINARY, GUID ->
// VARCHAR(38)). The catalog's own tables are made from the schema script, so
// they keep their keys and cascading deletes; columns the script does not name
// are added to them. The usual open of the new file then runs the upgrade.
//
// Nothing is lost or half made: the rows of every table are counted on both
// sides, and any difference or error stops the conversion with a message and
// removes the partial file. The original file is only ever read.

namespace catalog {

struct JetConversionReport
{
    int tables = 0;
    qint64 rows = 0;
};

using ConversionProgress = std::function<void(const QString &table, int index, int count)>;

// What a conversion accepts. A catalog's table list holds ARCHIVE and
// ORVIKINFO; anything else (another program's database, a file cut short) is
// refused before anything is written. AnyDatabase converts every Jet file (the
// conversion's own tests, which have no Jet catalog to hand).
enum class JetSource { CatalogOnly, AnyDatabase };

// Writes a new catalog at `outPath` (which must not exist). Throws
// EDatabaseError with a clear text on any failure; no file is left at
// `outPath` then.
JetConversionReport convertJetCatalog(const QString &jetPath, const QString &outPath,
                                      const ConversionProgress &progress = {},
                                      JetSource source = JetSource::CatalogOnly);

// The name the original file keeps when a converted catalog takes its place:
// "Movies.ovk" -> "Movies-jet4-backup.ovk" (numbered when that exists).
QString jetBackupPath(const QString &path);

// Converts the file at `path` and puts the new catalog in its place; the
// original is kept as jetBackupPath(path). A kill at any moment leaves either
// the original or the converted catalog at `path`. Returns the backup's path.
QString convertJetCatalogInPlace(const QString &path, const ConversionProgress &progress = {},
                                 JetSource source = JetSource::CatalogOnly);

} // namespace catalog
