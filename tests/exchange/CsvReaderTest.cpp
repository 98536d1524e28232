// Reading delimited text: RFC 4180 cells, the older unquoted forms, the
// encodings, and what the export writes read back whole.
#include "exchange/CsvReader.h"

#include "ExportFixture.h"
#include "exchange/CsvExport.h"

#include <gtest/gtest.h>

using namespace catalog;
using namespace exchange;
using exchangetest::ExportCatalog;

TEST(CsvReaderTest, Cells)
{
    // One parse case: the text, the delimiter to split on, and the rows expected, each row being
    // its list of cells.
    struct Case
    {
        const char *name;
        QString text, delimiter;
        QList<QStringList> rows;
    };
    const QString semi = QStringLiteral(";");
    // A quote only opens a quoted cell at the start of a cell; elsewhere it is kept as text. A
    // quote left open ends its cell at the end of the line, keeping any delimiter inside it. Text
    // after a closing quote joins the cell. A blank line is a row with one empty cell, a final
    // line break adds no row, an empty delimiter makes each line one cell, and empty text gives no
    // rows.
    const Case cases[] = {
        { "quoted delimiter", QStringLiteral("a;\"b;c\";d"), semi, { { "a", "b;c", "d" } } },
        { "quoted last cell", QStringLiteral("a;\"b\""), semi, { { "a", "b" } } },
        { "one quoted cell", QStringLiteral("\"x\""), semi, { { "x" } } },
        { "doubled quotes", QStringLiteral("\"say \"\"hi\"\"\";2"), semi, { { "say \"hi\"", "2" } } },
        { "quote inside unquoted", QStringLiteral("5\" disk;b\"c"), semi, { { "5\" disk", "b\"c" } } },
        { "quoted line breaks",
          QStringLiteral("\"l1\r\nl2\";x\r\ny;z\r\n"),
          semi,
          { { "l1\r\nl2", "x" }, { "y", "z" } } },
        { "lf lines, empty cells",
          QStringLiteral("a;;\n;\n\nb"),
          semi,
          { { "a", "", "" }, { "", "" }, { "" }, { "b" } } },
        { "unclosed quote ends with its line",
          QStringLiteral("\"open;x\nnext;y"),
          semi,
          { { "open;x" }, { "next", "y" } } },
        { "text after closing quote", QStringLiteral("\"a\"b;c"), semi, { { "ab", "c" } } },
        { "long delimiter",
          QStringLiteral("a<|>b|c<|>\"d<|>e\""),
          QStringLiteral("<|>"),
          { { "a", "b|c", "d<|>e" } } },
        { "no delimiter", QStringLiteral("a;b\nc"), QString(), { { "a;b" }, { "c" } } },
        { "empty text", QString(), semi, {} },
    };
    for (const Case &k : cases) {
        EXPECT_EQ(ParseCsv(k.text, k.delimiter), k.rows) << k.name;
        // The same rules on the file's bytes.
        EXPECT_EQ(ParseCsvBytes(k.text.toUtf8(), k.delimiter), k.rows) << k.name;
    }
}

// Each row's first line, on quoted line breaks and empty lines, read from text
// and from bytes.
TEST(CsvReaderTest, Lines)
{
    const QByteArray bytes = "a;\"1\r\n2\n3\"\r\n\nb\n\xC3\xBC\"\"\n";
    QList<int> fromText, fromBytes;
    const QList<QStringList> rows = ParseCsv(DecodeCsvText(bytes), QStringLiteral(";"), &fromText);
    EXPECT_EQ(ParseCsvBytes(bytes, QStringLiteral(";"), &fromBytes), rows);
    EXPECT_EQ(fromText, (QList<int> { 1, 4, 5, 6 }));
    EXPECT_EQ(fromBytes, fromText);
    // Doubled quotes inside an unquoted cell are not collapsed.
    EXPECT_EQ(rows.value(3), QStringList { QStringLiteral("\u00FC\"\"") });
}

TEST(CsvReaderTest, Encodings)
{
    // A UTF-8 byte order mark is dropped, and valid UTF-8 without one is read as UTF-8. Other
    // bytes fall back to a single-byte code page, where a byte with no character of its own keeps
    // its code point.
    EXPECT_EQ(DecodeCsvText("\xEF\xBB\xBF\xC3\xBC;b"), QStringLiteral("ü;b"));
    EXPECT_EQ(DecodeCsvText("\xC3\xBC"), QStringLiteral("ü"));
    EXPECT_EQ(DecodeCsvText("caf\xE9 \x80 \x96 \x93 \x81"), QStringLiteral("café € – \u201C \u0081"));
    const QList<QStringList> cp1252 { { QStringLiteral("café"), QStringLiteral("€ \u201C") } };
    EXPECT_EQ(ParseCsvBytes("caf\xE9;\"\x80 \x93\"", QStringLiteral(";")), cp1252);
    EXPECT_EQ(ParseCsvBytes("\xEF\xBB\xBF\xC3\xBC;b", QStringLiteral(";")),
              (QList<QStringList> { { QStringLiteral("ü"), QStringLiteral("b") } }));
    // A delimiter that takes several bytes in UTF-8 is matched as one character, and a quoted cell
    // keeps it as text.
    EXPECT_EQ(
        ParseCsvBytes("a\xC2\xA7"
                      "b\xC2\xA7\"c\xC2\xA7\"",
                      QStringLiteral("\u00A7")),
        (QList<QStringList> { { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c\u00A7") } }));
    // The apostrophe is removed only when a formula character follows it; "'tis" and a lone
    // apostrophe are kept.
    EXPECT_EQ(UnguardCsvValue(QStringLiteral("'=1+1")), QStringLiteral("=1+1"));
    EXPECT_EQ(UnguardCsvValue(QStringLiteral("'tis")), QStringLiteral("'tis"));
    EXPECT_EQ(UnguardCsvValue(QStringLiteral("'")), QStringLiteral("'"));
}

// Every tricky value, exported with quoting and the formula guard and read
// back, is the value stored.
TEST(CsvReaderTest, ReadsWhatTheExportWrites)
{
    ExportCatalog c;
    QList<qint64> ids;
    QStringList titles;
    for (const exchangetest::TrickyValue &t : exchangetest::trickyValues()) {
        ids << c.add({ { fOriginal_Title, t.value }, { fDirector, t.value } });
        titles << t.value;
    }
    // The round trip is repeated for one-character delimiters and for a two-character one.
    for (const QString &delimiter :
         { QStringLiteral(";"), QStringLiteral(","), QStringLiteral("\t"), QStringLiteral("||") }) {
        CsvExportOptions options;
        options.delimiter = delimiter;
        options.columnTitles = true;
        options.fields = { fOriginal_Title, fDirector };
        ExportSource source = c.source(ids);
        const QString path = c.out(QStringLiteral("round.csv"));
        ExportCsv(source, path, options);
        const QList<QStringList> rows = ParseCsvBytes(testsupport::readAll(path), delimiter);
        // One row per movie plus the caption row: every line break in a tricky value must stay
        // inside its quoted cell.
        ASSERT_EQ(rows.size(), ids.size() + 1) << delimiter.toStdString();
        EXPECT_EQ(rows[0], (QStringList { QStringLiteral("Original Title"), QStringLiteral("Director") }));
        for (int i = 0; i < titles.size(); ++i) {
            ASSERT_EQ(rows[i + 1].size(), 2) << i;
            // Removing the guard restores each stored value exactly, in both columns.
            EXPECT_EQ(UnguardCsvValue(rows[i + 1][0]), titles[i]) << delimiter.toStdString() << " " << i;
            EXPECT_EQ(UnguardCsvValue(rows[i + 1][1]), titles[i]) << delimiter.toStdString() << " " << i;
        }
    }
}
