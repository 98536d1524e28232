/*
 * Tests the model behind choosing scripts. It keeps an available list sorted by title and a chosen
 * list of at most kMaxChosen rows in the user's order, and moves rows between them. Add returns a
 * refusal text or null, while Remove and the moves report success as a bool.
 */
#include "editor/ScriptSelection.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// Builds rows with only a title and a path derived from it; the other columns stay empty.
TScriptRows Rows(std::initializer_list<const char *> titles)
{
    TScriptRows rows;
    for (const char *t : titles)
        rows << TScriptRow { t, QString(), QStringLiteral("/s/") + t + ".rops", QString(), QString(), {} };
    return rows;
}

QStringList Titles(const TScriptRows &rows)
{
    QStringList titles;
    for (const TScriptRow &r : rows)
        titles << r.Title;
    return titles;
}

TEST(ScriptSelectionTest, AddMovesToTheEndAndSelectsTheNext)
{
    TScriptSelection s(Rows({ "c", "a", "b" }), Rows({ "z" }));
    EXPECT_EQ(Titles(s.Available()), QStringList({ "a", "b", "c" })) << "available sorted by title";
    // Add appends to the end of the chosen list. The current available row becomes the one that
    // followed, else the new last row, else -1: from a,b,c, removing b leaves c current at 1,
    // removing c leaves a at 0, and removing a leaves -1.
    EXPECT_EQ(s.Add(1), nullptr);
    EXPECT_EQ(Titles(s.Chosen()), QStringList({ "z", "b" }));
    EXPECT_EQ(s.AvailableCurrent(), 1);
    EXPECT_EQ(s.Add(1), nullptr);
    EXPECT_EQ(s.AvailableCurrent(), 0) << "the last when none follows";
    EXPECT_EQ(s.Add(0), nullptr);
    EXPECT_EQ(s.AvailableCurrent(), -1);
}

TEST(ScriptSelectionTest, RefusalsLeaveBothListsUnchanged)
{
    TScriptRows chosen;
    for (int i = 0; i < TScriptSelection::kMaxChosen; ++i)
        chosen << TScriptRow { QString::number(i), {}, {}, {}, {}, {} };
    TScriptSelection full(Rows({ "extra" }), chosen);
    // Both refusals, a full chosen list and a title already chosen, return a message and move
    // nothing.
    EXPECT_STREQ(full.Add(0), "Sorry, number of script exceeded maximum of 20");
    EXPECT_EQ(full.Available().size(), 1);
    EXPECT_EQ(full.Chosen().size(), TScriptSelection::kMaxChosen);

    TScriptSelection twin(Rows({ "IMDB (EN)" }), Rows({ "IMDB (EN)" }));
    EXPECT_STREQ(twin.Add(0), "This script already exists!");
    EXPECT_EQ(twin.Available().size(), 1);
    EXPECT_EQ(twin.Chosen().size(), 1);
}

TEST(ScriptSelectionTest, RemoveSortsTheChosenScripts)
{
    TScriptSelection s(Rows({ "m" }), Rows({ "y", "x", "b", "a" }));
    // Removing "x" at index 1 returns it to the available list, which is resorted, and the chosen
    // list is sorted by title too.
    EXPECT_TRUE(s.Remove(1));
    EXPECT_EQ(Titles(s.Chosen()), QStringList({ "a", "b", "y" }));
    EXPECT_EQ(Titles(s.Available()), QStringList({ "m", "x" }));
}

TEST(ScriptSelectionTest, UpAndDownStopAtTheEnds)
{
    TScriptSelection s({}, Rows({ "a", "b", "c" }));
    // A move past either end returns false. From a,b,c, MoveDown(0) gives b,a,c, and MoveUp(2)
    // then gives b,c,a.
    EXPECT_FALSE(s.MoveUp(0));
    EXPECT_FALSE(s.MoveDown(2));
    EXPECT_TRUE(s.MoveDown(0));
    EXPECT_TRUE(s.MoveUp(2));
    EXPECT_EQ(Titles(s.Chosen()), QStringList({ "b", "c", "a" }));
}

TEST(ScriptSelectionTest, ModifiableFields)
{
    // The list is fixed by its size and three sample positions.
    const QList<int> ids = ModifiableFieldIds();
    EXPECT_EQ(ids.size(), 24);
    EXPECT_EQ(ids.first(), 4);
    EXPECT_EQ(ids[20], 24);
    EXPECT_EQ(ids.last(), 46);
}

} // namespace
