#pragma once

#include "exchange/amm/AmmSource.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>

namespace ammtest {

inline exchange::amm::AmmTable table(const QStringList &columns, const QList<QVariantList> &rows = {})
{
    return exchange::amm::AmmTable { columns, rows };
}

// A small picture in a format other than JPEG.
inline QByteArray png(const QColor &colour = Qt::red)
{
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
    s.movies = table({ QStringLiteral("MovieId"), QStringLiteral("adddate"), QStringLiteral("comments"),
                       QStringLiteral("description"), QStringLiteral("length"), QStringLiteral("medialabel"),
                       QStringLiteral("movienum"), QStringLiteral("mediatypeID"), QStringLiteral("name"),
                       QStringLiteral("originaltitle"), QStringLiteral("rating"), QStringLiteral("seen"),
                       QStringLiteral("subtitles"), QStringLiteral("url"), QStringLiteral("year"),
                       QStringLiteral("Modified") });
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
    QVariantList row(s.movies.columns.size());
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = s.movies.column(it.key());
        Q_ASSERT(c >= 0);
        row[c] = it.value();
    }
    s.movies.rows << row;
}

inline void addImage(exchange::amm::AmmSource &s, qint64 movie, const QByteArray &data, bool cover)
{
    s.images.rows << QVariantList { qint64(s.images.rows.size() + 1), movie, data, cover };
}

} // namespace ammtest
