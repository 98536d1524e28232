#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// Reads the tables of an ".amm" file (a Jet database). False with `error`
// naming the file and the reason when it cannot be read; `source` is then
// empty.
bool ReadAmmFile(const QString &path, AmmSource &source, QString *error);

} // namespace exchange::amm
