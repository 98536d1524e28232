/*
 * Checks TMovie, an in-memory movie whose fields are stored as text indexed by field id and which
 * holds discs (each with episodes) and thumbnails. The tests also cover the normalisers that turn
 * typed running times, ratings and votes into stored text. The store tests then save a TMovie
 * through the catalogue's ARCHIVE dataset, load it back, and rewrite its discs. They show that a
 * failing save leaves earlier rows and the dataset state as they were. Deletion removes rows first
 * and then the matching files, and only inside the pictures and thumbnails folders. SaveMovie
 * expects ARCHIVE to be in Append or Insert state for a new movie.
 */
#include "catalog/Movie.h"

#include "CatalogFixture.h"
#include "catalog/AutoNumber.h"
#include "catalog/Formats.h"
#include "catalog/MovieStore.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

using namespace catalog;
using catalogtest::OpenedCatalog;

TEST(NormaliseTest, RunningTime)
{
    // A dot or comma splits hours from minutes, so "1.30" gives 1*60+30 = 90, and a third part is
    // dropped. Other separators are not understood, so the digits of "1h 30min" and "1:45" simply
    // run together. Text with no digits gives 0, and a number too large for the result also gives
    // 0.
    const std::pair<const char *, const char *> cases[] = { { "95 min", "95" },
                                                            { "1.30", "90" },
                                                            { "2,15", "135" },
                                                            { "1.30.00", "90" },
                                                            { "1h 30min", "130" },
                                                            { "1:45", "145" },
                                                            { "", "0" },
                                                            { "abc", "0" },
                                                            { "..", "0" },
                                                            { " .95. ", "95" },
                                                            { "99999999999999999999", "0" } };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(NormaliseRunningTime(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(NormaliseTest, RatingAndVotes)
{
    // Stored ratings use a comma, drop trailing zeros and spaces, and store empty as "0".
    const std::pair<const char *, const char *> ratings[] = {
        { "7.30", "7,3" }, { "8", "8" }, { " 6, 5 ", "6,5" }, { "", "0" }, { "10.0", "10" }
    };
    for (const auto &[in, out] : ratings)
        EXPECT_EQ(NormaliseRating(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // Text that is not a number, or a number with more than one separator, throws instead of
    // guessing.
    for (const char *bad : { "n/a", "7.3.1", "1,2,3" })
        EXPECT_THROW(NormaliseRating(QString::fromLatin1(bad)), EConvertError) << bad;
    // Thousands commas are removed, and anything that is not a count becomes "0".
    const std::pair<const char *, const char *> votes[] = {
        { "12,345", "12345" }, { "n/a", "0" }, { "", "0" }, { " 7 ", "7" }
    };
    for (const auto &[in, out] : votes)
        EXPECT_EQ(NormaliseVotes(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // Stored doubles round to one decimal: 8.15 gives "8,2", and 6.04 drops its zero decimal to
    // give "6".
    const std::pair<double, const char *> stored[] = {
        { 7.25, "7,3" }, { 10, "10" }, { 0, "0" }, { 8.15, "8,2" }, { 6.04, "6" }
    };
    for (const auto &[in, out] : stored)
        EXPECT_EQ(RatingText(in), QString::fromLatin1(out)) << in;
}

TEST(MovieTest, FieldsByIdAndClear)
{
    TMovie m;
    // A new movie reads "0" for its id and seen flags and today's short date as its entry date.
    EXPECT_EQ(m.Field(fArchiveID), QStringLiteral("0"));
    EXPECT_EQ(m.Field(fUser3_Seen), QStringLiteral("0"));
    EXPECT_EQ(m.Field(fEntry_Date), formatShortDate(QDate::currentDate()));
    // SetField normalises on the way in: "1.45" is stored as 105 minutes, and "1,234" votes as
    // 1234.
    m.SetField(fRunning_Time, QStringLiteral("1.45"));
    m.SetField(fRating, QStringLiteral("7.30"));
    m.SetField(fVotes, QStringLiteral("1,234"));
    // Links are stored as given, tabs and line breaks included.
    m.SetField(fLinks, QStringLiteral("http://x\tX\r\n"));
    EXPECT_EQ(m.Field(fRunning_Time), QStringLiteral("105"));
    EXPECT_EQ(m.Field(fRating), QStringLiteral("7,3"));
    EXPECT_EQ(m.Field(fVotes), QStringLiteral("1234"));
    EXPECT_THROW(m.SetField(fPersonel_Rating, QStringLiteral("good")), EConvertError);
    QString untouched = QStringLiteral("keep");
    // Id 47 is the first disc field, which the movie itself does not hold, so GetField reports
    // failure and leaves the output alone.
    EXPECT_FALSE(m.GetField(47, untouched));
    EXPECT_EQ(untouched, QStringLiteral("keep"));
    // Id 63 opens the computed group; setting it does nothing and does not throw.
    m.SetField(63, QStringLiteral("ignored"));
    m.AddDisc()->AddEpisode();
    m.AddThumb();
    m.Clear();
    EXPECT_EQ(m.DiscCount(), 0);
    EXPECT_EQ(m.ThumbCount(), 0);
    EXPECT_TRUE(m.Field(fLinks).isEmpty());
}

namespace {

void fillMovie(TMovie &m, const QString &title, int discs, int episodes)
{
    // Clearing first lets one TMovie be refilled between saves without old discs piling up.
    m.Clear();
    m.SetField(fOriginal_Title, title);
    m.SetField(fYear, QStringLiteral("1999"));
    m.SetField(fRating, QStringLiteral("7.25"));
    m.SetField(fUser2_Seen, QStringLiteral("-1"));
    // The long plot is written to the memo column, and the round trip must keep the whole text.
    m.SetField(fPlot_Original, QStringLiteral("A long plot ") + QString(300, u'x'));
    m.SetField(fCast, QStringLiteral("Anna (Herself)"));
    m.SetField(fPicture, title + QStringLiteral(".jpg"));
    for (int d = 0; d < discs; ++d) {
        TDisc *disc = m.AddDisc();
        disc->DISCNAME = QStringLiteral("CD%1").arg(d + 1);
        disc->VIDEO_FILESIZE = 700 + d;
        for (int e = 0; e < episodes; ++e)
            disc->AddEpisode()->TITLE = QStringLiteral("E%1.%2").arg(d + 1).arg(e + 1);
    }
}

// Collects the first column of each result row as integers.
QList<qint64> keys(OpenedCatalog &c, const QString &sql)
{
    QList<qint64> out;
    SqlStatement st = c.mm.Connection().prepare(sql);
    while (st.step())
        out << st.int64(0);
    return out;
}

} // namespace

TEST(MovieStoreTest, SaveAndLoadRoundTrip)
{
    OpenedCatalog c;
    TMovie m;
    // Three discs with two episodes each give the six EPISODES rows checked below.
    fillMovie(m, QStringLiteral("Ωμέγα Title"), 3, 2);
    m.AddThumb()->PATH = QStringLiteral("/tmp/elsewhere/shot1.jpg");
    c.mm.QArchive.Append();
    // Saving a movie appended to ARCHIVE gives it a new ARCHIVEID, which is written back into m.
    SaveMovie(c.mm, m, MovieSaveParts::all());
    EXPECT_NE(m.Field(fArchiveID), QStringLiteral("0"));
    const QList<qint64> discsBefore = keys(c, QStringLiteral("SELECT DISCID FROM DISCS"));
    EXPECT_EQ(discsBefore.size(), 3);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM EPISODES")), 6);

    TMovie loaded;
    LoadMovieFromArchive(c.mm, loaded);
    for (int id : { fOriginal_Title, fYear, fUser2_Seen, fPlot_Original, fCast, fPicture, fArchiveID })
        EXPECT_EQ(loaded.Field(id), m.Field(id)) << id;
    EXPECT_EQ(loaded.Field(fRating), QStringLiteral("7,3"));
    // Saving stamps the modification date with today.
    EXPECT_EQ(loaded.Field(fModified_Date), formatShortDate(QDate::currentDate()));
    ASSERT_EQ(loaded.DiscCount(), 3);
    EXPECT_EQ(loaded.Disc(2)->DISCNAME, QStringLiteral("CD3"));
    EXPECT_EQ(loaded.Disc(1)->VIDEO_FILESIZE, 701);
    ASSERT_EQ(loaded.Disc(2)->EpisodeCount(), 2);
    EXPECT_EQ(loaded.Disc(2)->Episode(1)->TITLE, QStringLiteral("E3.2"));
    ASSERT_EQ(loaded.ThumbCount(), 1);
    // The thumbnail's folder is dropped on save, leaving only its file name.
    EXPECT_EQ(loaded.Thumb(0)->PATH, QStringLiteral("shot1.jpg"));

    // A second save rewrites discs and episodes with new keys.
    SaveMovie(c.mm, loaded, MovieSaveParts());
    const QList<qint64> discsAfter = keys(c, QStringLiteral("SELECT DISCID FROM DISCS"));
    EXPECT_EQ(discsAfter.size(), 3);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM EPISODES")), 6);
    for (qint64 k : discsAfter)
        EXPECT_FALSE(discsBefore.contains(k));
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE")), 1);
}

TEST(MovieStoreTest, FailedSaveLeavesThePreviousRows)
{
    OpenedCatalog c;
    TMovie m;
    fillMovie(m, QStringLiteral("Before"), 2, 1);
    c.mm.QArchive.Append();
    SaveMovie(c.mm, m, MovieSaveParts::all());
    // The trigger aborts an insert only for an episode titled "boom", so the save fails partway
    // through writing episodes.
    c.mm.Connection().executeNative(
        QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON EPISODES WHEN NEW.TITLE='boom' BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END"));
    fillMovie(m, QStringLiteral("After"), 1, 0);
    m.Disc(0)->AddEpisode()->TITLE = QStringLiteral("boom");
    // Giving m the current row's key turns this save into an edit of the stored movie.
    m.SetField(fArchiveID, QString::number(c.mm.QArchive.CurrentKey()));
    EXPECT_THROW(SaveMovie(c.mm, m, MovieSaveParts::all()), EDatabaseError);
    // The earlier two discs with one episode each are still there, so the failed rewrite was
    // undone as a whole.
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM DISCS")), 2);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM EPISODES")), 2);
    EXPECT_EQ(c.mm.QArchive.GetState(), TDataSet::State::Browse);
    EXPECT_EQ(c.mm.QArchive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).AsString(),
              QStringLiteral("Before"));

    // A new movie that fails is not stored and stays ready for another try.
    const int readyBefore = 5;
    // With auto numbering on, a new movie would take ReadyNumber.
    AutoNumberState.AutoNumber = true;
    AutoNumberState.ReadyNumber = readyBefore;
    c.mm.QArchive.Append();
    EXPECT_THROW(SaveMovie(c.mm, m, MovieSaveParts::all()), EDatabaseError);
    AutoNumberState.AutoNumber = false;
    // The number is not used up by a save that failed.
    EXPECT_EQ(AutoNumberState.ReadyNumber, readyBefore);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE")), 1);
    // ARCHIVE stays in Insert so that the same movie can be saved again once the episode title is
    // changed.
    EXPECT_EQ(c.mm.QArchive.GetState(), TDataSet::State::Insert);
    m.Disc(0)->Episode(0)->TITLE = QStringLiteral("fine");
    SaveMovie(c.mm, m, MovieSaveParts::all());
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE")), 2);
}

TEST(MovieStoreTest, DeleteRemovesRowsThenFilesInsideTheFolders)
{
    OpenedCatalog c;
    QList<qint64> ids;
    for (int i = 0; i < 6; ++i) {
        TMovie m;
        fillMovie(m, QStringLiteral("M%1").arg(i), 1, 1);
        m.AddThumb()->PATH = QStringLiteral("shot%1.jpg").arg(i);
        c.mm.QArchive.Append();
        SaveMovie(c.mm, m, MovieSaveParts::all());
        ids << m.Field(fArchiveID).toLongLong();
        // Creates empty files named as the rows name them, so deletion has something to remove
        // from each folder.
        QFile(c.mm.PicturesFolder() + m.Field(fPicture)).open(QIODevice::WriteOnly);
        QFile(c.mm.ThumbnailsFolder() + QStringLiteral("shot%1.jpg").arg(i)).open(QIODevice::WriteOnly);
    }
    // A stored name that points outside the folder is never followed.
    const QString outside = c.dir.write(QStringLiteral("precious.txt"), "keep");
    // Movie 0 now names a file one level above the pictures folder, and that file must survive.
    c.mm.Connection().execute(
        QStringLiteral("UPDATE ARCHIVE SET PICTURE='../precious.txt' WHERE ARCHIVEID=:ID"), { ids[0] });
    int progress = 0;
    DeleteOptions options;
    // No pause between thumbnail deletions, to keep the test fast.
    options.thumbPauseMs = 0;
    options.progress = [&](int done, int total) {
        progress = done;
        EXPECT_EQ(total, 5);
    };
    // Only the first five ids are deleted; the sixth movie's rows and files stay.
    EXPECT_EQ(DeleteMoviesById(c.mm, ids.mid(0, 5), options), 5);
    EXPECT_EQ(progress, 5);
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE")), 1);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM THUMBNAILS")), 1);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM DISCS")), 1);
    // M0.jpg stays because movie 0's row names "../precious.txt" rather than M0.jpg. M5.jpg
    // belongs to the movie that was kept.
    EXPECT_EQ(QDir(c.mm.PicturesFolder()).entryList(QDir::Files),
              (QStringList { QStringLiteral("M0.jpg"), QStringLiteral("M5.jpg") }));
    EXPECT_EQ(QDir(c.mm.ThumbnailsFolder()).entryList(QDir::Files),
              QStringList { QStringLiteral("shot5.jpg") });
    // The shared datasets read their rows again before they are next handed out.
    EXPECT_EQ(c.mm.DatasetByScriptName(QStringLiteral("ARCHIVE"))->RecordCount(), 1);
}
