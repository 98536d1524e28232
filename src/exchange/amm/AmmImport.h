#pragma once

#include "catalog/Movie.h"
#include "catalog/SqliteDb.h"
#include "exchange/amm/AmmSource.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace catalog {
class CatalogSession;
}

namespace exchange::amm {

// A picture of a source movie: its bytes (any format the image reader
// knows) and whether it is the cover.
struct AmmImage
{
    QByteArray data;
    bool cover = false;
};

// What one row of "movies" becomes: the movie's fields, the source's
// modification time and its pictures in file order.
struct AmmMovie
{
    catalog::TMovie movie;
    QDateTime modified; // invalid when the source has none
    QList<AmmImage> images;
};

// Maps every row of "movies", in file order. Media type, genres, countries,
// cast, director and writer are looked up in the whole tables read (a link
// whose target row is missing is left out):
// - RATING: blanks removed, "." read as ",", cut to its leading digits r;
//   stored as r / 10, r above 100 taken as 100 (85 gives 8,5; 250 gives 10);
// - YEAR and RUNNING_TIME: the leading digits as a whole number ("0" when
//   there are none);
// - GENRE, COUNTRY, DIRECTOR, WRITER: the linked names joined with ", ";
//   CAST: each linked actor followed by "()", joined with ", "; a list field
//   stays empty without links;
// - RELEASE_DATE: "adddate" in the short date format (empty when it is no
//   date); USER1_SEEN: "-1" or "0".
std::vector<AmmMovie> MapAmmMovies(const AmmSource &source);

// The rating rule above on one source value ("8,5", "10", "0").
QString AmmRating(const QVariant &value);
// The leading digits of the trimmed text as a whole number; "0" for none.
QString AmmLeadingNumber(const QVariant &value);

// A movie value the catalog cannot store.
struct AmmProblem
{
    int movie = 0; // counted from 1 in the file's order
    QString title;
    int field = 0;
    QString reason;
};
// "Movie 3 (Alien), Year: '...' is not a valid integer value"
QString AmmProblemText(const AmmProblem &problem);

// Every value checked against the ARCHIVE columns; nothing is written.
QList<AmmProblem> CheckAmmMovies(const std::vector<AmmMovie> &movies,
                                 const QList<catalog::ColumnInfo> &archiveColumns);

// Told the progress window's caption and text with the position; returns
// false to cancel.
using AmmProgress = std::function<bool(const QString &caption, const QString &text, int done, int total)>;

struct AmmImportResult
{
    QList<qint64> ids; // the movies added, in the file's order
    QList<AmmProblem> problems; // values that cannot be stored: nothing written
    QString error; // the write failed (a picture, the catalog): nothing written
    bool cancelled = false; // nothing written
    int pictures = 0, thumbnails = 0; // files written
    QStringList unreadable; // pictures left out: their data are no picture ("Movie 2 (Alien)")

    bool ok() const { return problems.isEmpty() && error.isEmpty() && !cancelled; }
};

// Imports every source movie in one transaction. The cover of a movie (the
// last readable one when it has several) is written as a JPEG into the
// pictures folder and named in PICTURE; its other pictures become JPEGs in
// the thumbnails folder with a THUMBNAILS row each (INFOTEXT the file name
// without extension, PATH the file name). Names follow the picture naming
// rule with the movie's original title. Pictures with empty data are
// skipped. Nothing stays behind when the import fails or is cancelled: no
// movie, no picture file.
AmmImportResult ImportAmm(catalog::CatalogSession &session, const AmmSource &source,
                          const AmmProgress &progress = {});

// The progress texts with their numbers: "Importing data (2/10)".
QString AmmStepText(const char *text, int done, int total);

} // namespace exchange::amm
