/*
 * Imports movies from the tables of an AMM source in three stages. MapAmmMovies turns each movies
 * row into a TMovie with its images and modified time, resolving lookup ids through the name
 * tables and link tables. CheckAmmMovies tries every mapped value against the ARCHIVE column it
 * will be stored in. ImportAmm runs both and stops on any problem before writing anything; it then
 * decodes and writes pictures, adds the movies in one transaction, restamps modified dates, and
 * commits the picture files only after the database commit. Ids are compared as keyOf text keys,
 * so 5, 5.0 and "5" meet across tables.
 */
#include "exchange/amm/AmmImport.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/FieldIds.h"
#include "catalog/Formats.h"
#include "media/PictureFiles.h"
#include "settings/Translation.h"

#include <QFileInfo>
#include <QHash>
#include <cmath>

namespace exchange::amm {

using namespace catalog;

namespace {

// A value as text: whole numbers without a fraction, dates in the short
// date format.
QString textOf(const QVariant &v)
{
    // Invalid or null values give empty text. A double is written with 15 significant digits, so
    // 5.0 gives "5" and 2.5 gives "2.5". Booleans become "-1" or "0".
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        return QString::number(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return formatShortDate(v.toDateTime().date());
    case QMetaType::QDate:
        return formatShortDate(v.toDate());
    default:
        return v.toString();
    }
}

// The key of an id column: "5" for 5, 5.0 and "5".
QString keyOf(const QVariant &v)
{
    // The whole-number and range tests keep the cast to qint64 exact. 5.5 falls through to
    // toString and gives "5.5", and text is trimmed so " 5" gives "5".
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
    }
    return v.toString().trimmed();
}

// Empty text gives an invalid QDateTime, which callers test with isValid.
QDateTime dateTimeOf(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString text = v.toString().trimmed();
    return text.isEmpty() ? QDateTime() : parseShortDateTime(text);
}

// Text is compared trimmed and lower-cased, so "TRUE", "yes", "-1" and "1" count as seen, while
// "no" does not. Any other valid value counts when its number is non-zero. Null or invalid values
// give "0".
QString seenOf(const QVariant &v)
{
    bool yes = false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        yes = t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("-1") ||
            t == QLatin1String("1");
    } else if (v.isValid() && !v.isNull()) {
        yes = v.toDouble() != 0;
    }
    return yes ? QStringLiteral("-1") : QStringLiteral("0");
}

// For example, "120 min" gives "120", and "abc" gives empty text.
QString leadingDigits(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) >= u'0' && text.at(n) <= u'9')
        ++n;
    return text.left(n);
}

// Names by id ("GenreID" -> "Name").
QHash<QString, QString> namesById(const AmmTable &table, const char *idColumn)
{
    // When an id appears twice, the first row's name is kept. A table without the id column gives
    // an empty map.
    QHash<QString, QString> names;
    const int id = table.column(QString::fromLatin1(idColumn));
    const int name = table.column(QStringLiteral("Name"));
    if (id < 0)
        return names;
    for (const QVariantList &row : table.rows) {
        const QString key = keyOf(AmmTable::value(row, id));
        if (!names.contains(key))
            names.insert(key, textOf(AmmTable::value(row, name)));
    }
    return names;
}

// The linked names of each movie, in the link table's order.
QHash<QString, QStringList> linkedNames(const AmmTable &links, const char *targetColumn,
                                        const QHash<QString, QString> &names)
{
    // A link row whose target id has no name is skipped. Names keep the link table's row order,
    // and a table missing either column gives an empty map.
    QHash<QString, QStringList> byMovie;
    const int movie = links.column(QStringLiteral("MovieID"));
    const int target = links.column(QString::fromLatin1(targetColumn));
    if (movie < 0 || target < 0)
        return byMovie;
    for (const QVariantList &row : links.rows) {
        const auto name = names.constFind(keyOf(AmmTable::value(row, target)));
        if (name != names.cend())
            byMovie[keyOf(AmmTable::value(row, movie))] << *name;
    }
    return byMovie;
}

// The fields the mapping sets, checked before anything is written.
const int kMappedFields[] = { fRelease_Date, fComments,     fPlot_Original,    fRunning_Time,   fMedia,
                              fMedia_Label,  fMedia_format, fTranslated_Title, fOriginal_Title, fRating,
                              fUser1_Seen,   fSubtitles,    fWebsite,          fYear,           fGenre,
                              fCountry,      fCast,         fDirector,         fWriter };

// Thrown from the progress check to leave the nested loops and the addMovies callback at once, and
// caught only at the end of ImportAmm.
struct Cancelled
{
};

} // namespace

// For example, 75 gives "7,5", 80 gives "8", and 250 is capped at 100 and gives "10". Reading
// stops at the first non-digit, so 7.5 gives "7,5", then digits "7", then "0,7". Text with no
// leading digit gives "0".
QString AmmRating(const QVariant &value)
{
    QString t = textOf(value);
    t.remove(u' ');
    t.replace(u'.', u',');
    const QString digits = leadingDigits(t.trimmed());
    if (digits.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    qint64 r = digits.toLongLong(&ok);
    if (!ok || r > 100)
        r = 100; // only a number too long for 64 bits fails here
    return r % 10 == 0 ? QString::number(r / 10) : QStringLiteral("%1,%2").arg(r / 10).arg(r % 10);
}

// For example, "120 min" gives "120", "007" gives "7", and empty or non-numeric text gives "0".
QString AmmLeadingNumber(const QVariant &value)
{
    const QString digits = leadingDigits(textOf(value).trimmed());
    if (digits.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const qint64 n = digits.toLongLong(&ok);
    return ok ? QString::number(n) : digits; // too long: the check names it
}

std::vector<AmmMovie> MapAmmMovies(const AmmSource &source)
{
    // Each column index is looked up once, by name, for all rows.
    const AmmTable &m = source.movies;
    const int cId = m.column(QStringLiteral("MovieID"));
    const int cAdd = m.column(QStringLiteral("adddate"));
    const int cComments = m.column(QStringLiteral("comments"));
    const int cDescription = m.column(QStringLiteral("description"));
    const int cLength = m.column(QStringLiteral("length"));
    const int cMediaLabel = m.column(QStringLiteral("medialabel"));
    const int cMovieNum = m.column(QStringLiteral("movienum"));
    const int cMediaType = m.column(QStringLiteral("mediatypeID"));
    const int cName = m.column(QStringLiteral("name"));
    const int cOriginal = m.column(QStringLiteral("originaltitle"));
    const int cRating = m.column(QStringLiteral("rating"));
    const int cSeen = m.column(QStringLiteral("seen"));
    const int cSubtitles = m.column(QStringLiteral("subtitles"));
    const int cUrl = m.column(QStringLiteral("url"));
    const int cYear = m.column(QStringLiteral("year"));
    const int cModified = m.column(QStringLiteral("Modified"));

    // When MediaTypeID is missing, no media types are mapped, and every movie gets an empty
    // fMedia_format.
    QHash<QString, QString> mediaTypes;
    {
        const int id = source.mediaTypes.column(QStringLiteral("MediaTypeID"));
        const int name = source.mediaTypes.column(QStringLiteral("MediaTypeName"));
        for (const QVariantList &row : source.mediaTypes.rows)
            if (id >= 0)
                mediaTypes.insert(keyOf(AmmTable::value(row, id)), textOf(AmmTable::value(row, name)));
    }
    const QHash<QString, QString> actors = namesById(source.actors, "ActorID");
    const QHash<QString, QStringList> genres =
        linkedNames(source.genresLink, "GenreID", namesById(source.genres, "GenreID"));
    const QHash<QString, QStringList> countries =
        linkedNames(source.countryLink, "CountryID", namesById(source.countries, "CountryID"));
    const QHash<QString, QStringList> cast = linkedNames(source.actorsLink, "ActorID", actors);
    const QHash<QString, QStringList> directors = linkedNames(source.directorLink, "ActorID", actors);
    const QHash<QString, QStringList> writers = linkedNames(source.scenarioLink, "ActorID", actors);

    // Images are grouped by movie key in table order. Data that is not a byte array is kept as
    // empty bytes, which ImportAmm skips. The cover flag is read with the same rules as seen.
    QHash<QString, QList<AmmImage>> images;
    {
        const AmmTable &t = source.images;
        const int movie = t.column(QStringLiteral("MovieID"));
        const int data = t.column(QStringLiteral("image"));
        const int cover = t.column(QStringLiteral("cover"));
        if (movie >= 0 && data >= 0)
            for (const QVariantList &row : t.rows) {
                const QVariant bytes = AmmTable::value(row, data);
                images[keyOf(AmmTable::value(row, movie))]
                    << AmmImage { bytes.typeId() == QMetaType::QByteArray ? bytes.toByteArray()
                                                                          : QByteArray(),
                                  seenOf(AmmTable::value(row, cover)) == QLatin1String("-1") };
            }
    }

    std::vector<AmmMovie> out;
    out.reserve(size_t(m.rows.size()));
    // One AmmMovie is made per movies row, in source order. Position i + 1 is the "Movie n" that
    // CheckAmmMovies and ImportAmm report.
    for (const QVariantList &row : m.rows) {
        auto value = [&row](int column) {
            return AmmTable::value(row, column);
        };
        AmmMovie a;
        TMovie &movie = a.movie;
        const QString id = keyOf(value(cId));
        const QDateTime added = dateTimeOf(value(cAdd));
        // The add date is stored as fRelease_Date and keeps only its date.
        movie.SetField(fRelease_Date, added.isValid() ? formatShortDate(added.date()) : QString());
        movie.SetField(fComments, textOf(value(cComments)));
        movie.SetField(fPlot_Original, textOf(value(cDescription)));
        movie.SetField(fRunning_Time, AmmLeadingNumber(value(cLength)));
        movie.SetField(fMedia, textOf(value(cMediaLabel)));
        // movienum goes to fMedia_Label, and medialabel (above) goes to fMedia.
        movie.SetField(fMedia_Label, textOf(value(cMovieNum)));
        movie.SetField(fMedia_format, mediaTypes.value(keyOf(value(cMediaType))));
        movie.SetField(fTranslated_Title, textOf(value(cName)));
        movie.SetField(fOriginal_Title, textOf(value(cOriginal)));
        movie.SetField(fRating, AmmRating(value(cRating)));
        movie.SetField(fUser1_Seen, seenOf(value(cSeen)));
        movie.SetField(fSubtitles, textOf(value(cSubtitles)));
        movie.SetField(fWebsite, textOf(value(cUrl)));
        movie.SetField(fYear, AmmLeadingNumber(value(cYear)));
        // The full date and time are kept for the restamp in ImportAmm, while the field gets only
        // the date.
        a.modified = dateTimeOf(value(cModified));
        if (a.modified.isValid())
            movie.SetField(fModified_Date, formatShortDate(a.modified.date()));
        // Names linked to this movie are joined with ", ", each followed by the suffix. Cast names
        // X and Y give "X(), Y()". A movie with no links leaves the field unset.
        const auto join = [&id](const QHash<QString, QStringList> &links, int field, TMovie &target,
                                const QString &suffix = QString()) {
            const auto found = links.constFind(id);
            if (found == links.cend())
                return;
            QStringList names;
            for (const QString &n : *found)
                names << n + suffix;
            target.SetField(field, names.join(QStringLiteral(", ")));
        };
        join(genres, fGenre, movie);
        join(countries, fCountry, movie);
        join(cast, fCast, movie, QStringLiteral("()"));
        join(directors, fDirector, movie);
        join(writers, fWriter, movie);
        a.images = images.value(id);
        out.push_back(std::move(a));
    }
    return out;
}

QString AmmProblemText(const AmmProblem &problem)
{
    // For example: "Movie 3 (Title), Caption: reason". The title part is left out when the title
    // is empty.
    const QString movie = problem.title.isEmpty() ? Tr("Movie %1").arg(problem.movie)
                                                  : Tr("Movie %1 (%2)").arg(problem.movie).arg(problem.title);
    return QStringLiteral("%1, %2: %3").arg(movie, FieldCaption(problem.field), problem.reason);
}

QList<AmmProblem> CheckAmmMovies(const std::vector<AmmMovie> &movies, const QList<ColumnInfo> &archiveColumns)
{
    // columns[k] belongs to kMappedFields[k]. It stays null when ARCHIVE has no column of that
    // name, and a later case-insensitive match replaces an earlier one.
    QList<const ColumnInfo *> columns;
    for (int field : kMappedFields) {
        const QString name = FieldColumn(field);
        const ColumnInfo *found = nullptr;
        for (const ColumnInfo &c : archiveColumns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                found = &c;
        columns << found;
    }
    QList<AmmProblem> problems;
    for (size_t i = 0; i < movies.size(); ++i) {
        const TMovie &movie = movies[i].movie;
        for (qsizetype k = 0; k < columns.size(); ++k) {
            if (!columns[k])
                continue;
            try {
                // Only the throw matters; the converted value is discarded. Every failing field of
                // every movie is collected, not just the first.
                storedValueFor(*columns[k], movie.Field(kMappedFields[k]));
            } catch (const EConvertError &e) {
                problems << AmmProblem { int(i) + 1, movie.Field(fOriginal_Title), kMappedFields[k],
                                         e.message() };
            }
        }
    }
    return problems;
}

QString AmmStepText(const char *text, int done, int total)
{
    // The text is translated first and "%d/%d" is then replaced, so 3 of 10 gives "3/10".
    return Tr(text).replace(QLatin1String("%d/%d"), QStringLiteral("%1/%2").arg(done).arg(total));
}

AmmImportResult ImportAmm(CatalogSession &session, const AmmSource &source, const AmmProgress &progress)
{
    AmmImportResult result;
    // A closed catalog is reported in result.error rather than thrown.
    if (!session.isOpen()) {
        result.error = Tr("No catalog is open.");
        return result;
    }
    SqlConnection &db = session.dataModule().Connection();
    std::vector<AmmMovie> mapped = MapAmmMovies(source);
    result.problems = CheckAmmMovies(mapped, db.columns(QStringLiteral("ARCHIVE")));
    // Any problem returns here, before any file or row is written.
    if (!result.problems.isEmpty())
        return result;

    const int total = int(mapped.size());
    auto tell = [&](const QString &caption, const QString &text, int done) {
        if (progress && !progress(caption, text, done, total))
            throw Cancelled();
    };

    // Numbers for the naming rule: the id each new movie will likely get.
    qint64 next = 0;
    {
        SqlStatement st = db.prepareNative(QStringLiteral("SELECT MAX(ARCHIVEID)+1 FROM ARCHIVE"));
        if (st.step())
            next = st.int64(0);
    }
    const QString pictures = session.dataModule().PicturesFolder();
    const QString thumbnails = session.dataModule().ThumbnailsFolder();

    media::PictureFileWrites writes; // rolls back unless committed
    std::vector<TMovie> movies;
    movies.reserve(mapped.size());
    try {
        tell(Tr("Importing data"), Tr("Please wait..."), 0);
        for (int i = 0; i < total; ++i) {
            AmmMovie &a = mapped[size_t(i)];
            TMovie &movie = a.movie;
            const QString caption = AmmStepText("Importing data (%d/%d)", i, total);
            tell(caption, Tr("Please wait..."), i);
            const QString title = movie.Field(fOriginal_Title);
            // Used only to name the picture files of movie i.
            const qint64 number = next + i;
            // Only the last readable cover is written: the others would be
            // files no row names.
            QList<QImage> decoded;
            // Every entry adds one image to decoded, null when it is empty or unreadable, so
            // decoded[k] stays paired with a.images[k]. An unreadable image is listed in
            // result.unreadable and the import goes on.
            int cover = -1;
            const int count = int(a.images.size());
            for (int k = 0; k < count; ++k) {
                QImage image;
                if (!a.images[k].data.isEmpty()) {
                    QString error;
                    image = media::LoadPictureData(a.images[k].data, &error);
                    if (image.isNull())
                        result.unreadable << (title.isEmpty() ? Tr("Movie %1").arg(i + 1)
                                                              : Tr("Movie %1 (%2)").arg(i + 1).arg(title));
                    else if (a.images[k].cover)
                        cover = k;
                }
                decoded << image;
            }
            for (int k = 0; k < count; ++k) {
                // Progress is reported for every image, including those skipped below.
                tell(caption, AmmStepText("Thumbnails saving... (%d/%d)", k + 1, count), i);
                const QImage &image = decoded[k];
                // Unreadable images and covers other than the chosen one are skipped. Every other
                // readable image becomes a thumbnail.
                if (image.isNull() || (a.images[k].cover && k != cover))
                    continue;
                const bool isCover = k == cover;
                QString error;
                // The cover goes to the pictures folder and thumbnails to the thumbnails folder,
                // each named from the title and number.
                const QString path = media::UniquePictureFileName(isCover ? pictures : thumbnails, QString(),
                                                                  title, number, &error);
                if (path.isEmpty() || !writes.WriteJpeg(image, path, media::kDefaultJpegQuality, &error)) {
                    result.error = error;
                    return result; // the files written so far go with `writes`
                }
                const QFileInfo file(path);
                if (isCover) {
                    // Only the file name is stored; the folder follows from the field.
                    movie.SetField(fPicture, file.fileName());
                    ++result.pictures;
                } else {
                    TThumb *thumb = movie.AddThumb();
                    thumb->INFOTEXT = file.completeBaseName();
                    thumb->PATH = file.fileName();
                    ++result.thumbnails;
                }
            }
            movies.push_back(std::move(movie));
        }

        // addMovies and the date restamp run in this one transaction, which is committed only
        // after every stamp succeeds.
        SqlTransaction tx(db);
        const QList<qint64> ids = session.addMovies(movies, [&](int done, int all) {
            tell(AmmStepText("Importing data (%d/%d)", done, all), Tr("Please wait..."), done);
        });
        try {
            // The insert stamps today; the source's own time is kept.
            SqlStatement stamp =
                db.prepareNative(QStringLiteral("UPDATE ARCHIVE SET MODIFIED_DATE=? WHERE ARCHIVEID=?"));
            // ids[i] is paired with mapped[i], so this relies on addMovies returning the ids in
            // the order of movies.
            for (int i = 0; i < ids.size(); ++i) {
                const QDateTime &modified = mapped[size_t(i)].modified;
                if (!modified.isValid())
                    continue;
                stamp.bindAll({ dateTimeToStorage(modified), ids[i] });
                stamp.execute();
            }
            tx.commit();
        } catch (...) {
            session.announceMoviesRemoved(ids); // they were announced as added
            throw;
        }
        // Picture files become permanent only after the database commit succeeds.
        writes.Commit();
        result.ids = ids;
    } catch (const Cancelled &) {
        // The result is reset so that partial ids and counts are not reported, and only the
        // cancelled flag remains.
        result = AmmImportResult();
        result.cancelled = true;
    } catch (const EDatabaseError &e) {
        result = AmmImportResult();
        result.error = e.message();
    } catch (const std::exception &e) {
        result = AmmImportResult();
        result.error = QString::fromUtf8(e.what());
    }
    // Every failure path that reaches here rolls back the picture files written so far.
    if (!result.ok())
        writes.Rollback();
    return result;
}

} // namespace exchange::amm
