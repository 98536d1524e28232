// Scripts.ini, script headers and the script list.
#include "scripts/IniFile.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/WebScripts.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace scripts;
using testsupport::TempDir;

namespace {

// Garbage lines, lines without "=", an empty key and text before any section are dropped. A
// repeated section merges into the first, so A.rops is listed once and still holds Infos.Title.
// Keys match whatever their case, and values keep their pipes, commas, semicolons and quotes
// verbatim. A value that is not a number gives ReadInteger's default 7. Writing the parsed text
// out and parsing it again gives the same text.
TEST(IniFileTest, KeepsValuesAsWrittenAndSkipsGarbage)
{
    TIniFile ini;
    ini.Parse(QStringLiteral("garbage line\r\n[A.rops]\r\nOptions.X=1|2|1=a, b;c|2=\"q\"\r\nno equals\r\n"
                             "=novalue\r\n[B]\r\nk=v\r\n[A.rops]\r\nInfos.Title=T\r\n"));
    EXPECT_EQ(ini.Sections(), (QStringList { "A.rops", "B" }));
    EXPECT_EQ(ini.ReadString("A.rops", "Options.X"), "1|2|1=a, b;c|2=\"q\"");
    EXPECT_EQ(ini.ReadString("A.rops", "infos.title"), "T");
    EXPECT_EQ(ini.ReadInteger("B", "k", 7), 7);
    TIniFile again;
    again.Parse(ini.Text());
    EXPECT_EQ(again.Text(), ini.Text());
}

TEST(IniFileTest, SaveIsAtomicAndReportsFailure)
{
    TempDir dir;
    // Save writes CRLF lines with a blank line after each section. SaveAs into a folder that does
    // not exist returns false and sets Error.
    TIniFile ini(dir.file("Scripts.ini"));
    ini.WriteString("S", "k", "v");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(testsupport::readAll(dir.file("Scripts.ini")), "[S]\r\nk=v\r\n\r\n");
    EXPECT_FALSE(ini.SaveAs(dir.file("missing/folder/Scripts.ini")));
    EXPECT_FALSE(ini.Error().isEmpty());
}

// line is what is parsed, and ok is whether parsing succeeds. value, def and choices are the
// expected current value, default and number of choices.
struct OptionCase
{
    const char *line;
    bool ok;
    int value, def;
    int choices;
};

TEST(ScriptHeaderTest, OptionLines)
{
    // Traced cases: "1|0|..." gives value 1, default 0 and two choices. An empty current value
    // takes the default 5. A line with no pipes gives value 2 and no choices. "||abc|7" gives two
    // choices and 0 for both numbers. An empty name or empty value fails.
    const OptionCase cases[] = {
        { "Mode=1|0|0=Off|1=On", true, 1, 0, 2 },
        { "Mode=|5|0=a|5=b", true, 5, 5, 2 }, // empty current: the default
        { "Mode=x|y|3=a|4=b", true, 3, 3, 2 }, // no default: the first value
        { "Mode=2", true, 2, 0, 0 },
        { "Mode=||abc|7", true, 0, 0, 2 }, // items without "=" give 0 or their number
        { "=1|2", false, 0, 0, 0 },
        { "Mode=", false, 0, 0, 0 },
    };
    for (const auto &c : cases) {
        TScriptOption o;
        QString error;
        EXPECT_EQ(ParseOptionLine(c.line, o, &error), c.ok) << c.line;
        if (!c.ok) {
            EXPECT_EQ(error, "Emty name or value");
            continue;
        }
        EXPECT_EQ(o.Value, c.value) << c.line;
        EXPECT_EQ(o.Default, c.def) << c.line;
        EXPECT_EQ(o.Choices.size(), c.choices) << c.line;
    }
    // A parsed line formats back to the same text.
    TScriptOption o;
    ASSERT_TRUE(ParseOptionLine("BatchMode=2|0|0=By title|2=By address", o));
    EXPECT_EQ(FormatOptionLine(o), "BatchMode=2|0|0=By title|2=By address");
}

TEST(ScriptHeaderTest, BlocksStripAndWriter)
{
    TScriptProperties p;
    p.Title = "Wiki";
    p.Site = "https://www.wikidata.org";
    p.GetInfo = false;
    TScriptOptions options;
    options.push_back(std::make_unique<TScriptOption>());
    ParseOptionLine("BatchMode=0|0|0=Title|2=Address", *options.back());
    // FormatHeader writes a comment block that opens with a banner line. The script body follows
    // it.
    const QString text = FormatHeader(p, options) + "program X;\r\nbegin\r\nend.";
    EXPECT_TRUE(
        text.startsWith("(" + QString(51, '*') + "\r\n\r\nOrvik Movie Catalog importation script\r\n"));
    // HeaderBlock returns a section's key/value pairs in file order. Infos has ten entries, with
    // Title second and GetInfo false written as "0" in the last.
    const QString header = HeaderText(text);
    ASSERT_FALSE(header.isEmpty());
    const auto infos = HeaderBlock(header, "Infos");
    ASSERT_EQ(infos.size(), 10);
    EXPECT_EQ(infos[1], qMakePair(QString("Title"), QString("Wiki")));
    EXPECT_EQ(infos[9], qMakePair(QString("GetInfo"), QString("0")));
    EXPECT_EQ(HeaderBlock(header, "Options").size(), 1);
    EXPECT_EQ(StripHeader(text), "program X;\r\nbegin\r\nend.");
    // An unclosed comment leaves the text unchanged, and text without a header gives an empty
    // header.
    EXPECT_EQ(StripHeader("(* no end"), "(* no end");
    EXPECT_EQ(HeaderText("program X;"), "");
    // A block ends at its first line without "=": a continuation is not read.
    const auto block = HeaderBlock("(*\n[Infos]\nTitle=A\ncontinued\nSite=B\n*)", "Infos");
    EXPECT_EQ(block.size(), 1);
}

TEST(ScriptHeaderTest, TimeStamps)
{
    // Stamps are day.month.year, followed by the time with dots. At exact midnight the time is
    // left out.
    EXPECT_EQ(ScriptTimeStamp(QDateTime(QDate(2008, 12, 14), QTime(10, 22, 35))), "14.12.2008 10.22.35");
    EXPECT_EQ(ScriptTimeStamp(QDateTime(QDate(2008, 12, 14), QTime(0, 0))), "14.12.2008");
}

TEST(ScriptHeaderTest, ExcludedFieldNames)
{
    // Names are matched exactly, so " Cast" with its space and "Nonsense" are dropped, as is
    // ArchiveID; three remain. Formatting returns them in a different order from the input.
    const auto set = ParseExcluded("Original Title|ArchiveID|Nonsense|Links| Cast|Picture");
    EXPECT_EQ(set.ids(), (std::vector<int> { 4, 23, 46 }));
    EXPECT_EQ(FormatExcluded(set), "Original Title|Picture|Links");
    EXPECT_EQ(ModifiableFields().size(), 24u);
}

class ScriptListTest : public ::testing::Test
{
protected:
    // The modification time is set so that tests control whether the list treats a catalogue entry
    // as current. The file is opened first because setFileTime works on an open file.
    QString write(const QString &name, const QString &text, const QDateTime &time)
    {
        const QString path = dir.write("Scripts/" + name, text.toUtf8());
        QFile file(path);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(time, QFileDevice::FileModificationTime);
        return path;
    }
    // With getInfoKey false the header has no GetInfo line, which makes the list default GetInfo
    // to true.
    QString header(const QString &title, const QString &options, bool getInfoKey = true)
    {
        return "(*\r\n[Infos]\r\nAuthors=Me\r\nTitle=" + title + "\r\nLanguage=EN\r\n" +
            (getInfoKey ? "GetInfo=0\r\n" : "") + "\r\n[Options]\r\n" + options + "\r\n\r\n*)\r\nbegin end.";
    }
    QString ini() const { return dir.file("Scripts.ini"); }
    QString folder() const { return dir.file("Scripts"); }

    TempDir dir;
    QDateTime t1 { QDate(2024, 1, 2), QTime(3, 4, 5) };
    // t2 is later than t1 and gives a different stamp.
    QDateTime t2 { QDate(2024, 2, 3), QTime(4, 5, 6) };
};

// C.txt does not match the mask. The three .rops files are listed as A, B, D.
TEST_F(ScriptListTest, ListsScriptsWithTheirHeadersAndLanguages)
{
    write("A.rops", header("Alpha", "Mode=1|0|0=a|1=b"), t1);
    write("B.rops", "begin end.", t1); // no header
    write("C.txt", header("Other", ""), t1);
    write("D.rops", header("", "", false), t1);
    TScriptList list(ini(), folder(), "*.rops");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.At(0)->Properties.Title, "Alpha");
    EXPECT_FALSE(list.At(0)->Properties.GetInfo);
    EXPECT_EQ(list.At(0)->OptionValue("Mode"), 0); // the header's current value is not used
    // Option names are matched with their case, and an unknown name gives -1.
    EXPECT_EQ(list.At(0)->OptionValue("mode"), -1);
    // A file without a header is marked OldFormat and takes its file name as its title. An empty
    // title also falls back to the file name.
    EXPECT_TRUE(list.At(1)->Properties.OldFormat);
    EXPECT_EQ(list.At(1)->Properties.Title, "B.rops");
    EXPECT_EQ(list.At(2)->Properties.Title, "D.rops");
    EXPECT_TRUE(list.At(2)->Properties.GetInfo); // a header without GetInfo
    // A script without a language is listed under "?".
    EXPECT_EQ(list.Languages(), (QStringList { "?", "EN" }));
    EXPECT_NE(list.Find(folder() + "/A.rops"), nullptr);
    EXPECT_EQ(list.Find(folder() + "/X.rops"), nullptr);
}

TEST_F(ScriptListTest, StaleEntryIsRebuiltKeepingTheUsersChoices)
{
    // The first list stores the user's option value, excluded fields, picture flag, licence and
    // statics in the catalogue.
    const QString path = write("A.rops", header("Alpha", "Mode=0|0|0=a|1=b|2=c\r\nGone=1|1"), t1);
    {
        TScriptList list(ini(), folder(), "*.rops");
        TScriptInfo *info = list.At(0);
        info->FindOption("Mode")->Value = 2;
        info->Fields.Excluded = catalog::FieldSet { 7, 46 };
        info->Fields.Picture = false;
        info->Properties.LicenseAccepted = 1;
        info->Statics.append(qMakePair(QString("Key"), QString("secret value")));
        info->Save();
        ASSERT_TRUE(list.Save());
    }
    // Current entry: read from the catalogue without opening the file.
    QFile::remove(path);
    // The content changes but the time stays t1. The catalogue entry still counts as current, so
    // the garbage is never parsed.
    write("A.rops", "garbage that would fail", t1);
    {
        TScriptList list(ini(), folder(), "*.rops");
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.At(0)->Properties.Title, "Alpha");
        EXPECT_EQ(list.At(0)->OptionValue("Mode"), 2);
    }
    // Touched: the header is read again; the choices survive.
    write("A.rops", header("Alpha 2", "Mode=0|1|0=a|1=b\r\nNew=|5|5=x"), t2);
    TScriptList list(ini(), folder(), "*.rops");
    TScriptInfo *info = list.At(0);
    EXPECT_EQ(info->Properties.Title, "Alpha 2");
    EXPECT_EQ(info->OptionValue("Mode"), 2); // a value the header no longer offers is kept
    EXPECT_EQ(info->FindOption("Mode")->Default, 1);
    // A new option starts at its default 5, and an option no longer in the header is dropped.
    EXPECT_EQ(info->OptionValue("New"), 5);
    EXPECT_EQ(info->OptionValue("Gone"), -1);
    EXPECT_EQ(info->Fields.Excluded.ids(), (std::vector<int> { 7, 46 }));
    EXPECT_FALSE(info->Fields.Picture);
    EXPECT_EQ(info->Properties.LicenseAccepted, 1);
    ASSERT_EQ(info->Statics.size(), 1);
    EXPECT_EQ(info->Statics[0].second, "secret value");
    // The entry's stored date follows the file time that was read.
    EXPECT_EQ(list.Catalogue().ReadString("A.rops", "Infos.Date"), ScriptTimeStamp(t2));
}

TEST_F(ScriptListTest, CatalogueEntryWithoutGetInfoReadsFalseAndGarbageIsHarmless)
{
    write("A.rops", header("Alpha", ""), t1);
    // The catalogue's date matches t1, so its cached title is used. Without a GetInfo key the
    // cached entry reads false, unlike a header without GetInfo. The junk lines are ignored.
    dir.write("Scripts.ini",
              "[A.rops]\r\nInfos.Date=" + ScriptTimeStamp(t1).toUtf8() +
                  "\r\nInfos.Title=Cached\r\n\x01\x02garbage\r\n[[[\r\n");
    TScriptList list(ini(), folder(), "*.rops");
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0)->Properties.Title, "Cached");
    EXPECT_FALSE(list.At(0)->Properties.GetInfo);
    EXPECT_EQ(list.At(0)->Properties.Language, "?");
}

TEST_F(ScriptListTest, SingleFileListAndAdd)
{
    const QString path = write("A.rops", header("Alpha", ""), t1);
    // ForFile lists just that one script. A path that does not exist gives an empty list.
    auto list = TScriptList::ForFile(ini(), path);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->At(0)->FullPath(), path);
    EXPECT_EQ(TScriptList::ForFile(ini(), folder() + "/none.rops")->Count(), 0);
    TScriptList empty(ini());
    // Add reads the file's header and returns nullptr for a missing file. Add with no path adds a
    // blank entry, giving two.
    EXPECT_EQ(empty.Add(path)->Properties.Title, "Alpha");
    EXPECT_EQ(empty.Add(folder() + "/none.rops"), nullptr);
    EXPECT_NE(empty.Add(), nullptr);
    EXPECT_EQ(empty.Count(), 2);
}

TEST_F(ScriptListTest, DefaultMenuListsTheShippedScriptsByTitle)
{
    write("Z.rops", header("Zeta", ""), t1);
    write("A.rops", header("Beta", ""), t1);
    // The menu is ordered by title, so Beta from A.rops comes before Zeta. Path holds the full
    // file path.
    const TWebScriptList menu = DefaultWebScripts(ini(), folder());
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].Title, "Beta");
    EXPECT_EQ(menu[1].Path, folder() + "/Z.rops");
}

TEST(WebScriptsTest, MenuListInTheSettings)
{
    pugi::xml_document doc;
    // Only WebScript elements become entries, and the entry without a Title is skipped. Order is
    // kept: B, then A.
    ASSERT_TRUE(doc.load_string(
        "<WebScripts><WebScript Title=\"B\" Path=\"/s/B.rops\"/><Other Title=\"x\"/>"
        "<WebScript Path=\"/s/none.rops\"/><WebScript Title=\"A\" Path=\"/s/A.rops\"/></WebScripts>"));
    pugi::xml_node node = doc.child("WebScripts");
    const TWebScriptList list = LoadWebScripts(node);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0], (TWebScript { "B", "/s/B.rops" }));
    EXPECT_EQ(list[1].Title, "A");
    // Saving replaces the node's children, so Other is removed. The quotes and ampersand survive
    // the XML round trip.
    SaveWebScripts(node, { { "Wiki \"data\" & co", "/s/W.rops" } });
    EXPECT_EQ(LoadWebScripts(node), (TWebScriptList { { "Wiki \"data\" & co", "/s/W.rops" } }));
    EXPECT_FALSE(node.child("Other"));
}

} // namespace
