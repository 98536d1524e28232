/*
 * Tests the script selection page of the custom dialog. The fixture opens a TCustomWin on the
 * script popup list entry and takes its ScriptList page. It fills list A with three scripts and
 * list B with two, and makes message boxes record their text instead of blocking. The tests then
 * click the page's buttons and actions and check the list contents and order, the URL label, the
 * field selection state and the signal that asks for the script editor.
 */
#include "editor/ui/ScriptListPage.h"

#include "editor/ui/CustomWin.h"
#include "settings/ui/MessageBox.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <gtest/gtest.h>

using editor::TScriptRow;
using editor::TScriptRows;

namespace {

// Every text member is derived from the title, so a test can predict the URL label and the file
// path from the title alone; the last member stays default-constructed.
TScriptRow Script(const char *title)
{
    return { title,
             QStringLiteral("about ") + title,
             QStringLiteral("/s/") + title + ".rops",
             QStringLiteral("http://site.invalid/") + title,
             QStringLiteral("en"),
             {} };
}

class ScriptListPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Non-interactive boxes only record their text, and clearing that record lets each test
        // compare against its own messages alone; TearDown switches this back.
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        // List A is given out of order to show that it is sorted on display, and "dup" is in both
        // lists so that adding it from A can be refused.
        page.SetScripts({ Script("b"), Script("a"), Script("dup") }, { Script("z"), Script("dup") });
    }
    void TearDown() override { MessageBox::setNonInteractive(false); }

    // page is a reference into dlg, so dlg must stay declared first; members are initialised in
    // declaration order.
    TCustomWin dlg { nullptr, int(editor::EntryPage::ScriptPopupList), QStringLiteral("Select Web Scripts") };
    TScriptListPage &page = *dlg.ScriptList;
};

TEST_F(ScriptListPageTest, AddRemoveAndRefuse)
{
    // "a" comes first although it was passed second, because list A is shown sorted.
    EXPECT_EQ(page.ListViewA->topLevelItem(0)->text(0), "a");
    page.ListViewA->setCurrentItem(page.ListViewA->topLevelItem(0));
    EXPECT_TRUE(page.UrlLabel->text().contains("http://site.invalid/a"));
    page.bAdd->click();
    EXPECT_EQ(page.ListViewB->topLevelItemCount(), 3);
    // The added script goes to the end of list B, after the given z and dup, so adding does not
    // re-sort B.
    EXPECT_EQ(page.ListViewB->topLevelItem(2)->text(0), "a");
    // The refusal expected below only holds if entry 1 of A is now dup, so the previous add has
    // taken "a" out of list A, leaving b and dup.
    page.ListViewA->setCurrentItem(page.ListViewA->topLevelItem(1));
    page.bAdd->click();
    EXPECT_EQ(MessageBox::shownTexts(), QStringList { "This script already exists!" });
    page.ListViewB->setCurrentItem(page.ListViewB->topLevelItem(0));
    page.bRem->click();
    // Removing z from [z, dup, a] leaves a and dup, which come back sorted.
    EXPECT_EQ(page.ListViewB->topLevelItem(0)->text(0), "a") << "sorted after a removal";
    EXPECT_EQ(page.ListViewB->topLevelItem(1)->text(0), "dup");
}

TEST_F(ScriptListPageTest, FieldSelectionsAreSavedForTheChosenScript)
{
    EXPECT_FALSE(page.grpFields->isEnabled());
    page.ListViewB->setCurrentItem(page.ListViewB->topLevelItem(0));
    // 24 fields are listed once a script in list B is current; before that the whole group stays
    // disabled.
    ASSERT_EQ(page.lstLimitFields->count(), 24);
    EXPECT_TRUE(page.grpFields->isEnabled());
    EXPECT_FALSE(page.bSaveFields->isEnabled());
    page.lstLimitFields->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(page.bSaveFields->isEnabled());
    page.bSaveFields->click();
    EXPECT_FALSE(page.bSaveFields->isEnabled());
    EXPECT_TRUE(page.Selection().SelectionsSaved());
    // Unchecking the first list entry stores field 4 as excluded, so Excluded holds field ids
    // rather than list positions.
    EXPECT_EQ(page.Selection().Chosen()[0].Excluded, QList<int> { 4 });
}

TEST_F(ScriptListPageTest, OpenScriptEditorNamesTheFile)
{
    QSignalSpy spy(&page, &TScriptListPage::OpenScriptEditor);
    page.ListViewB->setCurrentItem(page.ListViewB->topLevelItem(1));
    page.aOpenEditorB->trigger();
    ASSERT_EQ(spy.count(), 1);
    // The signal carries the third member built by Script for the current row of list B, here its
    // .rops path.
    EXPECT_EQ(spy[0][0].toString(), "/s/dup.rops");
}

} // namespace
