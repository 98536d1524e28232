#include "editor/ui/CustomWin.h"
#include "editor/ui/DropValuesPage.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DropValuesPageTest : public ::testing::Test
{
protected:
    TCustomWin dlg { nullptr, int(editor::EntryPage::DropdownValues), QStringLiteral("#Add Genre") };
    TDropValuesPage &page = *dlg.DropValues;
};

TEST_F(DropValuesPageTest, TypingCapitalisesWordStarts)
{
    QTest::keyClicks(page.eDropDownEdit, QStringLiteral("ali veli. test"));
    EXPECT_EQ(page.eDropDownEdit->text(), "Ali Veli. Test");
    page.eDropDownEdit->clear();
    QTest::keyClicks(page.eDropDownEdit, QStringLiteral("istanbul"));
    EXPECT_EQ(page.eDropDownEdit->text(), QString::fromUtf8("İstanbul"));
}

TEST_F(DropValuesPageTest, AddByButtonAndEnter)
{
    EXPECT_FALSE(page.bAdd->isEnabled());
    page.eDropDownEdit->setText(QStringLiteral("Drama"));
    EXPECT_TRUE(page.bAdd->isEnabled());
    page.bAdd->click();
    EXPECT_TRUE(page.eDropDownEdit->text().isEmpty());
    page.eDropDownEdit->setText(QStringLiteral("Action"));
    QTest::keyClick(page.eDropDownEdit, Qt::Key_Return);
    EXPECT_EQ(page.Values(), QStringList({ "Drama", "Action" }));
    EXPECT_FALSE(dlg.isVisible() && dlg.result() == QDialog::Accepted) << "Enter adds, it does not close";
}

TEST_F(DropValuesPageTest, SelectionDrivesTheCommands)
{
    page.SetValues({ "B", "C", "A" });
    EXPECT_FALSE(page.bEdit->isEnabled() || page.bDelete->isEnabled() || page.bUp->isEnabled() ||
                 page.bDown->isEnabled());
    page.eDropDownList->setCurrentRow(2);
    EXPECT_EQ(page.eDropDownEdit->text(), "A") << "a click copies the entry";
    EXPECT_FALSE(page.bDown->isEnabled());
    EXPECT_TRUE(page.bUp->isEnabled());
    page.bUp->click();
    EXPECT_EQ(page.Values(), QStringList({ "B", "A", "C" }));
    EXPECT_EQ(page.eDropDownList->currentRow(), 1);
    page.eDropDownEdit->setText(QStringLiteral("Z"));
    page.bEdit->click();
    EXPECT_EQ(page.Values(), QStringList({ "B", "Z", "C" }));
    EXPECT_EQ(page.eDropDownList->currentRow(), 1);
    page.bDelete->click();
    EXPECT_EQ(page.Values(), QStringList({ "B", "C" }));
    EXPECT_EQ(page.eDropDownList->currentRow(), 0);
    page.aSort->trigger();
    page.aClearAll->trigger();
    EXPECT_TRUE(page.Values().isEmpty());
    EXPECT_FALSE(page.bDelete->isEnabled());
}

TEST_F(DropValuesPageTest, SingleEntryCannotMove)
{
    page.SetValues({ "only" });
    page.eDropDownList->setCurrentRow(0);
    EXPECT_FALSE(page.bUp->isEnabled());
    EXPECT_FALSE(page.bDown->isEnabled());
    EXPECT_TRUE(page.bDelete->isEnabled());
}

} // namespace
