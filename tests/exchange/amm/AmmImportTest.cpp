// The ".amm" import: the mapping of the other program's tables on in-memory
// tables, pictures and screenshots, and the one transaction.
#include "exchange/amm/AmmImport.h"

#include "../ExportFixture.h"
#include "AmmFixture.h"
#include "catalog/FieldIds.h"
#include "catalog/Formats.h"
#include "catalog/jet/JetIsolated.h"
#include "catalog/jet/JetReader.h"

#include <QDir>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace exchange::amm;
using namespace catalog;
using ammtest::addImage;
using ammtest::addMovie;

namespace {

// Returns the number of ARCHIVE rows, or -1 if the query gives no row.
int movieCount(CatalogSession &session)
{
    SqlStatement st =
        session.dataModule().Connection().prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
    return st.step() ? int(st.int64(0)) : -1;
}

QStringList filesIn(const QString &folder)
{
    // Returns file names only, hidden ones included, so any leftover picture or thumbnail file
    // shows up.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// Two movies: the first with three actors, two genres, a country, a
// director, a writer, a media type and pictures; the second bare.
AmmSource linkedSource()
{
    AmmSource s = ammtest::emptySource();
    addMovie(s,
             { { "MovieId", qint64(7) },
               { "adddate", QDateTime(QDate(2004, 3, 9), QTime(10, 0)) },
               { "comments", QStringLiteral("boxed") },
               { "description", QStringLiteral("A heist.") },
               { "length", QStringLiteral(" 121 min") },
               { "medialabel", QStringLiteral("Shelf 2") },
               { "movienum", qint64(42) },
               { "mediatypeID", qint64(2) },
               { "name", QStringLiteral("Rififi (de)") },
               { "originaltitle", QStringLiteral("Du rififi chez les hommes") },
               { "rating", qint64(85) },
               { "seen", true },
               { "subtitles", QStringLiteral("English") },
               { "url", QStringLiteral("http://example.org/rififi") },
               { "year", QStringLiteral("1955 (restored)") },
               { "Modified", QDateTime(QDate(2010, 5, 6), QTime(7, 8, 9)) } });
    // Movie 8 has only a title and a rating of 250, which is above the scale, so the mapping has
    // to cap it.
    addMovie(s, { { "MovieId", qint64(8) }, { "originaltitle", QStringLiteral("Bare") }, { "rating", 250 } });
    s.mediaTypes.rows = { { qint64(1), QStringLiteral("VHS") }, { qint64(2), QStringLiteral("DVD") } };
    s.genres.rows = { { qint64(1), QStringLiteral("Crime") }, { qint64(2), QStringLiteral("Drama") } };
    // The genre links list Drama before Crime, so the mapped text shows whether link order or id
    // order wins.
    s.genresLink.rows = { { qint64(7), qint64(2) }, { qint64(7), qint64(1) } };
    s.countries.rows = { { qint64(3), QStringLiteral("France") } };
    s.countryLink.rows = { { qint64(7), qint64(3) }, { qint64(7), qint64(99) } }; // 99: no such country
    s.actors.rows = { { qint64(1), QStringLiteral("Jean Servais") },
                      { qint64(2), QStringLiteral("Carl Möhner") },
                      { qint64(3), QStringLiteral("Robert Manuel") },
                      { qint64(4), QStringLiteral("Jules Dassin") },
                      { qint64(5), QStringLiteral("René Wheeler") } };
    s.actorsLink.rows = { { qint64(7), qint64(1) }, { qint64(7), qint64(2) }, { qint64(7), qint64(3) } };
    // Jules Dassin is the director and also one of the two writers. Writers are taken from the
    // scenario links.
    s.directorLink.rows = { { qint64(7), qint64(4) } };
    s.scenarioLink.rows = { { qint64(7), qint64(4) }, { qint64(7), qint64(5) } };
    return s;
}

} // namespace

TEST(AmmImportTest, RatingAndNumbersFollowTheirRules)
{
    // Ratings come out on a 0 to 10 scale with a comma as the decimal mark. 85 gives "8,5" and 5
    // gives "0,5". 250, 100 and the oversize string give "10", while a negative value, an empty
    // string and null give "0". "9 5" gives "9,5", but "7.5" gives "0,7".
    const struct
    {
        QVariant value;
        const char *rating;
    } ratings[] = {
        { qint64(85), "8,5" },
        { qint64(250), "10" },
        { qint64(100), "10" },
        { qint64(5), "0,5" },
        { 72.0, "7,2" },
        { QStringLiteral("9 5"), "9,5" },
        { QStringLiteral("7.5"), "0,7" },
        { QString(), "0" },
        { QVariant(), "0" },
        { QStringLiteral("-3"), "0" },
        { QStringLiteral("99999999999999999999999"), "10" },
    };
    for (const auto &c : ratings)
        EXPECT_EQ(AmmRating(c.value), QString::fromUtf8(c.rating)) << c.value.toString().toStdString();

    // The leading number is the digits at the start, after any spaces, without leading zeros. "
    // 121 min" gives "121", "007" gives "7", and text with no leading digit gives "0".
    const struct
    {
        QVariant value;
        const char *number;
    } numbers[] = {
        { QStringLiteral("1999 (remastered)"), "1999" },
        { QStringLiteral(" 121 min"), "121" },
        { qint64(95), "95" },
        { QStringLiteral("007"), "7" },
        { QString(), "0" },
        { QStringLiteral("n/a"), "0" },
    };
    for (const auto &c : numbers)
        EXPECT_EQ(AmmLeadingNumber(c.value), QString::fromUtf8(c.number)) << c.value.toString().toStdString();
}

TEST(AmmImportTest, MovieFieldsComeFromTheTablesAndLinks)
{
    // MapAmmMovies returns one entry per movies row, in table order. Each entry holds the mapped
    // TMovie, the Modified time and the movie's images.
    const std::vector<AmmMovie> movies = MapAmmMovies(linkedSource());
    ASSERT_EQ(movies.size(), 2u);
    const TMovie &m = movies[0].movie;
    // For movie 7, adddate becomes the short release date and movienum 42 the media label, while
    // medialabel fills the media field. mediatypeID 2 becomes "DVD", rating 85 becomes "8,5" and
    // seen true becomes "-1". length and year keep only their leading numbers, and each cast name
    // gets empty parentheses.
    const QMap<int, QString> expected {
        { fRelease_Date, formatShortDate(QDate(2004, 3, 9)) },
        { fComments, QStringLiteral("boxed") },
        { fPlot_Original, QStringLiteral("A heist.") },
        { fRunning_Time, QStringLiteral("121") },
        { fMedia, QStringLiteral("Shelf 2") },
        { fMedia_Label, QStringLiteral("42") },
        { fMedia_format, QStringLiteral("DVD") },
        { fTranslated_Title, QStringLiteral("Rififi (de)") },
        { fOriginal_Title, QStringLiteral("Du rififi chez les hommes") },
        { fRating, QStringLiteral("8,5") },
        { fUser1_Seen, QStringLiteral("-1") },
        { fSubtitles, QStringLiteral("English") },
        { fWebsite, QStringLiteral("http://example.org/rififi") },
        { fYear, QStringLiteral("1955") },
        { fGenre, QStringLiteral("Drama, Crime") }, // the link table's order
        { fCountry, QStringLiteral("France") }, // a link to no row is left out
        { fCast, QStringLiteral("Jean Servais(), Carl Möhner(), Robert Manuel()") },
        { fDirector, QStringLiteral("Jules Dassin") },
        { fWriter, QStringLiteral("Jules Dassin, René Wheeler") },
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(m.Field(it.key()), it.value()) << "field " << it.key();
    EXPECT_EQ(movies[0].modified, QDateTime(QDate(2010, 5, 6), QTime(7, 8, 9)));

    // Without links, media type or values the list fields stay empty.
    const TMovie &bare = movies[1].movie;
    for (int field : { fGenre, fCountry, fCast, fDirector, fWriter, fMedia_format, fRelease_Date })
        EXPECT_TRUE(bare.Field(field).isEmpty()) << "field " << field;
    // Rating 250 is capped at "10", and a missing year and a missing seen value each give "0".
    EXPECT_EQ(bare.Field(fRating), QStringLiteral("10"));
    EXPECT_EQ(bare.Field(fYear), QStringLiteral("0"));
    EXPECT_EQ(bare.Field(fUser1_Seen), QStringLiteral("0"));
    // Movie 8 has no Modified value, so its time is invalid.
    EXPECT_FALSE(movies[1].modified.isValid());
}

TEST(AmmImportTest, CoverBecomesThePictureAndOtherImagesScreenshots)
{
    exchangetest::ExportCatalog c;
    AmmSource s = linkedSource();
    // Six images, in this order: a blue screenshot, an empty one, the red cover, bytes that are no
    // picture, a green screenshot, and a cover for MovieId 99, which no movie row has.
    addImage(s, 7, ammtest::png(Qt::blue), false);
    addImage(s, 7, QByteArray(), false); // empty: skipped
    addImage(s, 7, ammtest::png(Qt::red), true);
    addImage(s, 7, QByteArray("no picture at all"), false); // unreadable: left out, told
    addImage(s, 7, ammtest::png(Qt::green), false);
    addImage(s, 99, ammtest::png(), true); // a movie that is not there

    QStringList captions;
    // The progress callback receives a caption, a second text and two counts; returning true lets
    // the import go on. Here it only gathers the captions.
    const AmmImportResult r = ImportAmm(c.session, s, [&](const QString &caption, const QString &, int, int) {
        captions << caption;
        return true;
    });
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_EQ(r.ids.size(), 2);
    // One cover and two screenshots are stored, and the empty image is not counted. The unreadable
    // image is reported under the movie's place in the import, 1, with its original title, not
    // under MovieId 7.
    EXPECT_EQ(r.pictures, 1);
    EXPECT_EQ(r.thumbnails, 2);
    EXPECT_EQ(r.unreadable, QStringList { QStringLiteral("Movie 1 (Du rififi chez les hommes)") });
    EXPECT_TRUE(captions.contains(QStringLiteral("Importing data (1/2)")));

    TMovie m;
    ASSERT_TRUE(c.session.loadMovie(r.ids[0], m));
    const QString pictures = c.session.dataModule().PicturesFolder();
    const QString thumbnails = c.session.dataModule().ThumbnailsFolder();
    const QString picture = m.Field(fPicture);
    ASSERT_FALSE(picture.isEmpty());
    // The picture file is named from the original title with spaces turned into dots, followed by
    // a hyphen. It is stored as JPEG even though the source bytes are PNG.
    EXPECT_TRUE(picture.startsWith(QStringLiteral("Du.rififi.chez.les.hommes-"))) << picture.toStdString();
    EXPECT_TRUE(picture.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(QImageReader(QDir(pictures).filePath(picture)).format(), QByteArray("jpeg"));
    // The pictures folder holds only this file, so the cover for MovieId 99 produced no file.
    EXPECT_EQ(filesIn(pictures), QStringList { picture });

    ASSERT_EQ(m.ThumbCount(), 2);
    QStringList thumbFiles;
    for (int i = 0; i < m.ThumbCount(); ++i) {
        // Each screenshot's info text equals its file's base name, and each file must be a JPEG.
        const QFileInfo file(QDir(thumbnails).filePath(m.Thumb(i)->PATH));
        EXPECT_EQ(m.Thumb(i)->INFOTEXT, file.completeBaseName());
        EXPECT_EQ(QImageReader(file.filePath()).format(), QByteArray("jpeg"));
        thumbFiles << file.fileName();
    }
    // The screenshots keep the file's order: blue first.
    EXPECT_EQ(QImage(QDir(thumbnails).filePath(m.Thumb(0)->PATH)).pixelColor(1, 1).blue() > 200, true);
    thumbFiles.sort();
    // Once sorted, the thumbnails folder lists exactly the files the movie points to.
    EXPECT_EQ(filesIn(thumbnails), thumbFiles);

    // The source's time of change is kept; the rating stored as a number.
    EXPECT_EQ(m.Field(fModified_Date), formatShortDate(QDate(2010, 5, 6)));
    // RATING in ARCHIVE is read as a real, in ARCHIVEID order: 8.5 for movie 7, then 10 for movie
    // 8.
    SqlStatement st = c.session.dataModule().Connection().prepareNative(
        QStringLiteral("SELECT RATING FROM ARCHIVE ORDER BY ARCHIVEID"));
    ASSERT_TRUE(st.step());
    EXPECT_DOUBLE_EQ(st.real(0), 8.5);
    ASSERT_TRUE(st.step());
    EXPECT_DOUBLE_EQ(st.real(0), 10.0);
}

TEST(AmmImportTest, ImportingTwiceAddsEveryMovieTwice)
{
    exchangetest::ExportCatalog c;
    AmmSource s = linkedSource();
    addImage(s, 7, ammtest::png(), true);
    QList<qint64> announced;
    // Collects every id list announced by moviesAdded, so it can be compared with both results.
    QObject::connect(&c.session, &CatalogSession::moviesAdded,
                     [&](const QList<qint64> &ids) { announced << ids; });
    const AmmImportResult first = ImportAmm(c.session, s);
    const AmmImportResult second = ImportAmm(c.session, s);
    ASSERT_TRUE(first.ok() && second.ok());
    // Two movies per import give four rows: the second run adds new copies rather than matching
    // existing movies.
    EXPECT_EQ(movieCount(c.session), 4);
    // The announced ids must equal the first import's ids followed by the second's, each id
    // appearing once, in import order.
    EXPECT_EQ(announced, first.ids + second.ids);
    // Each import wrote a cover of its own.
    EXPECT_EQ(filesIn(c.session.dataModule().PicturesFolder()).size(), 2);
}

TEST(AmmImportTest, AFailureLeavesNoMovieAndNoPictureFile)
{
    struct Case
    {
        const char *name;
        bool trigger; // the catalog refuses the second movie while it is written
        QVariant year;
    } cases[] = {
        { "value the catalog cannot store", false, QStringLiteral("99999999999999999999") },
        { "failing write inside the transaction", true, QStringLiteral("1999") },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        exchangetest::ExportCatalog c;
        // The trigger aborts any ARCHIVE insert whose original title is Second, so the first movie
        // is written before the failure.
        if (k.trigger)
            c.session.dataModule().Connection().executeNative(QStringLiteral(
                "CREATE TRIGGER refuse BEFORE INSERT ON ARCHIVE WHEN NEW.ORIGINAL_TITLE='Second' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        AmmSource s = ammtest::emptySource();
        addMovie(s, { { "MovieId", 1 }, { "originaltitle", QStringLiteral("First") } });
        addMovie(s, { { "MovieId", 2 }, { "originaltitle", QStringLiteral("Second") }, { "year", k.year } });
        // Movie 1 gets a cover and a screenshot and movie 2 a cover, so there are picture and
        // thumbnail files that a failed import must not leave behind.
        addImage(s, 1, ammtest::png(), true);
        addImage(s, 1, ammtest::png(), false);
        addImage(s, 2, ammtest::png(), true);
        const AmmImportResult r = ImportAmm(c.session, s);
        EXPECT_FALSE(r.ok());
        if (k.trigger) {
            // A write failure names the movie by its place in the import, Movie 2, in the error
            // text.
            EXPECT_TRUE(r.error.contains(QStringLiteral("Movie 2"))) << r.error.toStdString();
        } else {
            // A value the catalog cannot store is reported as exactly one problem. Its text starts
            // with the movie's place and title, and its field is the year.
            ASSERT_EQ(r.problems.size(), 1);
            EXPECT_TRUE(AmmProblemText(r.problems[0]).startsWith(QStringLiteral("Movie 2 (Second), ")))
                << AmmProblemText(r.problems[0]).toStdString();
            EXPECT_EQ(r.problems[0].field, fYear);
        }
        // In both cases no id is returned, ARCHIVE is empty, and both picture folders are empty.
        EXPECT_TRUE(r.ids.isEmpty());
        EXPECT_EQ(movieCount(c.session), 0);
        EXPECT_TRUE(filesIn(c.session.dataModule().PicturesFolder()).isEmpty());
        EXPECT_TRUE(filesIn(c.session.dataModule().ThumbnailsFolder()).isEmpty());
    }
}

TEST(AmmImportTest, CancelWritesNothing)
{
    exchangetest::ExportCatalog c;
    AmmSource s = linkedSource();
    addImage(s, 7, ammtest::png(), true);
    // The callback returns false on call number stopAt, so with 1 the very first call cancels.
    for (int stopAt : { 1, 4, 5 }) { // at the start; after a cover was written; while storing
        int calls = 0;
        const AmmImportResult r = ImportAmm(
            c.session, s, [&](const QString &, const QString &, int, int) { return ++calls < stopAt; });
        EXPECT_TRUE(r.cancelled);
        // One catalog serves all three runs, so each cancelled run must leave it with no movie and
        // no picture file.
        EXPECT_EQ(movieCount(c.session), 0);
        EXPECT_TRUE(filesIn(c.session.dataModule().PicturesFolder()).isEmpty());
    }
}

// The file is read by a child process (the command-line program beside the
// tests); the copy it makes goes with the failure.
TEST(AmmImportTest, UnreadableFilesAreNamedWithTheirReason)
{
    // The converter program must be found, since every read below goes through it.
    ASSERT_FALSE(catalog::jetConverterProgram().isEmpty());
    testsupport::TempDir dir;
    const QString garbage = dir.file(QStringLiteral("broken.amm"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 8192 copies of one letter, which is no database at all.
        f.write(QByteArray(8192, 'x'));
    }
    // A real Jet file that has no "movies" table.
    const QString notAmm = testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb"));
    QString notAmmError;
    for (const QString &path : { garbage, dir.file(QStringLiteral("missing.amm")), notAmm }) {
        // Every path is checked the same way: afterwards the folder's entry list must be empty.
        const testsupport::OwnTempFolder tmp;
        AmmSource s;
        QString error;
        EXPECT_FALSE(ReadAmmFile(path, s, &error));
        // The error names the file by its native path and adds a reason of more than 20 characters
        // beyond that path.
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        EXPECT_GT(error.size(), QDir::toNativeSeparators(path).size() + 20) << error.toStdString();
        EXPECT_TRUE(s.movies.rows.isEmpty());
        EXPECT_EQ(tmp.entries(), QStringList()) << path.toStdString();
        if (path == notAmm)
            notAmmError = error;
    }
    // For the Jet file, the reason names the missing table in quotes.
    EXPECT_TRUE(notAmmError.contains(QStringLiteral("\"movies\""))) << notAmmError.toStdString();
}

// The tables come from the child's SQLite copy: read from a copy shaped like
// an ".amm" file, they map to the same movies as the tables themselves.
TEST(AmmImportTest, TheCopyMapsLikeTheTablesItWasMadeFrom)
{
    testsupport::TempDir dir;
    AmmSource original = linkedSource();
    addImage(original, 7, ammtest::png(Qt::blue), false);
    addImage(original, 7, QByteArray(), false);
    addImage(original, 7, ammtest::png(Qt::red), true);
    const QString copy = dir.file(QStringLiteral("copy.sqlite"));
    // The copy uses the conversion's table names and column types and holds the same rows as
    // original.
    ammtest::writeSqliteCopy(copy, original);

    AmmSource read;
    QString reason;
    ASSERT_TRUE(ReadAmmTables(copy, read, &reason)) << reason.toStdString();
    EXPECT_EQ(read.movies.columns, original.movies.columns);
    EXPECT_EQ(read.movies.rows.size(), 2);
    EXPECT_EQ(read.actors.rows.size(), 5);
    EXPECT_EQ(read.scenarioLink.rows.size(), 2);
    const std::vector<AmmMovie> want = MapAmmMovies(original);
    const std::vector<AmmMovie> got = MapAmmMovies(read);
    ASSERT_EQ(got.size(), want.size());
    // For each movie, every field from 0 to LastMovieFieldId must match, along with the modified
    // time and each image's bytes and cover flag, in the same order.
    for (size_t i = 0; i < want.size(); ++i) {
        for (int field = 0; field <= LastMovieFieldId; ++field)
            EXPECT_EQ(got[i].movie.Field(field), want[i].movie.Field(field))
                << "movie " << i << " field " << field;
        EXPECT_EQ(got[i].modified, want[i].modified);
        ASSERT_EQ(got[i].images.size(), want[i].images.size());
        for (qsizetype k = 0; k < want[i].images.size(); ++k) {
            EXPECT_EQ(got[i].images[k].data, want[i].images[k].data);
            EXPECT_EQ(got[i].images[k].cover, want[i].images[k].cover);
        }
    }

    // A copy without "movies", or no database at all: the reason, no tables.
    const QString noMovies = dir.file(QStringLiteral("nomovies.sqlite"));
    AmmSource partial = linkedSource();
    // The reset movies table has no columns, so writeSqliteCopy leaves that table out of the file.
    partial.movies = AmmTable();
    ammtest::writeSqliteCopy(noMovies, partial);
    // dir.write gives a 4096-byte junk file, which is no database.
    for (const QString &bad : { noMovies, dir.write(QStringLiteral("junk.sqlite"), QByteArray(4096, 'j')) }) {
        AmmSource s = linkedSource();
        EXPECT_FALSE(ReadAmmTables(bad, s, &reason)) << bad.toStdString();
        EXPECT_FALSE(reason.isEmpty());
        // s started out filled from linkedSource. A failed read must leave its link tables and
        // movies empty.
        EXPECT_TRUE(s.actors.rows.isEmpty() && s.movies.columns.isEmpty());
    }
}

// Each type the conversion writes comes back as the Jet reader gives it.
TEST(AmmImportTest, TheCopyGivesValuesOfTheReadersKinds)
{
    const struct
    {
        const char *type;
        QVariant jet; // as the Jet reader gives it, stored as the conversion stores it
        QMetaType::Type kind;
    } cases[] = {
        { "BIT", true, QMetaType::Bool },
        { "BIT", false, QMetaType::Bool },
        { "DATETIME", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58)), QMetaType::QDateTime },
        { "CURRENCY", 5.0, QMetaType::Double }, // an integral amount comes back as a whole number
        { "CURRENCY", 12.3456, QMetaType::Double },
        { "FLOAT", 2.5, QMetaType::Double },
        { "INTEGER", qint64(-7), QMetaType::LongLong },
        { "COUNTER CONSTRAINT PK PRIMARY KEY", qint64(12), QMetaType::LongLong },
        { "VARCHAR(10)", QStringLiteral("0012"), QMetaType::QString },
        { "LONGCHAR", QString::fromUtf8("Zoë\nzwei"), QMetaType::QString },
        { "VARCHAR(38)", QStringLiteral("{6B29FC40-CA47-1067-B31D-00DD010662DA}"), QMetaType::QString },
        { "LONGBINARY", QByteArray("\x89PNG\0\1", 6), QMetaType::QByteArray },
        { "DATETIME", QVariant(), QMetaType::UnknownType },
    };
    testsupport::TempDir dir;
    const QString copy = dir.file(QStringLiteral("kinds.sqlite"));
    {
        // One column per case, named c0, c1 and so on and typed with the case's type word. A
        // single row holds all the values.
        SqlConnection db;
        db.open(copy, SqlConnection::OpenMode::Create);
        QStringList defs;
        for (size_t i = 0; i < std::size(cases); ++i)
            defs << QStringLiteral("c%1 %2").arg(i).arg(QLatin1String(cases[i].type));
        db.executeNative(QStringLiteral("CREATE TABLE movies (%1)").arg(defs.join(u',')));
        SqlStatement insert =
            db.prepareNative(QStringLiteral("INSERT INTO movies VALUES (%1)")
                                 .arg(QStringList(defs.size(), QStringLiteral("?")).join(u',')));
        // Each case's value is bound at its own column's index before the single execute.
        for (size_t i = 0; i < std::size(cases); ++i)
            insert.bind(int(i), cases[i].jet);
        insert.execute();
    }
    AmmSource read;
    QString reason;
    ASSERT_TRUE(ReadAmmTables(copy, read, &reason)) << reason.toStdString();
    ASSERT_EQ(read.movies.rows.size(), 1);
    const QVariantList &row = read.movies.rows.first();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].type);
        // Both type and value must survive the round trip. A null DATETIME comes back as an
        // invalid QVariant, and a digit string like "0012" stays a string.
        EXPECT_EQ(row.at(int(i)).typeId(), int(cases[i].kind));
        EXPECT_EQ(row.at(int(i)), cases[i].jet);
    }
}

// On a real Jet file: the child's copy gives the values the Jet reader gives.
TEST(AmmImportTest, TheCopyOfAJetFileHoldsTheReadersValues)
{
    const QString jet = testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb"));
    QList<QVariantList> direct;
    {
        JetReader reader;
        ASSERT_TRUE(reader.open(jet)) << reader.errorString().toStdString();
        // The rows of Users as the Jet reader gives them; they are the reference for the copy.
        ASSERT_TRUE(reader.readRows(QStringLiteral("Users"), [&direct](const QVariantList &row) {
            direct << row;
            return true;
        }));
    }
    testsupport::TempDir dir;
    const QString copy = dir.file(QStringLiteral("copy.sqlite"));
    // mirrorJetDatabase builds the SQLite copy from the Jet file.
    mirrorJetDatabase(jet, copy);
    {
        // The sample's one table stands in for "movies".
        SqlConnection db;
        db.open(copy);
        // The table is renamed so ReadAmmTables finds a movies table to read.
        db.executeNative(QStringLiteral("ALTER TABLE Users RENAME TO movies"));
    }
    AmmSource read;
    QString reason;
    ASSERT_TRUE(ReadAmmTables(copy, read, &reason)) << reason.toStdString();
    ASSERT_EQ(read.movies.rows.size(), direct.size());
    for (qsizetype r = 0; r < direct.size(); ++r) {
        ASSERT_EQ(read.movies.rows[r].size(), direct[r].size());
        for (qsizetype c = 0; c < direct[r].size(); ++c) {
            // Each cell must match in both type id and value, row by row and column by column.
            EXPECT_EQ(read.movies.rows[r][c].typeId(), direct[r][c].typeId())
                << "row " << r << " column " << c;
            EXPECT_EQ(read.movies.rows[r][c], direct[r][c]) << "row " << r << " column " << c;
        }
    }
}
