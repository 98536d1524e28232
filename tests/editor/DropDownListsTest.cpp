/*
 * Tests the editor's drop-down value lists: TDropDownLists kept in a TDropFieldSettings file, the
 * stored text form of TPictureValue with an optional tab and picture number, the helpers that fill
 * and restore a combo box, the capitalizer applied while typing, and the page commands of
 * TDropValuesEditor. Each fixture uses DropFields.xml in its own temporary folder, so no two tests
 * share a file.
 */
#include "editor/DropDownLists.h"

#include "editor/DropValuesEditor.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace editor;
using testsupport::TempDir;

namespace {

class DropDownListsTest : public ::testing::Test
{
protected:
    // Declared before path so it is constructed first; path is computed from it.
    TempDir dir;
    QString path = dir.file(QStringLiteral("DropFields.xml"));
};

TEST_F(DropDownListsTest, ListsKeepTheirOrderBetweenRuns)
{
    {
        TDropFieldSettings file(path);
        TDropDownLists lists(file);
        // The empty text is dropped, while the duplicate "Drama" is kept in its given place.
        lists.Replace(DropList::Genre, QStringList { "Drama", "", "Action", "Drama" });
        lists.Replace(DropList::Media, TPictureValues { { "DVD", 3 }, { "VHS", -1 } });
        // Saving before the scope ends lets the second pair below read the lists back from the
        // same file.
        lists.Save();
    }
    TDropFieldSettings file(path);
    TDropDownLists lists(file);
    EXPECT_EQ(lists.Values(DropList::Genre), QStringList({ "Drama", "Action", "Drama" }))
        << "order as given, empty texts dropped";
    EXPECT_EQ(lists.Values(DropList::Media), QStringList({ "DVD\t3", "VHS\t-1" }));
    EXPECT_EQ(lists.PictureValues(DropList::Media), (TPictureValues { { "DVD", 3 }, { "VHS", -1 } }));
    EXPECT_TRUE(lists.Values(DropList::Tag).isEmpty());
}

TEST_F(DropDownListsTest, PlainListsStoreNoPictureNumber)
{
    TDropFieldSettings file(path);
    TDropDownLists lists(file);
    // Country takes no pictures, so the number 4 is dropped and only the text is kept.
    lists.Replace(DropList::Country, TPictureValues { { "Germany", 4 } });
    EXPECT_EQ(lists.Values(DropList::Country), QStringList { "Germany" });
}

TEST(PictureValueTest, ParsesStoredValues)
{
    // The text runs up to the first tab and the number follows it; an empty, non-numeric or
    // second-tabbed remainder, as in "a\tb\t2", gives -1 and keeps only the first part as text.
    const std::pair<QString, TPictureValue> cases[] = {
        { "DVD\t3", { "DVD", 3 } },  { "DVD", { "DVD", -1 } },     { "DVD\t", { "DVD", -1 } },
        { "DVD\tx", { "DVD", -1 } }, { "DVD\t-1", { "DVD", -1 } }, { "a\tb\t2", { "a", -1 } },
        { "\t5", { "", 5 } },
    };
    for (const auto &[stored, value] : cases)
        EXPECT_EQ(TPictureValue::Parse(stored), value) << stored.toStdString();
    // ToStored writes -1 explicitly, so "DVD" parses to the same value but comes back stored as
    // "DVD\t-1".
    EXPECT_EQ((TPictureValue { "DVD", -1 }).ToStored(), "DVD\t-1");
}

TEST_F(DropDownListsTest, BoxItemsStartWithTheAddEntry)
{
    TDropFieldSettings file(path);
    TDropDownLists lists(file);
    EXPECT_EQ(lists.BoxItems(DropList::Genre), (TPictureValues { { "#Add Genre", -1 } }));
    lists.Replace(DropList::MediaFormat, QStringList { "DVD-R\t12", "VCD" });
    // With values present, a "-" separator follows the add entry, then the parsed stored values in
    // order.
    EXPECT_EQ(lists.BoxItems(DropList::MediaFormat),
              (TPictureValues { { "#Add Format", -1 }, { "-", -1 }, { "DVD-R", 12 }, { "VCD", -1 } }));
    EXPECT_STREQ(DropListInfo(DropList::Lookup2).AddCaption, "#Add UserLookup2");
    EXPECT_TRUE(DropListInfo(DropList::Media).Pictures);
    EXPECT_FALSE(DropListInfo(DropList::Tag).Pictures);
}

TEST(RestoreBoxTextTest, SelectsOrAppendsThePreviousText)
{
    const TPictureValues box { { "#Add Genre", -1 }, { "-", -1 }, { "Drama", -1 }, { "Action", -1 } };
    TPictureValues items = box;
    // Matching ignores case: "action" selects "Action" at index 3 and leaves the items unchanged.
    EXPECT_EQ(RestoreBoxText(items, "action"), 3);
    EXPECT_EQ(items, box);
    // The separator at index 1 is not matched, so "-" is appended as a new item at index 4.
    EXPECT_EQ(RestoreBoxText(items, "-"), 4) << "the separator is no value";
    EXPECT_EQ(items.last().Text, "-");
    items = box;
    EXPECT_EQ(RestoreBoxText(items, "Western"), 4);
    EXPECT_EQ(items.last(), (TPictureValue { "Western", -1 }));
    items = box;
    // An empty text selects nothing (-1) and adds nothing.
    EXPECT_EQ(RestoreBoxText(items, ""), -1);
    EXPECT_EQ(items, box);
}

TEST(CapitalizeTypedTest, WordStartsBecomeUpperCase)
{
    // Simulates typing: each key is passed with the character before it, or a null QChar for the
    // first key.
    const auto type = [](const QString &keys) {
        QString text;
        for (QChar c : keys)
            text += CapitalizeTyped(text.isEmpty() ? QChar() : text.back(), c);
        return text;
    };
    EXPECT_EQ(type("ali veli. test"), "Ali Veli. Test");
    // A Turkish i becomes the dotted capital İ, and in the next line ı becomes a plain I.
    EXPECT_EQ(type("istanbul"), QString::fromUtf8("İstanbul"));
    EXPECT_EQ(type(QString::fromUtf8("ılık çay ğ ö ü şişe")), QString::fromUtf8("Ilık Çay Ğ Ö Ü Şişe"));
    // After a period a letter is capitalized even without a space, after a digit it is not, and é
    // after a space stays lower case.
    EXPECT_EQ(type("x.y 1a é"), "X.Y 1a é") << "digits and other letters stay";
}

// Page commands on a list of three rows.
class DropValuesEditorTest : public ::testing::Test
{
protected:
    // Three rows with no selection at the start; only "c" carries a picture number.
    TDropValuesEditor ed { TPictureValues { { "B", -1 }, { "c", 2 }, { "A", -1 } } };
};

TEST_F(DropValuesEditorTest, CommandsNeedASelection)
{
    EXPECT_FALSE(ed.CanEdit() || ed.CanDelete() || ed.CanMoveUp() || ed.CanMoveDown());
    EXPECT_FALSE(ed.Edit("x") || ed.Delete() || ed.MoveUp() || ed.MoveDown());
    // An empty text cannot be added, while a nonempty one is appended and leaves the selection at
    // -1.
    EXPECT_FALSE(ed.Add(""));
    EXPECT_TRUE(ed.Add("D", 7));
    EXPECT_EQ(ed.Current(), -1);
    EXPECT_EQ(ed.Rows().last(), (TPictureValue { "D", 7 }));
}

TEST_F(DropValuesEditorTest, UpDownAtTheEnds)
{
    ed.Select(2);
    EXPECT_FALSE(ed.CanMoveDown());
    EXPECT_TRUE(ed.CanMoveUp());
    // The selected row moves and the selection follows it from index 2 to 1.
    EXPECT_TRUE(ed.MoveUp());
    EXPECT_EQ(ed.Texts(), QStringList({ "B", "A", "c" }));
    EXPECT_EQ(ed.Current(), 1);
    ed.Select(0);
    EXPECT_FALSE(ed.CanMoveUp());
    TDropValuesEditor one { TPictureValues { { "only", -1 } } };
    one.Select(0);
    // A single row can move neither way.
    EXPECT_FALSE(one.CanMoveUp() || one.CanMoveDown());
}

TEST_F(DropValuesEditorTest, DeleteSelectsThePreviousRow)
{
    ed.Select(1);
    EXPECT_TRUE(ed.Delete());
    EXPECT_EQ(ed.Texts(), QStringList({ "B", "A" }));
    // Deleting row 1 selects row 0; deleting row 0 keeps index 0, and the last deletion leaves -1.
    EXPECT_EQ(ed.Current(), 0);
    EXPECT_TRUE(ed.Delete());
    EXPECT_EQ(ed.Current(), 0) << "the first when there is none before";
    EXPECT_TRUE(ed.Delete());
    EXPECT_EQ(ed.Current(), -1);
}

TEST_F(DropValuesEditorTest, EditPictureSortAndClear)
{
    ed.Select(1);
    EXPECT_TRUE(ed.SetPicture(5));
    // Edit replaces both text and picture, so the 5 set just before is overwritten by 6.
    EXPECT_TRUE(ed.Edit("C", 6));
    EXPECT_EQ(ed.Rows()[1], (TPictureValue { "C", 6 }));
    ed.Sort();
    EXPECT_EQ(ed.Texts(), QStringList({ "A", "B", "C" }));
    // The row edited to "C" sorts last, and the selection moves with it to index 2.
    EXPECT_EQ(ed.Current(), 2) << "the selection follows its row";
    ed.Add("0");
    EXPECT_EQ(ed.Texts().last(), "0") << "later additions are appended";
    ed.Clear();
    EXPECT_TRUE(ed.Rows().isEmpty());
    EXPECT_EQ(ed.Current(), -1);
}

} // namespace
