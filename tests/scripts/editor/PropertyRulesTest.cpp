/*
 * Tests the pure rules behind the script properties editor, which work on an option list held as
 * owning pointers in file order. Option names are cleaned before they are added. Adding returns
 * the option that was selected or appended, and deleting returns the name that should be selected
 * next in sorted order. A grid of value rows always ends in exactly one empty row and converts
 * back into an option's choices. Further rules give option tooltips, choice texts and a reset to
 * defaults, and map the rows of the property grid to and from TScriptProperties by row index.
 */
#include "scripts/editor/PropertyRules.h"

#include <gtest/gtest.h>

using namespace scripts;
using namespace scripts::editor;

namespace {

// Each name goes through AddOption, so the list gets the cleaned names and no repeats.
TScriptOptions optionsNamed(const QStringList &names)
{
    TScriptOptions options;
    for (const QString &name : names)
        AddOption(options, name);
    return options;
}

TEST(PropertyRules, OptionNamesAreCleaned)
{
    // Raw and expected cleaned names: spaces and punctuation other than underscore are removed,
    // non-ASCII letters are dropped, digits stay, and a blank name cleans to empty.
    const QPair<const char *, const char *> cases[] = {
        { "  Mode  ", "Mode" }, { "Max Results!", "MaxResults" },
        { "a_b-c.d", "a_bcd" }, { "Größe2", "Gre2" },
        { "   ", "" },          { "__", "__" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CleanOptionName(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST(PropertyRules, AddSelectsAnExistingNameAndAppendsANewOne)
{
    TScriptOptions options = optionsNamed({ QStringLiteral("Zeta"), QStringLiteral("Alpha") });
    // A name that cleans to an existing name returns that option and adds nothing.
    TScriptOption *same = AddOption(options, QStringLiteral(" Alpha "));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(options.size(), 2u);
    EXPECT_EQ(same, options[1].get());
    TScriptOption *added = AddOption(options, QStringLiteral("new one"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Name, QStringLiteral("newone"));
    // The new option goes to the end of the list, not to its sorted position.
    EXPECT_EQ(options.back().get(), added); // appended in file order
    // A name that cleans to empty adds nothing and returns null.
    EXPECT_EQ(AddOption(options, QStringLiteral("!!")), nullptr);
    // Sorting ignores case: "newone" falls between "Alpha" and "Zeta", whereas a plain ordinal
    // sort would put it after "Zeta".
    EXPECT_EQ(SortedOptionNames(options),
              (QStringList { QStringLiteral("Alpha"), QStringLiteral("newone"), QStringLiteral("Zeta") }));
}

TEST(PropertyRules, DeleteSelectsTheItemNowAtTheSamePlaceOrTheLast)
{
    // The file order is C, A, B and the sorted order is A, B, C, which is the order the returned
    // selection follows.
    TScriptOptions options = optionsNamed({ QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B") });
    // After B is removed, C takes its sorted position (index 1) and is returned.
    EXPECT_EQ(DeleteOption(options, QStringLiteral("B")), QStringLiteral("C")); // same place
    // C was last in sorted order, so the new last, A, is returned.
    EXPECT_EQ(DeleteOption(options, QStringLiteral("C")), QStringLiteral("A")); // was last
    // An unknown name removes nothing and returns an empty name.
    EXPECT_EQ(DeleteOption(options, QStringLiteral("missing")), QString());
    EXPECT_EQ(options.size(), 1u);
    // Deleting the only option leaves nothing to select.
    EXPECT_EQ(DeleteOption(options, QStringLiteral("A")), QString());
    EXPECT_TRUE(options.empty());
}

TEST(PropertyRules, ValueGridKeepsExactlyOneEmptyRowAndRebuildsValues)
{
    TScriptOption option;
    option.Name = QStringLiteral("Mode");
    option.Choices = { { 1, QStringLiteral("One") }, { 2, QStringLiteral("Two") } };
    // There is one row per choice plus a trailing empty row, so two choices give three rows.
    QList<ValueRow> rows = ValueRows(option);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last(), ValueRow());

    // Typing into the last row adds a new empty row.
    rows.last() = { QStringLiteral("3"), QStringLiteral("Three") };
    // Once the last row has text, normalizing appends a fresh empty row.
    rows = NormalizeValueRows(rows);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.last(), ValueRow());

    // Emptied rows at the end are dropped; an emptied row inside stays a row but gives no value.
    rows[2] = {};
    rows[1] = { QStringLiteral("x"), QStringLiteral("Not a number") };
    rows.append(ValueRow());
    // A row whose key is only blank counts as empty. Normalizing turns the rows One, x, empty,
    // empty, empty, blank into three: One, x and one empty row.
    rows.append({ QStringLiteral(" "), QString() });
    rows = NormalizeValueRows(rows);
    ASSERT_EQ(rows.size(), 3);
    // Applying skips the empty row and stores a key that is not a number as 0.
    ApplyValueRows(option, rows);
    EXPECT_EQ(option.Choices,
              (QList<TScriptValue> { { 1, QStringLiteral("One") }, { 0, QStringLiteral("Not a number") } }));

    // Setting the default also sets the current value.
    SetOptionDefault(option, 7);
    EXPECT_EQ(option.Default, 7);
    EXPECT_EQ(option.Value, 7);
}

TEST(PropertyRules, TipsDefaultsAndChoiceTexts)
{
    TScriptOptions options = optionsNamed({ QStringLiteral("Mode"), QStringLiteral("Other") });
    options[0]->Choices = { { 1, QStringLiteral("Short") }, { 2, QStringLiteral("Long") } };
    options[0]->Default = 1;
    options[0]->Value = 2;
    options[1]->Default = 5;
    options[1]->Value = 9;
    // A tip is "Name = Value", a newline, then the text of the choice matching Value; with no
    // choices the second line is empty.
    EXPECT_EQ(OptionTip(*options[0]), QStringLiteral("Mode = 2\nLong"));
    EXPECT_EQ(OptionTip(*options[1]), QStringLiteral("Other = 9\n"));
    // A choice is shown as "value -> text", the form the change dialog lists.
    EXPECT_EQ(ValueChoiceText(options[0]->Choices[1]), QStringLiteral("2 -> Long"));
    // Resetting copies each option's Default into its Value.
    ResetOptions(options);
    EXPECT_EQ(options[0]->Value, 1);
    EXPECT_EQ(options[1]->Value, 5);
}

TEST(PropertyRules, PropertyGridRoundTrip)
{
    TScriptProperties p;
    p.Authors = QStringLiteral("Ann");
    p.Comments = QStringLiteral("a|b");
    p.GetInfo = false;
    QStringList values;
    // Reads every grid row in PropertyRow order, so a value's list index is its row number, which
    // ApplyPropertyValues expects.
    for (int n = 0; n < kPropertyRows; ++n)
        values << PropertyValue(p, PropertyRow(n));
    // Booleans are shown as "False" or "True".
    EXPECT_EQ(values.value(int(PropertyRow::GetInfo)), QStringLiteral("False"));
    EXPECT_STREQ(PropertyKey(PropertyRow::Icon), "Icon");
    EXPECT_STREQ(PropertyCaption(PropertyRow::GetInfo), "Get info from web:");

    TScriptProperties back;
    ApplyPropertyValues(back, values);
    EXPECT_EQ(back.Authors, QStringLiteral("Ann"));
    EXPECT_EQ(back.Comments, QStringLiteral("a|b"));
    EXPECT_FALSE(back.GetInfo);
    values[int(PropertyRow::GetInfo)] = QStringLiteral("true"); // only "True" is true
    ApplyPropertyValues(back, values);
    EXPECT_FALSE(back.GetInfo);
    values[int(PropertyRow::GetInfo)] = QStringLiteral("True");
    ApplyPropertyValues(back, values);
    EXPECT_TRUE(back.GetInfo);

    // Stored comments use bars as line breaks; empty lines are kept, and both CRLF and LF become
    // bars.
    EXPECT_EQ(BarsToLines(QStringLiteral("a|b||c")), QStringLiteral("a\nb\n\nc"));
    EXPECT_EQ(LinesToBars(QStringLiteral("a\r\nb\nc")), QStringLiteral("a|b|c"));
}

} // namespace
