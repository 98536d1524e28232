// The command line's stats: every statistic with its points, and failures.
#include "exchange/stats/StatsCommand.h"

#include "StatsFixture.h"

#include <QTextStream>
#include <gtest/gtest.h>

using namespace exchange::stats;
using statstest::StatsCatalog;

namespace {

// Holds the exit status and everything written to standard output and standard error.
struct Output
{
    int status;
    QString out, err;
};

// Runs the command with both streams writing into strings, so a test can check the status and each
// output apart.
Output run(const QStringList &args)
{
    Output o;
    QTextStream out(&o.out), err(&o.err);
    o.status = runStatsCommand(args, out, err);
    return o;
}

} // namespace

TEST(StatsCommandTest, PrintsEveryStatistic)
{
    StatsCatalog c;
    c.movie({ { QStringLiteral("GENRE"), QStringLiteral("Drama") }, { QStringLiteral("USER2_SEEN"), -1 } });
    c.movie({ { QStringLiteral("GENRE"), QStringLiteral("Drama") }, { QStringLiteral("YEAR"), 1927 } });
    const QString path = c.session.path();
    // The session is closed first, and the command opens the catalog from its path.
    c.session.close();

    // The two --user options name users 1 and 2 and the rest print as User3 to User5. The list
    // runs from User5 down to Ann, and Bo shows 1 seen movie from USER2_SEEN.
    const Output o = run({ path, QStringLiteral("--user"), QStringLiteral("Ann"), QStringLiteral("--user"),
                           QStringLiteral("Bo") });
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty());
    EXPECT_TRUE(o.out.contains(QStringLiteral("Year\n  1927\t1\nCountry\n  None\t0\n")));
    EXPECT_TRUE(o.out.contains(QStringLiteral("Genre\n  Drama\t2\n")));
    EXPECT_TRUE(
        o.out.contains(QStringLiteral("User Seen\n  User5\t0\n  User4\t0\n  User3\t0\n  Bo\t1\n  Ann\t0\n")));
    EXPECT_TRUE(o.out.endsWith(QStringLiteral("Total Disc\n  Total Disc\t0\n")));
    // Captions start in column 0 and points are indented by two spaces, so counting non-empty
    // unindented lines gives one caption per statistic.
    int captions = 0;
    for (const QString &line : o.out.split(u'\n'))
        captions += !line.isEmpty() && !line.startsWith(u' ');
    EXPECT_EQ(captions, kStatisticCount);
}

TEST(StatsCommandTest, Failures)
{
    testsupport::TempDir dir;
    const QString broken = dir.write(QStringLiteral("broken.ovk"), "not a catalog");
    const QString missing = dir.file(QStringLiteral("missing.ovk"));
    const struct
    {
        const char *name;
        QStringList args;
    } cases[] = {
        { "no catalog", {} },
        { "two catalogs", { broken, broken } },
        { "unknown option", { broken, QStringLiteral("--pie") } },
        { "user without a name", { broken, QStringLiteral("--user") } },
        { "no catalog file", { missing } },
        { "not a catalog", { broken } },
    };
    // Each bad command line or unusable catalog must exit with 1, write nothing to standard output
    // and explain itself on standard error.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Output o = run(c.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_TRUE(o.out.isEmpty());
        EXPECT_FALSE(o.err.isEmpty());
    }
    // The failed attempt on a missing catalog must not create that file.
    EXPECT_FALSE(QFile::exists(missing));
}
