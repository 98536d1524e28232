// The "Filter" panel: stored filters run by a click, groups made, renamed,
// dragged and deleted, the file written after every change.
#include "mainwindow/ui/FilterPanel.h"

#include "SampleAppFixture.h"
#include "catalog/Filters.h"
#include "mainwindow/FilterTreeModel.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "settings/ui/MessageBox.h"

#include <QAbstractItemModelTester>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Each test gets a main window over the sample catalog, with a filter panel installed that stores
// its tree in UserFilter.xml inside the sample app folder.
class FilterPanelTest : public testsupport::SampleAppTest
{
protected:
    void SetUp() override
    {
        SampleAppTest::SetUp();
        // A fatal failure in the base SetUp leaves settings and the catalog path unusable, so
        // nothing below may run.
        if (HasFatalFailure())
            return;
        filterPath = appFolder + QStringLiteral("UserFilter.xml");
        window = std::make_unique<TOrvikMainFrm>(*settings, catalogPath);
        // The panel is built from the window, so TearDown destroys it before the window, the
        // reverse of this order.
        panel = std::make_unique<FilterPanel>(*window, filterPath);
        panel->install();
        ASSERT_TRUE(window->startUp());
    }
    void TearDown() override
    {
        panel.reset();
        window.reset();
        SampleAppTest::TearDown();
    }
    // A filter of the titles that begin with the text, under the node.
    catalog::FilterNode *titleFilter(catalog::FilterNode *under, const QString &name, const QString &begins)
    {
        // The bound value is the prefix plus '%', so "Ali" becomes "Ali%" and the LIKE keeps
        // titles that begin with "Ali".
        const catalog::TFilter f = catalog::EncodeFilter(
            catalog::MovieHead + QStringLiteral("A.ORIGINAL_TITLE LIKE :ORIGINAL_TITLE "), { begins + u'%' });
        return panel->tree().AddFilterNode(under, false, name, f.Values, f.SQL, 1, -1);
    }

    QString filterPath;
    std::unique_ptr<TOrvikMainFrm> window;
    std::unique_ptr<FilterPanel> panel;
};

} // namespace

TEST_F(FilterPanelTest, AFilterRunsAndTheTreeIsKeptAfterEveryChange)
{
    MovieListModel *list = window->list()->model();
    // The prefix is taken from a title that is already listed, so the filter is sure to match at
    // least one row.
    const QString title = list->recordAt(0)->ORIGINAL_TITLE;
    catalog::FilterNode *group =
        panel->tree().AddFilterNode(nullptr, false, QStringLiteral("Mine"), {}, {}, -1, -1);
    catalog::FilterNode *filter = titleFilter(group, QStringLiteral("First"), title.left(3));
    // "zzzq" is meant to match no title; it is used later to hide every row.
    titleFilter(nullptr, QStringLiteral("None"), QStringLiteral("zzzq"));
    // Nodes were added straight to the tree, so the model must reload before the tester attaches
    // and before indexes are taken.
    panel->model()->reload();
    // Warning mode reports any model inconsistency found during the moves, renames and deletes as
    // a warning instead of aborting the test.
    QAbstractItemModelTester tester(panel->model(), QAbstractItemModelTester::FailureReportingMode::Warning);

    ASSERT_TRUE(panel->run(filter));
    EXPECT_GE(list->visibleCount(), 1);
    // Every visible row is checked, not just the first, and case is ignored as the LIKE match
    // does.
    for (int row = 0; row < list->visibleCount(); ++row)
        EXPECT_TRUE(list->recordAt(row)->ORIGINAL_TITLE.startsWith(title.left(3), Qt::CaseInsensitive));
    EXPECT_FALSE(panel->run(group)) << "a group runs nothing";

    FilterTreeModel *model = panel->model();
    // Row 0 at the top level is the root; its children are "Mine" and "None", in the order they
    // were added.
    const QModelIndex root = model->index(0, 0);
    ASSERT_EQ(model->rowCount(root), 2);
    // "None" is dragged before the group and the group renamed: the file
    // follows each change.
    const int shown = list->visibleCount();
    // Row 1 ("None") is moved before row 0 ("Mine"), which swaps them.
    EXPECT_TRUE(model->moveBefore(model->index(1, 0, root), model->index(0, 0, root)));
    EXPECT_EQ(model->data(model->index(0, 0, root), Qt::DisplayRole).toString(), QStringLiteral("None"));
    EXPECT_FALSE(model->moveBefore(model->index(0, 0, root), root)) << "nothing goes before the root";
    // After the move, the group is at row 1.
    EXPECT_TRUE(model->setData(model->index(1, 0, root), QStringLiteral("Renamed"), Qt::EditRole));
    catalog::FilterTree reread;
    // Load returns an empty string when it succeeds; reading the file again shows that the move
    // and the rename were both saved.
    EXPECT_TRUE(reread.Load(filterPath).isEmpty());
    ASSERT_EQ(reread.Root()->children.size(), 2u);
    EXPECT_EQ(reread.Root()->children[0]->text, QStringLiteral("None"));
    EXPECT_EQ(reread.Root()->children[1]->text, QStringLiteral("Renamed"));
    ASSERT_EQ(reread.Root()->children[1]->children.size(), 1u);
    EXPECT_TRUE(reread.Root()->children[1]->children[0]->runs());
    // Moving and renaming nodes leaves the filtered list as it was.
    EXPECT_EQ(list->visibleCount(), shown);

    // "None" finds nothing: every row hidden.
    EXPECT_TRUE(panel->run(reread.Root()->children[0].get()));
    EXPECT_EQ(list->visibleCount(), 0);

    // Delete asks first; the root cannot go.
    panel->view()->setCurrentIndex(model->index(0, 0, root));
    MessageBox::setNextAnswer(QMessageBox::No);
    panel->deleteCurrent();
    // With "No" as the answer, the node stays.
    EXPECT_EQ(model->rowCount(root), 2);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    panel->deleteCurrent();
    EXPECT_EQ(model->rowCount(root), 1);
    // The root cannot be removed through the model either.
    EXPECT_FALSE(model->remove(root));
    EXPECT_TRUE(reread.Load(filterPath).isEmpty());
    EXPECT_EQ(reread.Root()->children.size(), 1u);
}

TEST_F(FilterPanelTest, ABrokenFilterSaysWhyAndLeavesTheList)
{
    MovieListModel *list = window->list()->model();
    // The SQL names a column that does not exist, so running it fails.
    catalog::FilterNode *bad = panel->tree().AddFilterNode(
        nullptr, false, QStringLiteral("Bad"), {}, QStringLiteral("$ WHERE A.NO_SUCH_COLUMN = 1"), 1, -1);
    catalog::FilterNode *writes = panel->tree().AddFilterNode(nullptr, false, QStringLiteral("Writes"), {},
                                                              QStringLiteral("DELETE FROM ARCHIVE"), 1, -1);
    panel->model()->reload();
    const int shown = list->visibleCount();
    // Earlier messages are cleared so the count below covers only these two runs.
    MessageBox::clearShownTexts();
    EXPECT_FALSE(panel->run(bad));
    EXPECT_FALSE(panel->run(writes));
    EXPECT_EQ(MessageBox::shownTexts().size(), 2);
    EXPECT_EQ(list->visibleCount(), shown);
    // Total and visible counts still agree with the count from before the runs.
    EXPECT_EQ(list->totalCount(), shown) << "nothing was deleted";
}
