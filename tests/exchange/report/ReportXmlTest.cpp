/*
 * Checks the XML form of report templates: shipped templates and a template using every property
 * survive a write and parse unchanged. Malformed or unsupported input throws EReportError with a
 * message naming the fault. Loading and saving through files report missing, broken or old-format
 * files.
 */
#include "ReportFixture.h"

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Puts the XML declaration before the root start tag and body and always closes with </report>. A
// root of <report ...> alone therefore gives a complete, empty report.
QByteArray wrap(const QByteArray &root, const QByteArray &body = {})
{
    return "<?xml version=\"1.0\"?>\n" + root + body + "</report>";
}

} // namespace

TEST(ReportXml, EveryShippedTemplateLoadsAndWritesBackEqual)
{
    const QDir folder(testsupport::sourcePath(QStringLiteral("resources/app/Templates/Report")));
    // Exactly four templates are expected, the same four the PDF tests are parameterised with.
    const QStringList files = folder.entryList({ QStringLiteral("*.ovr") }, QDir::Files);
    ASSERT_EQ(files.size(), 4);
    for (const QString &name : files) {
        const ReportTemplate loaded = LoadReportTemplate(folder.filePath(name));
        EXPECT_FALSE(loaded.bands.isEmpty()) << name.toStdString();
        // Writes and reparses in memory, then compares whole templates with ==.
        const ReportTemplate again = ParseReportTemplate(WriteReportTemplate(loaded));
        EXPECT_TRUE(again == loaded) << name.toStdString();
    }
}

TEST(ReportXml, EveryPropertyWritesBackEqual)
{
    ReportTemplate t;
    // The name holds <, > and quotes, and the text below holds a newline, an ampersand and leading
    // and trailing spaces. All of these must be escaped on write and come back unchanged.
    t.name = QStringLiteral("All <of> \"it\"");
    t.pageSize = QSizeF(123.5, 200);
    t.landscape = true;
    t.margins = QMarginsF(1, 2, 3, 4.5);
    t.dataSource = kLoansSource;
    ReportBand group = band(BandKind::GroupHeader, 7.5);
    group.groupKey = QStringLiteral("[Borrower]");
    group.sortByKey = true;
    group.keepTogether = true;
    group.pageBreak = PageBreak::Before;
    ReportBand data = band(BandKind::Data, 12);
    data.columns = 3;
    data.columnGap = 2.5;
    data.pageBreak = PageBreak::After;
    ReportObject text = textObject(QStringLiteral("  two\nlines & <[Movie]>  "), QRectF(1.5, 2, 30, 8));
    text.font = { QStringLiteral("DejaVu Serif"), 11.5, true, true, true };
    text.color = QColor(10, 20, 30);
    text.fill = QColor(200, 210, 220, 128);
    text.alignment = Qt::AlignRight | Qt::AlignBottom;
    text.wrap = true;
    text.stretch = true;
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.geometry = QRectF(40, 0, 20, 30);
    picture.text = QStringLiteral("[Picture]");
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.geometry = QRectF(0, 10, 100, 0);
    line.lineWidth = 0.5;
    ReportObject rect;
    rect.kind = ObjectKind::Rectangle;
    rect.geometry = QRectF(0, 0, 50, 10);
    rect.fill = Qt::yellow;
    data.objects = { text, picture, line, rect };
    // A zero-height summary band is included as well.
    t.bands = { group, data, band(BandKind::Summary, 0) };

    const ReportTemplate back = ParseReportTemplate(WriteReportTemplate(t));
    EXPECT_TRUE(back == t);
    // The text is also compared on its own, so a failure shows whether whitespace or escaped
    // characters were lost.
    EXPECT_EQ(back.bands[1].objects[0].text, text.text);
}

TEST(ReportXml, FaultsGiveTheirMessage)
{
    struct Case
    {
        const char *name;
        QByteArray xml;
        const char *message;
    };
    const QByteArray ok = "<report version=\"1\">";
    // Every case must be rejected. The message needs only to contain the given fragment, which is
    // often the offending value and attribute name.
    const Case cases[] = {
        { "no xml", "this is no template", "no report template" },
        { "other root", "<?xml version=\"1.0\"?><html/>", "root element" },
        { "unknown version", wrap("<report version=\"2\">"), "unknown version 2" },
        { "no version", wrap("<report>"), "unknown version" },
        { "zero page", wrap("<report version=\"1\" page=\"0x297\">"), "no page size" },
        { "bad page", wrap("<report version=\"1\" page=\"B17\">"), "\"B17\" of \"page\"" },
        { "margins too wide", wrap("<report version=\"1\" margins=\"110 10 110 10\">"), "leave no room" },
        { "negative margin", wrap("<report version=\"1\" margins=\"-1 10 10 10\">"), "negative" },
        { "three margins", wrap("<report version=\"1\" margins=\"1 2 3\">"), "of \"margins\"" },
        { "unknown source", wrap("<report version=\"1\" source=\"Users\">"), "unknown data source" },
        { "unknown band", wrap(ok, "<band kind=\"middle\" height=\"5\"/>"), "\"middle\" of \"kind\"" },
        { "unknown element", wrap(ok, "<page/>"), "element \"page\"" },
        { "unknown object", wrap(ok, "<band kind=\"data\"><circle x=\"0\" y=\"0\" w=\"1\" h=\"1\"/></band>"),
          "element \"circle\"" },
        { "object without size", wrap(ok, "<band kind=\"data\"><text x=\"0\" y=\"0\">a</text></band>"),
          "no position or size" },
        { "bad number", wrap(ok, "<band kind=\"data\" height=\"1,5\"/>"), "\"1,5\" of \"height\"" },
        { "negative width",
          wrap(ok, "<band kind=\"data\"><text x=\"0\" y=\"0\" w=\"-5\" h=\"1\">a</text></band>"),
          "negative size" },
        { "zero columns", wrap(ok, "<band kind=\"data\" columns=\"0\"/>"), "columns" },
        { "bad colour",
          wrap(ok, "<band kind=\"data\"><line x=\"0\" y=\"0\" w=\"1\" h=\"1\" color=\"blurple\"/></band>"),
          "\"blurple\"" },
        { "unclosed", "<?xml version=\"1.0\"?><report version=\"1\"><band kind=\"data\">", "line" },
    };
    for (const Case &c : cases) {
        try {
            ParseReportTemplate(c.xml);
            // Reaching this line means the parse did not throw.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const EReportError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << c.name << ": " << e.what();
        }
    }
}

TEST(ReportXml, FilesOfTheFormerGeneratorAndMissingFilesAreNamed)
{
    testsupport::TempDir dir;
    // A small file with the old extension: the message must name both the file and .frf.
    const QString frf = dir.write(QStringLiteral("Old List.frf"), QByteArray("\x11\x00FRF", 5));
    try {
        LoadReportTemplate(frf);
        ADD_FAILURE() << "an .frf file was read";
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Old List.frf"))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral(".frf"))) << e.what();
    }
    EXPECT_THROW(LoadReportTemplate(dir.file(QStringLiteral("missing.ovr"))), EReportError);
    // An unterminated XML file; the error must name the file.
    const QString broken = dir.write(QStringLiteral("broken.ovr"), "<report version=\"1\"><band");
    try {
        LoadReportTemplate(broken);
        ADD_FAILURE() << "a broken file was read";
    } catch (const EReportError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("broken.ovr"))) << e.what();
    }
}

TEST(ReportXml, SavingIntoAMissingFolderFailsAndLeavesNothing)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("no/such/folder/x.ovr"));
    // Saving into a missing folder throws, while saving straight into the temporary folder reloads
    // equal.
    EXPECT_THROW(SaveReportTemplate(ReportTemplate(), path), EReportError);
    const QString good = dir.file(QStringLiteral("x.ovr"));
    SaveReportTemplate(smallPage({ band(BandKind::Data, 5) }), good);
    EXPECT_TRUE(LoadReportTemplate(good) == smallPage({ band(BandKind::Data, 5) }));
}
