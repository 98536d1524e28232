/*
 * Checks three helpers of the report window. The first is the template list, which scans a folder
 * and keeps files added by hand. The others are the zoom box arithmetic and the ordering of chosen
 * movies by a field.
 */
#include "exchange/report/ReportTemplateList.h"

#include "ReportFixture.h"
#include "catalog/FieldIds.h"

#include <gtest/gtest.h>

using namespace reporttest;

TEST(ReportTemplateList, FolderFilesByCaptionThenLoadedOnesUntilTheListGoes)
{
    testsupport::TempDir app, other;
    // Only regular files ending in .ovr are listed. So c.txt, old.frf and the folder.ovr directory
    // made below are all left out, leaving two entries sorted by caption without regard to case.
    for (const char *name : { "b list.ovr", "A cards.ovr", "c.txt", "old.frf" })
        app.write(QLatin1String(name), "x");
    QDir(app.path()).mkdir(QStringLiteral("folder.ovr"));
    const QString elsewhere = other.write(QStringLiteral("Mine.ovr"), "x");

    ReportTemplateList list(app.path());
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.entries()[0].caption, QStringLiteral("A cards"));
    EXPECT_EQ(list.entries()[1].caption, QStringLiteral("b list"));
    // add returns the index of the new or matching entry. A second spelling of the same path, or a
    // path already listed from the folder, gives back its existing index instead of appending.
    EXPECT_EQ(list.add(elsewhere), 2);
    EXPECT_EQ(list.add(other.path() + QStringLiteral("/./Mine.ovr")), 2); // the same file
    EXPECT_EQ(list.add(list.entries()[0].path), 0);
    app.write(QStringLiteral("0 new.ovr"), "x");
    // refresh rereads the folder and puts the new file first by caption. The file added by hand
    // stays behind the folder entries, at index 3 of 4.
    list.refresh();
    ASSERT_EQ(list.count(), 4);
    EXPECT_EQ(list.entries()[0].caption, QStringLiteral("0 new"));
    EXPECT_EQ(list.entries()[3].caption, QStringLiteral("Mine"));
    EXPECT_EQ(ReportTemplateList(app.path()).indexOf(elsewhere), -1); // a new window lists it no more
}

TEST(ReportZoom, StepsFromTheLeadingDigits)
{
    struct Case
    {
        const char *box;
        int step, expected;
    };
    // A box without leading digits counts as 100, even with a leading space. A step below 1 stops
    // at 1, so both 5 and 10 minus 10 give 1, while 75abc reads 75 and steps to 85.
    const Case cases[] = {
        { "100 %", 10, 110 }, { "100 %", -10, 90 }, { "5 %", -10, 1 },   { "10 %", -10, 1 },
        { "abc", 10, 110 },   { "", -10, 90 },      { "75abc", 10, 85 }, { " 50", 10, 110 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SteppedZoom(QLatin1String(c.box), c.step), c.expected) << c.box << " " << c.step;
    EXPECT_EQ(ZoomText(100), QStringLiteral("100 %"));
    EXPECT_EQ(ZoomText(66.6), QStringLiteral("67 %"));
}

TEST(ReportSort, ChosenMoviesBySortFieldEitherWay)
{
    SampleCatalog sample;
    const QList<qint64> byTitle = MovieIdsByTitle(sample.session);
    ASSERT_GE(byTitle.size(), 5);
    const QList<qint64> chosen { byTitle[4], byTitle[0], byTitle[2] };
    // The three picked ids come back in title order when ascending and reversed when descending. A
    // field with no sort keeps the order they were given in.
    EXPECT_EQ(SortMovieIds(sample.session, chosen, catalog::fOriginal_Title, true),
              QList<qint64>({ byTitle[0], byTitle[2], byTitle[4] }));
    EXPECT_EQ(SortMovieIds(sample.session, chosen, catalog::fOriginal_Title, false),
              QList<qint64>({ byTitle[4], byTitle[2], byTitle[0] }));
    EXPECT_EQ(SortMovieIds(sample.session, chosen, catalog::fPlot_Original, true), chosen); // no sort field
}
