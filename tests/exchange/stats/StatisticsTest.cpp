// The seventeen statistics on small catalogs, and the rule of the saved order.
#include "StatsFixture.h"

#include <gtest/gtest.h>

using namespace exchange::stats;
using statstest::StatsCatalog;

namespace {

// These names are in alphabetical order, and the user statistics list names in descending order,
// so the empty catalog shows them from Emil to Anna.
const QStringList kUsers { QStringLiteral("Anna"), QStringLiteral("Bert"), QStringLiteral("Carl"),
                           QStringLiteral("Dora"), QStringLiteral("Emil") };

} // namespace

TEST(StatisticsTest, BuiltInListInOrder)
{
    // Each built-in statistic carries its own position as index. StatisticCaption gives an empty
    // string for any index outside the list, such as -1 or 17.
    const QList<Statistic> &list = BuiltInStatistics();
    ASSERT_EQ(list.size(), kStatisticCount);
    for (int i = 0; i < list.size(); ++i)
        EXPECT_EQ(list.at(i).index, i);
    EXPECT_EQ(StatisticCaption(0), QStringLiteral("Year"));
    EXPECT_EQ(StatisticCaption(8), QStringLiteral("Directory"));
    EXPECT_EQ(StatisticCaption(16), QStringLiteral("Total Disc"));
    EXPECT_TRUE(StatisticCaption(17).isEmpty());
    EXPECT_TRUE(StatisticCaption(-1).isEmpty());
    // The user names are parameters, never part of the text.
    EXPECT_FALSE(list.at(9).statement.contains(u'%'));
    EXPECT_EQ(list.at(9).statement.count(QStringLiteral(":USER")), kUserCount);
    // Statement 10 joins one SELECT per user with UNION, hence one UNION fewer than there are
    // users.
    EXPECT_EQ(list.at(10).statement.count(QStringLiteral(" UNION\r\n")), kUserCount - 1);
}

TEST(StatisticsTest, EmptyCatalog)
{
    StatsCatalog c;
    for (int i = 0; i < kStatisticCount; ++i) {
        SCOPED_TRACE(i);
        // Statistics 9 and 10 name every user even without movies. Statistics 11 and 16 are single
        // totals. Every other statistic gives one None=0 point when nothing groups.
        if (i == 9 || i == 10)
            EXPECT_EQ(c.points(i, kUsers), QStringLiteral("Emil=0;Dora=0;Carl=0;Bert=0;Anna=0"));
        else if (i == 11)
            EXPECT_EQ(c.points(i), QStringLiteral("Average Rating=0"));
        else if (i == 16)
            EXPECT_EQ(c.points(i), QStringLiteral("Total Disc=0"));
        else
            EXPECT_EQ(c.points(i), QStringLiteral("None=0"));
    }
}

TEST(StatisticsTest, TenLargestGroups)
{
    StatsCatalog c;
    // Genre k has k + 1 movies: the eleventh and smallest ("G00") falls off.
    for (int k = 0; k < 11; ++k) {
        for (int n = 0; n <= k; ++n)
            c.movie({ { QStringLiteral("GENRE"), QStringLiteral("G%1").arg(k, 2, 10, QLatin1Char('0')) } });
    }
    // The eleven genres hold 1 to 11 movies. The result is cut to kMaxPoints with the largest
    // first, so G10 (11 movies) leads with a value of 11, and each value is a whole count.
    const QList<StatPoint> points = c.run(5);
    ASSERT_EQ(points.size(), kMaxPoints);
    for (int i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points.at(i).label, QStringLiteral("G%1").arg(10 - i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(points.at(i).value, 11 - i);
        EXPECT_FALSE(points.at(i).floating);
    }
}

TEST(StatisticsTest, EmptyNullAndZeroAreIgnored)
{
    StatsCatalog c;
    c.movie({ { QStringLiteral("YEAR"), 1999 }, { QStringLiteral("COUNTRY"), QStringLiteral("France") } });
    c.movie({ { QStringLiteral("YEAR"), 1999 }, { QStringLiteral("COUNTRY"), QStringLiteral("france") } });
    c.movie({ { QStringLiteral("YEAR"), 2001 }, { QStringLiteral("COUNTRY"), QStringLiteral("") } });
    c.movie({ { QStringLiteral("YEAR"), 0 }, { QStringLiteral("COUNTRY"), QVariant() } });
    c.movie(
        { { QStringLiteral("YEAR"), QVariant() }, { QStringLiteral("DIRECTOR"), QStringLiteral("Lang") } });
    // Year 0 and a null year are skipped, as are the empty and null countries, leaving 1999 with 2
    // movies and 2001 with 1. Statistic 7 finds no value in any row, so it gives None=0.
    EXPECT_EQ(c.points(0), QStringLiteral("1999=2;2001=1"));
    // Groups ignore letter case, as the catalog's texts compare.
    EXPECT_EQ(c.points(1).toLower(), QStringLiteral("france=2"));
    EXPECT_EQ(c.points(8), QStringLiteral("Lang=1"));
    EXPECT_EQ(c.points(7), QStringLiteral("None=0"));
}

TEST(StatisticsTest, AverageRatingIsFloating)
{
    StatsCatalog c;
    // The expected 7.9 is (8.1 + 7.7) / 2: the zero rating and the movie with no rating are left
    // out rather than averaged as 0.
    c.movie({ { QStringLiteral("RATING"), 8.1 } });
    c.movie({ { QStringLiteral("RATING"), 7.7 } });
    c.movie({ { QStringLiteral("RATING"), 0 } });
    c.movie({});
    const QList<StatPoint> points = c.run(11);
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.at(0).label, QStringLiteral("Average Rating"));
    EXPECT_TRUE(points.at(0).floating);
    EXPECT_DOUBLE_EQ(points.at(0).value, 7.9);
    EXPECT_EQ(points.at(0).valueText(), QStringLiteral("7.9"));
}

TEST(StatisticsTest, DiscsAreCountedOnTheirTable)
{
    StatsCatalog c;
    // These statistics read the DISCS table. Statistic 14 counts movie a's two XviD discs twice.
    // Statistic 15 gives two points from the three discs. Statistic 16 counts all three discs.
    const qint64 a = c.movie({});
    const qint64 b = c.movie({});
    c.disc(a, QStringLiteral("XviD"), QStringLiteral("MP3"));
    c.disc(a, QStringLiteral("XviD"), QStringLiteral("AC3"));
    c.disc(b, QStringLiteral("H.264"), QStringLiteral(""));
    EXPECT_EQ(c.points(14), QStringLiteral("XviD=2;H.264=1"));
    EXPECT_EQ(c.points(15).split(u';').size(), 2);
    EXPECT_EQ(c.points(16), QStringLiteral("Total Disc=3"));
}

TEST(StatisticsTest, UsersAreBoundNotPasted)
{
    StatsCatalog c;
    const QStringList users { QStringLiteral("anna"), QStringLiteral("O'Brien"),
                              QStringLiteral("'; DROP TABLE ARCHIVE; --"), QStringLiteral("Zoe"),
                              QStringLiteral("Max") };
    // Names in the catalog's text order, letter case ignored ("anna" after "Max").
    // User 1 saw two movies, user 2 one; users 3 to 5 none.
    c.movie({ { QStringLiteral("USER1_SEEN"), -1 }, { QStringLiteral("USER2_SEEN"), -1 } });
    c.movie({ { QStringLiteral("USER1_SEEN"), -1 }, { QStringLiteral("USER2_SEEN"), 0 } });
    c.movie({});
    // A USERn_SEEN of -1 marks a movie as seen. Statistic 9 counts seen movies per user (anna 2,
    // O'Brien 1). Statistic 10 counts unseen movies out of three (anna 1, O'Brien 2, the rest 3).
    // Names holding quotes and SQL text come back unchanged.
    EXPECT_EQ(c.points(9, users), QStringLiteral("Zoe=0;O'Brien=1;Max=0;anna=2;'; DROP TABLE ARCHIVE; --=0"));
    EXPECT_EQ(c.points(10, users),
              QStringLiteral("Zoe=3;O'Brien=2;Max=3;anna=1;'; DROP TABLE ARCHIVE; --=3"));
    // Two users of the same name and count are one row (UNION, not UNION ALL).
    const QStringList same(kUserCount, QStringLiteral("Same"));
    // With every user named Same, the users seen 0 times collapse into one row, leaving counts 2,
    // 1 and 0; sorting removes any dependence on row order.
    QStringList rows = c.points(9, same).split(u';');
    rows.sort();
    EXPECT_EQ(rows.join(u';'), QStringLiteral("Same=0;Same=1;Same=2"));
}

TEST(StatisticsTest, SavedOrder)
{
    QStringList builtIn;
    QList<int> builtInItems;
    for (int i = 0; i < kStatisticCount; ++i) {
        builtIn << QString::number(i);
        builtInItems << i;
    }
    QStringList reversed = builtIn;
    std::reverse(reversed.begin(), reversed.end());
    QList<int> reversedItems = builtInItems;
    std::reverse(reversedItems.begin(), reversedItems.end());
    // "3" twice: the first place wins; "5" is missing, so its place stays empty.
    QStringList doubled = builtIn;
    doubled[5] = QStringLiteral("3");
    QList<int> doubledItems = builtInItems;
    doubledItems[5] = -1;
    QStringList junk = builtIn;
    junk[0] = QStringLiteral("x");
    junk[16] = QStringLiteral("-1");
    QList<int> junkItems = builtInItems;
    junkItems[0] = -1;
    junkItems[16] = -1;

    struct Case
    {
        const char *name;
        QStringList saved;
        QList<int> items;
    };
    // A saved list whose length is not kStatisticCount falls back to the built-in order, even when
    // reversed. A full-length list is taken as saved, with -1 at any place whose entry is not a
    // number or repeats an earlier one.
    const Case cases[] = {
        { "none saved", {}, builtInItems },
        { "built-in", builtIn, builtInItems },
        { "reversed", reversed, reversedItems },
        { "one short", builtIn.mid(1), builtInItems },
        { "one too many", builtIn + QStringList { QStringLiteral("0") }, builtInItems },
        { "reversed and one short", reversed.mid(1), builtInItems },
        { "a duplicate", doubled, doubledItems },
        { "no numbers", junk, junkItems },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<int> items = ListFromSavedOrder(c.saved);
        // The round trip must hold for every case, including lists that contain -1.
        EXPECT_EQ(items, c.items);
        // What is saved reads back as the same list.
        EXPECT_EQ(ListFromSavedOrder(SavedOrderFromList(items)), items);
    }
}
