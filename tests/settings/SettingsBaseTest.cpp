/*
 * Tests TSettingsBase sections that read and write attributes of pugixml elements. The fixture
 * parses XML into doc, and MakeSection binds a section to a named child of root(). TestOptions
 * declares three keys through the TEST_OPTION_KEYS X-macro, so it can share an element with
 * TSettingsForm. The tests check attribute order after writes, case-insensitive names, the parsing
 * rules for integers and booleans, that reads never write, and how TSettingsList and
 * TSettingsCustom behave.
 */
#include "settings/SettingsBase.h"

#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

namespace {

// A placement and a window's options on one element, as the Forms section has.
#define TEST_OPTION_KEYS(X)                                                                                  \
    X(TEXT, Caption, "none")                                                                                 \
    X(INT, Count, 7)                                                                                         \
    X(BOOL, Flag, true)

// A minimal section whose Caption, Count and Flag accessors and setters, used below, come from
// TEST_OPTION_KEYS.
class TestOptions : public TSettingsBase
{
    ORVIK_SETTINGS_KEYS(TEST_OPTION_KEYS)
protected:
    // Registers this section's keys when the section is defined.
    void DefineSection() override { DefineKeys(Keys()); }
};
ORVIK_DEFINE_KEYS(TestOptions, TEST_OPTION_KEYS)

class SettingsBaseTest : public ::testing::Test
{
protected:
    void load(const char *xml) { ASSERT_TRUE(doc.load_string(xml)); }
    pugi::xml_node root() { return doc.document_element(); }
    // Builds "name=value;" for each attribute in document order, so a single string comparison
    // checks both the values and their order.
    std::string attributesOf(pugi::xml_node e)
    {
        std::string s;
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
            s += std::string(a.name()) + "=" + a.value() + ";";
        return s;
    }
    pugi::xml_document doc;
};

TEST_F(SettingsBaseTest, WriteMovesTheAttributeToTheEndAndKeepsOneCopy)
{
    // Setting Width twice must leave a single Width attribute, and it must come after the others.
    load("<OrvikMc><Main State='0' Width='1' Height='2'/></OrvikMc>");
    auto form = MakeSection<TSettingsForm>(root(), "Main");
    form->SetWidth(10);
    form->SetWidth(20);
    EXPECT_EQ(attributesOf(root().child("Main")), "State=0;Height=2;Width=20;");
}

TEST_F(SettingsBaseTest, ChildAndAttributeNamesIgnoreCase)
{
    // The element is spelled in lower case and the attribute in upper case, and both still match
    // the key "Main"/"Width".
    load("<OrvikMc><main WIDTH='640'/></OrvikMc>");
    auto form = MakeSection<TSettingsForm>(root(), "Main");
    EXPECT_EQ(form->Width(), 640);
    form->SetWidth(641);
    // The existing element is reused; the attribute is rewritten under the key's spelling.
    EXPECT_EQ(std::distance(root().children().begin(), root().children().end()), 1);
    EXPECT_EQ(attributesOf(root().child("main")), "Width=641;");
}

struct ReadCase
{
    const char *attributes;
    int width;
    bool alwaysOnTop;
};

class SettingsReadTest : public SettingsBaseTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(SettingsReadTest, ReadsIntegersAndBooleansByTheRules)
{
    const std::string xml = std::string("<OrvikMc><Main ") + GetParam().attributes + "/></OrvikMc>";
    load(xml.c_str());
    auto form = MakeSection<TSettingsForm>(root(), "Main");
    // These defaults give Width 730 and AlwaysOnTop true when an attribute is absent.
    form->SetFormDefaults(2, 730, 500, -1, -1, true);
    EXPECT_EQ(form->Width(), GetParam().width);
    EXPECT_EQ(form->AlwaysOnTop(), GetParam().alwaysOnTop);
}

// Traces of the cases: a missing attribute gives the defaults. For Width, text that is not a whole
// number ("abc", "", "12.5") gives -1 rather than 730. 4294967297 is 2^32+1, which keeps only its
// low 32 bits and becomes 1. For the boolean, "" gives the default, "0", "false" and "yes" give
// false, and "1", "TRUE" and "-2" give true.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsReadTest,
                         ::testing::Values(ReadCase { "", 730, true }, // defaults
                                           ReadCase { "Width='abc' AlwaysOnTop='1'", -1, true },
                                           ReadCase { "Width='' AlwaysOnTop=''", -1,
                                                      true }, // "" -> default bool
                                           ReadCase { "Width='-5' AlwaysOnTop='0'", -5, false },
                                           ReadCase { "Width='4294967297' AlwaysOnTop='TRUE'", 1, true },
                                           ReadCase { "Width='12.5' AlwaysOnTop='false'", -1, false },
                                           ReadCase { "Width='7' AlwaysOnTop='yes'", 7, false },
                                           ReadCase { "Width='7' AlwaysOnTop='-2'", 7, true }));

TEST_F(SettingsBaseTest, ReadingNeverAddsAnAttribute)
{
    load("<OrvikMc/>");
    auto options = MakeSection<TestOptions>(root(), "Opt");
    // The defaults are returned from the key list.
    EXPECT_EQ(options->Caption(), "none");
    EXPECT_EQ(options->Count(), 7);
    EXPECT_TRUE(options->Flag());
    // attributesOf gives "" for a missing element as well, so this shows only that no attribute
    // was written, not whether "Opt" was created.
    EXPECT_EQ(attributesOf(root().child("Opt")), "");
}

TEST_F(SettingsBaseTest, TwoSectionsShareOneElement)
{
    load("<OrvikMc><Main Other='x'/></OrvikMc>");
    auto form = MakeSection<TSettingsForm>(root(), "Main");
    auto options = MakeSection<TestOptions>(root(), "Main");
    form->SetWidth(800);
    options->SetCaption(QStringLiteral("hello"));
    form->SetState(1);
    options->SetFlag(false);
    EXPECT_EQ(form->Width(), 800);
    EXPECT_EQ(options->Caption(), "hello");
    // Each write, from either section, appends its attribute at the end. The unknown Other stays
    // first, and a false bool is written as "False".
    EXPECT_EQ(attributesOf(root().child("Main")), "Other=x;Width=800;Caption=hello;State=1;Flag=False;");
    // Both sections use the one existing Main element; no second one is added.
    EXPECT_FALSE(root().child("Main").next_sibling());
}

TEST_F(SettingsBaseTest, ListSkipsEmptyValuesOnLoadButWritesThem)
{
    load("<OrvikMc><MRU><Other/><BatchFile Path='old'/></MRU></OrvikMc>");
    TSettingsList list(root().child("MRU"), "BatchFile", "Path");
    // The empty middle value is still written as an item with a Path attribute.
    list.SaveFrom({ QStringLiteral("a"), QString(), QStringLiteral("b") });
    int items = 0;
    for (pugi::xml_node n : root().child("MRU").children("BatchFile")) {
        ++items;
        EXPECT_TRUE(n.attribute("Path"));
    }
    // Three items result, so the old BatchFile item did not remain beside the new ones.
    EXPECT_EQ(items, 3);
    EXPECT_TRUE(root().child("MRU").child("Other")) << "other children stay";
    // Load skips the empty Path, leaving "a" and "b".
    EXPECT_EQ(list.Load(), QStringList({ QStringLiteral("a"), QStringLiteral("b") }));
}

TEST_F(SettingsBaseTest, ListItemNamesMatchExactly)
{
    load("<OrvikMc><MRU><batchfile Path='x'/><BatchFile Path='y'/></MRU></OrvikMc>");
    TSettingsList list(root().child("MRU"), "BatchFile", "Path");
    // Unlike section names, list item names must match in case, so "batchfile" is ignored.
    EXPECT_EQ(list.Load(), QStringList { QStringLiteral("y") });
}

TEST_F(SettingsBaseTest, CustomResetReplacesTheSubtreeAtTheEnd)
{
    load("<OrvikMc><Main><Toolbars><Bar A='1'/></Toolbars><FilesListColumns/></Main></OrvikMc>");
    pugi::xml_node main = root().child("Main");
    auto toolbars = MakeSection<TSettingsCustom>(main, "Toolbars");
    // Reset empties Toolbars and moves it to the end, after FilesListColumns.
    toolbars->Reset();
    EXPECT_STREQ(main.last_child().name(), "Toolbars");
    EXPECT_FALSE(main.last_child().first_child());
    // The section now refers to the new last child.
    EXPECT_EQ(toolbars->Element(), main.last_child());
}

} // namespace
