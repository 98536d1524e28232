// Import of delimited files: cell rules, all-or-nothing writing, and the
// round trip through the export.
#include "ExportFixture.h"
#include "catalog/CatalogGenerator.h"
#include "catalog/FieldCatalogue.h"
#include "exchange/CsvExport.h"
#include "exchange/ExportCommand.h"
#include "exchange/ImportCommand.h"

#include <QTextStream>
#include <gtest/gtest.h>

using namespace exchange;
using namespace catalog;

namespace {

// ASSERT_TRUE returns from this void helper on failure, so a file that cannot be created fails the
// test before anything is written.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Counts ARCHIVE rows directly in SQL, giving -1 if the query yields no row.
int movieCount(CatalogSession &session)
{
    SqlStatement st =
        session.dataModule().Connection().prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
    return st.step() ? int(st.int64(0)) : -1;
}

} // namespace

// A rating keeps its decimal, stored with a comma, and loses spaces and a /10 suffix. An empty or
// non-numeric rating becomes 0. Year and votes keep their leading digits, so 12,345 votes store as
// 12. Text fields stay exactly as given. A picture path keeps only its file name, for slash and
// backslash paths alike.
TEST(ImportTest, CellsAreNormalisedPerField)
{
    struct Case
    {
        int field;
        const char *cell, *stored;
    } cases[] = {
        { fRating, "7.5", "7,5" },
        { fRating, "8/10", "8" },
        { fRating, " 7 . 2 ", "7,2" },
        { fRating, "", "0" },
        { fPersonel_Rating, "abc", "0" },
        { fYear, "1999 (remastered)", "1999" },
        { fYear, " 2001", "2001" },
        { fVotes, "", "0" },
        { fVotes, "12,345", "12" },
        { fOriginal_Title, "'quoted'", "'quoted'" },
        { fComments, " kept as is ", " kept as is " },
        { fPicture, "/old/Pictures/a.jpg", "a.jpg" },
        { fPicture, "C:\\Old\\b.png", "b.png" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(NormaliseImportCell(c.field, QString::fromUtf8(c.cell)), QString::fromUtf8(c.stored))
            << c.field << " " << c.cell;
}

TEST(ImportTest, HeaderMapsColumnsOrFieldOrderDoes)
{
    ImportTable titled;
    titled.append({ QStringLiteral("Original Title"), QStringLiteral("year"), QStringLiteral("DISCNAME"),
                    QStringLiteral("whatever") },
                  1);
    titled.append(
        { QStringLiteral("Alien"), QStringLiteral("1979"), QStringLiteral("Disc 1"), QStringLiteral("x") },
        2);
    MapByHeader(titled);
    EXPECT_EQ(titled.fields, (QList<int> { fOriginal_Title, fYear, fDiscName, 0 }));
    ASSERT_EQ(titled.rows.size(), 1);
    EXPECT_EQ(titled.lines, QList<int> { 2 });

    // With no recognised header and a leading row-number column, columns map by field order. The
    // number column gets 0, then media label and media format follow, and the row stays as data.
    ImportTable plain;
    plain.rowNumberFirst = true;
    plain.append({ QStringLiteral("1"), QStringLiteral("A-1"), QStringLiteral("DVD") }, 1);
    MapByHeader(plain);
    EXPECT_EQ(plain.fields, (QList<int> { 0, fMedia_Label, fMedia_format }));
    EXPECT_EQ(plain.rows.size(), 1);
}

TEST(ImportTest, OneBadCellNamesItsLineAndWritesNothing)
{
    exchangetest::ExportCatalog c;
    // Row 6 says maybe in the seen field, where every other row says Yes.
    QByteArray csv = "Original Title;Year;User1 Seen\r\n";
    for (int i = 1; i <= 9; ++i)
        csv += "Movie " + QByteArray::number(i) + ";19" + QByteArray::number(70 + i) + ";" +
            (i == 6 ? "maybe" : "Yes") + "\r\n";
    // A quoted line break keeps the line numbers honest; an empty line is
    // no movie but counts as a line.
    csv.replace("Movie 2", "\"Movie\n2\"");
    csv.replace("Movie 4;", "\r\nMovie 4;");
    const QString path = c.out(QStringLiteral("in.csv"));
    writeFile(path, csv);
    ImportTable table = ReadCsvTable(path, QStringLiteral(";"));
    MapByHeader(table);
    ASSERT_EQ(table.fields.value(2), fUser1_Seen) << "caption of field 30 differs";

    const ImportOutcome bad = ImportRows(c.session, table);
    ASSERT_EQ(bad.problems.size(), 1);
    EXPECT_EQ(bad.problems[0].line, 9);
    EXPECT_TRUE(ImportProblemText(bad.problems[0]).startsWith(QStringLiteral("Line 9, ")))
        << ImportProblemText(bad.problems[0]).toStdString();
    // One problem means no movie at all is stored.
    EXPECT_EQ(movieCount(c.session), 0);

    // Unchecking the bad row (as the preview does) imports the rest, in order.
    table.checked[bad.problems[0].row] = false;
    // Collects the ids from moviesAdded, so the test can check the announcement matches the stored
    // ids in order.
    QList<qint64> announced;
    QObject::connect(&c.session, &CatalogSession::moviesAdded,
                     [&](const QList<qint64> &ids) { announced << ids; });
    const ImportOutcome good = ImportRows(c.session, table);
    EXPECT_TRUE(good.problems.isEmpty());
    ASSERT_EQ(good.ids.size(), 8);
    EXPECT_EQ(announced, good.ids);
    TMovie second;
    // Index 1 is the second stored movie. Its quoted cell keeps the bare line feed, and its year
    // is 19 followed by 72.
    ASSERT_TRUE(c.session.loadMovie(good.ids[1], second));
    EXPECT_EQ(second.Field(fOriginal_Title), QStringLiteral("Movie\n2"));
    EXPECT_EQ(second.Field(fYear), QStringLiteral("1972"));
}

// Exports a generated catalog of 120 movies to CSV with captions and imports it into the empty
// fixture catalog. It exports again over the new ids and requires both files to match line by
// line.
TEST(ImportTest, ExportedCatalogComesBackEqual)
{
    exchangetest::ExportCatalog c;
    const QString source = c.out(QStringLiteral("source.ovk"));
    generateCatalogFile(source, 120, 3);
    CatalogSession from;
    from.open(source);
    CsvExportOptions options;
    options.columnTitles = true;
    for (int id : EXCHANGE_FIELDS.ids())
        // The picture is tested with the cell rules; the modified date is the
        // day of the import, as for every movie stored.
        if (IsImportField(id) && id != fPicture && id != fModified_Date)
            options.fields << id;
    ExportSource all { from, AllMovieIds(from), {}, QLocale::c() };
    const QString first = c.out(QStringLiteral("first.csv"));
    ExportCsv(all, first, options);

    ImportTable table = ReadCsvTable(first, options.delimiter);
    MapByHeader(table);
    // The captions the export writes must map back to the same fields in the same order.
    EXPECT_EQ(table.fields, options.fields);
    const ImportOutcome outcome = ImportRows(c.session, table);
    ASSERT_TRUE(outcome.problems.isEmpty()) << ImportProblemText(outcome.problems.value(0)).toStdString();
    ASSERT_EQ(outcome.ids.size(), 120);

    ExportSource again { c.session, outcome.ids, {}, QLocale::c() };
    const QString second = c.out(QStringLiteral("second.csv"));
    ExportCsv(again, second, options);
    const QStringList a = c.read(first).split(QStringLiteral("\r\n")),
                      b = c.read(second).split(QStringLiteral("\r\n"));
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i + 1;
}

// The session closes so the command opens the catalog by path on its own, and the final check
// reopens it.
TEST(ImportTest, CommandImportsAllOrNothing)
{
    exchangetest::ExportCatalog c;
    const QString catalogPath = c.session.path();
    c.session.close();
    const QString good = c.out(QStringLiteral("good.csv")), bad = c.out(QStringLiteral("bad.csv"));
    // The good file uses bare LF line ends. The bad file fails on its third line, so only the good
    // file's two movies may end up stored.
    writeFile(good, "Original Title;Year\nAlpha;2001\n'=Beta;2002\n");
    writeFile(bad, "Original Title;User1 Seen\nAlpha;Yes\nBeta;perhaps\n");
    struct Case
    {
        QString file;
        int status;
        const char *text;
    } cases[] = {
        { good, 0, "2 movies imported." },
        { bad, 1, "Line 3, " },
        { c.out(QStringLiteral("missing.csv")), 1, "cannot be read" },
        { good + QStringLiteral(".xyz"), 1, "Unknown import format" },
    };
    // Success gives status 0 and a count. A bad line, an unreadable file or an unknown extension
    // each give status 1 and a message. Output and error text are joined before the check.
    for (const Case &k : cases) {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        EXPECT_EQ(runImportCommand({ catalogPath, k.file }, out, err), k.status) << k.file.toStdString();
        const QString said = outText + errText;
        EXPECT_TRUE(said.contains(QString::fromUtf8(k.text))) << said.toStdString();
    }
    CatalogSession check;
    check.open(catalogPath);
    EXPECT_EQ(movieCount(check), 2);
    // The export's formula guard is removed again.
    SqlStatement titles = check.dataModule().Connection().prepareNative(
        QStringLiteral("SELECT ORIGINAL_TITLE FROM ARCHIVE ORDER BY 1"));
    QStringList stored;
    while (titles.step())
        stored << titles.text(0);
    // ORDER BY 1 puts =Beta before Alpha, since '=' sorts before letters.
    EXPECT_EQ(stored, (QStringList { QStringLiteral("=Beta"), QStringLiteral("Alpha") }));
}
