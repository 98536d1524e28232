/*
 * Checks the dialect at two levels: the SQLite text and parameter names that translateStatement
 * produces, and how a live connection behaves. The table-driven cases compare exact strings, so
 * whitespace left behind by a rewrite also counts. likeMatch is checked against the engine's LIKE
 * on the same inputs. The remaining tests each open fresh files to cover text parameters against
 * typed columns, nested transactions, a file that is no catalog, one statement per call and
 * malformed input.
 */
#include "CatalogFixture.h"
#include "catalog/SqlDialect.h"
#include "catalog/SqliteDb.h"

#include <gtest/gtest.h>

using namespace catalog;

struct TranslateCase
{
    const char *in;
    const char *out;
    // The placeholder names in order, as written after the colon; each placeholder appears as ? in
    // out.
    QStringList params;
};

class TranslateTest : public ::testing::TestWithParam<TranslateCase>
{
};

TEST_P(TranslateTest, GivesSqliteText)
{
    const DialectStatement d = translateStatement(QString::fromUtf8(GetParam().in));
    EXPECT_EQ(d.sql.toStdString(), GetParam().out);
    EXPECT_EQ(d.params, GetParam().params);
}

// Traced cases: "DELETE * FROM" loses its star but keeps both spaces. :A.[YEAR] is a single
// placeholder. A colon inside quotes or brackets stays text, and "it's" becomes 'it''s'. A
// subquery compared with a parameter goes through jet_compare(...) >= 0. #4/22/2008# reads month
// first. VARCHAR gains COLLATE ORVIKTEXT, BIT gains DEFAULT 0 plus NOT NULL unless present, and
// COUNTER becomes an AUTOINCREMENT key.
INSTANTIATE_TEST_SUITE_P(
    Dialect, TranslateTest,
    ::testing::Values(
        TranslateCase { "DELETE * FROM THUMBNAILS WHERE ARCHIVEID=:ARCHIVEID",
                        "DELETE  FROM THUMBNAILS WHERE ARCHIVEID=?",
                        { "ARCHIVEID" } },
        TranslateCase { "SELECT A.ARCHIVEID FROM ARCHIVE A WHERE A.[YEAR] > :A.[YEAR] AND A.ORIGINAL_TITLE "
                        "LIKE :A.ORIGINAL_TITLE",
                        "SELECT A.ARCHIVEID FROM ARCHIVE A WHERE A.[YEAR] > ? AND A.ORIGINAL_TITLE LIKE ?",
                        { "A.[YEAR]", "A.ORIGINAL_TITLE" } },
        TranslateCase { "SELECT ':NOPARAM', [A:B] FROM T WHERE X = \"it's\"",
                        "SELECT ':NOPARAM', [A:B] FROM T WHERE X = 'it''s'",
                        {} },
        TranslateCase { "(SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID) >= :CDCOUNT",
                        "jet_compare((SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID), ?) >= 0",
                        { "CDCOUNT" } },
        TranslateCase { "UPDATE ARCHIVE SET USER1_SEEN=TRUE WHERE USER2_SEEN=False",
                        "UPDATE ARCHIVE SET USER1_SEEN=-1 WHERE USER2_SEEN=0",
                        {} },
        TranslateCase {
            "SELECT * FROM LOANS WHERE RETURNDATE < #4/22/2008# AND LENTDATE >= #2008-01-02 10:30:00#",
            "SELECT * FROM LOANS WHERE RETURNDATE < '2008-04-22T00:00:00' AND LENTDATE >= "
            "'2008-01-02T10:30:00'",
            {} },
        TranslateCase { "ALTER TABLE ARCHIVE ADD TAG VARCHAR(50)",
                        "ALTER TABLE ARCHIVE ADD COLUMN TAG VARCHAR(50) COLLATE ORVIKTEXT",
                        {} },
        TranslateCase { "ALTER TABLE ARCHIVE ADD USER6_SEEN BIT",
                        "ALTER TABLE ARCHIVE ADD COLUMN USER6_SEEN BIT NOT NULL DEFAULT 0",
                        {} },
        TranslateCase { "CREATE TABLE T (ID COUNTER CONSTRAINT PK_T PRIMARY KEY, F BIT NOT NULL, D "
                        "VARCHAR(5) DEFAULT \"x\")",
                        "CREATE TABLE T (ID INTEGER CONSTRAINT PK_T PRIMARY KEY AUTOINCREMENT, F BIT NOT "
                        "NULL DEFAULT 0, D VARCHAR(5) COLLATE ORVIKTEXT DEFAULT 'x')",
                        {} }));

// ALTER COLUMN comes back classified instead of as text, with the brackets stripped from the
// column name and the new type kept apart in columnDef.
TEST(DialectTest, AlterColumnIsRecognised)
{
    const DialectStatement d =
        translateStatement(QStringLiteral("ALTER TABLE ARCHIVE ALTER COLUMN [LANGUAGE] VARCHAR(25)"));
    EXPECT_EQ(d.kind, DialectStatement::Kind::AlterColumn);
    EXPECT_EQ(d.table, QStringLiteral("ARCHIVE"));
    EXPECT_EQ(d.column, QStringLiteral("LANGUAGE"));
    EXPECT_EQ(d.columnDef, QStringLiteral("VARCHAR(25)"));
}

struct LikeCase
{
    const char *text;
    const char *pattern;
    bool matches;
};

class LikeTest : public ::testing::TestWithParam<LikeCase>
{
};

// Each case is checked twice, by likeMatch and by the engine's LIKE on a new empty database, and
// both answers must match the expected one.
TEST_P(LikeTest, IgnoresCaseForEveryLetter)
{
    const LikeCase c = GetParam();
    EXPECT_EQ(likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.matches)
        << c.text << " / " << c.pattern;

    // The same answer from the engine, through the ASCII path and the Unicode path.
    catalogtest::CatalogFiles files;
    SqlConnection db;
    db.open(files.dir.file(QStringLiteral("like.db")), SqlConnection::OpenMode::Create);
    SqlStatement st = db.prepare(QStringLiteral("SELECT :T LIKE :P"));
    // Binding is by zero-based position, with :T first and :P second.
    st.bind(0, QString::fromUtf8(c.text));
    st.bind(1, QString::fromUtf8(c.pattern));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.int64(0), c.matches ? 1 : 0);
}

// Case folds for accented and Greek letters, but nothing else is folded: ß does not become SS,
// dotless ı does not match i, and É does not match e. "a_" fails on "abc" because a pattern must
// cover the whole text, while "%" matches the empty text.
INSTANTIATE_TEST_SUITE_P(
    Dialect, LikeTest,
    ::testing::Values(LikeCase { "Star Wars", "star%", true }, LikeCase { "Lone Star", "star%", false },
                      LikeCase { "Lone Star", "%STAR%", true }, LikeCase { "abc", "a_c", true },
                      LikeCase { "abc", "a_", false }, LikeCase { "", "%", true },
                      LikeCase { "ÄRGER IM PARADIES", "ärger%", true }, LikeCase { "Ωμέγα", "%ΜΈΓΑ", true },
                      LikeCase { "Straße", "STRASSE", false }, LikeCase { "Çılgın", "çil%", false },
                      LikeCase { "ÉCOLE", "ecole", false }, LikeCase { "ÉCOLE", "%école", true },
                      LikeCase { "aXbXc", "%x%x%", true }));

// A is 1999, 7.5 and seen; B is 2005, 6, with no flag given. Text bound against numbers compares
// as a number: "2000" keeps B, "6.5" keeps A. For the flag, "-1" and true pick A, and "0" picks B.
TEST(DialectTest, TextParametersCompareWithNumbersAndBooleans)
{
    catalogtest::CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    db.execute(QStringLiteral(
        "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], RATING, USER1_SEEN) VALUES ('A', 1999, 7.5, TRUE)"));
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], RATING) VALUES ('B', 2005, 6)"));
    auto count = [&](const QString &where, const QVariant &value) {
        SqlStatement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE A WHERE ") + where);
        st.bind(0, value);
        st.step();
        return st.int64(0);
    };
    EXPECT_EQ(count(QStringLiteral("A.[YEAR] > :A.[YEAR]"), QStringLiteral("2000")), 1);
    EXPECT_EQ(count(QStringLiteral("A.[YEAR] = :A.[YEAR]"), QStringLiteral("1999")), 1);
    EXPECT_EQ(count(QStringLiteral("A.RATING >= :A.RATING"), QStringLiteral("6.5")), 1);
    EXPECT_EQ(count(QStringLiteral("A.USER1_SEEN = :A.USER1_SEEN"), QStringLiteral("-1")), 1);
    EXPECT_EQ(count(QStringLiteral("A.USER1_SEEN = :A.USER1_SEEN"), QStringLiteral("0")), 1);
    EXPECT_EQ(count(QStringLiteral("A.USER1_SEEN = :A.USER1_SEEN"), true), 1);
}

// The inner transaction ends without commit and undoes only its own insert; the outer commit keeps
// the first row, so exactly one row remains.
TEST(DialectTest, NestedTransactionsRollBackTheirOwnPart)
{
    catalogtest::CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    {
        SqlTransaction outer(db);
        db.execute(QStringLiteral("INSERT INTO TASKS (TASKNAME) VALUES ('kept')"));
        {
            SqlTransaction inner(db);
            db.execute(QStringLiteral("INSERT INTO TASKS (TASKNAME) VALUES ('dropped')"));
        }
        outer.commit();
    }
    SqlStatement st = db.prepare(QStringLiteral("SELECT TASKNAME FROM TASKS"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("kept"));
    EXPECT_FALSE(st.step());
}

// A file holding 4096 bytes of 'x' under the catalog's extension must fail at open with the
// NotACatalog kind.
TEST(DialectTest, ForeignOrDamagedFileGivesAClearError)
{
    catalogtest::CatalogFiles files;
    const QString text = files.dir.write(QStringLiteral("notes.ovk"), QByteArray(4096, 'x'));
    SqlConnection db;
    try {
        db.open(text);
        FAIL() << "a text file opened as a catalog";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.kind(), EDatabaseError::Kind::NotACatalog);
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a catalog"))) << e.message().toStdString();
    }
}

// Two statements in one call throw, and ARCHIVE still exists, so the DROP never ran. A single
// statement with a trailing semicolon is accepted.
TEST(DialectTest, OneStatementAtATime)
{
    catalogtest::CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    EXPECT_THROW(db.execute(QStringLiteral("DELETE FROM TASKS; DROP TABLE ARCHIVE")), EDatabaseError);
    EXPECT_TRUE(db.tableNames().contains(QStringLiteral("ARCHIVE")));
    EXPECT_NO_THROW(db.execute(QStringLiteral("DELETE FROM TASKS; ")));
}

// Each input must raise EDatabaseError: unclosed quotes or brackets, truncated DDL, misspelled
// words, unknown tables, a two-character ESCAPE, and invalid or unterminated # dates.
TEST(DialectTest, MalformedStatementsGiveErrorsNotCrashes)
{
    catalogtest::CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    for (const char *bad :
         { "SELECT 'open", "SELECT [open FROM ARCHIVE", "SELECT \"open", "CREATE TABLE X (A INTEGER",
           "ALTER TABLE ARCHIVE ALTER COLUMN", "SELEC * FROM ARCHIVE", "SELECT * FROM NOPE",
           "SELECT 'a' LIKE 'a' ESCAPE 'xy'", "SELECT #13/45/2008#", "SELECT #4/22/2008" })
        EXPECT_THROW(db.execute(QString::fromLatin1(bad)), EDatabaseError) << bad;
}
