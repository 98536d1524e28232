#include "catalog/MovieRec.h"

#include "CatalogFixture.h"
#include "catalog/CatalogGenerator.h"
#include "catalog/MovieRecLoader.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace catalog;
using catalogtest::OpenedCatalog;

TEST(MovieRecTest, FastPathMatchesTheDatasetPath)
{
    OpenedCatalog c;
    generateMovies(c.mm.Connection(), 40, 7);
    c.mm.Connection().execute(QStringLiteral("UPDATE ARCHIVE SET RUNNING_TIME='1.30', RATING=7.25, "
                                             "ENTRY_DATE='2008-04-22T06:00:00' WHERE ARCHIVEID=3"));
    const std::vector<TMovieRec> recs = LoadMovieRecs(c.mm.Connection());
    ASSERT_EQ(recs.size(), 40u);
    c.mm.QArchive.Refresh();
    c.mm.QArchive.First();
    for (const TMovieRec &fast : recs) {
        TMovieRec slow;
        FillMovieRec(c.mm.QArchive, slow);
        EXPECT_EQ(fast.ARCHIVEID, slow.ARCHIVEID);
        for (int id : { fOriginal_Title, fGenre, fPlot_Original, fCast, fYear, fRunning_Time, fRating,
                        fPersonel_Rating })
            EXPECT_EQ(MovieRecText(fast, id), MovieRecText(slow, id)) << id;
        EXPECT_DOUBLE_EQ(fast.ENTRY_DATE, slow.ENTRY_DATE);
        c.mm.QArchive.Next();
    }
    EXPECT_EQ(recs[2].RUNNING_TIME, 90);
    EXPECT_EQ(recs[2].RATING, 72500);
    EXPECT_DOUBLE_EQ(recs[2].ENTRY_DATE, 39560.25);
    EXPECT_EQ(recs[2].IconIndex, -1);
}

TEST(MovieRecTest, QuickFindIgnoresCase)
{
    std::vector<TMovieRec> recs(4);
    const char *titles[] = { "beta", "Alpha", "Ärger", "alpha 2" };
    for (int i = 0; i < 4; ++i) {
        recs[size_t(i)].ARCHIVEID = i + 1;
        recs[size_t(i)].ORIGINAL_TITLE = QString::fromUtf8(titles[i]);
        recs[size_t(i)].YEAR = 2000 - i;
    }
    EXPECT_EQ(QuickFindMovieRecs(recs, fOriginal_Title, QStringLiteral("ALPHA")),
              (std::vector<int> { 1, 3 }));
    EXPECT_EQ(QuickFindMovieRecs(recs, fOriginal_Title, QStringLiteral("ärg")), (std::vector<int> { 2 }));
}

TEST(MovieRecTest, TheListLoaderGivesTheSameRecordsInTableOrder)
{
    OpenedCatalog c;
    generateMovies(c.mm.Connection(), 20500, 3);
    c.mm.Connection().execute(
        QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID % 7 = 0 OR ARCHIVEID > 20400"));
    // The list's loader reads slices side by side.
    TMovieRecLoader loader(c.path);
    const std::vector<TMovieRec> sliced = loader.take();
    // A query that is not the plain table read goes through one statement.
    const std::vector<TMovieRec> single =
        LoadMovieRecs(c.mm.Connection(), QStringLiteral("SELECT * FROM ARCHIVE ORDER BY ARCHIVEID"));
    ASSERT_EQ(sliced.size(), single.size());
    ASSERT_GT(sliced.size(), 17000u);
    for (size_t i = 0; i < sliced.size(); ++i) {
        ASSERT_EQ(sliced[i].ARCHIVEID, single[i].ARCHIVEID) << i;
        ASSERT_EQ(sliced[i].ORIGINAL_TITLE, single[i].ORIGINAL_TITLE) << i;
        ASSERT_EQ(sliced[i].CAST.utf8(), single[i].CAST.utf8()) << i;
        ASSERT_EQ(sliced[i].GENRE, single[i].GENRE) << i;
    }
    // Cancelled: no records at all when the flag is set from the start, and
    // whatever a read stopped on the way gives back is in order and whole.
    std::atomic<bool> cancel { true };
    EXPECT_TRUE(LoadMovieRecs(c.mm.Connection(), QStringLiteral("SELECT * FROM ARCHIVE"), &cancel).empty());
    for (int delayMs : { 1, 20, 60 }) {
        cancel = false;
        std::thread stop([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            cancel = true;
        });
        const std::vector<TMovieRec> part =
            LoadMovieRecs(c.mm.Connection(), QStringLiteral("SELECT * FROM ARCHIVE"), &cancel);
        stop.join();
        size_t at = 0;
        for (const TMovieRec &r : part) {
            while (at < single.size() && single[at].ARCHIVEID != r.ARCHIVEID)
                ++at;
            ASSERT_LT(at, single.size()) << "record " << r.ARCHIVEID << " out of order or unknown";
            ASSERT_EQ(r.ORIGINAL_TITLE, single[at].ORIGINAL_TITLE);
            ASSERT_EQ(r.CAST.utf8(), single[at].CAST.utf8());
        }
    }
}

// Quick find in a long text (cast, plots), kept as UTF-8: the same hits as a
// search of the decoded text, letters outside ASCII included.
TEST(MovieRecTest, QuickFindInMemoTexts)
{
    const char *casts[] = {
        "Cary GRANT as Peter", // 0: plain ASCII, other case
        "Zoë Kask as Maria", // 1: a letter beyond ASCII before the hit
        "Audrey Hepburn", // 2: no hit
        "\xE2\x84\xAA"
        "ask, Sam", // 3: KELVIN SIGN, which folds to k
        "Ärger Grant", // 4
        "", // 5
        "Gran", // 6: the needle runs past the end
        "bad \xC1\x81 \xFF then grant", // 7: broken bytes (an overlong 'A') stay no letter
    };
    std::vector<TMovieRec> recs(std::size(casts));
    for (size_t i = 0; i < recs.size(); ++i)
        recs[i].CAST = TMemoText::fromUtf8(casts[i], int(strlen(casts[i])));
    const struct
    {
        const char *needle;
        std::vector<int> hits;
    } cases[] = {
        { "grant", { 0, 4, 7 } },   { "KASK", { 1, 3 } }, { "ärg", { 4 } }, { "ë", { 1 } }, { "zz", {} },
        { "n", { 0, 2, 4, 6, 7 } }, { "a\x01", {} },      { "ba", { 7 } },
    };
    for (const auto &c : cases) {
        const QString needle = QString::fromUtf8(c.needle);
        EXPECT_EQ(QuickFindMovieRecs(recs, fCast, needle), c.hits) << c.needle;
        // Whatever the search does inside, it agrees with the decoded text.
        std::vector<int> decoded;
        for (size_t i = 0; i < recs.size(); ++i)
            if (recs[i].CAST.toString().toCaseFolded().contains(needle.toCaseFolded()))
                decoded.push_back(int(i));
        EXPECT_EQ(QuickFindMovieRecs(recs, fCast, needle), decoded) << c.needle;
    }
}
