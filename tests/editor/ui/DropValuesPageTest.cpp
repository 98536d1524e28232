/*
 * Tests TDropValuesPage, the list-editing page that TCustomWin builds for the dropdown value and
 * picture value pages. A value field feeds a list through Add, Edit, Delete, Up, Down, Sort and
 * Clear All, and each button is enabled only when the current row allows it. The picture variant
 * also keeps an icon number for each row, chosen through a combo box. Tests reach the page through
 * dlg.DropValues.
 */
#include "editor/ui/DropValuesPage.h"

#include "editor/ui/CustomWin.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class DropValuesPageTest : public ::testing::Test
{
protected:
    // The fixture owns the dialog and a reference to its page. The reference is valid because it
    // is declared after the dialog, so it is initialised once the dialog exists.
    TCustomWin dlg { nullptr, int(editor::EntryPage::DropdownValues), QStringLiteral("#Add Genre") };
    TDropValuesPage &page = *dlg.DropValues;
};

TEST_F(DropValuesPageTest, TypingCapitalisesWordStarts)
{
    // Each word start is capitalised as it is typed, after spaces and after a dot. A lower-case
    // 'i' at a word start becomes the dotted capital 'İ'.
    QTest::keyClicks(page.eDropDownEdit, QStringLiteral("ali veli. test"));
    EXPECT_EQ(page.eDropDownEdit->text(), "Ali Veli. Test");
    page.eDropDownEdit->clear();
    QTest::keyClicks(page.eDropDownEdit, QStringLiteral("istanbul"));
    EXPECT_EQ(page.eDropDownEdit->text(), QString::fromUtf8("İstanbul"));
}

TEST_F(DropValuesPageTest, AddByButtonAndEnter)
{
    // Add stays disabled while the field is empty, and a successful add clears the field for the
    // next value.
    EXPECT_FALSE(page.bAdd->isEnabled());
    page.eDropDownEdit->setText(QStringLiteral("Drama"));
    EXPECT_TRUE(page.bAdd->isEnabled());
    page.bAdd->click();
    EXPECT_TRUE(page.eDropDownEdit->text().isEmpty());
    page.eDropDownEdit->setText(QStringLiteral("Action"));
    // Return in the field adds just as the button does, appending in entry order.
    QTest::keyClick(page.eDropDownEdit, Qt::Key_Return);
    EXPECT_EQ(page.Values(), QStringList({ "Drama", "Action" }));
    EXPECT_FALSE(dlg.isVisible() && dlg.result() == QDialog::Accepted) << "Enter adds, it does not close";
}

// Enter in the value field of a shown dialog adds the value and leaves the
// dialog open, on both list pages.
TEST(DropValuesPageEnterTest, EnterInTheValueFieldKeepsTheDialogOpen)
{
    // Both list pages use this value field, so Enter must not close either of them.
    for (const editor::EntryPage page :
         { editor::EntryPage::DropdownValues, editor::EntryPage::ExDropDown }) {
        SCOPED_TRACE(int(page));
        TCustomWin dlg { nullptr, int(page), QStringLiteral("#Add") };
        dlg.show();
        dlg.DropValues->eDropDownEdit->setFocus();
        dlg.DropValues->eDropDownEdit->setText(QStringLiteral("Action"));
        // With text in the field, Return only adds the value; the dialog stays open and
        // unaccepted.
        QTest::keyClick(dlg.DropValues->eDropDownEdit, Qt::Key_Return);
        EXPECT_EQ(dlg.DropValues->Values(), QStringList({ "Action" }));
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        // Enter with an empty field closes with OK as usual.
        QTest::keyClick(dlg.DropValues->eDropDownEdit, Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

TEST_F(DropValuesPageTest, SelectionDrivesTheCommands)
{
    // With no current row, no row command is enabled.
    page.SetValues({ "B", "C", "A" });
    EXPECT_FALSE(page.bEdit->isEnabled() || page.bDelete->isEnabled() || page.bUp->isEnabled() ||
                 page.bDown->isEnabled());
    // Selecting a row copies its text into the field. The last row can move up but not down.
    page.eDropDownList->setCurrentRow(2);
    EXPECT_EQ(page.eDropDownEdit->text(), "A") << "a click copies the entry";
    EXPECT_FALSE(page.bDown->isEnabled());
    EXPECT_TRUE(page.bUp->isEnabled());
    // Up swaps "A" with the row above and keeps it current at row 1. Edit replaces the current row
    // with the field text, and Delete removes the row and makes row 0 current.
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
    // Clear All empties the list and, with no row left, disables Delete.
    page.aClearAll->trigger();
    EXPECT_TRUE(page.Values().isEmpty());
    EXPECT_FALSE(page.bDelete->isEnabled());
}

TEST_F(DropValuesPageTest, SingleEntryCannotMove)
{
    // With a single entry neither move applies, but Delete does.
    page.SetValues({ "only" });
    page.eDropDownList->setCurrentRow(0);
    EXPECT_FALSE(page.bUp->isEnabled());
    EXPECT_FALSE(page.bDown->isEnabled());
    EXPECT_TRUE(page.bDelete->isEnabled());
}

} // namespace

namespace {

// A small solid icon, so each picture is distinct and not null.
QIcon Swatch(Qt::GlobalColor color)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return QIcon(pixmap);
}

class PictureValuesPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.SetPictures({ Swatch(Qt::red), Swatch(Qt::green), Swatch(Qt::blue) });
        // Rows pair a value with a picture index: -1 means no picture, and 9 lies outside the
        // three pictures set.
        page.SetRows({ { "DVD", 2 }, { "VCD", -1 }, { "Odd", 9 } });
    }
    TCustomWin dlg { nullptr, int(editor::EntryPage::ExDropDown), QStringLiteral("#Add Media") };
    TDropValuesPage &page = *dlg.DropValues;
};

TEST_F(PictureValuesPageTest, PictureBoxListsEveryIconAfterNone)
{
    ASSERT_NE(page.cbExDrops, nullptr);
    // The combo lists the no-picture entry " -1 " first and then one entry per picture, so picture
    // n sits at index n + 1. Three pictures give four entries, and picture 2 is " 2 " at index 3.
    EXPECT_EQ(page.cbExDrops->count(), 4);
    EXPECT_EQ(page.cbExDrops->itemText(0), " -1 ");
    EXPECT_EQ(page.cbExDrops->itemText(3), " 2 ");
    EXPECT_FALSE(page.eDropDownList->item(0)->icon().isNull());
    EXPECT_TRUE(page.eDropDownList->item(2)->icon().isNull()) << "a number outside the set shows nothing";
}

TEST_F(PictureValuesPageTest, SelectingAndChoosingPictures)
{
    // Selecting a row shows its picture in the combo at index picture + 1, and the out-of-range 9
    // falls back to index 0.
    page.eDropDownList->setCurrentRow(0);
    EXPECT_EQ(page.eDropDownEdit->text(), "DVD");
    EXPECT_EQ(page.cbExDrops->currentIndex(), 3);
    page.eDropDownList->setCurrentRow(2);
    EXPECT_EQ(page.cbExDrops->currentIndex(), 0);
    page.cbExDrops->setCurrentIndex(2);
    // Activating a combo entry changes the current row's picture at once: index 2 stores picture
    // 1.
    Q_EMIT page.cbExDrops->activated(2);
    EXPECT_EQ(page.Rows()[2], (editor::TPictureValue { "Odd", 1 })) << "the picture changes at once";
    page.eDropDownEdit->setText(QStringLiteral("Blu-ray"));
    page.cbExDrops->setCurrentIndex(0);
    // Add stores the new value with the picture chosen in the combo, here none (-1).
    page.bAdd->click();
    EXPECT_EQ(page.Rows().last(), (editor::TPictureValue { "Blu-ray", -1 }));
}

TEST(PickListPageTest, OkOnlyWithASelection)
{
    // The pick list page enables OK only with a current row, and accept without one leaves the
    // dialog rejected.
    TCustomWin dlg(nullptr, int(editor::EntryPage::ListWin), QStringLiteral("Pick"));
    dlg.lst->addItems({ "one", "a much longer entry than the others" });
    EXPECT_FALSE(dlg.bOK->isEnabled());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    dlg.show();
    dlg.lst->setCurrentRow(1);
    EXPECT_TRUE(dlg.bOK->isEnabled());
    // FitListWidth widens the list to fit its longest entry; the test only requires at least 200
    // pixels.
    dlg.FitListWidth();
    EXPECT_GE(dlg.lst->viewport()->width(), 200);
    // A double click on an item accepts the dialog.
    Q_EMIT dlg.lst->itemDoubleClicked(dlg.lst->item(1));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
