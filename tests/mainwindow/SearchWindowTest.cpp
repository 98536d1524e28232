// The search window from the main window: Find narrows the list, Clear shows
// every movie, a search kept as a filter joins the filter tree and comes
// back into the window for Filter Edit.
#include "SampleAppFixture.h"
#include "mainwindow/FilterTreeModel.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/FilterPanel.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/SearchLink.h"
#include "settings/FormOptions.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/MessageBox.h"

#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// The filter panel keeps its filters in UserFilter.xml in the temporary app folder. The search
// link is made after the panel, because it is given the panel.
class SearchWindowTest : public testsupport::SampleAppTest
{
protected:
    void SetUp() override
    {
        SampleAppTest::SetUp();
        if (HasFatalFailure())
            return;
        window = std::make_unique<TOrvikMainFrm>(*settings, catalogPath);
        filters = std::make_unique<FilterPanel>(*window, appFolder + QStringLiteral("UserFilter.xml"));
        filters->install();
        search = std::make_unique<SearchLink>(*window, *settings, *filters);
        search->install();
        ASSERT_TRUE(window->startUp());
    }
    void TearDown() override
    {
        // Clearing the global dialog runner keeps a runner left by one test from answering dialogs
        // in the next.
        SetDialogRunner({});
        search.reset();
        filters.reset();
        window.reset();
        SampleAppTest::TearDown();
    }

    std::unique_ptr<TOrvikMainFrm> window;
    std::unique_ptr<FilterPanel> filters;
    std::unique_ptr<SearchLink> search;
};

} // namespace

TEST_F(SearchWindowTest, FindNarrowsTheListAndAFilterIsKept)
{
    MovieListModel *list = window->list()->model();
    const int all = list->totalCount();
    const QString title = list->recordAt(0)->ORIGINAL_TITLE;
    // The first four characters of the first visible title serve as the search text; a title
    // "Casablanca" gives "Casa". The first movie therefore always matches its own prefix.
    const QString head = title.left(4);
    window->updateActions();
    ASSERT_TRUE(window->actions().find->isEnabled());

    // The value starts at -1 and stays there if the dialog never runs, which then fails the
    // EXPECT_GE below.
    int shown = -1;
    {
        // The block limits the runner to the dialog that the Find action opens, and ends it before
        // the checks that follow.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *frm = qobject_cast<TSearchf *>(&dialog);
            ASSERT_NE(frm, nullptr);
            frm->field("Original Title")->setText(head);
            // This first search uses the form's default title mode, the begins-with match that the
            // later comparison relies on.
            frm->bSearch->click();
            shown = list->visibleCount();
            frm->clear(); // every movie again
            EXPECT_EQ(list->visibleCount(), all);
            frm->field("Original Title")->setText(head);
            frm->bTitleMode->click(); // contains
            frm->eName->setText(QStringLiteral("Head"));
            // Keeping the search as a filter needs the name set in eName just above; without it,
            // AFilterNeedsAName shows the window staying open.
            frm->bFilter->click(); // runs the search, keeps it, closes
        });
        window->actions().find->trigger();
    }
    EXPECT_GE(shown, 1);
    EXPECT_LT(shown, all);
    EXPECT_GE(list->visibleCount(), shown) << "contains finds at least what begins-with found";
    // Every row left visible must contain the head text, compared without regard to case.
    for (int row = 0; row < list->visibleCount(); ++row)
        EXPECT_TRUE(list->recordAt(row)->ORIGINAL_TITLE.contains(head, Qt::CaseInsensitive));
    EXPECT_EQ(settings->Forms().Search->AdvancedFind(), 1) << "contains kept as the mode plus one";

    // The filter is in the tree and in the file; Filter Edit brings it back.
    catalog::FilterTree reread;
    // Load returns an empty result when it succeeds, so this checks that the file was written and
    // can be read back.
    EXPECT_TRUE(reread.Load(appFolder + QStringLiteral("UserFilter.xml")).isEmpty());
    ASSERT_EQ(reread.Root()->children.size(), 1u);
    // The reread tree only proves the node reached the file. Its text and search are checked on
    // the panel's own tree.
    catalog::FilterNode *node = filters->tree().Root()->children.front().get();
    EXPECT_EQ(node->text, QStringLiteral("Head"));
    EXPECT_TRUE(node->runs());
    QString restored;
    bool contains = false;
    {
        // This runner records what the form shows when Filter Edit opens it on the kept node.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *frm = qobject_cast<TSearchf *>(&dialog);
            ASSERT_NE(frm, nullptr);
            restored = frm->field("Original Title")->text();
            contains = frm->criteria().titleContains;
            EXPECT_EQ(frm->eName->text(), QStringLiteral("Head"));
        });
        filters->onFilterEdit(node);
    }
    // A contains search is kept with % signs around the text, and the form has to show the plain
    // head again.
    EXPECT_EQ(restored, head) << "without its % signs";
    EXPECT_TRUE(contains);
}

TEST_F(SearchWindowTest, AFilterNeedsAName)
{
    MessageBox::clearShownTexts();
    // The runner presses the filter button with no name entered. The message box is
    // non-interactive, so its text is only recorded.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        auto *frm = qobject_cast<TSearchf *>(&dialog);
        ASSERT_NE(frm, nullptr);
        frm->bFilter->click();
        EXPECT_TRUE(frm->isVisible()) << "the window stays open";
    });
    filters->onFilterAdd(nullptr);
    EXPECT_EQ(MessageBox::shownTexts(), QStringList { QStringLiteral("Please Enter the Filter Name") });
    // A rejected name adds no node to the tree.
    EXPECT_TRUE(filters->tree().Root()->children.empty());
}

// With ORVIK_SCREENSHOT_DIR set: the search window, and the filter dock with a
// group and filters beside the list one of them filtered.
TEST_F(SearchWindowTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    // A fixed window size keeps the saved images the same from one run to the next.
    window->resize(1100, 700);
    window->show();
    window->filterDock()->show();
    MovieListModel *list = window->list()->model();
    const QString head = list->recordAt(0)->ORIGINAL_TITLE.left(4);
    {
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *frm = qobject_cast<TSearchf *>(&dialog);
            ASSERT_NE(frm, nullptr);
            frm->field("Original Title")->setText(head);
            frm->field("Genre")->setText(QStringLiteral("Drama"));
            frm->eName->setText(QStringLiteral("Dramas"));
            frm->showFilterGroup(true);
            frm->adjustSize();
            // Events are run for 200 ms so the layout and painting finish before the grab.
            testsupport::settle(200);
            frm->grab().save(folder + QStringLiteral("/search-window.png"));
            // Genre is cleared before the filter is kept, so the filter searches by title alone
            // under the name head plus "...".
            frm->field("Genre")->clear();
            frm->eName->setText(head + QStringLiteral("..."));
            frm->bFilter->click();
        });
        filters->onFilterAdd(nullptr);
    }
    // The "Favourites" group gives the dock a group beside the kept filter.
    filters->tree().AddFilterNode(nullptr, false, QStringLiteral("Favourites"), {}, {}, -1, -1);
    // The panel is told about the change so the dock shows the new group before the window is
    // grabbed.
    filters->treeChanged(filters->tree().Root()->children.front().get());
    testsupport::settle(300);
    window->grab().save(folder + QStringLiteral("/filter-dock.png"));
}
