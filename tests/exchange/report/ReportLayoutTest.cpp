/*
 * Tests LayoutReport on small templates filled with rows from TableSource. The cases cover pages
 * between a header and a footer with page totals, an empty report, stretched and clipped text,
 * bands taller than the page, page breaks, data bands in columns, groups with and without sorting
 * by key, keep-together, values the engine supplies itself and unknown names, plus a randomised
 * run. Each test builds bands with the fixture helpers, lays them out with fixedOptions, and
 * checks the page count, the texts of each page or the rectangles of draw items. Those rectangles
 * are page coordinates that include the 10 mm margin.
 */
#include "ReportFixture.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Builds one-column rows; for example, numbered(3) gives {"Row 1"}, {"Row 2"}, {"Row 3"}.
ReportRows numbered(int count, const QString &prefix = QStringLiteral("Row "))
{
    ReportRows rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({ prefix + QString::number(i) });
    return rows;
}

// A new TableSource is made for every call, so repeated layouts of the same rows do not share
// state.
ReportDocument layout(const ReportTemplate &t, const QStringList &names, const ReportRows &rows)
{
    TableSource source(names, rows);
    return LayoutReport(t, source, fixedOptions());
}

// The texts of every page, page by page.
QList<QStringList> pageTexts(const ReportDocument &doc)
{
    QList<QStringList> out;
    for (int p = 0; p < doc.pages.size(); ++p)
        out << doc.texts(p);
    return out;
}

} // namespace

TEST(ReportLayout, RowsFillPagesBetweenHeaderAndFooterWithTotalPages)
{
    // 80 mm of room: header 10 and footer 10 leave 60, six rows of 10.
    const ReportTemplate t = smallPage({
        band(BandKind::PageHeader, 10, { textObject(QStringLiteral("Head")) }),
        band(BandKind::Data, 10, { textObject(QStringLiteral("[Name]")) }),
        band(BandKind::PageFooter, 10, { textObject(QStringLiteral("Page [PAGE#] of [TOTALPAGES]")) }),
    });
    // Thirteen rows at six per page fill pages of 6, 6 and 1 rows, so [TOTALPAGES] is 3 on each
    // footer.
    const ReportDocument doc = layout(t, { QStringLiteral("Name") }, numbered(13));
    ASSERT_EQ(doc.pages.size(), 3);
    EXPECT_EQ(doc.rows, 13);
    EXPECT_EQ(doc.texts(0),
              QStringList({ QStringLiteral("Head"), QStringLiteral("Row 1"), QStringLiteral("Row 2"),
                            QStringLiteral("Row 3"), QStringLiteral("Row 4"), QStringLiteral("Row 5"),
                            QStringLiteral("Row 6"), QStringLiteral("Page 1 of 3") }));
    EXPECT_EQ(
        doc.texts(2),
        QStringList({ QStringLiteral("Head"), QStringLiteral("Row 13"), QStringLiteral("Page 3 of 3") }));
    // The footer sits at the bottom of the page whatever the page holds.
    EXPECT_DOUBLE_EQ(doc.pages[2].items.last().rect.top(), 80.0);
}

TEST(ReportLayout, NoRowsStillGivesOnePageWithTitleAndSummary)
{
    const ReportTemplate t = smallPage({
        band(BandKind::ReportTitle, 10, { textObject(QStringLiteral("Title")) }),
        band(BandKind::Data, 10, { textObject(QStringLiteral("[Name]")) }),
        band(BandKind::Summary, 10, { textObject(QStringLiteral("Count [LINE#]")) }),
    });
    // With no rows, the data band never prints but the title and summary still do, and [LINE#] in
    // the summary is 0.
    const ReportDocument doc = layout(t, { QStringLiteral("Name") }, {});
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.rows, 0);
    EXPECT_EQ(doc.texts(0), QStringList({ QStringLiteral("Title"), QStringLiteral("Count 0") }));
}

TEST(ReportLayout, StretchingTextGrowsItsBandAndMovesRowsOn)
{
    // The data band is only 5 mm high. The first row's long text wraps and stretches, while the
    // short second row does not.
    ReportObject text = textObject(QStringLiteral("[Name]"), QRectF(0, 0, 30, 5));
    text.wrap = true;
    text.stretch = true;
    const ReportTemplate t = smallPage(
        { band(BandKind::Data, 5, { text, textObject(QStringLiteral("after"), QRectF(40, 0, 30, 5)) }) });
    const QString longText = QStringLiteral("many words that never fit on one line of thirty millimetres");
    const ReportDocument doc =
        layout(t, { QStringLiteral("Name") }, { { longText }, { QStringLiteral("short") } });
    ASSERT_EQ(doc.pages.size(), 1);
    const QList<DrawItem> &items = doc.pages[0].items;
    // The items are, in order: row 1's text, row 1's "after", row 2's text and row 2's "after".
    ASSERT_EQ(items.size(), 4);
    EXPECT_GT(items[0].lines.size(), 2);
    QStringList words;
    for (const TextLine &l : items[0].lines)
        words << l.text;
    EXPECT_EQ(words.join(u' '), longText); // broken at spaces, nothing lost
    EXPECT_GT(items[0].rect.height(), 5.0);
    // The second row starts below the stretched text.
    EXPECT_NEAR(items[2].rect.top(), items[0].rect.bottom(), 1e-6);
    EXPECT_EQ(items[3].lines.value(0).text, QStringLiteral("after"));
}

TEST(ReportLayout, FixedTextIsClippedAndAlignedInItsBox)
{
    // The box is 3 mm high with wrapping but without stretch. Lines that fall below the box are
    // dropped, and the box keeps its height.
    ReportObject text = textObject(QStringLiteral("[Name]"), QRectF(0, 0, 30, 3));
    text.wrap = true;
    ReportObject right = textObject(QStringLiteral("R"), QRectF(0, 0, 30, 4));
    right.alignment = Qt::AlignRight | Qt::AlignTop;
    const ReportTemplate t = smallPage({ band(BandKind::Data, 5, { text, right }) });
    const ReportDocument doc =
        layout(t, { QStringLiteral("Name") },
               { { QStringLiteral("many words that never fit on one line of thirty") } });
    const QList<DrawItem> &items = doc.pages[0].items;
    EXPECT_EQ(items[0].lines.size(), 1); // the others lie below the box
    EXPECT_DOUBLE_EQ(items[0].rect.height(), 3.0);
    // The box runs from x 10 (the margin) to x 40, so a right-aligned "R" must start between 35
    // and 40.
    EXPECT_GT(items[1].lines[0].origin.x(), 10 + 25); // right-aligned near the box's right edge
    EXPECT_LT(items[1].lines[0].origin.x(), 10 + 30);
}

TEST(ReportLayout, ABandTallerThanThePageIsClippedOnce)
{
    // A 500 mm band cannot fit in any page. Each row gets its own page, clipped to the room below
    // the header: clip top 20 is the margin plus the header, and height 70 is 80 minus the header.
    const ReportTemplate t = smallPage({
        band(BandKind::PageHeader, 10, { textObject(QStringLiteral("Head")) }),
        band(BandKind::Data, 500, { textObject(QStringLiteral("[Name]")) }),
    });
    const ReportDocument doc = layout(t, { QStringLiteral("Name") }, numbered(3));
    ASSERT_EQ(doc.pages.size(), 3); // one page each, never retried
    for (const ReportPage &page : doc.pages) {
        ASSERT_EQ(page.items.size(), 2);
        EXPECT_EQ(page.items[1].lines.value(0).text.left(4), QStringLiteral("Row "));
        EXPECT_DOUBLE_EQ(page.items[1].clip.top(), 20.0);
        EXPECT_DOUBLE_EQ(page.items[1].clip.height(), 70.0);
    }
}

TEST(ReportLayout, PageBreaksBeforeAndAfterBands)
{
    // Breaking after every data band gives each row its own page. The summary's break before it
    // then adds a fourth page.
    ReportBand data = band(BandKind::Data, 5, { textObject(QStringLiteral("[Name]")) });
    data.pageBreak = PageBreak::After;
    ReportBand summary = band(BandKind::Summary, 5, { textObject(QStringLiteral("End")) });
    summary.pageBreak = PageBreak::Before;
    const ReportDocument doc = layout(smallPage({ data, summary }), { QStringLiteral("Name") }, numbered(3));
    EXPECT_EQ(pageTexts(doc),
              QList<QStringList>({ { QStringLiteral("Row 1") },
                                   { QStringLiteral("Row 2") },
                                   { QStringLiteral("Row 3") },
                                   { QStringLiteral("End") } }));
}

TEST(ReportLayout, ColumnsPlaceRowsAcrossThenDown)
{
    // 80 mm of width minus a 10 mm gap leaves two columns of 35 mm. The second column starts at 10
    // + 35 + 10 = 55, and each strip is 20 mm tall.
    ReportBand data = band(BandKind::Data, 20, { textObject(QStringLiteral("[Name]"), QRectF(0, 0, 20, 5)) });
    data.columns = 2;
    data.columnGap = 10;
    const ReportDocument doc = layout(smallPage({ data }), { QStringLiteral("Name") }, numbered(9));
    // Four strips of two rows a page (80 mm), so 9 rows take two pages.
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.pages[0].items.size(), 8);
    const QList<DrawItem> &items = doc.pages[0].items;
    EXPECT_DOUBLE_EQ(items[0].rect.left(), 10.0);
    EXPECT_DOUBLE_EQ(items[1].rect.left(), 10.0 + 35 + 10); // (80 - 10) / 2 wide
    EXPECT_DOUBLE_EQ(items[1].rect.top(), items[0].rect.top());
    EXPECT_DOUBLE_EQ(items[2].rect.top(), items[0].rect.top() + 20);
    EXPECT_EQ(doc.texts(1), QStringList({ QStringLiteral("Row 9") }));
}

TEST(ReportLayout, GroupsByKeyKeepTheChosenOrderInsideAGroup)
{
    // [GROUPCOUNT] gives the number of rows in the current group.
    ReportBand header =
        band(BandKind::GroupHeader, 5, { textObject(QStringLiteral("# [Genre] ([GROUPCOUNT])")) });
    header.groupKey = QStringLiteral("[Genre]");
    const ReportBand data = band(BandKind::Data, 5, { textObject(QStringLiteral("[Title]")) });
    const ReportBand footer = band(BandKind::GroupFooter, 5, { textObject(QStringLiteral("end [Genre]")) });
    const QStringList names { QStringLiteral("Title"), QStringLiteral("Genre") };
    // The chosen order is by title, descending.
    const ReportRows rows { { QStringLiteral("Zorro"), QStringLiteral("Western") },
                            { QStringLiteral("Yojimbo"), QStringLiteral("Drama") },
                            { QStringLiteral("Vertigo"), QStringLiteral("Western") },
                            { QStringLiteral("Metropolis"), QStringLiteral("Drama") } };
    ReportTemplate t = smallPage({ header, data, footer });
    t.pageSize = QSizeF(100, 200);
    // Without ordering by the key, a group ends where the key changes.
    EXPECT_EQ(layout(t, names, rows).texts(0).size(), 12);
    // Sorting by key puts Drama before Western, while the descending title order stays unchanged
    // inside each group.
    t.bands[0].sortByKey = true;
    EXPECT_EQ(
        layout(t, names, rows).texts(0),
        QStringList({ QStringLiteral("# Drama (2)"), QStringLiteral("Yojimbo"), QStringLiteral("Metropolis"),
                      QStringLiteral("end Drama"), QStringLiteral("# Western (2)"), QStringLiteral("Zorro"),
                      QStringLiteral("Vertigo"), QStringLiteral("end Western") }));
}

TEST(ReportLayout, AGroupHeaderNeverEndsAPageAndKeepTogetherMovesItsGroup)
{
    // Without keep-together: A's header plus five rows take 60 mm, and B's header and B1 fill the
    // last 20 mm.
    ReportBand header = band(BandKind::GroupHeader, 10, { textObject(QStringLiteral("# [Genre]")) });
    header.groupKey = QStringLiteral("[Genre]");
    const ReportBand data = band(BandKind::Data, 10, { textObject(QStringLiteral("[Title]")) });
    const QStringList names { QStringLiteral("Title"), QStringLiteral("Genre") };
    ReportRows rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back({ QStringLiteral("A%1").arg(i), QStringLiteral("A") });
    for (int i = 1; i <= 3; ++i)
        rows.push_back({ QStringLiteral("B%1").arg(i), QStringLiteral("B") });
    // 80 mm: group A takes 60, leaving 20 for B's header and first row.
    ReportDocument doc = layout(smallPage({ header, data }), names, rows);
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.texts(0).last(), QStringLiteral("B1"));
    // Keep-together moves group B (40 mm) whole to the next page.
    header.keepTogether = true;
    doc = layout(smallPage({ header, data }), names, rows);
    ASSERT_EQ(doc.pages.size(), 2);
    EXPECT_EQ(doc.texts(0).last(), QStringLiteral("A5"));
    EXPECT_EQ(doc.texts(1).first(), QStringLiteral("# B"));
    // With only 10 mm left, the header goes to the next page with its row.
    rows.insert(rows.begin(), { QStringLiteral("A0"), QStringLiteral("A") });
    header.keepTogether = false;
    doc = layout(smallPage({ header, data }), names, rows);
    EXPECT_EQ(doc.texts(0).last(), QStringLiteral("A5"));
    EXPECT_EQ(doc.texts(1).first(), QStringLiteral("# B"));
}

TEST(ReportLayout, EngineValuesAndUnknownNames)
{
    // [LINE#] counts rows from 1, and [date] and [TIME] come from options.now in the C locale; the
    // lower-case [date] resolves too. The unknown [Nobody] becomes empty, which leaves two spaces.
    // The unclosed "[unclosed" is kept as written.
    LayoutOptions options = fixedOptions();
    const ReportTemplate t = smallPage({
        band(BandKind::Data, 5,
             { textObject(QStringLiteral("[LINE#]. [Name] [date] [TIME] [Nobody] [unclosed")) }),
    });
    TableSource source({ QStringLiteral("Name") }, numbered(2));
    const ReportDocument doc = LayoutReport(t, source, options);
    EXPECT_EQ(doc.texts(0),
              QStringList({ QStringLiteral("1. Row 1 15 Mar 2024 14:30:00  [unclosed"),
                            QStringLiteral("2. Row 2 15 Mar 2024 14:30:00  [unclosed") }));
}

TEST(ReportLayout, AnyShapeOfTemplateEndsWithEveryRowPlacedOnThePage)
{
    // Random bands (some taller than a page), columns, breaks and groups:
    // layout always ends, places every row once and draws on the paper only.
    QRandomGenerator random(20240315);
    for (int round = 0; round < 150; ++round) {
        QList<ReportBand> bands;
        for (BandKind kind :
             { BandKind::ReportTitle, BandKind::PageHeader, BandKind::GroupHeader, BandKind::Data,
               BandKind::GroupFooter, BandKind::PageFooter, BandKind::Summary }) {
            // The data band is always present. Every other band is kept about half the time.
            if (kind != BandKind::Data && random.bounded(2) == 0)
                continue;
            ReportBand b =
                band(kind, random.bounded(kind == BandKind::Data ? 120 : 40),
                     { textObject(kind == BandKind::Data ? QStringLiteral("[Name] [Text]")
                                                         : QStringLiteral("[PAGE#]/[TOTALPAGES]"),
                                  QRectF(0, 0, 20 + random.bounded(60), 1 + random.bounded(10))) });
            b.objects[0].wrap = random.bounded(2) == 0;
            b.objects[0].stretch = random.bounded(2) == 0;
            b.columns = kind == BandKind::Data ? 1 + random.bounded(3) : 1;
            b.keepTogether = random.bounded(2) == 0;
            // The integers 0 to 2 are cast to PageBreak to pick a break setting.
            b.pageBreak = PageBreak(random.bounded(3));
            if (kind == BandKind::GroupHeader) {
                b.groupKey = QStringLiteral("[Group]");
                b.sortByKey = random.bounded(2) == 0;
            }
            bands << b;
        }
        ReportTemplate t = smallPage(bands);
        // In about one round out of three, the page footer is removed.
        if (random.bounded(3) == 0)
            t.bands.removeIf([](const ReportBand &b) { return b.kind == BandKind::PageFooter; });
        ReportRows rows;
        const int count = random.bounded(40);
        for (int i = 0; i < count; ++i)
            rows.push_back(
                { QStringLiteral("Row %1").arg(i),
                  QString(random.bounded(200), u'w').replace(QStringLiteral("ww"), QStringLiteral("w ")),
                  QString::number(random.bounded(4)) });
        const ReportDocument doc =
            layout(t, { QStringLiteral("Name"), QStringLiteral("Text"), QStringLiteral("Group") }, rows);
        ASSERT_GE(doc.pages.size(), 1) << round;
        EXPECT_EQ(doc.rows, count) << round;
        // A cap that grows with the row count catches layouts that keep adding pages without
        // placing rows.
        EXPECT_LE(doc.pages.size(), 4 * (count + 8)) << round;
        for (const ReportPage &page : doc.pages) {
            for (const DrawItem &item : page.items) {
                // Every clip must stay within the room between the margins, from 10 to 90 mm, with
                // a small tolerance for rounding.
                EXPECT_GE(item.clip.top(), 10 - 1e-6) << round;
                EXPECT_LE(item.clip.bottom(), 90 + 1e-6) << round;
            }
        }
    }
}
