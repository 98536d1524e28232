// The workbook writer and reader: layout rules, and the export read back.
#include "ExportFixture.h"
#include "catalog/CatalogGenerator.h"
#include "catalog/FieldCatalogue.h"
#include "exchange/ExcelExport.h"
#include "exchange/ExportCommand.h"
#include "exchange/ImportCommand.h"
#include "exchange/SheetReader.h"
#include "exchange/XlsxDeflate.h"
#include "exchange/XlsxExport.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace exchange;
using namespace catalog;

TEST(XlsxTest, ColumnLetters)
{
    // Each case pairs a 1-based column number with the letters expected. Numbers below 1 give "A",
    // 27 rolls over to "AA", 53 to "BA", and every number past 256 stays at "IV".
    const std::pair<int, const char *> cases[] = { { -3, "A" },  { 0, "A" },    { 1, "A" },
                                                   { 26, "Z" },  { 27, "AA" },  { 52, "AZ" },
                                                   { 53, "BA" }, { 256, "IV" }, { 300, "IV" } };
    for (const auto &[column, letters] : cases)
        EXPECT_EQ(ColumnLetters(column), QLatin1String(letters)) << column;
}

TEST(XlsxTest, RowsOfTheAreasStayInOrder)
{
    TepExcelExport2 book;
    // With no header lines the data area is expected to start at row 2. After two header lines are
    // set, titles move to row 3 and data to row 4, so each area follows the one above it.
    EXPECT_EQ(book.BeginRowData(), 2);
    book.SetHeaderText({ QStringLiteral("one"), QStringLiteral("two") });
    EXPECT_EQ(book.BeginRowTitles(), 3); // below the header lines
    EXPECT_EQ(book.BeginRowData(), 4);
    // Asking for row 2 while titles sit on row 3 is expected to leave the data start at 4, not
    // move it up.
    book.SetBeginRowData(2);
    EXPECT_EQ(book.BeginRowData(), 4); // never at or above the titles
    book.SetHeaderText({});
    // With the header text emptied, a requested header start of 5 is expected to read back as 1.
    book.SetBeginRowHeader(5);
    EXPECT_EQ(book.BeginRowHeader(), 1); // no header lines
    // On a second writer with titles hidden, a requested data start of 1 is expected to read back
    // as 2.
    TepExcelExport2 untitled;
    untitled.ShowTitles = false;
    untitled.SetBeginRowData(1);
    EXPECT_EQ(untitled.BeginRowData(), 2);
}

namespace {

// A writer over n generated records of two text fields and one number.
struct Records
{
    // count is how many records to produce. at is the 1-based record under the cursor, which the
    // value callback reads.
    int count = 0, at = 0;
    void attach(TepExcelExport2 &book, QList<FieldKind> kinds)
    {
        // Selects fields 1 to 3. The callbacks below answer the writer's questions about field
        // count, names, kinds and values, and move it through the records.
        book.CustomSelectID = { 1, 2, 3 };
        book.OnGetFieldCount = [] {
            return 3;
        };
        book.OnGetFieldDisplayName = [](int f) {
            return QStringLiteral("Title %1").arg(f);
        };
        // Field numbers are 1-based while kinds is 0-based. QList::value gives a default FieldKind
        // for a field past the list's end.
        book.OnGetFieldDataType = [kinds](int f) {
            return kinds.value(f - 1);
        };
        // Field 1 is always the text "=1+1", which checks how formula-like text is written. Field
        // 2 is "row N" and field 3 is the number N.
        book.OnGetFieldValue = [this](int f) -> QVariant {
            if (f == 3)
                return at;
            return f == 1 ? QStringLiteral("=1+1") : QStringLiteral("row %1").arg(at);
        };
        // First sets at to 1, next adds one, and EOF turns true once at passes count. So exactly
        // count records are produced, and with count 0 EOF holds at once.
        book.OnGotoFirstRecord = [this] {
            at = 1;
        };
        book.OnGotoNextRecord = [this] {
            ++at;
        };
        book.OnGetEOF = [this] {
            return at > count;
        };
    }
};

} // namespace

TEST(XlsxTest, RecordsTitlesAndLeftOutTypes)
{
    testsupport::TempDir dir;
    struct Case
    {
        const char *name;
        int records;
        QList<FieldKind> kinds;
        // lastRow includes the title row: 45 records end on row 46, and with no record only the
        // titles fill row 1. Binary and Other fields are left out of the columns. When none are
        // left, the file reads back with no rows at all.
        int lastRow, columns, tableRows;
    } cases[] = {
        { "45 records", 45, { FieldKind::Text, FieldKind::Memo, FieldKind::Integer }, 46, 3, 46 },
        { "no record: titles only", 0, { FieldKind::Text, FieldKind::Memo, FieldKind::Integer }, 1, 3, 1 },
        { "binary left out", 2, { FieldKind::Binary, FieldKind::Text, FieldKind::Integer }, 3, 2, 3 },
        { "nothing accepted", 5, { FieldKind::Binary, FieldKind::Other, FieldKind::Binary }, 1, 0, 0 },
    };
    for (const Case &c : cases) {
        TepExcelExport2 book;
        Records records;
        records.count = c.records;
        records.attach(book, c.kinds);
        book.Export();
        const QString path = dir.file(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        // A second argument of 2 is accepted here, while 3 is expected to throw ENotSupported
        // further down.
        book.SaveAs(path, 2);
        EXPECT_EQ(book.LastDataRow(), c.lastRow) << c.name;
        EXPECT_EQ(book.ColumnCount(), c.columns) << c.name;
        // ReadXlsxTable puts each row's sheet row number first, so the title row reads back as "1"
        // followed by the three titles.
        const ImportTable table = ReadXlsxTable(path);
        EXPECT_EQ(table.rows.size(), c.tableRows) << c.name;
        if (c.records == 45) {
            EXPECT_EQ(table.rows[0],
                      (QStringList { QStringLiteral("1"), QStringLiteral("Title 1"),
                                     QStringLiteral("Title 2"), QStringLiteral("Title 3") }));
            // Row 46 holds record 45: "=1+1" exactly as written, then "row 45" and the number 45.
            EXPECT_EQ(table.rows[45],
                      (QStringList { QStringLiteral("46"), QStringLiteral("=1+1"), QStringLiteral("row 45"),
                                     QStringLiteral("45") }));
            // Text is a string cell, never a formula.
            EXPECT_FALSE(ReadXlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("<f>"));
        }
    }
    TepExcelExport2 book;
    // A fresh writer that was never exported still throws for a second argument of 3.
    EXPECT_THROW(book.SaveAs(dir.file(QStringLiteral("x.xlsx")), 3), ENotSupported);
}

TEST(XlsxTest, ExportedCatalogReadsBack)
{
    exchangetest::ExportCatalog c;
    // Movie a carries formula-like text, a year, a rating, a 40000-character plot and two discs.
    // Movie b has only a title and is listed first in the source.
    const qint64 a = c.add({ { fOriginal_Title, QStringLiteral("=HYPERLINK(\"x\")") },
                             { fYear, QStringLiteral("1999") },
                             { fRating, QStringLiteral("7.5") },
                             { fPlot_Original, QString(40000, u'p') } },
                           { QStringLiteral("Disc A"), QStringLiteral("Disc B") });
    const qint64 b = c.addTitle(QStringLiteral("Second"));
    ExportSource source = c.source({ b, a });
    XlsxExportOptions options;
    options.fields = { fOriginal_Title, fYear, fRating, fPlot_Original, fDiscName, fCdCount };
    const QString path = c.out(QStringLiteral("movies.xlsx"));
    const ExportResult result = ExportXlsx(source, path, options);
    EXPECT_EQ(result.movies, 2);
    // Only the plot exceeds what a cell may hold, so exactly one cell is cut. It reads back as
    // 32767 characters, the workbook cell limit.
    EXPECT_EQ(result.cutCells, 1);

    const ImportTable table = ReadXlsxTable(path);
    ASSERT_EQ(table.rows.size(), 3);
    // Index 0 of each read row is the row number, so the captions start at index 1. Data rows
    // follow the source's order: b first, then a.
    EXPECT_EQ(table.rows[0].mid(1, 2), (QStringList { FieldCaption(fOriginal_Title), FieldCaption(fYear) }));
    EXPECT_EQ(table.rows[1].value(1), QStringLiteral("Second"));
    const QStringList first = table.rows[2];
    EXPECT_EQ(first.value(1), QStringLiteral("=HYPERLINK(\"x\")"));
    EXPECT_EQ(first.value(2), QStringLiteral("1999"));
    EXPECT_EQ(first.value(3), QStringLiteral("7.5"));
    EXPECT_EQ(first.value(4).size(), 32767);
    // With two discs, the disc cell holds the first name and the count field gives "2".
    EXPECT_EQ(first.value(5), QStringLiteral("Disc A"));
    EXPECT_EQ(first.value(6), QStringLiteral("2"));

    // The sheet is expected to be named "Movie List", the styles part to contain FF0080C0, and
    // some column width to start with the digits 20.
    const QByteArray book = ReadXlsxPart(path, QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(book.contains("name=\"Movie List\""));
    const QByteArray styles = ReadXlsxPart(path, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("FF0080C0"));
    EXPECT_TRUE(ReadXlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml")).contains("width=\"20"));
    // Packed at the fastest level where it can be set: minizip marks that in
    // each part's flags (bits 1 and 2 both set).
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must open with a ZIP local file header. Bytes 6 and 7 form its little-endian flag
    // word, and bits 1 and 2 together are expected exactly when XlsxDeflateLevel() is 1.
    const QByteArray head = file.read(8);
    ASSERT_TRUE(head.startsWith("PK\x03\x04"));
    const int flags = uchar(head[6]) | (uchar(head[7]) << 8);
    EXPECT_EQ((flags & 6) == 6, XlsxDeflateLevel() == 1) << flags;
}

TEST(XlsxTest, BrokenWorkbooksGiveTheirReason)
{
    testsupport::TempDir dir;
    // Two inputs are checked: a plain text file under an .xlsx name, and a path that is never
    // created. Each must raise EExportError with a message saying it cannot be read.
    const QString notZip = dir.file(QStringLiteral("plain.xlsx"));
    {
        QFile f(notZip);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just text");
    }
    for (const QString &path : { notZip, dir.file(QStringLiteral("missing.xlsx")) }) {
        try {
            ReadXlsxTable(path);
            ADD_FAILURE() << "read " << path.toStdString();
        } catch (const EExportError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("cannot be read"))) << e.message().toStdString();
        }
    }
    // ReadXlsTable must reject the same non-ZIP file.
    EXPECT_THROW(ReadXlsTable(notZip), EExportError);
}

TEST(XlsxTest, CommandImportsAnExportedWorkbook)
{
    exchangetest::ExportCatalog c;
    // The second title begins with an apostrophe and an equals sign. After export and import, it
    // must come back unchanged.
    c.add({ { fOriginal_Title, QStringLiteral("Alpha") }, { fYear, QStringLiteral("2001") } });
    c.add({ { fOriginal_Title, QStringLiteral("'=1+1") }, { fUser1_Seen, QStringLiteral("True") } });
    const QString path = c.out(QStringLiteral("movies.xlsx"));
    ExportSource source = c.source(AllMovieIds(c.session));
    // All movies are exported with three fields, and the session is closed. The command then
    // receives the catalog's path and the workbook, and must return 0 and report two imported
    // movies.
    ExportXlsx(source, path, { { fOriginal_Title, fYear, fUser1_Seen } });
    const QString catalogPath = c.session.path();
    c.session.close();
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(runImportCommand({ catalogPath, path }, out, err), 0) << errText.toStdString();
    EXPECT_TRUE(outText.contains(QStringLiteral("2 movies imported."))) << outText.toStdString();
    // Reopened, the catalog holds the two originals plus the two imported copies. ids[2] and
    // ids[3] are taken as the copies, in workbook order.
    c.session.open(catalogPath);
    const QList<qint64> ids = AllMovieIds(c.session);
    ASSERT_EQ(ids.size(), 4);
    TMovie copy;
    ASSERT_TRUE(c.session.loadMovie(ids[3], copy));
    // Workbook cells carry no formula guard: the text comes back as it was.
    EXPECT_EQ(copy.Field(fOriginal_Title), QStringLiteral("'=1+1"));
    TMovie first;
    ASSERT_TRUE(c.session.loadMovie(ids[2], first));
    EXPECT_EQ(first.Field(fYear), QStringLiteral("2001"));
}
