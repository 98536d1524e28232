// What each statement of the catalog's SQL dialect gives on a small catalog:
// one row per construct, the statement as a script or filter sends it and
// the rows it must return ("a|b;c|d", NULL for an empty value).

#include "CatalogFixture.h"
#include "catalog/SqlDialect.h"
#include "catalog/SqlFormat.h"
#include "catalog/TextCollation.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Five movies and three discs; letter case, accents and empty values differ on purpose.
class DialectCatalog : public catalogtest::OpenedCatalog
{
public:
    // Fills the opened catalog with the rows that every table entry is checked against. Each test
    // builds its own instance, so no statement sees another's effects.
    DialectCatalog()
    {
        SqlConnection &db = mm.Connection();
        // The expected results rely on these inserts taking ARCHIVEID 1 to 5 in this order. Éclair
        // has no year, rating, genre or country, and an empty media format. For "Average Rating",
        // RATING <> NULL AND <> 0 keeps 8.1, 8.3 and 7.25, whose mean 23.65 / 3 = 7.883 rounds to
        // 7.9; Zorro's 0 and Éclair's NULL drop out.
        const char *movies[] = {
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], COUNTRY, MEDIA_FORMAT, RATING, GENRE, ENTRY_DATE, "
            "USER1_SEEN) "
            "VALUES ('The General', 1926, 'USA', 'DVD', 8.1, 'Comedy', '2008-04-22T10:30:00', TRUE)",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], COUNTRY, MEDIA_FORMAT, RATING, GENRE, ENTRY_DATE) "
            "VALUES ('metropolis', 1927, 'Germany', 'dvd', 8.3, 'Sci-Fi', '2009-01-05T00:00:00')",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], COUNTRY, MEDIA_FORMAT, RATING, GENRE) "
            "VALUES ('Amélie', 2001, 'France', 'Blu-ray', 7.25, 'Comedy')",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, [YEAR], COUNTRY, MEDIA_FORMAT, RATING) "
            "VALUES ('Zorro', 1920, 'usa', 'VHS', 0)",
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, COUNTRY, MEDIA_FORMAT) VALUES ('Éclair', NULL, '')",
        };
        // fromUtf8 keeps the accented titles intact, and the collation and Unicode case rows
        // depend on them.
        for (const char *sql : movies)
            db.execute(QString::fromUtf8(sql));
        // Movie 1 gets two discs whose codecs differ only in case, so "Video Codec" groups them as
        // XVID|2, and "Cd Count" with "2" finds only movie 1.
        db.execute(
            QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC) VALUES (1, 'CD1', 'XviD')"));
        db.execute(
            QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC) VALUES (1, 'CD2', 'xvid')"));
        // Movie 2 gets one disc, so ">= :CDCOUNT" with "1" returns 1;2, and DISTINCTROW over the
        // join gives movie 1 once despite its two discs.
        db.execute(
            QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC) VALUES (2, 'CD1', 'DivX')"));
    }

    // Runs one statement and flattens its result into the text the table compares against: columns
    // are joined by '|' and rows by ';'. A statement with no rows gives "", and a single COUNT(*)
    // gives just its number.
    QString rows(const QString &sql, const QVariantList &params = {})
    {
        SqlStatement st = mm.Connection().prepare(sql);
        st.bindAll(params);
        QStringList out;
        // Nothing is caught here, so an EDatabaseError from prepare or step reaches the caller;
        // DialectRefusesTest depends on that.
        while (st.step()) {
            QStringList values;
            for (int i = 0; i < st.columnCount(); ++i) {
                const QVariant v = st.value(i);
                // A null prints as NULL, while an empty text such as Nz(COUNTRY) prints as
                // nothing. A double prints with 15 significant digits, so 7.9 reads "7.9" without
                // binary noise. Everything else goes through toString, so the boolean words come
                // out as -1 and 0.
                values << (v.isNull()                            ? QStringLiteral("NULL")
                               : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                                 : v.toString());
            }
            out << values.join(u'|');
        }
        return out.join(u';');
    }
};

// One table entry: what names it in failure output, sql is the statement as sent, rows is the
// expected flattened result, and params holds the placeholder values in order.
struct DialectRow
{
    const char *what;
    const char *sql;
    const char *rows;
    QVariantList params = {};
};

// gtest uses this overload when it prints a parameter, so failure messages show the construct's
// description.
void PrintTo(const DialectRow &r, std::ostream *os)
{
    *os << r.what;
}

class DialectTableTest : public ::testing::TestWithParam<DialectRow>
{
};

// Compares the flattened text exactly, so any change in number form, spacing or row order fails,
// and the SQL is added to the message.
TEST_P(DialectTableTest, GivesTheRows)
{
    // The parameter entries pin these binding rules: "2" bound as text still equals the count 2; %
    // in a bound LIKE pattern is a wildcard, but * there is a plain character; & treats NULL as
    // empty unless both sides are NULL, giving "Éclair ()".
    DialectCatalog c;
    // The expected texts pin conversions exactly. ROUND sends 7.25 to 7.2 and 7.35 to 7.4, but
    // Format(2.5, '0') gives 3. CInt('2.5') is 2 and CInt(3.5) is 4. Val skips spaces and stops at
    // the first letter, giving 12.5. 22 April 2008 was a Tuesday, so Weekday gives 3 with Sunday
    // as 1. One month after 31 January 2008 is 29 February.
    EXPECT_EQ(c.rows(QString::fromUtf8(GetParam().sql), GetParam().params).toStdString(), GetParam().rows)
        << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(
    Dialect, DialectTableTest,
    ::testing::Values(
        // Comparisons with NULL
        DialectRow { "statistics: Country (<> null, groups ignore case)",
                     "SELECT UCase(A.COUNTRY),Count(*)AS TOTAL FROM ARCHIVE A WHERE A.COUNTRY <> null AND "
                     "A.COUNTRY <> '' "
                     "GROUP BY A.COUNTRY ORDER BY 2 DESC, 1",
                     "USA|2;FRANCE|1;GERMANY|1" },
        DialectRow { "statistics: Year",
                     "SELECT A.[YEAR],Count(*)AS TOTAL FROM ARCHIVE A WHERE A.[YEAR] <> null AND A.[YEAR] <> "
                     "0 GROUP BY A.[YEAR] ORDER BY 1",
                     "1920|1;1926|1;1927|1;2001|1" },
        DialectRow { "statistics: Average Rating (<> NULL, ROUND)",
                     "SELECT 'Average Rating',ROUND(AVG(A.RATING),1) FROM ARCHIVE A WHERE A.RATING <> NULL "
                     "AND A.RATING <> 0",
                     "Average Rating|7.9" },
        DialectRow {
            "statistics: Media Format groups dvd with DVD",
            "SELECT UCase(A.MEDIA_FORMAT),Count(*)AS TOTAL FROM ARCHIVE A WHERE A.MEDIA_FORMAT <> null AND "
            "A.MEDIA_FORMAT <> '' GROUP BY A.MEDIA_FORMAT ORDER BY 2 DESC, 1",
            "DVD|2;BLU-RAY|1;VHS|1" },
        DialectRow { "statistics: Video Codec",
                     "SELECT UCase(A.VIDEO_CODEC),Count(*)AS TOTAL FROM DISCS A WHERE A.VIDEO_CODEC <> null "
                     "AND A.VIDEO_CODEC <> '' GROUP BY A.VIDEO_CODEC ORDER BY 2 DESC",
                     "XVID|2;DIVX|1" },
        DialectRow { "statistics: Total Disc", "SELECT 'Total Disc',COUNT(*) FROM DISCS A", "Total Disc|3" },
        DialectRow { "statistics: User Seen (= TRUE, UNION)",
                     "SELECT 'a',Count(*)AS TOTAL FROM ARCHIVE A WHERE USER1_SEEN = TRUE\r\n UNION\r\n"
                     "SELECT 'b',Count(*)AS TOTAL FROM ARCHIVE A WHERE USER2_SEEN = TRUE\r\n ORDER BY 1 DESC",
                     "b|0;a|1" },
        DialectRow {
            "statistics: User Not Seen (= null OR = FALSE)",
            "SELECT 'a',Count(*)AS TOTAL FROM ARCHIVE A WHERE USER1_SEEN = null OR USER1_SEEN = FALSE",
            "a|4" },
        DialectRow { "= null with brackets and a parameter",
                     "SELECT COUNT(*) FROM ARCHIVE WHERE ([COUNTRY]) = NULL OR :P = null",
                     "1",
                     { QStringLiteral("x") } },
        // Letter case and order of texts
        DialectRow { "= ignores case", "SELECT COUNT(*) FROM ARCHIVE WHERE MEDIA_FORMAT = 'dvd'", "2" },
        DialectRow { "IN ignores case",
                     "SELECT ORIGINAL_TITLE FROM ARCHIVE WHERE COUNTRY IN ('usa') ORDER BY ARCHIVEID",
                     "The General;Zorro" },
        DialectRow { "< ignores case", "SELECT COUNT(*) FROM ARCHIVE WHERE ORIGINAL_TITLE < 'N'", "3" },
        DialectRow { "ORDER BY puts accents beside their letter",
                     "SELECT ORIGINAL_TITLE FROM ARCHIVE ORDER BY ORIGINAL_TITLE",
                     "Amélie;Éclair;metropolis;The General;Zorro" },
        DialectRow { "DISTINCT ignores case",
                     "SELECT COUNT(*) FROM (SELECT DISTINCT COUNTRY FROM ARCHIVE WHERE COUNTRY <> '')", "3" },
        DialectRow { "two literals compare as texts", "SELECT 'USA' = 'usa', 'a' < 'B', 'é' = 'e'", "1|1|0" },
        // Parameters against expressions without a type
        DialectRow { "Cd Count with a text parameter",
                     "SELECT A.ARCHIVEID FROM ARCHIVE A WHERE (SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = "
                     "A.ARCHIVEID) = :CDCOUNT",
                     "1",
                     { QStringLiteral("2") } },
        DialectRow {
            "Cd Count >= with a text parameter",
            "SELECT A.ARCHIVEID FROM ARCHIVE A,DISCS B WHERE A.ARCHIVEID = B.ARCHIVEID AND "
            "(SELECT COUNT(*) FROM DISCS WHERE ARCHIVEID = A.ARCHIVEID) >= :CDCOUNT GROUP BY A.ARCHIVEID",
            "1;2",
            { QStringLiteral("1") } },
        DialectRow { "a text parameter against a numeric column",
                     "SELECT ORIGINAL_TITLE FROM ARCHIVE A WHERE A.[YEAR] = :A.[YEAR]",
                     "metropolis",
                     { QStringLiteral("1927") } },
        DialectRow { "LIKE with a parameter keeps %",
                     "SELECT ORIGINAL_TITLE FROM ARCHIVE A WHERE A.ORIGINAL_TITLE LIKE :T ORDER BY 1",
                     "The General",
                     { QStringLiteral("the%") } },
        // Operators
        DialectRow { "& joins with NULL as empty",
                     "SELECT 'a' & NULL & 1, NULL & NULL, ORIGINAL_TITLE & ' (' & [YEAR] & ')' FROM ARCHIVE "
                     "WHERE ARCHIVEID IN (1, 5)",
                     "a1|NULL|The General (1926);a1|NULL|Éclair ()" },
        DialectRow { "+ joins texts and adds numbers",
                     "SELECT 'a' + 'b', 1 + 2, '1' + 2, 1.5 + 1, 'a' + NULL", "ab|3|3|2.5|NULL" },
        DialectRow { "& binds below + and above =", "SELECT 1 + 2 & 3 = '33'", "1" },
        DialectRow { "MOD, \\ and ^", "SELECT 7 MOD 3, 2.5 MOD 10, 7 \\ 2, -7 \\ 2, 2 ^ 10, -2 ^ 2",
                     "1|2|3|-3|1024|-4" },
        DialectRow { "the engine's own remainder", "SELECT COUNT(*) FROM ARCHIVE WHERE ARCHIVEID % 2 = 0",
                     "2" },
        // TOP, DISTINCTROW, words
        DialectRow { "TOP n with ORDER BY",
                     "SELECT TOP 2 ORIGINAL_TITLE FROM ARCHIVE ORDER BY RATING DESC, ARCHIVEID",
                     "metropolis;The General" },
        DialectRow { "TOP in a subquery",
                     "SELECT COUNT(*) FROM ARCHIVE WHERE ARCHIVEID IN (SELECT TOP 3 ARCHIVEID FROM ARCHIVE "
                     "ORDER BY ARCHIVEID);",
                     "3" },
        DialectRow { "DISTINCTROW over a join",
                     "SELECT DISTINCTROW A.ARCHIVEID FROM ARCHIVE A INNER JOIN DISCS D ON A.ARCHIVEID = "
                     "D.ARCHIVEID ORDER BY 1",
                     "1;2" },
        DialectRow { "DISTINCTROW over one table",
                     "SELECT DISTINCTROW GENRE FROM ARCHIVE WHERE GENRE = 'Comedy'", "Comedy;Comedy" },
        DialectRow { "Yes, No, On, Off", "SELECT Yes, No, On, Off, True, False", "-1|0|-1|0|-1|0" },
        // LIKE of the old style
        DialectRow { "LIKE with * and ?",
                     "SELECT ORIGINAL_TITLE FROM ARCHIVE WHERE ORIGINAL_TITLE LIKE 'the gen*' OR "
                     "ORIGINAL_TITLE LIKE '?orro'",
                     "The General;Zorro" },
        DialectRow {
            "LIKE with # and classes",
            "SELECT COUNT(*) FROM ARCHIVE WHERE [YEAR] LIKE '19#[0-7]*' AND ORIGINAL_TITLE LIKE '[!z]*'",
            "2" },
        DialectRow { "NOT LIKE of the old style",
                     "SELECT COUNT(*) FROM ARCHIVE WHERE ORIGINAL_TITLE NOT LIKE '*e*'", "2" },
        DialectRow { "LIKE with _ keeps the engine's meaning",
                     "SELECT COUNT(*) FROM ARCHIVE WHERE ORIGINAL_TITLE LIKE '_orro'", "1" },
        // Functions
        DialectRow { "Nz and IsNull",
                     "SELECT Nz(COUNTRY), Nz(COUNTRY, 'none'), IsNull(COUNTRY), IsNull(ORIGINAL_TITLE) FROM "
                     "ARCHIVE WHERE ARCHIVEID = 5",
                     "|none|-1|0" },
        DialectRow { "IIf",
                     "SELECT IIf(RATING > 8, 'good', 'fair') FROM ARCHIVE WHERE ARCHIVEID IN (1, 3) ORDER BY "
                     "ARCHIVEID",
                     "good;fair" },
        DialectRow { "UCase, LCase (Unicode), Len", "SELECT UCase('amélie'), LCase('ÉCLAIR'), Len('Amélie')",
                     "AMÉLIE|éclair|6" },
        DialectRow {
            "Mid, Left, Right",
            "SELECT Mid('Metropolis', 2, 3), Mid('Metropolis', 6), Left('Zorro', 2), Right('Zorro', 3)",
            "etr|polis|Zo|rro" },
        DialectRow { "InStr",
                     "SELECT InStr('The General', 'gen'), InStr(5, 'abcabc', 'b'), InStr(1, 'abc', 'B', 0), "
                     "InStr('abc', '')",
                     "5|5|0|1" },
        DialectRow { "Trim family",
                     "SELECT '[' & Trim('  a b  ') & ']', '[' & LTrim('  a') & ']', '[' & RTrim('a  ') & ']'",
                     "[a b]|[a]|[a]" },
        DialectRow {
            "CStr, CInt, CLng, CDbl, Val",
            "SELECT CStr(7.5), CInt('2.5'), CInt(3.5), CLng(-2.5), CDbl('7.25'), Val(' 1 2.5abc'), Val('x')",
            "7.5|2|4|-2|7.25|12.5|0" },
        DialectRow { "date parts",
                     "SELECT Year(ENTRY_DATE), Month(ENTRY_DATE), Day(ENTRY_DATE), Hour(ENTRY_DATE), "
                     "Weekday(ENTRY_DATE) FROM ARCHIVE WHERE ARCHIVEID = 1",
                     "2008|4|22|10|3" },
        DialectRow {
            "DateAdd and DateDiff",
            "SELECT DateAdd('m', 1, #1/31/2008#), DateAdd('d', -1, ENTRY_DATE), DateDiff('d', #4/20/2008#, "
            "ENTRY_DATE), DateDiff('yyyy', #12/31/2007#, #1/1/2008#) FROM ARCHIVE WHERE ARCHIVEID = 1",
            "2008-02-29T00:00:00|2008-04-21T10:30:00|2|1" },
        DialectRow { "Format of dates and numbers",
                     "SELECT Format(ENTRY_DATE, 'yyyy-mm-dd hh:nn'), Format(ENTRY_DATE, 'mmm d, yyyy'), "
                     "Format(1234.5, '#,##0.00'), Format(0.125, '0.0%'), Format(2.5, '0'), "
                     "Format(ENTRY_DATE, 'Short Date') FROM ARCHIVE WHERE ARCHIVEID = 1",
                     "2008-04-22 10:30|Apr 22, 2008|1,234.50|12.5%|3|22.04.2008" },
        DialectRow { "Round halves to even",
                     "SELECT ROUND(7.25, 1), ROUND(2.5), ROUND(3.5), ROUND(-2.5), ROUND(7.35, 1)",
                     "7.2|2|4|-2|7.4" },
        DialectRow { "Now and Date are local stored text",
                     "SELECT Len(Now()), Mid(Date(), 11), Now() >= Date()", "19|T00:00:00|1" },
        DialectRow { "a comparison with a function ignores case",
                     "SELECT COUNT(*) FROM ARCHIVE WHERE LCase(COUNTRY) = 'USA'", "2" },
        // What import scripts send to a mirrored source
        DialectRow { "& joins two texts (never a bitwise AND)", "SELECT 'a' & 'b', 'x' & 2 & 'y'", "ab|x2y" },
        DialectRow { "* in a parameter stays a plain character",
                     "SELECT COUNT(*) FROM ARCHIVE WHERE ORIGINAL_TITLE LIKE :T",
                     "0",
                     { QStringLiteral("Zorr*") } },
        DialectRow {
            "# dates and False in a condition",
            "SELECT ORIGINAL_TITLE FROM ARCHIVE WHERE ENTRY_DATE > #1/1/2009# AND USER1_SEEN = False",
            "metropolis" },
        DialectRow { "TOP with Format of a date",
                     "SELECT TOP 1 Format(ENTRY_DATE, 'dd.mm.yyyy') FROM ARCHIVE ORDER BY ENTRY_DATE DESC",
                     "05.01.2009" },
        DialectRow { "IIf over IsNull, Nz and &",
                     "SELECT IIf(IsNull(COUNTRY), 'none', UCase(Nz(COUNTRY)) & '!') FROM ARCHIVE WHERE "
                     "ARCHIVEID IN (1, 5) ORDER BY ARCHIVEID",
                     "USA!;none" },
        DialectRow { "Trim, Left, Len and CStr together",
                     "SELECT Left(Trim('  Zorro  '), 3) & CStr(Len(Trim('  ab '))), Val('1927') + 1, "
                     "CLng('12') * 2",
                     "Zor2|1928|24" }));

// A statement the dialect must refuse, paired with the text its error message has to contain.
struct RefusedRow
{
    const char *sql;
    const char *named; // the construct the message names
};

class DialectRefusesTest : public ::testing::TestWithParam<RefusedRow>
{
};

// Passes only when rows throws EDatabaseError and the message contains the named construct,
// ignoring case. A statement that runs, or one that throws any other type, fails the test.
TEST_P(DialectRefusesTest, NamesTheConstruct)
{
    DialectCatalog c;
    try {
        c.rows(QString::fromUtf8(GetParam().sql));
        FAIL() << "no error for " << GetParam().sql;
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(GetParam().named), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
}

// The refusals cover three groups. First, constructs with no translation: TRANSFORM, PIVOT, DELETE
// A.*, TOP n PERCENT and First. Second, function names the dialect does not offer, including the
// engine's own strftime. Third, faults in values: a start of 0 for Mid, a zero divisor, CInt
// beyond its range, a text that is no date, an unclosed character class and an unknown DateAdd
// interval.
INSTANTIATE_TEST_SUITE_P(
    Dialect, DialectRefusesTest,
    ::testing::Values(
        RefusedRow { "TRANSFORM Count(*) SELECT GENRE FROM ARCHIVE GROUP BY GENRE PIVOT COUNTRY",
                     "TRANSFORM" },
        RefusedRow { "DELETE A.* FROM ARCHIVE A WHERE A.ARCHIVEID = 1", "DELETE A.*" },
        RefusedRow { "SELECT TOP 10 PERCENT * FROM ARCHIVE", "PERCENT" },
        RefusedRow { "SELECT First(ORIGINAL_TITLE) FROM ARCHIVE", "First" },
        RefusedRow { "SELECT Format(7, 'x'), strftime('%Y', 'now')", "strftime" },
        RefusedRow { "SELECT NoSuchFunction(1)", "NoSuchFunction" },
        RefusedRow { "SELECT Mid('abc', 0)", "Mid" }, RefusedRow { "SELECT 1 MOD 0", "zero" },
        RefusedRow { "SELECT CInt(40000)", "Overflow" },
        RefusedRow { "SELECT Year('not a date')", "Type mismatch" },
        RefusedRow { "SELECT COUNT(*) FROM ARCHIVE WHERE ORIGINAL_TITLE LIKE '[a-'", "pattern" },
        RefusedRow { "SELECT DateAdd('fortnight', 1, Now())", "fortnight" },
        RefusedRow { "SELECT GENRE FROM ARCHIVE GROUP BY GENRE PIVOT COUNTRY", "PIVOT" },
        RefusedRow { "SELECT ORIGINAL_TITLE FROM ARCHIVE WHERE Soundex2(ORIGINAL_TITLE) = 'x'",
                     "Soundex2" }));

} // namespace

// collateText is used by its sign, as a three-way compare. The expected order puts an unaccented
// word before its accented form, ignores case between different words (zebra before Zorro), and
// keeps a decomposed e plus combining accent next to the precomposed É.
TEST(TextCollationTest, OrdersAsTheOldEngine)
{
    QStringList titles = { QStringLiteral("Zorro"),  QStringLiteral("The General"), QStringLiteral("Éclair"),
                           QStringLiteral("zebra"),  QStringLiteral("metropolis"),  QStringLiteral("Amélie"),
                           QStringLiteral("Amelie"), QStringLiteral("e\u0301clair") };
    std::sort(titles.begin(), titles.end(),
              [](const QString &a, const QString &b) { return collateText(a, b) < 0; });
    EXPECT_EQ(titles.join(u','),
              QStringLiteral("Amelie,Amélie,e\u0301clair,Éclair,metropolis,The General,zebra,Zorro"));
    // Case alone gives exactly 0, so USA and usa are equal rather than merely adjacent, matching
    // the GROUP BY and DISTINCT rows above.
    EXPECT_EQ(collateText(u"USA", u"usa"), 0);
    // Accents decide the order only when nothing else differs, and the unaccented form sorts
    // first.
    EXPECT_LT(collateText(u"resume", u"résumé"), 0);
    EXPECT_LT(collateText(u"abc", u"abcd"), 0);
    // The byte form agrees with the text form, also past the ASCII fast path.
    for (const auto &[a, b] : { std::pair { "Zorro", "zorro" },
                                { "ab", "Ab\xcc\x81" },
                                { "\xc3\x89"
                                  "clair",
                                  "eclair" },
                                { "x", "\xc3\xa9" } })
        EXPECT_EQ(collateUtf8(a, int(strlen(a)), b, int(strlen(b))),
                  collateText(QString::fromUtf8(a), QString::fromUtf8(b)))
            << a << " " << b;
}

// jetFormat turns a number into text by a pattern. Sections split by ';' give the negative and
// zero forms, and a backslash makes the next character literal.
TEST(SqlFormatTest, NumberPatterns)
{
    const struct
    {
        double v;
        // Traced cases: -1234.567 with '#,##0.0' rounds to one decimal and groups thousands,
        // giving -1,234.6. 0.5 with '#.##' drops the leading zero, because # prints nothing for a
        // zero digit. -3 with '0;(0)' takes the second section and loses its sign inside the
        // parentheses. 0 with three sections prints the quoted zero text.
        const char *pattern, *out;
    } cases[] = { { 0, "0.00", "0.00" },
                  { -1234.567, "#,##0.0", "-1,234.6" },
                  { 5, "000", "005" },
                  { 0.5, "#.##", ".5" },
                  { 12345.678, "0.00E+00", "1.23E+04" },
                  { -3, "0;(0)", "(3)" },
                  { 0, "0;(0);\"zero\"", "zero" },
                  { 7, "\\#0", "#7" },
                  { 1, "Yes/No", "Yes" },
                  { 0.25, "Percent", "25.00%" },
                  { 1234.5, "Standard", "1,234.50" },
                  { 1e20, "General Number", "1E+20" } };
    for (const auto &c : cases)
        EXPECT_EQ(jetFormat(c.v, QString::fromUtf8(c.pattern)).toStdString(), c.out) << c.pattern;
}

// Statements come from scripts and stored filters: any token soup gives SQL
// text or an error, never a crash or a hang.
TEST(DialectTranslateTest, TokenSoupNeverCrashesOrHangs)
{
    // The tokens mix words the dialect rewrites (TOP, DISTINCTROW, MOD, IIf, # dates), both quote
    // styles, a named parameter, and brackets or CASE/END that a random order leaves unbalanced,
    // so the translator's error paths get exercised.
    const char *const pieces[] = {
        "SELECT",   "TOP",    "5",    "DISTINCTROW", "*",    "FROM", "ARCHIVE", "A",      "WHERE",      "(",
        ")",        ",",      "=",    "<>",          "<",    ">=",   "NULL",    "NOT",    "AND",        "OR",
        "&",        "+",      "-",    "MOD",         "\\",   "^",    "LIKE",    "'a*'",   "\"x\"",      ":P",
        "A.[YEAR]", "IIf",    "Nz",   "Format",      "Left", "ON",   "JOIN",    "IN",     "BETWEEN",    "IS",
        "CASE",     "WHEN",   "THEN", "ELSE",        "END",  "SET",  "UPDATE",  "DELETE", "#1/2/2003#", "1.5",
        "EXISTS",   "ESCAPE", ";",    "COUNT",       "~"
    };
    // The fixed seed draws the same 3000 statements on every run, so a failing sequence repeats.
    QRandomGenerator rng(20261215);
    for (int round = 0; round < 3000; ++round) {
        QStringList words;
        // Each statement has 1 to 14 words, since bounded(14) returns 0 to 13.
        const int n = 1 + int(rng.bounded(14));
        for (int k = 0; k < n; ++k)
            words << QString::fromLatin1(pieces[rng.bounded(int(std::size(pieces)))]);
        // Only EDatabaseError counts as a proper refusal. Any other exception escapes and fails
        // the test, and a hang stalls it.
        try {
            // Only translation runs; the returned text is discarded and never executed.
            translateStatement(words.join(u' '));
        } catch (const EDatabaseError &) {
        }
    }
}
