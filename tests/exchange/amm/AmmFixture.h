/*
 * Builds in-memory AmmSource tables shaped like the other program's file, and writes them to
 * SQLite the way the Jet conversion copies such a file. emptySource gives every table its columns
 * and no rows. addMovie then appends rows matched to those columns by name, and addImage appends
 * rows in a fixed column order; png supplies small picture bytes for them. writeSqliteCopy takes
 * the finished tables, types each column through jetTypeOf from its first non-null value, and
 * inserts the rows as they are. This lets tests compare movies mapped from the copy with movies
 * mapped from the tables.
 */
#pragma once

#include "catalog/SqliteDb.h"
#include "exchange/amm/AmmSource.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>

namespace ammtest {

inline exchange::amm::AmmTable table(const QStringList &columns, const QList<QVariantList> &rows = {})
{
    // With the default empty row list, the table has columns only.
    return exchange::amm::AmmTable { columns, rows };
}

// A small picture in a format other than JPEG.
inline QByteArray png(const QColor &colour = Qt::red)
{
    // An 8 by 6 image of one colour, encoded as PNG into a byte array through a write-only buffer.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A source shaped like the other program's file: the "movies" columns and
// the link tables, empty.
inline exchange::amm::AmmSource emptySource()
{
    exchange::amm::AmmSource s;
    // These names and their order are the movie columns; addMovie places each value by its column
    // name.
    s.movies = table({ QStringLiteral("MovieId"), QStringLiteral("adddate"), QStringLiteral("comments"),
                       QStringLiteral("description"), QStringLiteral("length"), QStringLiteral("medialabel"),
                       QStringLiteral("movienum"), QStringLiteral("mediatypeID"), QStringLiteral("name"),
                       QStringLiteral("originaltitle"), QStringLiteral("rating"), QStringLiteral("seen"),
                       QStringLiteral("subtitles"), QStringLiteral("url"), QStringLiteral("year"),
                       QStringLiteral("Modified") });
    // Image rows run ImageID, MovieID, image, cover, and addImage fills them in exactly this
    // order.
    s.images = table({ QStringLiteral("ImageID"), QStringLiteral("MovieID"), QStringLiteral("image"),
                       QStringLiteral("cover") });
    s.mediaTypes = table({ QStringLiteral("MediaTypeID"), QStringLiteral("MediaTypeName") });
    s.genres = table({ QStringLiteral("GenreID"), QStringLiteral("Name") });
    s.genresLink = table({ QStringLiteral("MovieID"), QStringLiteral("GenreID") });
    s.countries = table({ QStringLiteral("CountryID"), QStringLiteral("Name") });
    s.countryLink = table({ QStringLiteral("MovieID"), QStringLiteral("CountryID") });
    s.actors = table({ QStringLiteral("ActorID"), QStringLiteral("Name") });
    s.actorsLink = table({ QStringLiteral("MovieID"), QStringLiteral("ActorID") });
    s.directorLink = table({ QStringLiteral("MovieID"), QStringLiteral("ActorID") });
    s.scenarioLink = table({ QStringLiteral("MovieID"), QStringLiteral("ActorID") });
    return s;
}

// A movie row with the values given by column name; the rest null.
inline void addMovie(exchange::amm::AmmSource &s, const QVariantMap &values)
{
    // The row starts with one null per column, so any column not named in values stays null.
    QVariantList row(s.movies.columns.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        // An unknown column name gives a negative index, which the assertion stops in debug
        // builds.
        const int c = s.movies.column(it.key());
        Q_ASSERT(c >= 0);
        row[c] = it.value();
    }
    s.movies.rows << row;
}

inline void addImage(exchange::amm::AmmSource &s, qint64 movie, const QByteArray &data, bool cover)
{
    // ImageID is the current row count plus one, so images get ids 1, 2, 3 in the order they were
    // added.
    s.images.rows << QVariantList { qint64(s.images.rows.size() + 1), movie, data, cover };
}

// The type word the Jet conversion gives a column holding such values.
inline QString jetTypeOf(const QVariant &value)
{
    // Only the value's type id decides the result. A null QVariant, a string or any other type
    // falls through to VARCHAR(255).
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QStringLiteral("DATETIME");
    case QMetaType::Bool:
        return QStringLiteral("BIT");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("INTEGER");
    case QMetaType::Double:
        return QStringLiteral("FLOAT");
    case QMetaType::QByteArray:
        return QStringLiteral("LONGBINARY");
    default:
        return QStringLiteral("VARCHAR(255)");
    }
}

// Writes the tables into a SQLite file as the Jet conversion copies an ".amm"
// file: each column typed as the conversion types the Jet column that holds
// its first value, values stored as the conversion stores them.
inline void writeSqliteCopy(const QString &path, const exchange::amm::AmmSource &s)
{
    // Maps each SQLite table name to its source table. A table with no columns is skipped, so a
    // source whose movies table was reset writes no movies table.
    const std::pair<const char *, const exchange::amm::AmmTable *> tables[] = {
        { "movies", &s.movies },
        { "images", &s.images },
        { "MediaType", &s.mediaTypes },
        { "Genres", &s.genres },
        { "GenresLink", &s.genresLink },
        { "Countries", &s.countries },
        { "CountryLink", &s.countryLink },
        { "Actors", &s.actors },
        { "ActorsLink", &s.actorsLink },
        { "DirectorLink", &s.directorLink },
        { "ScenarioLink", &s.scenarioLink },
    };
    catalog::SqlConnection db;
    db.open(path, catalog::SqlConnection::OpenMode::Create);
    for (const auto &[name, table] : tables) {
        if (table->columns.isEmpty())
            continue;
        QStringList defs, marks;
        for (int c = 0; c < table->columns.size(); ++c) {
            // first keeps the first non-null value in column c across all rows. With no rows, or
            // only nulls, it stays null and the column becomes VARCHAR(255). For example,
            // linkedSource's year column starts with "1955 (restored)" and so becomes
            // VARCHAR(255).
            QVariant first;
            for (const QVariantList &row : table->rows)
                if (first.isNull())
                    first = exchange::amm::AmmTable::value(row, c);
            defs << QStringLiteral("[%1] %2").arg(table->columns[c], jetTypeOf(first));
            marks << QStringLiteral("?");
        }
        // Table and column names go in square brackets, and the insert gets one placeholder per
        // column.
        db.executeNative(QStringLiteral("CREATE TABLE [%1] (%2)").arg(QLatin1String(name), defs.join(u',')));
        catalog::SqlStatement insert = db.prepareNative(
            QStringLiteral("INSERT INTO [%1] VALUES (%2)").arg(QLatin1String(name), marks.join(u',')));
        for (const QVariantList &row : table->rows) {
            // One prepared insert serves every row, reset before each row is bound and executed.
            insert.reset();
            insert.bindAll(row);
            insert.execute();
        }
    }
}

} // namespace ammtest
