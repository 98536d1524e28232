/*
 * Tests the genre drop-down of a movie field tab. Each fixture fills the genre list of a drop-down
 * list store that is backed by an XML file in a temporary folder, builds the tab from it and shows
 * one genre. Choosing the box's first item, the add entry, opens the entry dialog through a global
 * runner. The tests script that runner to type a value, press Add and answer OK or Cancel. The
 * checks cover the box's items, the text it shows, the list in memory and the list read back from
 * disk. A separate test puts the list file under a path whose folder cannot be created and expects
 * exactly one reported message.
 */
#include "editor/ui/MovieFieldTab.h"

#include "catalog/FieldIds.h"
#include "editor/DropDownLists.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/DropValuesPage.h"
#include "editor/ui/EntryDialogRunner.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace editor;
using namespace catalog;

namespace {

// The add entry of a drop-down box edits its list; the box shows its text
// again afterwards.
class MovieFieldTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list is filled before the tab is built; the first test expects these two values
        // after the add entry and the separator.
        lists.Replace(DropList::Genre, QStringList { "Drama", "Action" });
        tab = std::make_unique<TMovieFieldTab>(MovieTab::MovieInfo, &lists);
        tab->SetValues({ { fGenre, shown } });
    }
    // Resets the global dialog runner so that a scripted answer cannot reach a later test.
    void TearDown() override { SetEntryDialogRunner({}); }
    QComboBox *Genre() const { return static_cast<QComboBox *>(tab->Control(fGenre)); }
    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < Genre()->count(); ++i)
            items << Genre()->itemText(i);
        return items;
    }
    // Scripts the next entry dialog to check its title, type `added`, press Add and return `ok` as
    // OK or Cancel. It then selects index 0, the add entry, and emits activated as a user's pick
    // would, because setCurrentIndex alone does not emit activated.
    void ChooseAddEntry(bool ok, const QString &added)
    {
        SetEntryDialogRunner([=](TCustomWin &w) {
            EXPECT_EQ(w.windowTitle(), Tr("#Add Genre"));
            w.DropValues->eDropDownEdit->setText(added);
            w.DropValues->bAdd->click();
            return ok;
        });
        Genre()->setCurrentIndex(0);
        Q_EMIT Genre()->activated(0);
    }

    // Members are built in declaration order: the folder, then the path inside it, then the file
    // settings on that path, then the lists that use them.
    testsupport::TempDir dir;
    QString path = dir.file(QStringLiteral("DropFields.xml"));
    TDropFieldSettings file { path };
    TDropDownLists lists { file };
    QString shown = QStringLiteral("Drama");
    std::unique_ptr<TMovieFieldTab> tab;
};

TEST_F(MovieFieldTabTest, BoxHoldsAddEntrySeparatorAndValues)
{
    EXPECT_EQ(Items(), QStringList({ Tr("#Add Genre"), "-", "Drama", "Action" }));
    EXPECT_EQ(Genre()->currentText(), shown);
}

TEST_F(MovieFieldTabTest, OkStoresTheListAndKeepsTheText)
{
    ChooseAddEntry(true, "Horror");
    EXPECT_EQ(Items(), QStringList({ Tr("#Add Genre"), "-", "Drama", "Action", "Horror" }));
    EXPECT_EQ(Genre()->currentText(), shown);
    // Reading the file again through new objects shows that the added value reached disk and not
    // only the list in memory.
    TDropFieldSettings reread(path);
    EXPECT_EQ(TDropDownLists(reread).Values(DropList::Genre), QStringList({ "Drama", "Action", "Horror" }));
}

TEST_F(MovieFieldTabTest, CancelKeepsListAndText)
{
    ChooseAddEntry(false, "Horror");
    EXPECT_EQ(lists.Values(DropList::Genre), QStringList({ "Drama", "Action" }));
    EXPECT_EQ(Genre()->currentText(), shown);
}

TEST_F(MovieFieldTabTest, TypedTextNotInTheListIsAddedAsItem)
{
    // The typed text is not an item yet; after the add dialog the box still shows it, appends it
    // as its last item, and GetValues returns it.
    Genre()->lineEdit()->setText("Western");
    Q_EMIT Genre()->lineEdit()->textEdited("Western");
    ChooseAddEntry(true, "Horror");
    EXPECT_EQ(Genre()->currentText(), QStringLiteral("Western"));
    EXPECT_EQ(Items().last(), QStringLiteral("Western"));
    TFieldValues values;
    tab->GetValues(values);
    EXPECT_EQ(values.value(fGenre), QStringLiteral("Western"));
}

// A list that cannot be written is reported; the window goes on with the
// edited list and the text it showed.
TEST(MovieFieldTabWriteTest, ListFileThatCannotBeWrittenIsReported)
{
    testsupport::TempDir dir;
    // A file where the folder of the list file should be.
    const QString blocker = dir.file(QStringLiteral("blocker"));
    // A plain file named blocker makes blocker/DropFields.xml impossible to write, because its
    // folder would have to be that file.
    QFile(blocker).open(QIODevice::WriteOnly);
    TDropFieldSettings file { blocker + QStringLiteral("/DropFields.xml") };
    TDropDownLists lists { file };
    lists.Replace(DropList::Genre, QStringList { "Drama" });
    TMovieFieldTab tab(MovieTab::MovieInfo, &lists);
    tab.SetValues({ { fGenre, QStringLiteral("Drama") } });
    auto *genre = static_cast<QComboBox *>(tab.Control(fGenre));
    SetEntryDialogRunner([](TCustomWin &w) {
        w.DropValues->eDropDownEdit->setText(QStringLiteral("Horror"));
        w.DropValues->bAdd->click();
        return true;
    });
    // In this mode message boxes only record their texts, so the failure can be counted without a
    // window.
    MessageBox::setNonInteractive(true);
    MessageBox::clearShownTexts();
    genre->setCurrentIndex(0);
    // The write failure must not escape the activated handler; it is reported as a message that
    // names the list file.
    EXPECT_NO_THROW(Q_EMIT genre->activated(0));
    const QStringList shown = MessageBox::shownTexts();
    MessageBox::setNonInteractive(false);
    // These globals are restored before the asserts, because a failing ASSERT returns early and
    // would leave them set for other tests.
    SetEntryDialogRunner({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("DropFields.xml"))) << shown.first().toStdString();
    EXPECT_EQ(genre->currentText(), QStringLiteral("Drama"));
    EXPECT_EQ(lists.Values(DropList::Genre), QStringList({ "Drama", "Horror" }));
}

} // namespace
