// HTML export over a template: the list block, the header tokens, escaping,
// and values that hold placeholders themselves.
#include "exchange/HtmlExport.h"

#include "ExportFixture.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace catalog;
using namespace exchange;
using exchangetest::ExportCatalog;

namespace {

// Renders the ids through the template into page.html with the clock fixed at 9 Mar 2024,
// 08:05:07, so date and time tokens have known values. It expects Written and a trailing CR LF,
// which is chopped so callers compare only the rendered template.
QString exportPage(ExportCatalog &c, const QList<qint64> &ids, const QString &templ,
                   HtmlExportOptions options = {})
{
    options.templateText = templ;
    options.now = QDateTime(QDate(2024, 3, 9), QTime(8, 5, 7));
    ExportSource source = c.source(ids);
    const QString path = c.out(QStringLiteral("page.html"));
    EXPECT_EQ(ExportHtml(source, path, options).status, ExportStatus::Written);
    QString page = ExportCatalog::read(path);
    EXPECT_TRUE(page.endsWith(QStringLiteral("\r\n")));
    page.chop(2);
    return page;
}

} // namespace

// First, each tricky value must come out HTML-escaped. Then a plot holding tokens and an end
// marker must appear literally, so substituted values are never scanned again as template.
TEST(HtmlExportTest, ValuesAreEscapedAndNeverReadAsTemplate)
{
    ExportCatalog c;
    for (const exchangetest::TrickyValue &t : exchangetest::trickyValues()) {
        const qint64 id = c.add({ { fOriginal_Title, t.value } });
        EXPECT_EQ(exportPage(c, { id }, QStringLiteral("$$ITEM_BEGIN<b>$ORIGINAL_TITLE</b>$$ITEM_END")),
                  u"<b>" + t.value.toHtmlEscaped() + u"</b>")
            << t.name;
    }
    const qint64 id =
        c.add({ { fOriginal_Title, QStringLiteral("<script>") },
                { fPlot_Original, QStringLiteral("by $DIRECTOR in $RECORD_COUNT $RATING $$ITEM_END") },
                { fDirector, QStringLiteral("Lang") } });
    EXPECT_EQ(exportPage(c, { id },
                         QStringLiteral("$$ITEM_BEGIN$ORIGINAL_TITLE|$PLOT_ORIGINAL|$DIRECTOR$$ITEM_END")),
              QStringLiteral("&lt;script&gt;|by $DIRECTOR in $RECORD_COUNT $RATING $$ITEM_END|Lang"));
}

TEST(HtmlExportTest, TemplateLanguage)
{
    ExportCatalog c;
    // a has two discs and b one, so a header over {b, a, 999} gives 2 movies and 3 discs. The
    // unknown id 999 adds nothing, and N's three discs don't count because N is not in the list.
    const qint64 a = c.add({ { fOriginal_Title, QStringLiteral("A") },
                             { fRating, QStringLiteral("7.5") },
                             { fMedia, QStringLiteral("DVD") },
                             { fMedia_Label, QStringLiteral("L1") } },
                           { QStringLiteral("d1"), QStringLiteral("d2") });
    const qint64 b = c.add({ { fOriginal_Title, QStringLiteral("B") }, { fRating, QStringLiteral("10") } },
                           { QStringLiteral("e1") });
    const qint64 z = c.add({ { fOriginal_Title, QStringLiteral("Z") }, { fRating, QStringLiteral("0") } });
    const qint64 notExported = c.add({ { fOriginal_Title, QStringLiteral("N") } },
                                     { QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z") });
    Q_UNUSED(notExported);
    struct Case
    {
        const char *name;
        QList<qint64> ids;
        QString templ, expected;
    };
    // $MEDIA_LABEL is not read as $MEDIA plus _LABEL, while $MEDIAX becomes DVD plus X. Ratings
    // print with one decimal and leave _STAR5 as text. 7.5 picks star07 as 3/5, 10 picks star10 as
    // 5/5, and 0 gives no image. Only the first item block repeats, and unknown tokens and tokens
    // outside the block stay as written. A block with no end marker runs to the end of the
    // template.
    const Case cases[] = {
        { "header tokens anywhere",
          { b, a, 999 },
          QStringLiteral("$RECORD_COUNT movies, $CD_COUNT discs, $CURRENT_DATE"
                         "$$ITEM_BEGIN[$RECORD_COUNT]$$ITEM_END"),
          QStringLiteral("2 movies, 3 discs, 9 Mar 2024[2][2]") },
        { "order, running number, first disc",
          { b, a },
          QStringLiteral("<ul>$$ITEM_BEGIN<li>$RECORD_NUMBER $ORIGINAL_TITLE $DISCNAME</li>$$ITEM_END</ul>"),
          QStringLiteral("<ul><li>1 B e1</li><li>2 A d1</li></ul>") },
        { "longest name first",
          { a },
          QStringLiteral("$$ITEM_BEGIN$MEDIA_LABEL/$MEDIA/$MEDIAX$$ITEM_END"),
          QStringLiteral("L1/DVD/DVDX") },
        { "rating and stars",
          { a, b, z },
          QStringLiteral("$$ITEM_BEGIN$RATING_STAR5:$$ITEM_APPRECIATION;$$ITEM_END"),
          QStringLiteral("7.5_STAR5:<img src=\"star07.gif\" alt=\"3/5\" />;"
                         "10.0_STAR5:<img src=\"star10.gif\" alt=\"5/5\" />;0.0_STAR5:;") },
        { "second block stays empty, unknown tokens stay",
          { a },
          QStringLiteral("$$ITEM_BEGIN$ORIGINAL_TITLE$$ITEM_END-$$ITEM_BEGIN$ORIGINAL_TITLE$$ITEM_END"
                         "$BEGIN_LIST $ARCHIVEID $ORIGINAL_TITLE"),
          QStringLiteral("A-$BEGIN_LIST $ARCHIVEID $ORIGINAL_TITLE") },
        { "block to the end",
          { a, b },
          QStringLiteral("x$$ITEM_BEGIN$ORIGINAL_TITLE"),
          QStringLiteral("xAB") },
        { "no movie: fixed parts only",
          {},
          QStringLiteral("<h1>$RECORD_COUNT</h1>$$ITEM_BEGIN<li>$ORIGINAL_TITLE</li>$$ITEM_END<p>end</p>"),
          QStringLiteral("<h1>0</h1><p>end</p>") },
    };
    // All cases reuse the same catalog and the same page.html.
    for (const Case &k : cases)
        EXPECT_EQ(exportPage(c, k.ids, k.templ), k.expected) << k.name;
    // The long time format may end with the desktop's time zone.
    EXPECT_TRUE(
        exportPage(c, { a }, QStringLiteral("<$CURRENT_TIME>")).startsWith(QStringLiteral("<08:05:07")));
}

TEST(HtmlExportTest, PicturesStarsBlankTemplateAndCancel)
{
    ExportCatalog c;
    // The picture's name has a space and an ampersand. The file must be copied under its own name
    // while the src attribute is escaped.
    const QString pictures = c.session.dataModule().PicturesFolder();
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(pictures + QStringLiteral("a b&c.png"), "PNG"));
    const qint64 id = c.add({ { fPicture, QStringLiteral("a b&c.png") }, { fRating, QStringLiteral("4") } });
    // A separate app folder holds only star04.gif, the star a rating of 4 selects, so the output
    // list shows exactly what the export copies.
    testsupport::TempDir app;
    ASSERT_TRUE(QDir().mkpath(app.file(QStringLiteral("Templates/Html"))));
    app.write(QStringLiteral("Templates/Html/star04.gif"), "GIF89a");

    HtmlExportOptions options;
    options.appFolder = app.path();
    options.copyPictures = true;
    EXPECT_EQ(exportPage(c, { id },
                         QStringLiteral("$$ITEM_BEGIN<img src=\"$PICTURE\">$$ITEM_APPRECIATION$$ITEM_END"),
                         options),
              QStringLiteral("<img src=\"a b&amp;c.png\"><img src=\"star04.gif\" alt=\"2/5\" />"));
    // With copyPictures set, the output holds the page, the picture and the star image, and
    // nothing more.
    EXPECT_EQ(c.outputFiles(),
              (QStringList { QStringLiteral("a b&c.png"), QStringLiteral("page.html"),
                             QStringLiteral("star04.gif") }));

    ExportSource source = c.source({ id });
    // A template of only whitespace yields NothingWritten and no file at all.
    options.templateText = QStringLiteral(" \r\n\t ");
    const QString blank = c.out(QStringLiteral("blank.html"));
    EXPECT_EQ(ExportHtml(source, blank, options).status, ExportStatus::NothingWritten);
    EXPECT_FALSE(QFile::exists(blank));

    // The callback returns true only for done == 0, so the export passes the first report and is
    // cancelled at the next. It must leave no file behind.
    source.progress = [](int done, int) {
        return done == 0;
    };
    options.templateText = QStringLiteral("$$ITEM_BEGIN$ORIGINAL_TITLE$$ITEM_END");
    const QString cancelled = c.out(QStringLiteral("cancelled.html"));
    EXPECT_EQ(ExportHtml(source, cancelled, options).status, ExportStatus::Cancelled);
    EXPECT_FALSE(QFile::exists(cancelled));
}

TEST(HtmlExportTest, TemplateFileEncodings)
{
    testsupport::TempDir dir;
    // The same word as UTF-8 bytes and as one byte per letter both load as the same text. A
    // missing file throws EExportError.
    EXPECT_EQ(LoadExportTemplate(dir.write(QStringLiteral("u.html"), "Gr\xc3\xbc\xc3\x9f")),
              QStringLiteral("Grüß"));
    EXPECT_EQ(LoadExportTemplate(dir.write(QStringLiteral("l.html"), "Gr\xfc\xdf")), QStringLiteral("Grüß"));
    EXPECT_THROW(LoadExportTemplate(dir.file(QStringLiteral("missing.html"))), EExportError);
}

// The shipped templates fill every token they use, and the shipped stars
// show the rating out of ten as stars out of five.
TEST(HtmlExportTest, ShippedTemplatesAndStars)
{
    // The 80 by 16 image holds five 16-pixel stars. On pixel row 9, the third star's middle and
    // the fourth star's left part are gold, but the fourth's right part and the fifth are not.
    // That gives three and a half stars for 7 out of 10.
    const QString html = testsupport::sourcePath(QStringLiteral("resources/app/Templates/Html"));
    const QImage seven(html + QStringLiteral("/star07.gif"));
    ASSERT_EQ(seven.size(), QSize(80, 16));
    const auto gold = [&](int x) {
        return seven.pixelColor(x, 9) == QColor(245, 180, 0);
    };
    EXPECT_TRUE(gold(2 * 16 + 7));
    EXPECT_TRUE(gold(3 * 16 + 5));
    EXPECT_FALSE(gold(3 * 16 + 10));
    EXPECT_FALSE(gold(4 * 16 + 7));

    ExportCatalog c;
    const qint64 id =
        c.add({ { fOriginal_Title, QStringLiteral("Alpha") }, { fRating, QStringLiteral("7") } });
    HtmlExportOptions options;
    options.appFolder = testsupport::sourcePath(QStringLiteral("resources/app"));
    // Each shipped template must show the title and the star for a rating of 7, and leave no
    // dollar sign, meaning no unfilled token.
    for (const QString &name : { QStringLiteral("MovieTable.html"), QStringLiteral("MovieCards.html") }) {
        const QString page = exportPage(c, { id }, LoadExportTemplate(html + u'/' + name), options);
        EXPECT_TRUE(page.contains(QStringLiteral("Alpha"))) << name.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("star07.gif"))) << name.toStdString();
        EXPECT_FALSE(page.contains(u'$')) << name.toStdString();
    }
    // After both template exports into the same folder, ten output files have star in their names.
    EXPECT_EQ(c.outputFiles().filter(QStringLiteral("star")).size(), 10);
}
