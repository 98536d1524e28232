// The statistics window: the list and its order, Up/Down, Pie and Bar, the
// title on selection, the status bar and the settings kept on close.
#include "exchange/stats/ui/StatisticsFrm.h"

#include "../StatsFixture.h"
#include "exchange/stats/ui/StatisticsChart.h"
#include "exchange/stats/ui/StatisticsCommand.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/FormSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QBarSet>
#include <QDockWidget>
#include <QLabel>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace exchange::stats;
using namespace exchange::stats::ui;

namespace {

class StatisticsFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file lives in the catalog's temporary folder, so each test starts without
        // saved window options.
        settings =
            std::make_unique<TOrvikMcSettings>(c.dir.file(QStringLiteral("Orvik.xml")), c.dir.path() + u'/');
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        // Six movies: three Drama, two Comedy, one Horror, with years from 1990 on, so Genre gives
        // three points and Year six.
        const char *genres[] = { "Drama", "Drama", "Drama", "Comedy", "Comedy", "Horror" };
        int year = 1990;
        for (const char *g : genres)
            c.movie(
                { { QStringLiteral("GENRE"), QString::fromLatin1(g) }, { QStringLiteral("YEAR"), year++ } });
    }
    void TearDown() override
    {
        SetDialogRunner({});
        MessageBox::setNonInteractive(false);
    }
    std::unique_ptr<TStatisticsFrm> window()
    {
        return std::make_unique<TStatisticsFrm>(nullptr, c.session, *settings);
    }
    // Collects the column-0 captions from top to bottom, matching listOrder's positions.
    static QStringList captions(const TStatisticsFrm &w)
    {
        QStringList list;
        for (int row = 0; row < w.LVFilter->topLevelItemCount(); ++row)
            list << w.LVFilter->topLevelItem(row)->text(0);
        return list;
    }

    statstest::StatsCatalog c;
    std::unique_ptr<TOrvikMcSettings> settings;
};

// Builds the order used when nothing is saved: 0 to kStatisticCount - 1.
QList<int> builtInOrder()
{
    QList<int> order;
    for (int i = 0; i < kStatisticCount; ++i)
        order << i;
    return order;
}

} // namespace

TEST_F(StatisticsFrmTest, OpensWithTheBuiltInListAndTheStatus)
{
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Statistics"));
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Statistics"));
    EXPECT_EQ(w->listOrder(), builtInOrder());
    const QStringList list = captions(*w);
    ASSERT_EQ(list.size(), kStatisticCount);
    EXPECT_EQ(list.first(), QStringLiteral("Year"));
    EXPECT_EQ(list.at(8), QStringLiteral("Directory"));
    EXPECT_EQ(list.last(), QStringLiteral("Total Disc"));
    // The status bar shows the number of movies in the catalog and the catalog's path.
    EXPECT_EQ(w->stTotal->text(), QStringLiteral("Total Record 6"));
    EXPECT_EQ(w->stPath->text(), c.session.path());
    EXPECT_EQ(w->dkFilter->windowTitle(), QStringLiteral("Filter"));
    EXPECT_FALSE(w->dkFilter->features() & QDockWidget::DockWidgetFloatable);
    EXPECT_FALSE(w->dkFilter->features() & QDockWidget::DockWidgetClosable);
    EXPECT_EQ(w->dkFilter->maximumWidth(), 350);
    // Nothing selected: the view and both moves wait.
    EXPECT_EQ(w->selectedRow(), -1);
    EXPECT_FALSE(w->acView->isEnabled());
    EXPECT_FALSE(w->acUp->isEnabled());
    EXPECT_FALSE(w->acDown->isEnabled());
    EXPECT_TRUE(w->acPie->isChecked());
}

TEST_F(StatisticsFrmTest, SelectingRunsAndDeselectingRestoresTheTitle)
{
    auto w = window();
    // Row 5 of the built-in order is Genre. Drama leads with 3 movies, and its slice label carries
    // the count. The bar series stays empty while the pie is active.
    w->selectRow(5);
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Genre"));
    QPieSeries *pie = w->Chart->pieSeries();
    ASSERT_EQ(pie->count(), 3);
    EXPECT_EQ(pie->slices().at(0)->label(), QStringLiteral("Drama (3)"));
    EXPECT_EQ(pie->slices().at(0)->value(), 3);
    EXPECT_TRUE(pie->slices().at(0)->isLabelVisible());
    EXPECT_EQ(pie->slices().at(0)->labelColor(), QColor(Qt::black));
    EXPECT_EQ(w->Chart->barSeries()->count(), 0);

    // Deselecting puts back the default title and disables View, but the last points remain on the
    // chart.
    w->selectRow(-1);
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Statistics"));
    EXPECT_EQ(pie->count(), 3); // the points stay
    EXPECT_FALSE(w->acView->isEnabled());
}

TEST_F(StatisticsFrmTest, UpAndDownEnabling)
{
    auto w = window();
    const struct
    {
        int row;
        bool up, down;
    } cases[] = { { 0, false, true }, { 8, true, true }, { kStatisticCount - 1, true, false } };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.row);
        w->selectRow(k.row);
        EXPECT_TRUE(w->acView->isEnabled());
        EXPECT_EQ(w->acUp->isEnabled(), k.up);
        EXPECT_EQ(w->acDown->isEnabled(), k.down);
    }
}

TEST_F(StatisticsFrmTest, MovesKeepTheSelectionAndTheChart)
{
    auto w = window();
    w->selectRow(0);
    const QList<StatPoint> years = w->Chart->points();
    ASSERT_EQ(years.size(), 6);
    w->moveUp(); // the first item stays first
    EXPECT_EQ(w->listOrder(), builtInOrder());
    EXPECT_EQ(w->selectedRow(), 0);

    // Two moves down carry Year and the selection from row 0 to row 2, the same order
    // expected.move(0, 2) produces.
    w->moveDown();
    w->moveDown();
    QList<int> expected = builtInOrder();
    expected.move(0, 2);
    EXPECT_EQ(w->listOrder(), expected);
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(w->LVFilter->topLevelItem(2)->text(0), QStringLiteral("Year"));
    // A move redraws nothing.
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Year"));
    EXPECT_EQ(w->Chart->points(), years);

    // Selecting the last row runs Total Disc, and moving it down leaves the order as it was.
    w->selectRow(kStatisticCount - 1);
    w->moveDown(); // the last item stays last
    EXPECT_EQ(w->listOrder(), expected);
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Total Disc"));
}

TEST_F(StatisticsFrmTest, PieToBarRedrawsAndIsKept)
{
    {
        auto w = window();
        w->selectRow(5);
        ASSERT_EQ(w->Chart->pieSeries()->count(), 3);
        // Switching to bars clears the pie and redraws the selected statistic as stacked bars.
        // There is one set per point, each nonzero only at its own category, so each point gets
        // its own colour.
        w->acBar->trigger();
        EXPECT_TRUE(w->acBar->isChecked());
        EXPECT_FALSE(w->acPie->isChecked());
        EXPECT_FALSE(w->Chart->isPieActive());
        EXPECT_EQ(w->Chart->title(), QStringLiteral("Genre"));
        EXPECT_EQ(w->Chart->pieSeries()->count(), 0);
        // One bar set per point: one colour each, its value at its own place.
        QStackedBarSeries *bars = w->Chart->barSeries();
        ASSERT_EQ(bars->count(), 3);
        for (int i = 0; i < 3; ++i) {
            QBarSet *set = bars->barSets().at(i);
            EXPECT_EQ(set->count(), 3);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(set->at(j) != 0, i == j);
        }
        EXPECT_EQ(bars->barSets().at(0)->label(), QStringLiteral("Drama"));
        EXPECT_NE(bars->barSets().at(0)->color(), bars->barSets().at(1)->color());
        // reject closes the window and stores Pie as false, which the next window reads to open on
        // bars.
        w->reject();
    }
    EXPECT_FALSE(settings->Forms().StatisticsFrmOption->Pie());
    auto again = window();
    EXPECT_TRUE(again->acBar->isChecked());
    EXPECT_FALSE(again->Chart->isPieActive());
    again->acPie->trigger();
    EXPECT_EQ(again->Chart->barSeries()->count(), 0); // nothing selected: nothing runs
}

TEST_F(StatisticsFrmTest, OrderIsSavedAndRestored)
{
    QList<int> expected = builtInOrder();
    {
        auto w = window();
        // Total Disc moves up from row 16 and Year moves down from row 0; the two expected.move
        // calls reproduce both swaps, and reject saves the result.
        w->selectRow(16);
        w->moveUp();
        w->selectRow(0);
        w->moveDown();
        expected.move(16, 15);
        expected.move(0, 1);
        EXPECT_EQ(w->listOrder(), expected);
        w->reject();
    }
    EXPECT_EQ(window()->listOrder(), expected);

    // A saved order of another length is ignored.
    settings->Forms().StatisticsFrmOption->Fields().SaveFrom(SavedOrderFromList(expected).mid(1));
    // Dropping the first entry makes the saved list one short, so the window falls back to the
    // built-in order.
    EXPECT_EQ(window()->listOrder(), builtInOrder());

    // An index missing from the saved order leaves an item that runs nothing.
    QStringList saved = SavedOrderFromList(builtInOrder());
    // Index 0 now appears twice, so place 5 becomes -1. Its item has no caption, and selecting it
    // keeps the default title and shows no points. The -1 is saved back on reject.
    saved[5] = QStringLiteral("0");
    settings->Forms().StatisticsFrmOption->Fields().SaveFrom(saved);
    auto w = window();
    EXPECT_EQ(w->LVFilter->topLevelItem(5)->text(0), QString());
    w->selectRow(5);
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Statistics"));
    EXPECT_TRUE(w->Chart->points().isEmpty());
    w->reject();
    EXPECT_EQ(window()->listOrder().at(5), -1);
}

TEST_F(StatisticsFrmTest, TheCommandWaitsForACatalog)
{
    mainwindow::CommandRegistry commands;
    QAction statistics;
    // The installed action is disabled with an empty context and enabled once catalogOpen is set.
    StatisticsCommand::install(commands, &statistics, c.session, *settings, nullptr);
    commands.updateEnabled({});
    EXPECT_FALSE(statistics.isEnabled());
    mainwindow::CommandContext open;
    open.catalogOpen = true;
    commands.updateEnabled(open);
    EXPECT_TRUE(statistics.isEnabled());
    QStringList opened;
    // The runner stands in for showing the dialog: it records the dialog's title and, for the
    // statistics window, runs Year and expects six points.
    ScopedDialogRunner runner([&](QDialog &d) {
        opened << d.windowTitle();
        if (auto *w = qobject_cast<TStatisticsFrm *>(&d)) {
            w->selectRow(0);
            EXPECT_EQ(w->Chart->points().size(), 6);
        }
    });
    statistics.trigger();
    EXPECT_EQ(opened, QStringList { QStringLiteral("Statistics") });
}

TEST_F(StatisticsFrmTest, AFailingStatementIsShownAndTheChartStays)
{
    auto w = window();
    w->selectRow(5);
    const QList<StatPoint> genres = w->Chart->points();
    ASSERT_EQ(genres.size(), 3);
    // Renaming DISCS makes the disc statistic's statement fail. Selecting row 14 must show one
    // message and leave the Genre title and points from before.
    c.db().executeNative(QStringLiteral("ALTER TABLE DISCS RENAME TO DISCS_GONE"));
    w->selectRow(14);
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_EQ(w->Chart->title(), QStringLiteral("Genre"));
    EXPECT_EQ(w->Chart->points(), genres);
}
