#pragma once

#include "catalog/jet/JetIsolated.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace exchange::amm {

// One table of an ".amm" file, read whole: its column names and its rows in
// file order, values as the Jet reader gives them (null, bool, qint64,
// double, QDateTime, QString, QByteArray).
struct AmmTable
{
    QStringList columns;
    QList<QVariantList> rows;

    // The column's index, letter case ignored; -1 when the table has none.
    int column(const QString &name) const;
    // The row's value in that column; a null QVariant for a column of -1.
    static QVariant value(const QVariantList &row, int column)
    {
        return column >= 0 && column < row.size() ? row.at(column) : QVariant();
    }
};

// The tables the import reads. Only "movies" must exist; a missing other
// table reads as empty.
struct AmmSource
{
    AmmTable movies, images, mediaTypes;
    AmmTable genres, genresLink, countries, countryLink;
    AmmTable actors, actorsLink, directorLink, scenarioLink;
};

// Reads the tables of an ".amm" file (a Jet database): a child process with
// limits copies it into a temporary SQLite file (in this process when the
// converter program is not at hand), which ReadAmmTables reads and which is
// removed at the end. False with `error` naming the file and the reason when
// it cannot be read; `source` is then empty. `wait` is called now and then
// while the child runs (keep the window painting; false cancels).
bool ReadAmmFile(const QString &path, AmmSource &source, QString *error, const catalog::ChildWait &wait = {});

// Reads the tables from a SQLite copy of an ".amm" file, as the Jet
// conversion writes it, in the copy's row order. Values come as the Jet
// reader gives them: DATETIME columns as QDateTime, BIT as bool, FLOAT and
// CURRENCY as double (a value the copy holds in another form stays as it
// is). False with `reason` (without the file's name) when it cannot be read
// or has no table "movies"; `source` is then empty.
bool ReadAmmTables(const QString &sqlitePath, AmmSource &source, QString *reason);

} // namespace exchange::amm
