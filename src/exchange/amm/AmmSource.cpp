/*
 * Reads an ".amm" file by having it copied into a temporary SQLite file and then loading chosen
 * tables whole into an AmmSource. ReadAmmFile checks the path, makes a temporary folder, has
 * mirrorJetDatabase write the copy there and hands the copy to ReadAmmTables. ReadAmmTables opens
 * the copy read-only, finds each wanted table whatever its letter case, and reads every column in
 * rowid order, turning each value back into the kind the Jet reader gives. Every path that returns
 * false empties `source` first, so a caller never sees half-read tables.
 */
#include "exchange/amm/AmmSource.h"

#include "catalog/CatalogError.h"
#include "catalog/SqliteDb.h"
#include "catalog/jet/JetIsolated.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace exchange::amm {

int AmmTable::column(const QString &name) const
{
    // A plain scan: when two columns differ only in letter case, the first one wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

QString tableNamed(const QStringList &names, const QString &wanted)
{
    // Returns the name spelled as the database has it, so it can go straight into the SELECT;
    // empty when no table matches.
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

QString bracket(const QString &name)
{
    QString n = name;
    // A "]" inside the name is doubled, so "a]b" becomes "[a]]b]".
    n.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + n + QLatin1Char(']');
}

// A stored value as the Jet reader gives it: the copy keeps dates as text,
// yes/no as -1/0 and currency as whatever number fits.
QVariant jetValue(const QVariant &stored, catalog::FieldKind kind)
{
    using catalog::FieldKind;
    // A null stays null whatever the column's kind.
    if (stored.isNull())
        return {};
    // Only qint64 and double count as numbers; text, blobs and other forms pass through unchanged
    // below.
    const bool number = stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double;
    switch (kind) {
    case FieldKind::Boolean:
        // Any non-zero number is true, so the stored -1 of a yes/no column gives true and 0 gives
        // false.
        return number ? QVariant(stored.toDouble() != 0) : stored;
    case FieldKind::DateTime: {
        const QDateTime dt = catalog::dateTimeFromStorage(stored);
        // Text that dateTimeFromStorage cannot parse is kept as stored rather than dropped.
        return dt.isValid() ? QVariant(dt) : stored;
    }
    case FieldKind::Float:
        return number ? QVariant(stored.toDouble()) : stored;
    default:
        return stored;
    }
}

// Names, kinds and the select list are built in the same order, so value i of each row belongs to
// table.columns[i]. Rows are appended, which relies on the caller having reset the table.
void readTable(catalog::SqlConnection &db, const QString &name, AmmTable &table)
{
    QList<catalog::FieldKind> kinds;
    QStringList selected;
    for (const catalog::ColumnInfo &c : db.columns(name)) {
        table.columns << c.name;
        kinds << c.kind;
        selected << bracket(c.name);
    }
    // Rows in the order they were copied, which is the file's.
    catalog::SqlStatement rows = db.prepareNative(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                      .arg(selected.join(QLatin1Char(',')), bracket(name)));
    while (rows.step()) {
        QVariantList row;
        row.reserve(kinds.size());
        for (int i = 0; i < kinds.size(); ++i)
            row << jetValue(rows.value(i), kinds.at(i));
        table.rows << row;
    }
}

} // namespace

bool ReadAmmTables(const QString &sqlitePath, AmmSource &source, QString *reason)
{
    // Reset first because readTable appends: without it a second call would add to the rows of the
    // first.
    source = AmmSource();
    const struct
    {
        const char *name;
        AmmTable *table;
    } wanted[] = {
        { "movies", &source.movies },
        { "images", &source.images },
        { "MediaType", &source.mediaTypes },
        { "Genres", &source.genres },
        { "GenresLink", &source.genresLink },
        { "Countries", &source.countries },
        { "CountryLink", &source.countryLink },
        { "Actors", &source.actors },
        { "ActorsLink", &source.actorsLink },
        { "DirectorLink", &source.directorLink },
        { "ScenarioLink", &source.scenarioLink },
    };
    try {
        catalog::SqlConnection db;
        db.open(sqlitePath, catalog::SqlConnection::OpenMode::ReadOnly);
        const QStringList names = db.tableNames();
        for (const auto &w : wanted) {
            const QString name = tableNamed(names, QString::fromLatin1(w.name));
            if (name.isEmpty()) {
                if (w.table == &source.movies) {
                    source = AmmSource();
                    if (reason)
                        *reason = Tr("it has no table \"movies\"; it is no All My Movies file");
                    return false;
                }
                // Every table but "movies" is optional and stays empty when missing.
                continue;
            }
            readTable(db, name, *w.table);
        }
    } catch (const catalog::EDatabaseError &e) {
        // An error while opening or reading any table throws away the tables already read.
        source = AmmSource();
        if (reason)
            *reason = e.message();
        return false;
    }
    return true;
}

bool ReadAmmFile(const QString &path, AmmSource &source, QString *error, const catalog::ChildWait &wait)
{
    source = AmmSource();
    auto fail = [&](const QString &reason) {
        source = AmmSource();
        if (error)
            *error = Tr("The file %1 cannot be read: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    };
    // A missing path or a folder is refused before any temporary folder is made.
    if (!QFileInfo(path).isFile())
        return fail(Tr("the file does not exist"));
    // The copy lives only while the tables are read.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/orvik-amm-XXXXXX"));
    if (!folder.isValid())
        return fail(folder.errorString());
    // The copy sits inside the temporary folder and goes with it when `folder` leaves scope at the
    // end of this function.
    const QString mirror = folder.filePath(QStringLiteral("source.sqlite"));
    try {
        // A child process with limits reads the file where the converter
        // program is at hand: a damaged file ends the child, not this program.
        catalog::mirrorJetDatabase(path, mirror, wait);
    } catch (const catalog::EDatabaseError &e) {
        source = AmmSource();
        // The exception's message is passed on as is, not wrapped in fail's "cannot be read" text.
        if (error)
            *error = e.message(); // names the file and the reason
        return false;
    }
    QString reason;
    // fail only runs when reading fails; it prefixes the reason with the file name and returns
    // false.
    return ReadAmmTables(mirror, source, &reason) || fail(reason);
}

} // namespace exchange::amm
