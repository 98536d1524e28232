// The command line's export: arguments, defaults and failures.
#include "exchange/ExportCommand.h"

#include "ExportFixture.h"
#include "catalog/FieldCatalogue.h"

#include <QTextStream>
#include <gtest/gtest.h>

using namespace catalog;
using namespace exchange;
using exchangetest::ExportCatalog;

TEST(ExportCommandTest, FormatsDefaultsAndFailures)
{
    ExportCatalog c;
    const qint64 a =
        c.add({ { fOriginal_Title, QStringLiteral("Alpha") }, { fYear, QStringLiteral("2001") } });
    const qint64 b =
        c.add({ { fOriginal_Title, QStringLiteral("Beta") }, { fYear, QStringLiteral("1999") } });
    const QString catalogPath = c.session.path();
    // The template prints the record count once and the year for each movie between $$ITEM_BEGIN
    // and $$ITEM_END.
    const QString templ =
        c.output.write(QStringLiteral("t.html"), "<p>$RECORD_COUNT</p>$$ITEM_BEGIN[$YEAR]$$ITEM_END");
    const QString out = c.out(QStringLiteral("out.txt"));
    const auto n = [](qint64 id) {
        return QString::number(id);
    };

    struct Case
    {
        const char *name;
        QStringList args;
        int status;
        // An empty file value also leaves the "none" check to the failure branch below, which
        // requires the file to be absent.
        QString file; // expected output file, or empty when none may be written
    };
    // The format name is case-insensitive, and --ids sets the order: b before a. As the caption
    // line shows, field numbers 10 and 4 are Year and Original Title. The SQL output adds an ID
    // primary key column that was not chosen. Without --ids, the template export lists movies in
    // id order. Field 0 is refused as not exportable.
    const Case cases[] = {
        { "csv chosen ids and fields",
          { catalogPath, out, QStringLiteral("--format"), QStringLiteral("CSV"), QStringLiteral("--ids"),
            n(b) + u',' + n(a), QStringLiteral("--fields"), QStringLiteral("10,4") },
          0,
          QStringLiteral("Year;Original Title\r\n1999;Beta\r\n2001;Alpha\r\n") },
        { "sql chosen field",
          { catalogPath, out, QStringLiteral("--format"), QStringLiteral("sql"), QStringLiteral("--fields"),
            QStringLiteral("4"), QStringLiteral("--ids"), n(a) },
          0,
          QStringLiteral("CREATE TABLE Movies (ORIGINAL_TITLE TEXT, ID INT, PRIMARY KEY (ID));\r\n"
                         "INSERT INTO Movies (ORIGINAL_TITLE, ID) VALUES ('Alpha', ") +
              n(a) + QStringLiteral(");\r\n") },
        { "html over a template, all movies by id",
          { catalogPath, out, QStringLiteral("--template"), templ, QStringLiteral("--format"),
            QStringLiteral("html") },
          0,
          QStringLiteral("<p>2</p>[2001][1999]\r\n") },
        { "html without template",
          { catalogPath, out, QStringLiteral("--format"), QStringLiteral("html") },
          1,
          {} },
        { "unknown format", { catalogPath, out, QStringLiteral("--format"), QStringLiteral("xls") }, 1, {} },
        { "bad id",
          { catalogPath, out, QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--ids"),
            QStringLiteral("1,x") },
          1,
          {} },
        { "field not exportable",
          { catalogPath, out, QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--fields"),
            QStringLiteral("0") },
          1,
          {} },
        { "unknown option",
          { catalogPath, out, QStringLiteral("--format"), QStringLiteral("csv"), QStringLiteral("--x"),
            QStringLiteral("1") },
          1,
          {} },
        { "missing value", { catalogPath, out, QStringLiteral("--format") }, 1, {} },
        { "missing catalog",
          { c.out(QStringLiteral("none.ovk")), out, QStringLiteral("--format"), QStringLiteral("csv") },
          1,
          {} },
    };
    for (const Case &k : cases) {
        // The output is deleted before each case so a failing case can be shown to have written no
        // file.
        QFile::remove(out);
        QString outText, errText;
        QTextStream outStream(&outText), errStream(&errText);
        EXPECT_EQ(runExportCommand(k.args, outStream, errStream), k.status) << k.name;
        // Success needs the exact file, a silent error stream and some report on the output
        // stream. Failure needs no file and a message on the error stream.
        if (k.status == 0) {
            EXPECT_EQ(ExportCatalog::read(out), k.file) << k.name;
            EXPECT_TRUE(errText.isEmpty()) << k.name;
            EXPECT_FALSE(outText.isEmpty()) << k.name;
        } else {
            EXPECT_FALSE(QFile::exists(out)) << k.name;
            EXPECT_FALSE(errText.isEmpty()) << k.name;
        }
    }

    // Without --fields every exchange field is written, the titles first.
    QString outText, errText;
    QTextStream outStream(&outText), errStream(&errText);
    ASSERT_EQ(runExportCommand({ catalogPath, out, QStringLiteral("--format"), QStringLiteral("csv") },
                               outStream, errStream),
              0);
    const QStringList lines = ExportCatalog::read(out).split(QStringLiteral("\r\n"));
    // The header, two movies, and the empty piece after the final CRLF make four parts. The header
    // has one caption per exchange field, and Alpha comes first because the default order is by
    // id.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].split(u';').size(), catalog::EXCHANGE_FIELDS.count());
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Alpha")));
}
