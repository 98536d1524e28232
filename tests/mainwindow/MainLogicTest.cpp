// Small pieces of the main window: the Reopen list, template folders, the
// layout elements of the settings file and the Save As copy list.
#include "mainwindow/FieldLists.h"
#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ReopenList.h"
#include "mainwindow/SaveAsPlan.h"
#include "mainwindow/TemplateFolders.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

// Five adds keep only the four newest, newest first. Adding "/C.OVK" matches the stored "/c.ovk"
// regardless of case, so that entry moves to the front under the new spelling rather than a fifth
// entry pushing "/b.ovk" out.
TEST(ReopenList, MostRecentFirstAtMostFourAnyCase)
{
    ReopenList list;
    for (const char *p : { "/a.ovk", "/b.ovk", "/c.ovk", "/d.ovk", "/e.ovk" })
        list.add(QString::fromUtf8(p));
    EXPECT_EQ(list.items(), (QStringList { "/e.ovk", "/d.ovk", "/c.ovk", "/b.ovk" }));
    list.add(QStringLiteral("/C.OVK"));
    EXPECT_EQ(list.items(), (QStringList { "/C.OVK", "/e.ovk", "/d.ovk", "/b.ovk" }));
    // setItems drops the empty string and "/X.ovk", which repeats "/x.ovk" in another case; the
    // first spelling wins and order is kept.
    list.setItems(
        { QStringLiteral("/x.ovk"), QString(), QStringLiteral("/X.ovk"), QStringLiteral("/y.ovk") });
    EXPECT_EQ(list.items(), (QStringList { "/x.ovk", "/y.ovk" }));
    list.clear();
    EXPECT_TRUE(list.isEmpty());
}

// Only subfolders holding an .htm file give an entry: "Empty" has just a text file and "loose.htm"
// sits in no folder, so two names remain.
TEST(TemplateFolders, OneEntryPerFolderWithATemplate)
{
    testsupport::TempDir dir;
    dir.write(QStringLiteral("Default/Default.htm"), "<html></html>");
    dir.write(QStringLiteral("Dark/card.htm"), "<html></html>");
    dir.write(QStringLiteral("Empty/readme.txt"), "no template");
    dir.write(QStringLiteral("loose.htm"), "not in a folder");
    // The order of entries is not pinned, which is why the names are sorted before comparing.
    auto entries = listCardTemplates(dir.path());
    QStringList names;
    for (const auto &e : entries)
        names << e.name;
    names.sort();
    EXPECT_EQ(names, (QStringList { "Dark", "Default" }));
    // Each entry's path is the template file found in its folder, whatever that file is called:
    // "card.htm" in one, "Default.htm" in the other.
    for (const auto &e : entries)
        EXPECT_TRUE(
            e.path.endsWith(e.name == QLatin1String("Dark") ? "Dark/card.htm" : "Default/Default.htm"));
}

TEST(TemplateFolders, AtMostTwentyOneFolders)
{
    testsupport::TempDir dir;
    for (int i = 0; i < 30; ++i)
        dir.write(QStringLiteral("T%1/t.htm").arg(i), "x");
    // Thirty folders, each with a template, are capped at kMaxTemplateFolders entries; a folder
    // that does not exist gives an empty list rather than failing.
    EXPECT_EQ(listCardTemplates(dir.path()).size(), size_t(kMaxTemplateFolders));
    EXPECT_TRUE(listCardTemplates(dir.file(QStringLiteral("missing"))).empty());
}

// The field order of ColumnState, as the checks below show, is position, width, visible.
TEST(LayoutSettings, ColumnsRoundTripAndBadEntriesAreSkipped)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("FilesListColumns");
    std::vector<ColumnState> written(3);
    written[0] = { 0, 50, true };
    written[1] = { 2, 80, false };
    written[2] = { 1, 120, true };
    writeColumnLayout(element, written);
    // Two hand-made elements follow the written ones: Nr 7 has no slot in a three-column vector,
    // and the Nr 2 entry carries negative values.
    pugi::xml_node extra = element.append_child("Column");
    extra.append_attribute("Nr") = 7; // no such column
    extra.append_attribute("Width") = 999;
    pugi::xml_node negative = element.append_child("Column");
    negative.append_attribute("Nr") = 2;
    negative.append_attribute("Position") = -1; // leaves the value
    negative.append_attribute("Width") = -5;
    // The second written element holds written[1], whose false visibility is stored as the text
    // "0".
    EXPECT_STREQ(element.first_child().next_sibling().attribute("Visible").value(), "0");
    std::vector<ColumnState> read(3);
    // Nr picks the vector slot. The Nr 7 entry is ignored, and the later Nr 2 entry's Position -1
    // and Width -5 leave read[2] at the 1 and 120 written first.
    readColumnLayout(element, read);
    EXPECT_EQ(read[1].position, 2);
    EXPECT_FALSE(read[1].visible);
    EXPECT_EQ(read[2].position, 1);
    EXPECT_EQ(read[2].width, 120);
    EXPECT_TRUE(read[2].visible);
}

TEST(LayoutSettings, ToolbarStateRoundTrip)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child("Toolbars");
    // An element with no stored state reads back as an empty byte array.
    EXPECT_TRUE(readToolbarState(element).isEmpty());
    // Nine bytes including a zero byte and a high byte. The length is given explicitly because the
    // literal holds a zero, so the round trip has to keep arbitrary binary data.
    const QByteArray state("\x00\x01binary\xff", 9);
    writeToolbarState(element, state);
    EXPECT_EQ(readToolbarState(element), state);
}

TEST(SaveAs, PlainFileNamesOnly)
{
    // Only a bare name passes: empty and dot names fail, as does anything holding a forward slash
    // or a backslash path.
    EXPECT_TRUE(isPlainFileName(QStringLiteral("cover.jpg")));
    for (const char *bad : { "", "..", ".", "../etc/passwd", "sub/x.jpg", "C:\\x.jpg" })
        EXPECT_FALSE(isPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST(SaveAs, CopiesPairsAndSkipsFailures)
{
    testsupport::TempDir dir;
    const QString a = dir.write(QStringLiteral("src/a.ovk"), "catalog");
    const QString p = dir.write(QStringLiteral("src/Pictures/p.jpg"), "picture");
    const QString old = dir.write(QStringLiteral("out/a.ovk"), "old");
    // Three pairs: a target that already exists and must be overwritten, a source that is missing,
    // and a picture whose target folder does not exist yet.
    std::vector<CopyPair> pairs { { a, old },
                                  { dir.file(QStringLiteral("src/missing.xml")),
                                    dir.file(QStringLiteral("out/missing.xml")) },
                                  { p, dir.file(QStringLiteral("out/Pictures/p.jpg")) } };
    SaveAsOptions options;
    options.pictures = true;
    int calls = 0;
    // The result counts the copies that succeeded, two here; the missing source is skipped without
    // stopping the rest.
    EXPECT_EQ(runSaveAs(pairs, dir.file(QStringLiteral("out")), options,
                        [&](int, int, const QString &) { ++calls; }),
              2);
    EXPECT_EQ(testsupport::readAll(old), QByteArray("catalog"));
    EXPECT_EQ(testsupport::readAll(dir.file(QStringLiteral("out/Pictures/p.jpg"))), QByteArray("picture"));
    // The Pictures folder is created for the picture copy, while no Thumbnails folder appears with
    // only the pictures option set.
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("out/Pictures"))).exists());
    EXPECT_FALSE(QDir(dir.file(QStringLiteral("out/Thumbnails"))).exists());
    // The progress callback runs four times for these three pairs.
    EXPECT_EQ(calls, 4);
}

} // namespace

namespace {

using mainwindow::FieldItem;
using mainwindow::FieldLists;

// Builds both lists from comma-separated captions; each item's second value is the code of its
// caption's first letter.
FieldLists lists(const QString &available, const QString &selected)
{
    FieldLists l;
    for (const QString &s : available.split(QLatin1Char(','), Qt::SkipEmptyParts))
        l.available.append({ s, s.at(0).unicode() });
    for (const QString &s : selected.split(QLatin1Char(','), Qt::SkipEmptyParts))
        l.selected.append({ s, s.at(0).unicode() });
    return l;
}

QString names(const QList<FieldItem> &items)
{
    QStringList n;
    for (const FieldItem &i : items)
        n << i.caption;
    return n.join(QLatin1Char(','));
}

// op makes one move on the lists "a,b,c" and "x,y,z" and returns the row to choose next; available
// and selected hold the expected captions afterwards.
struct MoveCase
{
    const char *name;
    std::function<int(FieldLists &)> op;
    const char *available, *selected;
    int chosen;
};

class FieldChooser : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(FieldChooser, Moves)
{
    FieldLists l = lists(QStringLiteral("a,b,c"), QStringLiteral("x,y,z"));
    const int chosen = GetParam().op(l);
    EXPECT_EQ(names(l.available).toStdString(), GetParam().available);
    EXPECT_EQ(names(l.selected).toStdString(), GetParam().selected);
    EXPECT_EQ(chosen, GetParam().chosen);
}

// add(1) moves "b" to the end of selected and keeps row 1 (now "c") chosen; adding the last row
// chooses the one before it. Moves at an edge change nothing and return the same row, and
// dragTo(0, 2) puts "x" at row 2.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldChooser,
    ::testing::Values(
        MoveCase { "AddKeepsPlace", [](FieldLists &l) { return l.add(1); }, "a,c", "x,y,z,b", 1 },
        MoveCase { "AddLastChoosesBefore", [](FieldLists &l) { return l.add(2); }, "a,b", "x,y,z,c", 1 },
        MoveCase { "RemoveAppends", [](FieldLists &l) { return l.remove(0); }, "a,b,c,x", "y,z", 0 },
        MoveCase { "AddNothing", [](FieldLists &l) { return l.add(-1); }, "a,b,c", "x,y,z", -1 },
        MoveCase { "AddAll",
                   [](FieldLists &l) {
                       l.addAll();
                       return 0;
                   },
                   "", "x,y,z,a,b,c", 0 },
        MoveCase { "RemoveAll",
                   [](FieldLists &l) {
                       l.removeAll();
                       return 0;
                   },
                   "a,b,c,x,y,z", "", 0 },
        MoveCase { "UpSwaps", [](FieldLists &l) { return l.moveUp(2); }, "a,b,c", "x,z,y", 1 },
        MoveCase { "UpAtTop", [](FieldLists &l) { return l.moveUp(0); }, "a,b,c", "x,y,z", 0 },
        MoveCase { "DownSwaps", [](FieldLists &l) { return l.moveDown(0); }, "a,b,c", "y,x,z", 1 },
        MoveCase { "DownAtEnd", [](FieldLists &l) { return l.moveDown(2); }, "a,b,c", "x,y,z", 2 },
        MoveCase { "Drag", [](FieldLists &l) { return l.dragTo(0, 2); }, "a,b,c", "y,z,x", 2 }),
    [](const auto &info) { return std::string(info.param.name); });

// Moving the only available item leaves that list empty, so there is no row to choose and add
// returns -1.
TEST(FieldChooser, LastItemLeavesNothingToChoose)
{
    FieldLists l = lists(QStringLiteral("a"), QString());
    EXPECT_EQ(l.add(0), -1);
    EXPECT_TRUE(l.available.isEmpty());
}

} // namespace
