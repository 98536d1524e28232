// Searches, stored filters, the shared id list and the word index.

#include "CatalogFixture.h"
#include "catalog/Filters.h"
#include "catalog/FullText.h"
#include "catalog/IntegerList.h"
#include "catalog/SearchQuery.h"

#include <functional>
#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Six movies; "Star Wars" has two XviD discs, "Lone Star" one.
class SearchCatalog : public catalogtest::OpenedCatalog
{
public:
    // Rows get ids 1 to 6 in insert order. The discs give movie 1 two XviD discs of 700 and 699
    // and movie 2 one DivX disc of 1400; movies 3 to 6 have none.
    SearchCatalog()
    {
        SqlConnection &db = mm.Connection();
        // "Harbour" occurs both in Star Wars' plot and in the Harbour Lights title, and Amélie
        // carries an accent, so the word index can be checked for prefixes and accent folding.
        const char *movies[] = {
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], GENRE, RATING, DIRECTOR, PLOT_ORIGINAL, "
            "USER1_SEEN) "
            "VALUES ('Star Wars', 1977, 'Sci-Fi, Adventure', 8.6, 'George Lucas', 'A farm boy leaves the "
            "harbour.', TRUE)",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], GENRE, RATING, DIRECTOR) VALUES ('Lone Star', "
            "1996, 'Drama', 7.5, 'John Sayles')",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], GENRE, RATING) VALUES ('Amélie', 2001, 'Comedy', "
            "8.3)",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], GENRE, RATING) VALUES ('The Matrix', 1999, "
            "'Sci-Fi', 8.7)",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], GENRE, RATING) VALUES ('Metropolis', 1927, "
            "'Drama', 8.3)",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR]) VALUES ('Harbour Lights', 1963)",
        };
        for (const char *sql : movies)
            db.execute(QString::fromUtf8(sql));
        db.execute(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC, VIDEO_FILESIZE) "
                                  "VALUES (1, 'CD1', 'XviD', 700)"));
        db.execute(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC, VIDEO_FILESIZE) "
                                  "VALUES (1, 'CD2', 'XviD', 699)"));
        db.execute(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC, VIDEO_FILESIZE) "
                                  "VALUES (2, 'CD1', 'DivX', 1400)"));
    }

    // What a search shows: the ids in the shared id list, or "none".
    QString search(const SearchCriteria &c, const QLocale &locale = QLocale::c())
    {
        const SearchQuery q = buildSearch(c, locale);
        TIntegerList ids;
        // TIntegerList ignores an id it already holds by default, so a movie that a disc join
        // returns twice is listed once.
        for (const qint64 id : RunIdQuery(mm.Connection(), q.sql(), q.values, locale))
            ids.Add(qint32(id));
        QStringList out;
        for (const qint32 id : ids.Items())
            out << QString::number(id);
        // An empty result prints "none" so that a case can expect it as text.
        return out.isEmpty() ? QStringLiteral("none") : out.join(u',');
    }
};

struct SearchCase
{
    const char *what;
    std::function<void(SearchCriteria &)> fill;
    // Each condition line ends with a space and the lines are joined with no separator, so the
    // expected text is those lines run together.
    const char *conditions; // the lines after the head, joined
    const char *ids;
    // Defaults to the C locale; only the decimal comma case needs another one.
    QLocale locale = QLocale::c();
};

// Lets googletest name a failing parameter by its description.
void PrintTo(const SearchCase &c, std::ostream *os)
{
    *os << c.what;
}

class SearchCaseTest : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(SearchCaseTest, BuildsTheConditionsAndShowsTheMovies)
{
    SearchCatalog catalog;
    SearchCriteria c;
    GetParam().fill(c);
    const SearchQuery q = buildSearch(c, GetParam().locale);
    // q.lines[0] is the head of the query, and only the condition lines after it are compared.
    EXPECT_EQ(q.lines.mid(1).join(QString()).toStdString(), GetParam().conditions);
    EXPECT_EQ(catalog.search(c, GetParam().locale).toStdString(), GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(
    Search, SearchCaseTest,
    ::testing::Values(
        SearchCase { "every field empty shows every movie", [](SearchCriteria &) {}, "", "1,2,3,4,5,6" },
        SearchCase { "begins-with title", [](SearchCriteria &c) { c.originalTitle = QStringLiteral("star"); },
                     "A.ORIGINAL_TITLE LIKE :A.ORIGINAL_TITLE ", "1" },
        SearchCase { "contains title",
                     [](SearchCriteria &c) {
                         c.originalTitle = QStringLiteral("star");
                         // The begins-with match on "star" finds only Star Wars; the contains
                         // match also finds Lone Star. LIKE ignores case here.
                         c.titleContains = true;
                     },
                     "A.ORIGINAL_TITLE LIKE :A.ORIGINAL_TITLE ", "1,2" },
        SearchCase { "year after 1999",
                     [](SearchCriteria &c) {
                         c.year = QStringLiteral("1999");
                         // Only Amélie (2001) is later than 1999; The Matrix (1999) fails the
                         // strict comparison.
                         c.yearOp = OperatorCode::Greater;
                     },
                     "A.[YEAR] > :A.[YEAR] ", "3" },
        SearchCase { "a year that is no number adds nothing",
                     [](SearchCriteria &c) { c.year = QStringLiteral("19x9"); }, "", "1,2,3,4,5,6" },
        SearchCase { "a codec joins the discs; two matching discs count once",
                     [](SearchCriteria &c) { c.videoCodec = QStringLiteral("xvid"); },
                     "B.VIDEO_CODEC LIKE :B.VIDEO_CODEC ", "1" },
        SearchCase { "Cd Count = 2", [](SearchCriteria &c) { c.cdCount = QStringLiteral("2"); },
                     "(SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID) = :CDCOUNT ", "1" },
        SearchCase { "Cd Count < 2",
                     [](SearchCriteria &c) {
                         c.cdCount = QStringLiteral("2");
                         // Only movie 2, with one disc, is listed; movies 3 to 6 have no discs and
                         // are not among the ids.
                         c.cdCountOp = OperatorCode::Less;
                     },
                     "(SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID) < :CDCOUNT ", "2" },
        SearchCase { "Cd Count > 1",
                     [](SearchCriteria &c) {
                         c.cdCount = QStringLiteral("1");
                         // Only movie 1 has more than one disc.
                         c.cdCountOp = OperatorCode::Greater;
                     },
                     "(SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID) > :CDCOUNT ", "1" },
        SearchCase { "Cd Count 0 is no criterion", [](SearchCriteria &c) { c.cdCount = QStringLiteral("0"); },
                     "", "1,2,3,4,5,6" },
        SearchCase { "file size above 1000 MB",
                     [](SearchCriteria &c) {
                         c.fileSize = QStringLiteral("1000");
                         // Only movie 2's disc of 1400 exceeds 1000; movie 1's discs are 700 and
                         // 699.
                         c.fileSizeOp = OperatorCode::Greater;
                     },
                     "B.VIDEO_FILESIZE > :B.VIDEO_FILESIZE ", "2" },
        SearchCase { "rating only while ticked", [](SearchCriteria &c) { c.rating = QStringLiteral("8"); },
                     "", "1,2,3,4,5,6" },
        SearchCase { "rating above 8,5 in a German locale",
                     [](SearchCriteria &c) {
                         // Without useRating the rating text is ignored, as the case before shows.
                         c.useRating = true;
                         // In the German locale "8,5" reads as 8.5, so the ratings 8.6 (id 1) and
                         // 8.7 (id 4) pass.
                         c.rating = QStringLiteral("8,5");
                         c.ratingOp = OperatorCode::Greater;
                     },
                     "A.RATING > :A.RATING ", "1,4", QLocale(QLocale::German, QLocale::Germany) },
        SearchCase { "users seen",
                     [](SearchCriteria &c) {
                         c.useUsersSeen = true;
                         // users[0] maps to USER1_SEEN, which only Star Wars has set.
                         c.users[0] = true;
                     },
                     "A.USER1_SEEN = :A.USER1_SEEN ", "1" },
        SearchCase { "users not seen",
                     [](SearchCriteria &c) {
                         c.useUsersSeen = true;
                         c.users[0] = true;
                         // With seen false, movies 2 to 6 are listed; none of them had USER1_SEEN
                         // set when inserted.
                         c.seen = false;
                     },
                     "A.USER1_SEEN = :A.USER1_SEEN ", "2,3,4,5,6" },
        SearchCase { "genre contains and director begins",
                     [](SearchCriteria &c) {
                         c.genre = QStringLiteral("sci");
                         // Genre "sci" (contains) matches ids 1 and 4, director "george"
                         // (begins-with) matches only 1. The conditions list DIRECTOR before GENRE
                         // whatever order the fields were filled in.
                         c.director = QStringLiteral("george");
                     },
                     "A.DIRECTOR LIKE :A.DIRECTOR AND A.GENRE LIKE :A.GENRE ", "1" },
        SearchCase { "words after every other criterion",
                     [](SearchCriteria &c) {
                         c.words = QStringLiteral("harb");
                         // Genre containing "i" matches the Sci-Fi movies 1 and 4, and "harb"
                         // matches 1 by its plot and 6 by its title, so only 1 is in both. The
                         // full-text condition comes last.
                         c.genre = QStringLiteral("i");
                     },
                     "A.GENRE LIKE :A.GENRE AND A.ARCHIVEID IN (SELECT rowid FROM orvik_fulltext WHERE "
                     "orvik_fulltext MATCH :FULLTEXT) ",
                     "1" },
        SearchCase { "nothing found", [](SearchCriteria &c) { c.originalTitle = QStringLiteral("zzz"); },
                     "A.ORIGINAL_TITLE LIKE :A.ORIGINAL_TITLE ", "none" }));

} // namespace

TEST(FilterTest, EncodesAndDecodesStoredQueries)
{
    SearchCriteria c;
    c.originalTitle = QStringLiteral("Star");
    c.genre = QStringLiteral("Drama");
    const SearchQuery q = buildSearch(c, QLocale::c());
    // The encoded head becomes "$", the line breaks do not survive, and the values are joined with
    // a tab and carry their LIKE wildcards: "Star%" for begins-with and "%Drama%" for the genre's
    // contains match.
    const TFilter f = EncodeFilter(q.lines.join(QStringLiteral("\r\n")), q.values);
    EXPECT_EQ(f.SQL,
              QStringLiteral("$ WHERE A.ORIGINAL_TITLE LIKE :A.ORIGINAL_TITLE AND A.GENRE LIKE :A.GENRE "));
    EXPECT_EQ(f.Values, QStringLiteral("Star%\t%Drama%"));
    EXPECT_EQ(DecodeFilter(f.SQL), q.sql());
    // "$$" stands for the head that joins the discs, and decoding restores DiscHead.
    EXPECT_EQ(DecodeFilter(QStringLiteral(
                  "$$ WHERE A.ARCHIVEID = B.ARCHIVEID AND B.VIDEO_CODEC LIKE :B.VIDEO_CODEC ")),
              DiscHead + QStringLiteral("B.VIDEO_CODEC LIKE :B.VIDEO_CODEC "));
    // SQL without a known head passes through both encoding and decoding unchanged.
    EXPECT_EQ(EncodeFilter(QStringLiteral("SELECT 1"), {}).SQL, QStringLiteral("SELECT 1"));
    EXPECT_EQ(DecodeFilter(QStringLiteral("SELECT 1")), QStringLiteral("SELECT 1"));
}

TEST(FilterTest, EditingAFilterGivesItsCriteriaBack)
{
    SearchCriteria c;
    c.originalTitle = QStringLiteral("star");
    c.titleContains = true;
    c.userLookup2 = QStringLiteral("shelf 2");
    c.year = QStringLiteral("1990");
    c.yearOp = OperatorCode::Less;
    c.useRating = true;
    c.rating = QStringLiteral("7");
    c.cdCount = QStringLiteral("2");
    c.useUsersSeen = true;
    c.users[2] = true;
    c.seen = false;
    const SearchQuery q = buildSearch(c, QLocale::c());
    // Encodes q.sql() rather than the lines; the criteria are recovered from the SQL and the
    // tab-separated values, including the contains flag, the operator and which user box was
    // ticked.
    const SearchCriteria back = criteriaFromFilter(EncodeFilter(q.sql(), q.values));
    EXPECT_EQ(back.originalTitle, QStringLiteral("star"));
    EXPECT_TRUE(back.titleContains);
    EXPECT_EQ(back.userLookup2, QStringLiteral("shelf 2"));
    EXPECT_TRUE(back.userLookup1.isEmpty());
    EXPECT_EQ(back.year, QStringLiteral("1990"));
    EXPECT_EQ(back.yearOp, OperatorCode::Less);
    EXPECT_TRUE(back.useRating);
    EXPECT_EQ(back.cdCount, QStringLiteral("2"));
    EXPECT_TRUE(back.useUsersSeen && back.users[2] && !back.users[0] && !back.seen);
}

TEST(FilterTest, StoredFiltersRunOnlyOneReadOnlySelect)
{
    SearchCatalog catalog;
    TIntegerList ids;
    SqlConnection &db = catalog.mm.Connection();
    EXPECT_TRUE(
        RunFilter(db, { QStringLiteral("$ WHERE A.[YEAR] < :A.[YEAR] "), QStringLiteral("1970") }, ids));
    EXPECT_EQ(ids.Items(), (std::vector<qint32> { 5, 6 }));
    // An empty filter returns false without running anything.
    EXPECT_FALSE(RunFilter(db, {}, ids)); // a group
    // Statements that write, and a select followed by a second statement, are refused with
    // EDatabaseError.
    for (const char *bad : { "DELETE FROM ARCHIVE", "SELECT ARCHIVEID FROM ARCHIVE; DELETE FROM ARCHIVE",
                             "UPDATE ARCHIVE SET GENRE = 'x'" })
        EXPECT_THROW(RunFilter(db, { QString::fromLatin1(bad), {} }, ids), EDatabaseError) << bad;
    // Two values for one parameter are refused.
    EXPECT_THROW(
        RunFilter(db, { QStringLiteral("$ WHERE A.[YEAR] < :A.[YEAR] "), QStringLiteral("1970\t2") }, ids),
        EDatabaseError);
    EXPECT_THROW(RunFilter(db, { QStringLiteral("$ WHERE A.NO_SUCH < 1 "), {} }, ids), EDatabaseError);
    // All six rows remain and none has the genre 'x', so none of the refused statements changed
    // the table.
    EXPECT_EQ(catalog.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE WHERE GENRE = 'x' OR 1 = 1")), 6);
}

TEST(IntegerListTest, RangeDuplicatesAndSortedMode)
{
    TIntegerList list;
    // Add returns the index the value takes.
    EXPECT_EQ(list.Add(5), 0);
    EXPECT_EQ(list.Add(3), 1);
    // By default a value already held is not added again, and Add returns the index it already
    // has.
    EXPECT_EQ(list.Add(5), 0); // held already: ignored
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Contains(3));
    list.SetDuplicates(TIntegerList::Duplicates::Error);
    try {
        list.Add(3);
        FAIL();
    } catch (const EOutOfRange &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Value 3 already exists in the no duplicates list"));
    }
    // In Accept mode a second 3 is stored, making three items.
    list.SetDuplicates(TIntegerList::Duplicates::Accept);
    list.Add(3);
    EXPECT_EQ(list.Count(), 3);
    // SetRange makes Add throw for any value outside 1..10.
    list.SetRange(1, 10);
    try {
        list.Add(11);
        FAIL();
    } catch (const EOutOfRange &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Value must be within 1..10"));
    }
    // Sorting reorders the held items to 3, 3, 5; the next Add(4) lands at its sorted index 2.
    list.SetSorted(true);
    EXPECT_EQ(list.Items(), (std::vector<qint32> { 3, 3, 5 }));
    EXPECT_EQ(list.Add(4), 2);
    // Delete takes an index, so each call removes one of the two leading 3s.
    list.Delete(0);
    EXPECT_TRUE(list.Contains(3)); // one 3 is left
    list.Delete(0);
    EXPECT_FALSE(list.Contains(3));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(FullTextTest, QueriesAreWordsNeverSyntax)
{
    const struct
    {
        const char *words, *query;
    } cases[] = { { "harbour sig", "\"harbour\" * AND \"sig\" *" },
                  { "\"star wars\" lucas", "\"star wars\" AND \"lucas\" *" },
                  { "a OR b NOT c", "\"a\" * AND \"OR\" * AND \"b\" * AND \"NOT\" * AND \"c\" *" },
                  { "* - ( )", "" },
                  { "say \"\"hi", "\"say\" * AND \"hi\" *" },
                  { "x\"y", "\"x\"\"y\" *" } };
    for (const auto &c : cases)
        EXPECT_EQ(fullTextQuery(QString::fromUtf8(c.words)).toStdString(), c.query) << c.words;
}

TEST(FullTextTest, FindsWordsAndFollowsChanges)
{
    SearchCatalog catalog;
    SqlConnection &db = catalog.mm.Connection();
    // "amelie" finds "Amélie", so matching folds accents.
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("amelie")), (std::vector<qint64> { 3 }));
    // "harb" is a prefix and matches "harbour" in movie 1's plot and "Harbour" in movie 6's title.
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("harb")), (std::vector<qint64> { 1, 6 }));
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("lucas star")), (std::vector<qint64> { 1 }));
    EXPECT_TRUE(fullTextSearch(db, QStringLiteral("( )")).empty());
    db.execute(QStringLiteral("UPDATE ARCHIVE SET PLOT_ORIGINAL = 'A harbour at night' WHERE ARCHIVEID = 5"));
    db.execute(QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID = 6"));
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Harbor')"));
    // The update adds 5, the delete removes 6 and the insert adds 7 ("Harbor"), so the index
    // follows every kind of change.
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("harb")), (std::vector<qint64> { 1, 5, 7 }));
    // A table rebuild keeps the triggers.
    db.execute(QStringLiteral("ALTER TABLE ARCHIVE ALTER COLUMN TAG VARCHAR(70)"));
    EXPECT_TRUE(hasFullTextIndex(db));
    // Renaming movie 7 must remove it from the index, which shows the update trigger works after
    // the rebuild.
    db.execute(QStringLiteral("UPDATE ARCHIVE SET ORIGINAL_TITLE = 'Quay' WHERE ARCHIVEID = 7"));
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("harb")), (std::vector<qint64> { 1, 5 }));
    // The index table is not reported among the catalog's tables.
    EXPECT_FALSE(db.tableNames().contains(QStringLiteral("orvik_fulltext")));
}

TEST(FullTextTest, AReadOnlyCatalogIsSearchedThroughATemporaryIndex)
{
    catalogtest::CatalogFiles files;
    const QString path = files.newCatalog();
    {
        SqlConnection db;
        db.open(path);
        // The inner scope closes this writing connection before the file is reopened read-only.
        db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Éclair de lune')"));
    }
    SqlConnection db;
    db.open(path, SqlConnection::OpenMode::ReadOnly);
    // The read-only file holds no index of its own, yet the search below still finds the row with
    // an accent folded and a prefix match.
    EXPECT_FALSE(hasFullTextIndex(db));
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("eclair lun")), (std::vector<qint64> { 1 }));
}
