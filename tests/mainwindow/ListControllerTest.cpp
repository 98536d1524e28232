// The list's selection while a catalog with a saved sort column loads in the
// background: the rows come at once in id order, take the sorted order once
// every record is in, and the first row is chosen again then, unless the user
// chose a movie meanwhile: that movie stays selected and in sight.
#include "mainwindow/ui/ListController.h"

#include "SampleAppFixture.h"
#include "catalog/CatalogGenerator.h"
#include "catalog/SqliteDb.h"
#include "mainwindow/MovieListModel.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QWidget>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace mainwindow;

namespace {

struct LoadCase
{
    const char *name;
    int column;
    Qt::SortOrder order;
    bool userChooses; // the user selects another movie before the load ends
};

void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class SortedOpen : public ::testing::TestWithParam<LoadCase>
{
protected:
    static void SetUpTestSuite()
    {
        dir = new testsupport::TempDir;
        catalog::generateCatalogFile(dir->file(QStringLiteral("sorted.ovk")), 400, 7);
    }
    static void TearDownTestSuite() { delete dir; }

    void SetUp() override
    {
        db.open(dir->file(QStringLiteral("sorted.ovk")));
        loadOrder.setRecords(catalog::LoadMovieRecs(db));
        sorted.setRecords(catalog::LoadMovieRecs(db));
        sorted.sort(GetParam().column, GetParam().order);
        window.resize(600, 300);
        list = new ListController(&window);
        list->view()->setGeometry(0, 0, 600, 300);
        window.show();
    }

    // Whether the row is wholly inside the list's visible area.
    bool inSight(int row) const
    {
        const QRect rect = list->view()->visualRect(list->model()->index(row, 1));
        return rect.isValid() && rect.top() >= 0 && rect.bottom() < list->view()->viewport()->height();
    }

    // A movie whose row is far from its sorted row, out of sight at the top
    // of either order.
    int farMovedRow() const
    {
        for (int row = 50; row < loadOrder.visibleCount(); ++row)
            if (std::abs(sorted.viewRowOfId(loadOrder.idAt(row)) - row) > 100)
                return row;
        return -1;
    }

    static testsupport::TempDir *dir;
    catalog::SqlConnection db;
    MovieListModel loadOrder, sorted;
    QWidget window;
    ListController *list = nullptr;
};

testsupport::TempDir *SortedOpen::dir = nullptr;

TEST_P(SortedOpen, SelectionAfterTheBackgroundSort)
{
    const LoadCase &c = GetParam();
    MovieListModel *model = list->model();
    QSignalSpy loaded(model, &MovieListModel::recordsLoaded);
    // What opening a catalog does: the saved sort column is set before the
    // rows come, then the first row is selected.
    model->setSortState(c.column, c.order);
    model->loadRecords(db, 0);
    list->selectMovie(-1);
    ASSERT_TRUE(model->isLoading());
    ASSERT_EQ(model->visibleCount(), loadOrder.visibleCount());
    EXPECT_EQ(model->idAt(0), loadOrder.idAt(0)); // id order while loading
    EXPECT_EQ(list->selectedRow(), 0);
    QHeaderView *header = list->view()->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), -1) << "no sort arrow over rows in id order";
    ASSERT_NE(sorted.idAt(0), loadOrder.idAt(0)) << "the sort must move the first movie";

    qint64 chosen = sorted.idAt(0);
    if (c.userChooses) {
        const int row = farMovedRow();
        ASSERT_GE(row, 0);
        chosen = model->idAt(row);
        list->view()->setCurrentIndex(model->index(row, 4));
        list->view()->scrollTo(model->index(row, 4));
        ASSERT_EQ(list->selectedId(), chosen);
    }

    ASSERT_TRUE(loaded.wait(10000));
    testsupport::settle(100); // the selection settles
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(header->sortIndicatorSection(), c.column);
    EXPECT_EQ(header->sortIndicatorOrder(), c.order);
    for (int row = 0; row < model->visibleCount(); row += 37)
        ASSERT_EQ(model->idAt(row), sorted.idAt(row)) << row;
    EXPECT_EQ(list->selectedId(), chosen);
    EXPECT_EQ(list->selectedRow(), sorted.viewRowOfId(chosen));
    EXPECT_EQ(list->view()->currentIndex().row(), list->selectedRow());
    EXPECT_TRUE(inSight(list->selectedRow())) << "row " << list->selectedRow();
}

INSTANTIATE_TEST_SUITE_P(
    ListController, SortedOpen,
    ::testing::Values(LoadCase { "TitleUntouched", 4, Qt::AscendingOrder, false },
                      LoadCase { "YearDescendingUntouched", 6, Qt::DescendingOrder, false },
                      LoadCase { "TitleUserChoice", 4, Qt::AscendingOrder, true },
                      LoadCase { "YearDescendingUserChoice", 6, Qt::DescendingOrder, true }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
