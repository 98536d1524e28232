// The top-250 list: reading the list file, matching it with the catalog,
// and the shipped chart script against a recorded chart page.
#include "catalog/CatalogSession.h"
#include "catalog/FieldIds.h"
#include "catalog/Schema.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/download/LoopbackServer.h"
#include "scripts/multiupdate/Top250List.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace scripts;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::TempDir;

namespace {

// Each test gets a new catalog file in its own temporary folder, opened through the session. add
// stores movies in that catalog, and read matches list files against it.
class Top250Test : public ::testing::Test
{
protected:
    // The catalog file is created and then opened, so every test starts with an empty catalog and
    // only the movies it adds itself.
    void SetUp() override
    {
        const QString path = dir.file("movies.ovk");
        catalog::createCatalogFile(path);
        session.open(path);
    }
    qint64 add(const QString &title)
    {
        catalog::TMovie movie;
        movie.SetField(catalog::fOriginal_Title, title);
        // Returns the id of the saved movie. Tests compare this id with the ArchiveId of the rows
        // that should match it.
        return session.saveMovie(movie, catalog::MovieSaveParts::all());
    }
    TTop250List read(const QByteArray &content)
    {
        // Writes the content as the list file and reads it back with the session's connection, so
        // rows are matched against the movies added so far.
        return ReadTop250List(dir.write("Imdb250List.txt", content), &session.dataModule().Connection());
    }

    TempDir dir;
    catalog::CatalogSession session;
};

TEST_F(Top250Test, LinesAreSplitAtTabsAndMatchedByTitle)
{
    // Two titles that differ only in case are stored. The second row expects godfather1, so
    // matching ignores case and picks the movie stored first.
    const qint64 shawshank = add("The Shawshank Redemption");
    const qint64 godfather1 = add("The Godfather");
    add("the godfather"); // the same title once more: counts once
    const qint64 amelie = add("Amélie");
    add("Amelie"); // accents count: no match for the other spelling
    struct Case
    {
        const char *line;
        int columns;
        qint64 id;
    };
    // Row 1 loses its "(1994)" before matching. Row 3 is trimmed of blanks and still has four
    // columns. In row 6 the empty fields between tabs count, giving six columns. Row 7 has only a
    // bracketed year left, so its empty title matches nothing.
    const Case cases[] = {
        { "1\t9.3\tThe Shawshank Redemption (1994)\t2950000\thttps://www.imdb.com/title/tt0111161/", 5,
          shawshank },
        { "2\t9.2\tTHE GODFATHER\t2050000\thttps://www.imdb.com/title/tt0068646/", 5, godfather1 },
        { "3\t9.0\t  Amélie  \t1", 4, amelie },
        { "4\t9.0", 2, 0 }, // fewer than three parts: shown, never matched
        { "5 9.0 The Godfather", 1, 0 }, // blanks do not separate
        { "6\t8.9\tThe Dark Knight\t\t\textra", 6, 0 },
        { "7\t8.8\t(1957)", 3, 0 }, // nothing left to look for
    };
    QByteArray content;
    // Lines end in CR LF. Row 1's address is compared exactly, so the CR must not stay at the end
    // of the last column.
    for (const Case &c : cases)
        content += QByteArray(c.line) + "\r\n";
    const TTop250List list = read(content);
    ASSERT_EQ(list.Rows.size(), std::size(cases));
    int found = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(list.Rows[i].Columns.size(), cases[i].columns);
        EXPECT_EQ(list.Rows[i].ArchiveId, cases[i].id);
        // Found must equal the number of rows that got a movie id: 3 here (Shawshank, Godfather,
        // Amélie).
        found += cases[i].id ? 1 : 0;
    }
    EXPECT_EQ(list.Found, found);
    // The address is the fifth column, at index 4.
    EXPECT_EQ(list.Rows[0].Address(), "https://www.imdb.com/title/tt0111161/");
}

TEST_F(Top250Test, OddFilesGiveRowsWithoutHarm)
{
    add("Alpha");
    struct Case
    {
        const char *name;
        QByteArray content;
        size_t rows;
        int found;
    };
    // The file has 300 lines and only the last is named Alpha. Expecting 300 rows and one match
    // shows that reading does not stop at 250 rows.
    QByteArray many;
    for (int i = 1; i <= 300; ++i)
        many += QByteArray::number(i) + "\t8\t" +
            (i == 300 ? QByteArray("Alpha") : QByteArray("Film ") + QByteArray::number(i)) + "\n";
    // One valid line is followed by 3 MiB of 'x'. The case expects two rows and one match, so the
    // rows before the size limit are kept and matched.
    QByteArray huge(3 * 1024 * 1024, 'x');
    huge.prepend("1\t8\tAlpha\n");
    // The binary case passes its length of 18 so the NUL stays inside the data. Found is 1, so the
    // NUL and control bytes in "Al\0pha" still let it match Alpha. Blank lines give no rows, and
    // CR alone ends a line.
    const Case cases[] = {
        { "CR-only line ends", "1\t8\tAlpha\r2\t7\tBeta\r", 2, 1 },
        { "LF line ends, blank lines", "\n1\t8\tAlpha\n\n\n2\t7\tBeta\n", 2, 1 },
        { "300 lines", many, 300, 1 },
        { "binary bytes", QByteArray("1\t8\tAl\0pha\x01\x02\n\xff\xfe\t\x80\n", 18), 2, 1 },
        { "Latin-1 text", "1\t8\tAlpha\n2\t7\tCaf\xe9\n", 2, 1 },
        { "empty file", "", 0, 0 },
        { "larger than 1 MB", huge, 2, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TTop250List list = read(c.content);
        EXPECT_EQ(list.Rows.size(), c.rows);
        EXPECT_EQ(list.Found, c.found);
    }
    // Truncated is only checked for the oversized file. The table cases check row and match counts
    // alone.
    EXPECT_TRUE(read(huge).Truncated);
    // A Latin-1 byte that is not valid UTF-8 comes back as the matching Unicode character,
    // compared here in its UTF-8 form.
    EXPECT_EQ(read("1\t8\tAlpha\n2\t7\tCaf\xe9\n").Rows[1].Column(2), QString::fromUtf8("Caf\xc3\xa9"));
    // A file that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ReadTop250List(dir.file("missing.txt"), &session.dataModule().Connection()).Rows.empty());
}

TEST_F(Top250Test, ReadingStopsWhenTold)
{
    int asked = 0;
    // The callback answers true once and then false. Two rows are kept, so it is asked after each
    // row is added, and the row read before the false answer stays.
    const TTop250List list = ReadTop250List(dir.write("l.txt", "1\ta\tb\n2\ta\tb\n3\ta\tb\n"),
                                            &session.dataModule().Connection(), [&] { return ++asked < 2; });
    EXPECT_TRUE(list.Stopped);
    EXPECT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Found, 0);
}

TEST(Top250Texts, TitlesAddressesAndStatus)
{
    // Every trailing bracketed group and the surrounding blanks are removed from the title used
    // for matching.
    EXPECT_EQ(Top250MatchTitle(" Vertigo (1958) (re-release)"), "Vertigo");
    EXPECT_EQ(Top250ChartAddress("https://www.imdb.com/"), "https://www.imdb.com/chart/top");
    // An empty site gives the same chart address as the default site.
    EXPECT_EQ(Top250ChartAddress(""), "https://www.imdb.com/chart/top");
    TTop250Row row = Top250Row("1\t9\tA\t5\tjavascript:alert(1)");
    // Row addresses come from the fifth column and are only returned for http and https. A row too
    // short to have that column also gives an empty address.
    EXPECT_EQ(row.Address(), ""); // only http and https open
    row = Top250Row("1\t9\tA");
    EXPECT_EQ(row.Address(), "");
    EXPECT_EQ(Top250StatusText(3, "16.12.2026"),
              " Your list found (3 / 250) in IMDB Top 250 films   >   Last Update : 16.12.2026 ");
}

// The shipped script against recorded chart pages.
class Top250ScriptTest : public ::testing::Test
{
protected:
    // Copies the shipped chart script and its include into the temporary Scripts folder. The
    // rewriter records each address the script asks for, then keeps only its path and serves it
    // from the loopback server.
    Top250ScriptTest()
    {
        QDir().mkpath(scriptsFolder());
        QFile::copy(testsupport::sourcePath("resources/app/Scripts/ImdbTop250.rops"),
                    scriptsFolder() + "ImdbTop250.rops");
        QFile::copy(testsupport::sourcePath("resources/app/Scripts/OrvikJson.inc"),
                    scriptsFolder() + "OrvikJson.inc");
        TScriptPlaces places;
        places.ScriptsFolder = scriptsFolder();
        host.SetPlaces(places);
        host.AddressRewriter = [this](const QString &address) {
            requested << address;
            return server.url(QUrl(address).path()).toString();
        };
    }
    QString scriptsFolder() const { return dir.path() + "/Scripts/"; }
    QString listFile() const { return scriptsFolder() + "Imdb250List.txt"; }
    Top250Run run()
    {
        // The script is given a chart.example address. The rewriter sends its /chart/top path to
        // whatever route the test set up.
        return RunTop250Script(host, dir.file("Scripts.ini"), scriptsFolder(),
                               "https://chart.example/chart/top", &error);
    }

    TempDir dir;
    LoopbackServer server;
    TAutoDialogs dialogs;
    Tclass_PScript host { &dialogs, 2 };
    QStringList requested;
    QString error;
};

TEST_F(Top250ScriptTest, TheChartPageBecomesTheListFile)
{
    server.route("/chart/top",
                 Reply(200, "OK",
                       testsupport::readAll(
                           testsupport::sourcePath("tests/scripts/multiupdate/data/imdb-chart-top.html")))
                     .header("Content-Type", "text/html; charset=utf-8"));
    // On failure the host's last error is printed with the assertion.
    ASSERT_EQ(run(), Top250Run::Done) << host.LastError().toStdString();
    EXPECT_EQ(requested, QStringList { "https://chart.example/chart/top" });
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join('|').toStdString();
    // With no connection the list is read without matching, so only the columns are checked.
    const TTop250List list = ReadTop250List(listFile(), nullptr);
    ASSERT_EQ(list.Rows.size(), 6u);
    EXPECT_EQ(list.Rows[0].Columns,
              (QStringList { "1", "9.3", "The Shawshank Redemption", "2950000",
                             "https://www.imdb.com/title/tt0111161/" }));
    EXPECT_EQ(list.Rows[3].Column(2), "Schindler's List");
    // The typographic apostrophe and the accented letter from the HTML page arrive unchanged in
    // the list file.
    EXPECT_EQ(list.Rows[5].Column(2), QString::fromUtf8("Le fabuleux destin d\u2019Am\u00e9lie Poulain"));
    EXPECT_EQ(list.Rows[5].Column(0), "6");
}

TEST_F(Top250ScriptTest, APageWithoutAListWritesNoFile)
{
    server.route("/chart/top",
                 Reply(200, "OK",
                       testsupport::readAll(testsupport::sourcePath(
                           "tests/scripts/multiupdate/data/imdb-chart-nolist.html"))));
    // Done is returned even when the page has no list. The script reports the problem in a message
    // and writes no file. Missing is only for a script file that is not there.
    EXPECT_EQ(run(), Top250Run::Done);
    EXPECT_FALSE(QFile::exists(listFile()));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains("ItemList"));
    // A dead server: the script says so, no file.
    server.route("/chart/top", Reply(500, "Server Error", ""));
    dialogs.Messages.clear();
    EXPECT_EQ(run(), Top250Run::Done);
    EXPECT_FALSE(QFile::exists(listFile()));
    EXPECT_FALSE(dialogs.Messages.isEmpty());
}

TEST_F(Top250ScriptTest, AMissingScriptIsNamed)
{
    QFile::remove(scriptsFolder() + "ImdbTop250.rops");
    EXPECT_EQ(run(), Top250Run::Missing);
    // The error starts with a fixed text, then the quoted script path.
    EXPECT_TRUE(error.startsWith("Filename not found!!\r\n\r\n\"")) << error.toStdString();
    EXPECT_TRUE(error.contains("ImdbTop250.rops"));
    EXPECT_TRUE(requested.isEmpty());
}

} // namespace
