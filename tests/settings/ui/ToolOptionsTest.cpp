/*
 * Tests the tool list window TToolOptionsf and the menu builder TToolsMenu on lists made by
 * tools(n), with a counting editor in place of the tool properties page. The window edits the
 * given TRecordList in place and keeps its list box in step. The menu turns the same kind of list
 * into actions placed after its first separator. Message boxes run non-interactively with their
 * texts recorded, so refusals and delete prompts are checked by their wording.
 */
#include "settings/ShellHelpers.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/ToolOptionsWin.h"
#include "settings/ui/ToolsMenu.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Builds tools t1 to tn, each running sh with "-c i", so a moved tool can also be told apart by
// its parameters.
TRecordList tools(int n)
{
    TRecordList list;
    for (int i = 1; i <= n; ++i)
        list.append({ QString("t%1").arg(i), "sh", QString("-c %1").arg(i) });
    return list;
}

QStringList titles(const TRecordList &list)
{
    QStringList result;
    for (const TTool &t : list)
        result << t.Title;
    return result;
}

QStringList shownTitles(const QListWidget *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->item(i)->text();
    return result;
}

class ToolOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
    }
    void TearDown() override { MessageBox::setNonInteractive(false); }

    // Names a new tool "new<n>"; counts its calls.
    ToolPropertiesEditor editor()
    {
        // A tool with no title is new and gets new<edits>; an existing one gets a star appended,
        // which shows Edit reached the selected entry.
        return [this](QWidget *, TTool &tool, ToolKind kind) {
            ++edits;
            lastKind = kind;
            tool.Title = tool.Title.isEmpty() ? QString("new%1").arg(edits) : tool.Title + "*";
            tool.Path = "sh";
            // Returning true accepts the edit.
            return true;
        };
    }
    int edits = 0;
    ToolKind lastKind = ToolKind::Main;
};

TEST_F(ToolOptionsTest, EnablingFollowsTheSelection)
{
    // Gives the expected enabled state of Edit and Delete, Up, and Down for a list size and a
    // selected row. Row -1 clears the selection.
    struct Case
    {
        int count, row;
        bool edit, up, down;
    };
    // Row 0 cannot move up and the last row cannot move down, so with one tool neither move is
    // allowed.
    const Case cases[] = {
        { 0, -1, false, false, false }, { 1, 0, true, false, false }, { 3, 0, true, false, true },
        { 3, 1, true, true, true },     { 3, 2, true, true, false },  { 3, -1, false, false, false },
    };
    for (const Case &c : cases) {
        TRecordList list = tools(c.count);
        TToolOptionsf w(nullptr, list, ToolKind::Main, editor());
        EXPECT_EQ(w.lbTools->currentRow(), c.count ? 0 : -1) << "the first tool is selected on opening";
        w.lbTools->setCurrentRow(c.row);
        SCOPED_TRACE(testing::Message() << c.count << " tools, row " << c.row);
        EXPECT_EQ(w.bEdit->isEnabled(), c.edit);
        EXPECT_EQ(w.bDelete->isEnabled(), c.edit);
        EXPECT_EQ(w.bUp->isEnabled(), c.up);
        EXPECT_EQ(w.bDown->isEnabled(), c.down);
    }
}

TEST_F(ToolOptionsTest, AddRefusesTheTwentyFirst)
{
    // 19 tools leave room for one more. The 20th is accepted and the next is refused.
    TRecordList list = tools(19);
    TToolOptionsf w(nullptr, list, ToolKind::Player, editor());
    w.bAdd->click();
    EXPECT_EQ(list.size(), 20);
    EXPECT_EQ(list.last().Title, "new1");
    EXPECT_EQ(lastKind, ToolKind::Player);
    EXPECT_EQ(w.lbTools->count(), 20);
    // The added tool becomes the selection, at row 19.
    EXPECT_EQ(w.lbTools->currentRow(), 19);
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());

    w.bAdd->click();
    EXPECT_EQ(edits, 1) << "the tool page is not opened";
    EXPECT_EQ(list.size(), 20);
    // At 20 tools the add is refused before the editor runs, which is why edits stays 1.
    EXPECT_EQ(MessageBox::shownTexts(), QStringList { "Sorry, Maximum list record 20" });
}

TEST_F(ToolOptionsTest, EditDeleteAndMovesActOnTheSelectedTool)
{
    TRecordList list = tools(3);
    TToolOptionsf w(nullptr, list, ToolKind::Main, editor());
    w.MoveUp(); // at the top: nothing
    EXPECT_EQ(titles(list), QStringList({ "t1", "t2", "t3" }));
    // Down swaps the selected tool with the next one and keeps it selected, now at row 1.
    w.bDown->click();
    EXPECT_EQ(titles(list), QStringList({ "t2", "t1", "t3" }));
    EXPECT_EQ(w.lbTools->currentRow(), 1);
    w.bDown->click();
    EXPECT_EQ(titles(list), QStringList({ "t2", "t3", "t1" }));
    w.MoveDown(); // at the bottom: nothing
    EXPECT_EQ(titles(list), QStringList({ "t2", "t3", "t1" }));
    EXPECT_EQ(shownTitles(w.lbTools), titles(list));
    EXPECT_EQ(list[2].Parameters, "-c 1") << "the whole tool moves";

    w.lbTools->setCurrentRow(1);
    w.bEdit->click();
    EXPECT_EQ(list[1].Title, "t3*");
    EXPECT_EQ(w.lbTools->item(1)->text(), "t3*");

    // The first prompt, answered No, keeps the list. The second, answered Yes, removes the
    // selected t3*.
    MessageBox::setNextAnswer(QMessageBox::No);
    w.bDelete->click();
    EXPECT_EQ(list.size(), 3);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w.bDelete->click();
    EXPECT_EQ(titles(list), QStringList({ "t2", "t1" }));
    EXPECT_EQ(shownTitles(w.lbTools), titles(list));
    EXPECT_EQ(MessageBox::shownTexts().value(0), "Are you sure you want to delete this record?");
}

// Separators appear as "-", so whole menus compare as plain lists.
QStringList menuTexts(const QMenu &menu)
{
    QStringList result;
    for (QAction *a : menu.actions())
        result << (a->isSeparator() ? QString("-") : a->text());
    return result;
}

TEST_F(ToolOptionsTest, MenuHoldsTheToolsAndTheSecondSeparatorOnlyWithTools)
{
    QMenu menu;
    menu.addAction("Script Editor");
    menu.addSeparator();
    menu.addAction("Configure Tools...");
    // Answers Title for $ORIGINAL_TITLE and an empty string for any other name.
    const ToolValueFn values = [](const QString &p) {
        return p == "$ORIGINAL_TITLE" ? QString("Title") : QString();
    };
    TToolsMenu tm(&menu, nullptr, values, editor());
    // With no tools only the existing separator remains, and no second one is added.
    tm.Build();
    EXPECT_EQ(menuTexts(menu), QStringList({ "Script Editor", "-", "Configure Tools..." }));

    tm.Tools() = tools(3);
    tm.Build();
    EXPECT_EQ(menuTexts(menu),
              QStringList({ "Script Editor", "-", "t1", "t2", "t3", "-", "Configure Tools..." }));
    // A rebuild removes the previous tool actions first, so the count stays at 7.
    tm.Build();
    EXPECT_EQ(menu.actions().size(), 7) << "a rebuild replaces the old items";

    std::vector<ShellRequest> started;
    // Records each start instead of running a program; returning true reports the start as made.
    SetShellInterceptor([&](const ShellRequest &r) {
        started.push_back(r);
        return true;
    });
    tm.Tools()[1].Parameters = "-c $ORIGINAL_TITLE";
    tm.ToolActions()[1]->trigger();
    // A program path that does not exist is reported by a message and never reaches the
    // interceptor, so only the second tool's start is recorded.
    tm.Tools()[2].Path = "C:\\Tools\\x.exe";
    tm.ToolActions()[2]->trigger();
    SetShellInterceptor(nullptr);
    ASSERT_EQ(started.size(), 1u);
    // The parameters are split into arguments after the placeholder is replaced.
    EXPECT_EQ(started[0].arguments, QStringList({ "-c", "Title" }));
    EXPECT_EQ(MessageBox::shownTexts(), QStringList { "The program \"C:\\Tools\\x.exe\" was not found." });

    tm.Tools().clear();
    tm.Build();
    EXPECT_EQ(menuTexts(menu), QStringList({ "Script Editor", "-", "Configure Tools..." }));
}

TEST_F(ToolOptionsTest, MenuLoadsAndSavesTheList)
{
    QMenu menu;
    menu.addSeparator();
    TToolsMenu tm(&menu, nullptr, {}, editor());
    pugi::xml_document doc;
    // The second tool has no Path but still loads and still gets a menu item.
    doc.load_string("<ToolOptions><Tools Title=\"a\" Path=\"sh\"/><Tools Title=\"b\"/></ToolOptions>");
    tm.Load(doc.document_element());
    // Loading rebuilds the menu: the tools follow the first separator, and a second separator
    // closes them.
    EXPECT_EQ(menuTexts(menu), QStringList({ "-", "a", "b", "-" }));
    tm.Tools().removeFirst();
    pugi::xml_document out;
    // Save writes the list as it is now in memory, so only b is read back.
    tm.Save(out.append_child("ToolOptions"));
    TRecordList again;
    LoadToolList(ToolKind::Main, again, out.document_element());
    EXPECT_EQ(titles(again), QStringList { "b" });
}

} // namespace
