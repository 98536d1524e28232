/*
 * Tests starting tools and storing tool lists. RunTool expands placeholders in a tool's parameters
 * into separate arguments and passes a ShellRequest to the interceptor that SetUp installs, so
 * nothing is started for real; RunPlayerTool does the same for a video path. LoadToolList,
 * SaveToolList and DefaultTools turn XML elements and desktop programs into TRecordList.
 * ToolIconName looks up icons in desktop entries under the given XdgDirs.
 */
#include "settings/ToolList.h"

#include "settings/ShellHelpers.h"
#include "settings/ToolIcons.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// --- starting tools -----------------------------------------------------------

QString movieValue(const QString &placeholder)
{
    // The values the test movie gives for each placeholder. QHash::value returns an empty string
    // for any other name.
    static const QHash<QString, QString> values {
        { "$ORIGINAL_TITLE", "Amélie Poulain" },
        { "$TRANSLATED_TITLE", "Die fabelhafte Welt" },
        { "$DATABASEPATH", "/data/My Movies.ovk" },
        { "$PICTUREPATH", "/data/Pictures/" },
        { "$APPPATH", "/opt/orvik/" },
        { "$THUMBNAILPATH", "/data/Thumbnails/" },
    };
    return values.value(placeholder);
}

struct RunCase
{
    const char *name;
    // Also used as the video path when the case name starts with "player".
    const char *title; // the original title of the movie; nullptr: the usual one
    const char *program; // "@" stands for an executable in the test's folder
    const char *parameters;
    ShellRequest::Kind kind;
    QStringList arguments; // for OpenUrl: the one address
    bool inFolder = false; // started in the test's folder
    bool refused = false; // a message and nothing started
};

class RunToolTest : public ::testing::TestWithParam<RunCase>
{
protected:
    void SetUp() override
    {
        // Records each request instead of starting anything.
        SetShellInterceptor([this](const ShellRequest &r) {
            requests.push_back(r);
            return true;
        });
        // An executable script in the test folder. The "@" in a case expands to this folder.
        program = dir.write("tool", "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
        // A folder with a blank in its name, and a file inside it, for the Explorer cases.
        QDir(dir.path()).mkpath("My Movies");
        dir.write("My Movies/a.avi", "x");
    }
    // Removes the interceptor so later tests are not affected.
    void TearDown() override { SetShellInterceptor(nullptr); }

    TempDir dir;
    QString program;
    std::vector<ShellRequest> requests;
};

TEST_P(RunToolTest, StartsWithOneArgumentPerValue)
{
    const RunCase &c = GetParam();
    const QString folder = dir.path();
    const auto expand = [&](QString s) {
        // Replaces every "@" with the test folder path.
        return s.replace("@", folder);
    };
    TTool tool { "t", expand(QString::fromUtf8(c.program)), expand(QString::fromUtf8(c.parameters)) };
    const ToolValueFn values = [&](const QString &p) {
        // The case's title replaces only $ORIGINAL_TITLE; every other placeholder uses movieValue.
        return c.title && p == "$ORIGINAL_TITLE" ? expand(QString::fromUtf8(c.title)) : movieValue(p);
    };
    // Cases whose name starts with "player" run the tool with the title as the video path.
    const ToolStart result = QString(c.name).startsWith("player")
        ? RunPlayerTool(tool, expand(QString::fromUtf8(c.title)))
        : RunTool(tool, values);
    if (c.refused) {
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_TRUE(requests.empty());
        return;
    }
    EXPECT_TRUE(result.started) << result.message.toStdString();
    ASSERT_EQ(requests.size(), 1u);
    const ShellRequest &r = requests[0];
    EXPECT_EQ(r.kind, c.kind);
    QStringList expected;
    for (const QString &a : c.arguments)
        expected << expand(a);
    // For OpenUrl requests only the address is compared.
    if (c.kind == ShellRequest::OpenUrl) {
        EXPECT_EQ(r.target, expected.value(0));
        return;
    }
    EXPECT_EQ(r.target, tool.Path);
    EXPECT_EQ(r.arguments, expected);
    // A working folder is set only when the program lies in the test folder, and it is given with
    // a trailing slash.
    EXPECT_EQ(r.folder, c.inFolder ? folder + "/" : QString());
}

// Rules shown by the cases: each placeholder is replaced only at its first occurrence, matching
// any mixed case but not all small letters. Values are not scanned again and stay one argument
// even with blanks, quotes or shell syntax. Only the first $HTTPENCODE<(...)> group is encoded,
// with blanks as "+" and UTF-8 percent escapes, and a group without ")>" is left as text. Explorer
// opens a folder, or a file's folder, as a file address. Addresses, missing paths and Windows
// paths are refused. $CURRENTVIDEOPATH is replaced only by RunPlayerTool, there at every
// occurrence.
const RunCase runCases[] = {
    { "firstOfTwoOnly",
      nullptr,
      "sh",
      "$ORIGINAL_TITLE $ORIGINAL_TITLE",
      ShellRequest::StartProgram,
      { "Amélie Poulain", "$ORIGINAL_TITLE" } },
    { "smallLettersOnlyStay",
      nullptr,
      "sh",
      "$original_title",
      ShellRequest::StartProgram,
      { "$original_title" } },
    { "firstInAnyCaseOnceWritten",
      nullptr,
      "sh",
      "$Original_Title $ORIGINAL_TITLE",
      ShellRequest::StartProgram,
      { "Amélie Poulain", "$ORIGINAL_TITLE" } },
    { "everyPlaceholder",
      nullptr,
      "@/tool",
      "\"$TRANSLATED_TITLE\" $DATABASEPATH $PICTUREPATH $APPPATH $THUMBNAILPATH $CURRENTVIDEOPATH",
      ShellRequest::StartProgram,
      { "Die fabelhafte Welt", "/data/My Movies.ovk", "/data/Pictures/", "/opt/orvik/", "/data/Thumbnails/",
        "$CURRENTVIDEOPATH" },
      true },
    { "googleSearch",
      nullptr,
      "sh",
      "http://www.google.com/search?q=$HTTPENCODE<($ORIGINAL_TITLE)>",
      ShellRequest::StartProgram,
      { "http://www.google.com/search?q=Am%C3%A9lie+Poulain" } },
    { "groupWithoutEndUnencoded",
      nullptr,
      "sh",
      "q=$HTTPENCODE<($ORIGINAL_TITLE",
      ShellRequest::StartProgram,
      { "q=$HTTPENCODE<(Amélie Poulain" } },
    { "onlyFirstGroup",
      "a b",
      "sh",
      "$HTTPENCODE<(x y)>-$HTTPENCODE<(x y)>",
      ShellRequest::StartProgram,
      { "x+y-$HTTPENCODE<(x", "y)>" } },
    { "groupAcrossBlanks",
      "A",
      "sh",
      "-q $HTTPENCODE<($ORIGINAL_TITLE trailer)> -v",
      ShellRequest::StartProgram,
      { "-q", "A+trailer", "-v" } },
    { "valueWithQuotes",
      "say \"hi\" -rf",
      "sh",
      "--title $ORIGINAL_TITLE --x",
      ShellRequest::StartProgram,
      { "--title", "say \"hi\" -rf", "--x" } },
    { "valueWithShellSyntax",
      "a; rm -rf ~ $(id) `id` | x",
      "sh",
      "$ORIGINAL_TITLE",
      ShellRequest::StartProgram,
      { "a; rm -rf ~ $(id) `id` | x" } },
    { "valueWithLineBreak",
      "one\ntwo\r\nthree",
      "sh",
      "\"$ORIGINAL_TITLE\"",
      ShellRequest::StartProgram,
      { "one\ntwo\r\nthree" } },
    { "valueNamingAPlaceholderStays",
      "$DATABASEPATH",
      "sh",
      "$ORIGINAL_TITLE $DATABASEPATH",
      ShellRequest::StartProgram,
      { "$DATABASEPATH", "/data/My Movies.ovk" } },
    { "valueCannotCloseTheGroup",
      "a)>b",
      "sh",
      "x=$HTTPENCODE<($ORIGINAL_TITLE)>",
      ShellRequest::StartProgram,
      { "x=a)%3Eb" } },
    { "windowsProgramIsMissing",
      nullptr,
      "C:\\Program Files\\x\\x.exe",
      "$ORIGINAL_TITLE",
      ShellRequest::StartProgram,
      {},
      false,
      true },
    { "missingPathIsMissing", nullptr, "@/nothing", "", ShellRequest::StartProgram, {}, false, true },
    { "explorerOnAFolder",
      nullptr,
      "EXPLORER.EXE",
      "\"@/My Movies\"",
      ShellRequest::OpenUrl,
      { "file://@/My Movies" } },
    { "explorerOnAFileOpensItsFolder",
      nullptr,
      "explorer.exe",
      "@/My Movies/a.avi",
      ShellRequest::OpenUrl,
      { "file://@/My Movies" } },
    { "explorerOnATitleFolder",
      "@/My Movies",
      "Explorer.exe",
      "$ORIGINAL_TITLE",
      ShellRequest::OpenUrl,
      { "file://@/My Movies" } },
    { "explorerRefusesAddresses",
      "http://example.com/x",
      "Explorer.exe",
      "$ORIGINAL_TITLE",
      ShellRequest::OpenUrl,
      {},
      false,
      true },
    { "explorerRefusesMissingPaths",
      nullptr,
      "Explorer.exe",
      "@/gone",
      ShellRequest::OpenUrl,
      {},
      false,
      true },
    { "explorerRefusesWindowsPaths",
      nullptr,
      "Explorer.exe",
      "C:\\",
      ShellRequest::OpenUrl,
      {},
      false,
      true },
    { "playerQuotedPath",
      "/v/It's \"x\" $(id).avi",
      "sh",
      "\"$CURRENTVIDEOPATH\" /OPEN",
      ShellRequest::StartProgram,
      { "/v/It's \"x\" $(id).avi", "/OPEN" } },
    { "playerEveryOccurrenceAnyCase",
      "/v/a b.mkv",
      "sh",
      "$currentvideopath --sub=$CURRENTVIDEOPATH.srt",
      ShellRequest::StartProgram,
      { "/v/a b.mkv", "--sub=/v/a b.mkv.srt" } },
};

// Each instance is named after its case, so a failure names the rule it broke.
INSTANTIATE_TEST_SUITE_P(Tools, RunToolTest, ::testing::ValuesIn(runCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(RunTool, EmptyProgramDoesNothing)
{
    bool called = false;
    // The lambda returns the assigned value, true.
    SetShellInterceptor([&](const ShellRequest &) { return called = true; });
    // A program of blanks starts nothing and gives no message.
    const ToolStart r = RunTool({ "t", "  ", "$ORIGINAL_TITLE" }, movieValue);
    SetShellInterceptor(nullptr);
    EXPECT_FALSE(called);
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(r.message.isEmpty());
}

TEST(RunTool, ASystemFailureGivesItsReason)
{
    TempDir dir;
    // Executable by its mode, but no program the system can run.
    const QString bad = dir.write("bad",
                                  "\x7f"
                                  "ELF broken");
    QFile::setPermissions(bad, QFile::permissions(bad) | QFileDevice::ExeOwner);
    // No interceptor is set here, so the system really tries to start the file; if it succeeds the
    // test is skipped.
    const ToolStart r = StartTool(bad, {});
    if (r.started)
        GTEST_SKIP() << "the system started a broken program";
    EXPECT_TRUE(r.message.contains("could not be started")) << r.message.toStdString();
}

// --- stored lists ---------------------------------------------------------------

struct LoadCase
{
    const char *name;
    ToolKind kind;
    const char *xml;
    QStringList titles;
};

class LoadToolListTest : public ::testing::TestWithParam<LoadCase>
{
};

ToolDesktop testDesktop()
{
    // A browser command with a quoted path containing a blank and a field code, a player command
    // that is only a field code, and a downloads folder with a blank.
    return { "\"/opt/my browser/fx\" --new %u", "%f", "/home/u/Down loads" };
}

TEST_P(LoadToolListTest, ReadsAndWritesBack)
{
    const LoadCase &c = GetParam();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    TRecordList list;
    // The list is read from the document element; titles show which tools were taken and in what
    // order.
    LoadToolList(c.kind, list, doc.document_element(), testDesktop());
    QStringList titles;
    for (const TTool &t : list)
        titles << t.Title;
    EXPECT_EQ(titles, c.titles);

    pugi::xml_document saved;
    pugi::xml_node element = saved.append_child("ToolOptions");
    // The target element already has a child. The reload must still give the same list, and a
    // first child other than Tools would make the loader return the defaults instead.
    element.append_child("Old");
    SaveToolList(list, element);
    TRecordList again;
    // An empty desktop is used on reload, so the result can match only if the saved tools are read
    // back rather than rebuilt from defaults.
    LoadToolList(c.kind, again, element, ToolDesktop());
    EXPECT_EQ(again, list);
}

// The six titles DefaultTools gives for the main list, in order.
const QStringList mainDefaults { "Orvikmc Directory", "My Downloads", "Google Search",
                                 "CDcovers [DVD]",    "Impawards",    "DVD Empire" };

QString manyTools()
{
    QString xml = "<ToolOptions>";
    // Twenty-five tools, enough to show that there is no limit of twenty.
    for (int i = 1; i <= 25; ++i)
        xml += QString("<Tools Title=\"t%1\" Path=\"p\" Parameters=\"\"/>").arg(i);
    return xml + "</ToolOptions>";
}

QStringList manyTitles()
{
    QStringList titles;
    for (int i = 1; i <= 25; ++i)
        titles << QString("t%1").arg(i);
    return titles;
}

// Kept at namespace scope so that the c_str() pointer in loadCases stays valid.
const std::string manyXml = manyTools().toStdString();

// Tools elements and their Title attributes match regardless of case. Elements without a title are
// skipped, other children after the first Tools are ignored, and a first child that is not Tools
// gives the defaults.
const LoadCase loadCases[] = {
    { "noChildIsEmpty", ToolKind::Main, "<ToolOptions/>", {} },
    { "toolsInOrder",
      ToolKind::Main,
      "<ToolOptions><Tools Title=\"b\" Path=\"x\" Parameters=\"1\"/><Tools Title=\"a\"/></ToolOptions>",
      { "b", "a" } },
    { "noTitleSkipped",
      ToolKind::Main,
      "<ToolOptions><Tools Path=\"x\"/><Tools Title=\"\" Path=\"y\"/><Tools Title=\"c\"/></ToolOptions>",
      { "c" } },
    { "otherChildrenAfterToolsIgnored",
      ToolKind::Main,
      "<ToolOptions><tools title=\"a\"/><Item Title=\"x\"/><Tools Title=\"b\"/></ToolOptions>",
      { "a", "b" } },
    { "firstChildNotToolsGivesDefaults", ToolKind::Main,
      "<ToolOptions><Item/><Tools Title=\"a\"/></ToolOptions>", mainDefaults },
    { "playerDefaults",
      ToolKind::Player,
      "<PlayerToolOptions><x/></PlayerToolOptions>",
      { "Default Player" } },
    { "moreThanTwentyLoaded", ToolKind::Main, manyXml.c_str(), manyTitles() },
    { "windowsListKept",
      ToolKind::Main,
      "<ToolOptions><Tools Title=\"IE\" Path=\"C:\\Program Files\\IE\\IEXPLORE.EXE\" "
      "Parameters=\"&quot;$ORIGINAL_TITLE&quot;\"/></ToolOptions>",
      { "IE" } },
};

INSTANTIATE_TEST_SUITE_P(Tools, LoadToolListTest, ::testing::ValuesIn(loadCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DefaultTools, UseTheDesktopsPrograms)
{
    const TRecordList main = DefaultTools(ToolKind::Main, testDesktop());
    ASSERT_EQ(main.size(), 6);
    // The first two tools open folders, the downloads folder being quoted because its path
    // contains a blank.
    EXPECT_EQ(main[0], (TTool { "Orvikmc Directory", "Explorer.exe", "$APPPATH" }));
    EXPECT_EQ(main[1], (TTool { "My Downloads", "Explorer.exe", "\"/home/u/Down loads\"" }));
    for (int i = 2; i < 6; ++i) {
        // The browser program is taken from the desktop command without its quotes and arguments.
        EXPECT_EQ(main[i].Path, "/opt/my browser/fx");
        EXPECT_TRUE(main[i].Parameters.startsWith("http://www.")) << main[i].Parameters.toStdString();
        EXPECT_TRUE(main[i].Parameters.contains("$HTTPENCODE<($ORIGINAL_TITLE)>"));
    }
    EXPECT_EQ(main[4].Parameters,
              "http://www.google.com/custom?domains=www.impawards.com&q=$HTTPENCODE<($ORIGINAL_TITLE)>"
              "&btnG=Search&sitesearch=www.impawards.com");

    const TRecordList none = DefaultTools(ToolKind::Main, ToolDesktop());
    // Without a desktop browser the search tools fall back to xdg-open.
    EXPECT_EQ(none[2].Path, "xdg-open");
    const TRecordList player = DefaultTools(ToolKind::Player, { "", "vlc --started-from-file %U", "" });
    ASSERT_EQ(player.size(), 1);
    // The player program is the first word of the desktop command, and the video path is passed
    // quoted.
    EXPECT_EQ(player[0], (TTool { "Default Player", "vlc", "\"$CURRENTVIDEOPATH\"" }));
    // A player command that is only a field code names no program, so xdg-open is used.
    EXPECT_EQ(DefaultTools(ToolKind::Player, testDesktop())[0].Path, "xdg-open");
}

TEST(DefaultTools, GoogleSearchEncodesTheTitle)
{
    const QStringList args =
        ExpandToolArguments(DefaultTools(ToolKind::Main, testDesktop())[2].Parameters,
                            [](const QString &) { return QStringLiteral("Das Boot ü"); });
    // The blanks become "+" and the u-umlaut becomes its percent-escaped UTF-8 bytes.
    EXPECT_EQ(args, QStringList { "http://www.google.com/search?q=Das+Boot+%C3%BC" });
}

} // namespace

namespace {

TEST(ToolIcons, TheDesktopEntryNamingTheProgramGivesTheIcon)
{
    TempDir dir;
    QDir(dir.path()).mkpath("home/applications/kde");
    QDir(dir.path()).mkpath("share/applications");
    // The Icon of a [Desktop Action] group does not count; only the [Desktop Entry] group gives
    // the icon.
    dir.write("home/applications/vlc.desktop",
              "[Desktop Entry]\nName=VLC\nExec=/usr/bin/vlc --started-from-file %U\nIcon=vlc\n"
              "[Desktop Action new]\nExec=other\nIcon=wrong\n");
    // The kde subfolder is searched too, and an Exec with a quoted path containing a blank is
    // matched by the program's file name.
    dir.write("home/applications/kde/player.desktop",
              "[Desktop Entry]\nExec=\"/opt/My Player/mp\" %f\nIcon=/opt/icons/mp.png\n");
    // This entry is matched through its own file name, vlc-old, since its Exec names vlc.
    dir.write("share/applications/vlc-old.desktop", "[Desktop Entry]\nExec=vlc\nIcon=old-vlc\n");
    dir.write("share/applications/noicon.desktop", "[Desktop Entry]\nExec=quiet\n");
    // The user's data home is searched before the data dirs, which is why "vlc" gets "vlc" and not
    // "old-vlc".
    XdgDirs dirs;
    dirs.dataHome = dir.path() + "/home";
    dirs.dataDirs = { dir.path() + "/share" };
    EXPECT_EQ(ToolIconName("vlc", dirs), "vlc") << "the user's entries come first";
    EXPECT_EQ(ToolIconName("/usr/local/bin/vlc", dirs), "vlc") << "compared by the file name";
    EXPECT_EQ(ToolIconName("vlc-old", dirs), "old-vlc") << "by the entry's own name";
    EXPECT_EQ(ToolIconName("mp", dirs), "/opt/icons/mp.png");
    // A matching entry without an Icon key gives an empty name.
    EXPECT_EQ(ToolIconName("quiet", dirs), "");
    // A Windows path matches no entry and gives an empty name.
    EXPECT_EQ(ToolIconName("C:\\Program Files\\vlc.exe", dirs), "");
}

} // namespace
