// Delimited text export: what each value becomes, in which order movies and
// fields are written, and that a failed or cancelled export leaves the old
// file alone.
#include "exchange/CsvExport.h"

#include "ExportFixture.h"
#include "catalog/SqliteDb.h"

#include <gtest/gtest.h>

using namespace catalog;
using namespace exchange;
using exchangetest::ExportCatalog;

namespace {

// Expected quoted output for each tricky value name. The value is wrapped in quotes, inner quotes
// are doubled and line breaks are kept, and a formula still gets its apostrophe inside the quotes.
// A name missing from the map returns empty, and the caller then expects the value unchanged.
QString expectedQuoted(const char *name)
{
    const QMap<QString, QString> quoted {
        { QStringLiteral("delimiter"), QStringLiteral("\"Fire; Walk; With Me\"") },
        { QStringLiteral("double quotes"), QStringLiteral("\"The \"\"Big\"\" Sleep\"") },
        { QStringLiteral("crlf"), QStringLiteral("\"line one\r\nline two\"") },
        { QStringLiteral("lone lf"), QStringLiteral("\"first\nsecond\"") },
        { QStringLiteral("formula"), QStringLiteral("\"'=HYPERLINK(\"\"http://x\"\")\"") },
        { QStringLiteral("sql injection"), QStringLiteral("\"x'); DROP TABLE Movies; --\"") },
    };
    return quoted.value(QLatin1String(name));
}

// Expected output with quoting off. The delimiter ';' becomes ',', double quotes become single
// ones and each line break, CRLF or a lone LF, becomes one space. The formula guard still applies.
QString expectedCleaned(const char *name)
{
    const QMap<QString, QString> cleaned {
        { QStringLiteral("delimiter"), QStringLiteral("Fire, Walk, With Me") },
        { QStringLiteral("double quotes"), QStringLiteral("The 'Big' Sleep") },
        { QStringLiteral("crlf"), QStringLiteral("line one line two") },
        { QStringLiteral("lone lf"), QStringLiteral("first second") },
        { QStringLiteral("formula"), QStringLiteral("'=HYPERLINK('http://x')") },
        { QStringLiteral("sql injection"), QStringLiteral("x'), DROP TABLE Movies, --") },
    };
    return cleaned.value(QLatin1String(name));
}

} // namespace

// Every tricky value through the whole exporter, quoted and cleaned: the
// title is written between two plain fields so a broken line shows.
TEST(CsvExportTest, TrickyValuesQuotedAndCleaned)
{
    ExportCatalog c;
    for (const exchangetest::TrickyValue &t : exchangetest::trickyValues()) {
        // The fields list puts the title between the director and the year, so the expected line
        // is "D;" + value + ";1999" and a stray delimiter or line break would shift the year.
        const qint64 id = c.add({ { fOriginal_Title, t.value },
                                  { fDirector, QStringLiteral("D") },
                                  { fYear, QStringLiteral("1999") } });
        for (const bool quote : { true, false }) {
            CsvExportOptions options;
            options.quoteValues = quote;
            options.fields = { fDirector, fOriginal_Title, fYear };
            ExportSource source = c.source({ id });
            // Both passes write to the same path, so each export must overwrite the file left by
            // the one before.
            const QString path = c.out(QStringLiteral("t.csv"));
            ASSERT_EQ(ExportCsv(source, path, options).movies, 1);
            QString value = quote ? expectedQuoted(t.name) : expectedCleaned(t.name);
            // Values listed in neither map, such as plain text, must come out exactly as stored.
            if (value.isEmpty())
                value = t.value;
            EXPECT_EQ(ExportCatalog::read(path), QStringLiteral("D;") + value + QStringLiteral(";1999\r\n"))
                << t.name << (quote ? " quoted" : " cleaned");
        }
    }
}

TEST(CsvExportTest, FormulaGuardLeavesNumbersAndCanBeOff)
{
    CsvExportOptions options;
    // The guard prefixes an apostrophe to values that start with = + - or @, unless the whole
    // value is a plain number. "-5" and "+3.5" pass, while "-1+1" and "+49 30 1234" are not single
    // numbers. "a=b" has no leading sign, and empty stays empty.
    const std::pair<const char *, const char *> cases[] = {
        { "-5", "-5" },
        { "+3.5", "+3.5" },
        { "-1+1", "'-1+1" },
        { "@SUM(A1)", "'@SUM(A1)" },
        { "+49 30 1234", "'+49 30 1234" },
        { "a=b", "a=b" },
        { "", "" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(CsvValue(QString::fromUtf8(in), options), QString::fromUtf8(out)) << in;
    options.protectFormulas = false;
    EXPECT_EQ(CsvValue(QStringLiteral("=1+1"), options), QStringLiteral("=1+1"));
}

TEST(CsvExportTest, LongDelimiterAndItsReplacement)
{
    CsvExportOptions options;
    // With a three-character delimiter only whole occurrences are replaced: "<|" and the ';', no
    // longer the delimiter, stay as they are. With quoting on, only a value that holds the real
    // delimiter is quoted.
    options.delimiter = QStringLiteral("<|>");
    options.replaceDelimiter = QStringLiteral("/");
    options.quoteValues = false;
    EXPECT_EQ(CsvValue(QStringLiteral("a<|>b;c<|"), options), QStringLiteral("a/b;c<|"));
    options.quoteValues = true;
    EXPECT_EQ(CsvValue(QStringLiteral("a<|>b"), options), QStringLiteral("\"a<|>b\""));
    EXPECT_EQ(CsvValue(QStringLiteral("a;b"), options), QStringLiteral("a;b"));
}

// Movies in the order of the id list (a gone id skipped), fields in the
// chosen order with the captions on top; NULL and empty values are empty.
TEST(CsvExportTest, OrderSelectionTitlesAndEmptyValues)
{
    ExportCatalog c;
    const qint64 a =
        c.add({ { fOriginal_Title, QStringLiteral("Alpha") }, { fYear, QStringLiteral("2001") } },
              { QStringLiteral("A1") });
    const qint64 b = c.add({ { fOriginal_Title, QStringLiteral("Beta") } });
    const qint64 g =
        c.add({ { fOriginal_Title, QStringLiteral("Gamma") }, { fDirector, QStringLiteral("Someone") } });
    // Gamma's director is set to the empty string directly in the table, so this test covers an
    // empty value next to Alpha's NULL director and both must write nothing.
    c.session.dataModule().Connection().executeNative(
        QStringLiteral("UPDATE ARCHIVE SET DIRECTOR = '' WHERE ARCHIVEID = %1").arg(g));

    CsvExportOptions options;
    options.columnTitles = true;
    options.fields = { fYear, fOriginal_Title, fDirector, fDiscName };
    // The id list is g, an id with no movie, then a. The output follows this order rather than id
    // order, and 4242 is skipped.
    ExportSource source = c.source({ g, 4242, a });
    int calls = 0, lastDone = -1, lastTotal = -1;
    // Three calls for three ids, the last reporting 2 done of 3: the missing id is counted, and
    // the count passed does not yet include the id being handled.
    source.progress = [&](int done, int total) {
        ++calls;
        lastDone = done;
        lastTotal = total;
        return true;
    };
    const QString path = c.out(QStringLiteral("list.csv"));
    const ExportResult result = ExportCsv(source, path, options);
    EXPECT_EQ(result.status, ExportStatus::Written);
    EXPECT_EQ(result.movies, 2);
    // Gamma was added without a year yet writes 0 in the year column, while missing director and
    // disc name values are empty.
    EXPECT_EQ(ExportCatalog::read(path),
              QStringLiteral("Year;Original Title;Director;Disc Name\r\n"
                             "0;Gamma;;\r\n"
                             "2001;Alpha;;A1\r\n"));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lastDone, 2);
    EXPECT_EQ(lastTotal, 3);
    Q_UNUSED(b);

    // No field chosen: one empty line per movie; no movie: the titles alone.
    options.fields = {};
    options.columnTitles = false;
    ExportSource two = c.source({ a, b });
    ExportCsv(two, path, options);
    // With no fields, each movie still ends its record, so two movies give two bare CRLFs.
    EXPECT_EQ(ExportCatalog::read(path), QStringLiteral("\r\n\r\n"));
    options.fields = { fOriginal_Title };
    options.columnTitles = true;
    ExportSource none = c.source({});
    ExportCsv(none, path, options);
    // With no ids, only the caption line is written.
    EXPECT_EQ(ExportCatalog::read(path), QStringLiteral("Original Title\r\n"));
}

// A cancelled or failed export writes nothing: an old file stays as it was,
// no temporary file is left, and bad options are refused before any write.
TEST(CsvExportTest, CancelAndErrorsLeaveNoFile)
{
    ExportCatalog c;
    const QList<qint64> ids { c.addTitle(QStringLiteral("One")), c.addTitle(QStringLiteral("Two")) };
    CsvExportOptions options;
    options.fields = { fOriginal_Title };

    ExportSource cancelAfterFirst = c.source(ids);
    // Returning false once one movie is done cancels mid-export. Afterwards the output folder must
    // be empty: no target file and no temporary file.
    cancelAfterFirst.progress = [](int done, int) {
        return done < 1;
    };
    const QString fresh = c.out(QStringLiteral("fresh.csv"));
    EXPECT_EQ(ExportCsv(cancelAfterFirst, fresh, options).status, ExportStatus::Cancelled);
    EXPECT_TRUE(c.outputFiles().isEmpty()) << c.outputFiles().join(u',').toStdString();

    // An existing file must keep its content when the export is cancelled before the first movie.
    const QString old = c.output.write(QStringLiteral("old.csv"), "old content");
    ExportSource cancelAtOnce = c.source(ids);
    cancelAtOnce.progress = [](int, int) {
        return false;
    };
    EXPECT_EQ(ExportCsv(cancelAtOnce, old, options).status, ExportStatus::Cancelled);
    EXPECT_EQ(ExportCatalog::read(old), QStringLiteral("old content"));

    ExportSource source = c.source(ids);
    // An empty delimiter, a field outside the exportable set and a path in a missing folder each
    // throw EExportError, and the old file stays as it was.
    CsvExportOptions noDelimiter = options;
    noDelimiter.delimiter.clear();
    EXPECT_THROW(ExportCsv(source, old, noDelimiter), EExportError);
    CsvExportOptions badField = options;
    badField.fields = { fOriginal_Title, fArchiveID };
    EXPECT_THROW(ExportCsv(source, old, badField), EExportError);
    EXPECT_THROW(ExportCsv(source, c.out(QStringLiteral("no/such/folder/x.csv")), options), EExportError);
    EXPECT_EQ(c.outputFiles(), QStringList { QStringLiteral("old.csv") });
    EXPECT_EQ(ExportCatalog::read(old), QStringLiteral("old content"));

    // Exporting from a closed catalog session also throws rather than writing.
    c.session.close();
    EXPECT_THROW(ExportCsv(source, old, options), EExportError);
    EXPECT_EQ(c.outputFiles(), QStringList { QStringLiteral("old.csv") });
}
