/*
 * Converts a Jet catalog file into an SQLite catalog. convertJetCatalog checks that the source
 * holds the catalog's own tables and builds the new file under a ".converting" name. Inside one
 * transaction, convertTable creates each table (from the schema script when it declares it,
 * otherwise from the Jet column types), copies its rows and checks the counts; indexes follow, and
 * the file is then renamed. convertJetCatalogInPlace runs that into a ".new" file, copies the
 * original to a free backup name and moves the result over the original. On any failure the
 * partial files are removed and an EDatabaseError is thrown.
 */
#include "catalog/jet/JetConverter.h"

#include "catalog/CatalogError.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "catalog/jet/JetReader.h"
#include "settings/Translation.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <filesystem>

namespace catalog {

namespace {

// Doubles each closing bracket so any name stays one identifier, e.g. "a]b" becomes "[a]]b]".
QString bracket(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// Maps each Jet kind to a type word of the schema script; a text column without a size gets 255,
// and a GUID gets VARCHAR(38).
QString typeOf(const JetReader::Column &c)
{
    using K = JetReader::Kind;
    switch (c.kind) {
    case K::Text:
        return QStringLiteral("VARCHAR(%1)").arg(c.size > 0 ? c.size : 255);
    case K::Memo:
        return QStringLiteral("LONGCHAR");
    case K::Bool:
        return QStringLiteral("BIT");
    case K::Byte:
    case K::Int16:
    case K::Int32:
        return c.autoNumber ? QStringLiteral("COUNTER") : QStringLiteral("INTEGER");
    case K::Single:
    case K::Double:
    case K::Numeric:
        return QStringLiteral("FLOAT");
    case K::Currency:
        return QStringLiteral("CURRENCY");
    case K::DateTime:
        return QStringLiteral("DATETIME");
    case K::Guid:
        return QStringLiteral("VARCHAR(38)");
    case K::Binary:
    case K::Ole:
        return QStringLiteral("LONGBINARY");
    case K::Other:
        return QStringLiteral("LONGCHAR");
    }
    // Reached only for a kind value outside the listed enumerators.
    return QStringLiteral("LONGCHAR");
}

// An autonumber column also becomes the primary key, named PK_ plus the table, e.g. "[ID] COUNTER
// CONSTRAINT [PK_DISCS] PRIMARY KEY".
QString columnDefinition(const QString &table, const JetReader::Column &c)
{
    QString def = bracket(c.name) + QLatin1Char(' ') + typeOf(c);
    if (c.autoNumber)
        def += QStringLiteral(" CONSTRAINT ") + bracket(QStringLiteral("PK_") + table) +
            QStringLiteral(" PRIMARY KEY");
    return def;
}

// The creation statement of each table the schema script declares, by
// upper-case table name.
QHash<QString, QString> schemaStatements()
{
    QHash<QString, QString> map;
    // The name is captured only as upper-case letters, digits and underscores, so the keys match
    // the name.toUpper() lookup in convertTable; statements that do not match are left out.
    static const QRegularExpression head(QStringLiteral("CREATE\\s+TABLE\\s+([A-Z0-9_]+)"));
    for (const QString &stmt : schemaCreateStatements()) {
        const auto m = head.match(stmt);
        if (m.hasMatch())
            map.insert(m.captured(1), stmt);
    }
    return map;
}

void removeDatabaseFiles(const QString &path)
{
    // Removes the database and its WAL, shared-memory and journal side files; a file that is not
    // there is simply skipped.
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(path + QLatin1String(suffix));
}

qint64 countRows(SqlConnection &db, const QString &table)
{
    SqlStatement st = db.prepareNative(QStringLiteral("SELECT COUNT(*) FROM ") + bracket(table));
    // Gives -1 when the count yields no row, so the row check in convertTable fails.
    return st.step() ? st.int64(0) : -1;
}

void convertTable(JetReader &reader, SqlConnection &db, const QString &name,
                  const QHash<QString, QString> &schema)
{
    JetReader::Table def;
    if (!reader.describe(name, def))
        throw EDatabaseError(reader.errorString());
    if (def.columns.isEmpty())
        throw EDatabaseError(Tr("The table %1 has no columns and cannot be converted.").arg(name));

    // For a known table the script statement runs first, then each Jet column the created table
    // lacks (names compared without case) is added by ALTER TABLE.
    const auto known = schema.constFind(name.toUpper());
    if (known != schema.constEnd()) {
        db.execute(*known);
        QStringList have;
        for (const ColumnInfo &c : db.columns(name))
            have << c.name.toUpper();
        for (const JetReader::Column &c : def.columns) {
            if (!have.contains(c.name.toUpper()))
                db.execute(
                    QStringLiteral("ALTER TABLE %1 ADD %2").arg(bracket(name), columnDefinition(name, c)));
        }
    } else {
        QStringList defs;
        for (const JetReader::Column &c : def.columns)
            defs << columnDefinition(name, c);
        db.execute(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(bracket(name), defs.join(QStringLiteral(", "))));
    }

    // Columns are listed in the order describe gave them, with positional marks, so row values are
    // bound by the same index.
    QStringList cols, marks;
    for (const JetReader::Column &c : def.columns) {
        cols << bracket(c.name);
        marks << QStringLiteral("?");
    }
    SqlStatement insert =
        db.prepareNative(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(bracket(name), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    qint64 read = 0;
    const bool ok = reader.readRows(name, [&](const QVariantList &row) {
        for (int i = 0; i < row.size(); ++i)
            insert.bind(i, toStorageValue(row.at(i)));
        insert.execute();
        // Resetting lets the one prepared statement run again for the next row.
        insert.reset();
        ++read;
        return true;
    });
    if (!ok)
        throw EDatabaseError(reader.errorString());

    const qint64 written = countRows(db, name);
    // Both the rows seen by the callback and the rows now in the table must equal the count
    // describe reported; e.g. 1200 expected but 1199 read throws, and the whole transaction rolls
    // back.
    if (read != def.rowCount || written != def.rowCount)
        throw EDatabaseError(Tr("The table %1 holds %2 rows, but %3 were read and %4 written. "
                                "The catalog was not converted.")
                                 .arg(name)
                                 .arg(def.rowCount)
                                 .arg(read)
                                 .arg(written));
}

} // namespace

JetConversionReport convertJetCatalog(const QString &jetPath, const QString &outPath,
                                      const ConversionProgress &progress, JetSource source)
{
    // An existing output file is never overwritten.
    if (QFileInfo::exists(outPath))
        throw EDatabaseError(Tr("The file %1 exists already.").arg(outPath));

    JetReader reader;
    if (!reader.open(jetPath))
        throw EDatabaseError(reader.errorString(), EDatabaseError::Kind::NotACatalog);
    // Decided before anything is written: a file whose table list lacks the
    // catalog's own tables (another program's database, or a file cut short)
    // is no catalog to convert.
    for (const char *needed : { "ARCHIVE", "ORVIKINFO" }) {
        // Only a CatalogOnly source must hold both ARCHIVE and ORVIKINFO; the first one missing
        // stops the conversion.
        if (source == JetSource::CatalogOnly &&
            !reader.tableNames().contains(QLatin1String(needed), Qt::CaseInsensitive))
            throw EDatabaseError(
                Tr("The file %1 is not a catalog (it has no table %2); nothing was converted.")
                    .arg(jetPath, QLatin1String(needed)),
                EDatabaseError::Kind::NotACatalog);
    }

    // Built under a temporary name and renamed when complete, so a kill at
    // any moment never leaves a half-made catalog under the final name.
    const QString part = outPath + QStringLiteral(".converting");
    // Leftovers of an earlier interrupted run are cleared before the new file is made.
    removeDatabaseFiles(part);
    JetConversionReport report;
    try {
        SqlConnection db;
        db.open(part, SqlConnection::OpenMode::Create);
        // Rows are copied as they are; a disc whose movie is gone stays.
        db.executeNative(QStringLiteral("PRAGMA foreign_keys=OFF"));
        const QHash<QString, QString> schema = schemaStatements();
        const QStringList tables = reader.tableNames();
        {
            // One transaction for all tables, so a failure in any table leaves nothing committed.
            SqlTransaction tx(db);
            for (int i = 0; i < tables.size(); ++i) {
                if (progress)
                    progress(tables.at(i), i, static_cast<int>(tables.size()));
                convertTable(reader, db, tables.at(i), schema);
                report.rows += countRows(db, tables.at(i));
            }
            tx.commit();
        }
        // Foreign keys go back on only after the copy is committed; the indexes are built on the
        // finished data.
        db.executeNative(QStringLiteral("PRAGMA foreign_keys=ON"));
        ensureCatalogIndexes(db);
        report.tables = static_cast<int>(tables.size());
        // Closed before the rename so the connection is done with the file before it moves.
        db.close();
    } catch (...) {
        // Clean up, then rethrow the original error unchanged.
        removeDatabaseFiles(part);
        throw;
    }
    // QFile::rename does not replace an existing file, so a file that appeared at outPath
    // meanwhile makes this fail.
    if (!QFile::rename(part, outPath)) {
        removeDatabaseFiles(part);
        throw EDatabaseError(Tr("The converted catalog cannot be saved as %1.").arg(outPath));
    }
    return report;
}

QString jetBackupPath(const QString &path)
{
    const QFileInfo fi(path);
    // E.g. "movies.mdb" gives "movies-jet4-backup.mdb", then "movies-jet4-backup-2.mdb", "-3" and
    // so on; with no suffix there is no dot.
    const QString base = fi.completeBaseName() + QStringLiteral("-jet4-backup");
    const QString suffix = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QString candidate = fi.dir().filePath(base + suffix);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = fi.dir().filePath(base + QStringLiteral("-%1").arg(n) + suffix);
    return candidate;
}

QString convertJetCatalogInPlace(const QString &path, const ConversionProgress &progress, JetSource source)
{
    const QString converted = path + QStringLiteral(".new");
    // Stale ".new" files are removed, since convertJetCatalog refuses an existing output.
    removeDatabaseFiles(converted);
    convertJetCatalog(path, converted, progress, source);
    // The original is copied to its backup name and the converted catalog then
    // renamed over it in one step, so a file stands at `path` at every moment.
    const QString backup = jetBackupPath(path);
    // Copying rather than renaming keeps the original at path until the converted file replaces
    // it.
    if (!QFile::copy(path, backup)) {
        removeDatabaseFiles(converted);
        throw EDatabaseError(
            Tr("The original catalog %1 cannot be copied to %2; nothing was changed.").arg(path, backup));
    }
    std::error_code ec;
    // std::filesystem::rename replaces an existing target, which QFile::rename would refuse;
    // encodeName gives the path in local file-system encoding.
    std::filesystem::rename(QFile::encodeName(converted).toStdString(), QFile::encodeName(path).toStdString(),
                            ec);
    if (ec) {
        // The original was never touched, so only the backup copy and the converted files are
        // removed.
        QFile::remove(backup);
        removeDatabaseFiles(converted);
        throw EDatabaseError(
            Tr("The converted catalog cannot take the place of %1; nothing was changed.").arg(path));
    }
    // The caller gets the backup's path.
    return backup;
}

} // namespace catalog
