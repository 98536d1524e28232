// Workbooks against an office suite: our xlsx as LibreOffice reads it, and
// workbooks LibreOffice wrote (tests/exchange/data, see its README) as our
// readers take them.
#include "ExportFixture.h"
#include "catalog/FieldCatalogue.h"
#include "exchange/CsvReader.h"
#include "exchange/SheetReader.h"
#include "exchange/XlsxExport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

using namespace exchange;
using namespace catalog;

namespace {

// Converts a workbook to ";"-separated UTF-8 text with soffice, a profile in
// the test's own folder; the rows, or a failure.
QList<QStringList> convertToCsv(const QString &soffice, const QString &workbook,
                                const testsupport::TempDir &dir)
{
    // UserInstallation takes a URL, hence QUrl::fromLocalFile on the temporary profile path.
    QProcess process;
    process.setProgram(soffice);
    process.setArguments({ QStringLiteral("-env:UserInstallation=") +
                               QUrl::fromLocalFile(dir.file(QStringLiteral("profile"))).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--norestore"),
                           QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1"),
                           QStringLiteral("--outdir"), dir.file(QStringLiteral("csv")), workbook });
    // Merged channels let the single read after exit carry both stdout and stderr for the failure
    // messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // A three-minute limit. On timeout the process is killed and waited for before the test fails
    // with whatever it printed.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "soffice did not finish: " << process.readAll().toStdString();
        return {};
    }
    const QByteArray log = process.readAll();
    // soffice names its output after the workbook's base name with a .csv suffix inside the
    // outdir.
    const QString csv =
        dir.file(QStringLiteral("csv/") + QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv"));
    const QByteArray bytes = testsupport::readAll(csv);
    // A zero exit is not enough: a missing or empty CSV also fails.
    if (process.exitCode() != 0 || bytes.isEmpty()) {
        ADD_FAILURE() << "soffice gave no CSV: " << log.toStdString();
        return {};
    }
    QList<QStringList> rows = ParseCsv(DecodeCsvText(bytes), QStringLiteral(";"));
    // The trailing line break parses as a last row holding one empty cell. Only that row is
    // dropped.
    if (!rows.isEmpty() && rows.last() == QStringList { QString() })
        rows.removeLast(); // the final line break
    return rows;
}

QString fixture(const char *name)
{
    return testsupport::sourcePath(QStringLiteral("tests/exchange/data/") + QLatin1String(name));
}

} // namespace

// The test is skipped where soffice cannot be found on PATH.
TEST(SpreadsheetOfficeTest, LibreOfficeReadsOurWorkbook)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed (libreoffice-calc-nogui)";
    exchangetest::ExportCatalog c;
    // One movie packs a formula-like title, a delimiter, quotes and non-ASCII text into its cells,
    // plus a disc. LibreOffice must read each cell as the text written.
    const qint64 a = c.add({ { fOriginal_Title, QStringLiteral("=1+1") },
                             { fYear, QStringLiteral("1999") },
                             { fRating, QStringLiteral("7.5") },
                             { fDirector, QStringLiteral("Fire; \"Walk\" – Ödön") } },
                           { QStringLiteral("Disc A") });
    const qint64 b =
        c.add({ { fOriginal_Title, QStringLiteral("Second") }, { fYear, QStringLiteral("2024") } });
    ExportSource source = c.source({ a, b });
    XlsxExportOptions options;
    options.fields = { fOriginal_Title, fYear, fRating, fDirector, fDiscName };
    const QString path = c.out(QStringLiteral("movies.xlsx"));
    ExportXlsx(source, path, options);

    testsupport::TempDir work;
    const QList<QStringList> rows = convertToCsv(soffice, path, work);
    // Expects a header and two movies, and prints the first row on a mismatch.
    ASSERT_EQ(rows.size(), 3) << rows.value(0).join(u'|').toStdString();
    EXPECT_EQ(rows[0],
              (QStringList { FieldCaption(fOriginal_Title), FieldCaption(fYear), FieldCaption(fRating),
                             FieldCaption(fDirector), FieldCaption(fDiscName) }));
    // A text that looks like a formula stays text: no "2" computed from it.
    EXPECT_EQ(rows[1],
              (QStringList { QStringLiteral("=1+1"), QStringLiteral("1999"), QStringLiteral("7.5"),
                             QStringLiteral("Fire; \"Walk\" – Ödön"), QStringLiteral("Disc A") }));
    // Only the first two cells of the second movie are compared.
    EXPECT_EQ(rows[2].value(0), QStringLiteral("Second"));
    EXPECT_EQ(rows[2].value(1), QStringLiteral("2024"));
}

// The fixtures hold the same sheet: captions, three movies, an empty fourth
// row, a movie in row 6; shared strings, numbers and a date column.
TEST(SpreadsheetOfficeTest, WorkbooksFromLibreOfficeReadBack)
{
    // Every row starts with its sheet row number, the header's being 1, which is why the readers
    // report rowNumberFirst.
    const QStringList header {
        QStringLiteral("1"),        QStringLiteral("Number"),  QStringLiteral("Original Title"),
        QStringLiteral("Year"),     QStringLiteral("Rating"),  QStringLiteral("Date Added"),
        QStringLiteral("Director"), QStringLiteral("Comments")
    };
    // Empty trailing cells are absent, so The Third Man and Stalker have seven cells. Empty cells
    // between values stay, like Amélie's director. Numbers come back as shortest text, 8 rather
    // than 8.0, and dates as ISO text.
    const QList<QStringList> movies {
        { QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("The Third Man"), QStringLiteral("1949"),
          QStringLiteral("8.1"), QStringLiteral("2024-03-05"), QStringLiteral("Carol Reed") },
        { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("Amélie"), QStringLiteral("2001"),
          QStringLiteral("8.3"), QStringLiteral("2023-12-24"), QString(),
          QStringLiteral("Paris; \"Montmartre\"") },
        { QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("Nine Queens"), QStringLiteral("2000"),
          QStringLiteral("7.9"), QString(), QStringLiteral("Fabián Bielinsky"),
          QStringLiteral("Twice: The Third Man") },
        { QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("Stalker"), QStringLiteral("1979"),
          QStringLiteral("8"), QStringLiteral("1999-01-31"), QStringLiteral("Andrei Tarkovsky") },
    };
    // Both readers share one function-pointer type, so one loop checks the xls and the xlsx
    // fixture.
    const std::pair<const char *, ImportTable (*)(const QString &)> books[] = {
        { "movies.xls", &ReadXlsTable },
        { "movies-soffice.xlsx", &ReadXlsxTable },
    };
    for (const auto &[name, read] : books) {
        SCOPED_TRACE(name);
        const ImportTable table = read(fixture(name));
        EXPECT_TRUE(table.rowNumberFirst);
        // Five rows: the header and four movies, with the empty fourth sheet row skipped. lines
        // keeps sheet row numbers, so Stalker reports 6.
        ASSERT_EQ(table.rows.size(), 5);
        EXPECT_EQ(table.rows[0], header);
        for (int i = 0; i < movies.size(); ++i)
            EXPECT_EQ(table.rows[i + 1], movies[i]) << table.rows[i + 1].join(u'|').toStdString();
        EXPECT_EQ(table.lines, (QList<int> { 1, 2, 3, 4, 6 }));
    }
}
