/*
 * Tests the settings helpers that do not need a window. These cover the progress-window state
 * rules, URL encoding, MD5, text comparison, error texts, command-line splitting, file sizes,
 * times, copying and picture sniffing, the choice of application folder, version texts, shell
 * requests and the lookup of the desktop's associated program. The shell tests install an
 * interceptor that records each request instead of running anything, and they remove it again
 * afterwards. File tests work inside a TempDir, so each case starts from an empty folder.
 */
#include "settings/AppInfo.h"
#include "settings/Associations.h"
#include "settings/CommandLine.h"
#include "settings/FileHelpers.h"
#include "settings/ShellHelpers.h"
#include "settings/SystemError.h"
#include "settings/TextHelpers.h"
#include "settings/WorkWinState.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <gtest/gtest.h>

using testsupport::readAll;
using testsupport::TempDir;

namespace {

// --- progress window rules --------------------------------------------------

struct PositionCase
{
    // mode is passed to Start, max to SetMax and position to SetPosition, in that order.
    int mode, max, position;
    const char *line; // expected position line; nullptr: unchanged
    int bar; // expected bar position afterwards
};

// Runs one test body for every PositionCase listed in the instantiation below.
class WorkWinPositionTest : public ::testing::TestWithParam<PositionCase>
{
};

TEST_P(WorkWinPositionTest, PositionLineFollowsTheMode)
{
    const PositionCase &c = GetParam();
    WorkWinState state;
    state.Start(c.mode);
    // A known text is set first, so a case whose text must stay unchanged can be told apart from
    // one that rewrote it.
    state.SetPositionText(QStringLiteral("before"));
    state.SetMax(c.max);
    state.SetPosition(c.position);
    EXPECT_EQ(state.PositionText().toStdString(), c.line ? c.line : "before");
    EXPECT_EQ(state.Position(), c.bar);
}

// Mode 0 writes a rounded percentage: 1 of 3 gives "33 %", 2 of 3 gives "67 %", and 0 gives "00
// %". Mode 3 writes "position / max". Modes 1, 2 and 7 move the bar but leave the text. A maximum
// of 0, or a position past the maximum, changes neither the text nor the bar.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorkWinPositionTest,
    ::testing::Values(PositionCase { 0, 20, 5, "25 %", 5 }, PositionCase { 0, 20, 0, "00 %", 0 },
                      PositionCase { 0, 3, 1, "33 %", 1 }, PositionCase { 0, 3, 2, "67 %", 2 },
                      PositionCase { 0, 20, 20, "100 %", 20 },
                      PositionCase { 0, 0, 5, nullptr, 0 }, // no maximum
                      PositionCase { 0, 20, 21, nullptr, 0 }, // beyond the maximum
                      PositionCase { 3, 20, 5, "5 / 20", 5 }, PositionCase { 1, 20, 5, nullptr, 5 },
                      PositionCase { 2, 20, 5, nullptr, 5 }, PositionCase { 7, 20, 5, nullptr, 5 }));

TEST(WorkWinStateTest, LayoutTextsStepsAndCancel)
{
    WorkWinState state;
    // Each mode paired with its expected panel height. Modes 1 and 3 share a height, and mode 4
    // and the out-of-range -1 share the smallest height.
    const std::pair<int, int> heights[] = { { 0, 150 }, { 1, 117 }, { 2, 133 },
                                            { 3, 117 }, { 4, 97 },  { -1, 97 } };
    for (const auto &[mode, height] : heights) {
        state.Start(mode);
        EXPECT_EQ(state.PanelHeight(), height) << mode;
        // Only mode 2 has a second bar, and only mode 0 counts as indeterminate.
        EXPECT_EQ(state.BarCount(), mode == 2 ? 2 : 1);
        EXPECT_EQ(state.Indeterminate(), mode == 0);
    }
    state.Start(3);
    EXPECT_EQ(state.Status(), "Status");
    EXPECT_EQ(state.PositionText(), "Please wait...");
    state.SetTitle(QStringLiteral("Export"));
    // SetTitle appends a trailing space, and the following SetStatus clears the title to "".
    EXPECT_EQ(state.Title(), "Export ");
    state.SetStatus(QStringLiteral("Writing"));
    EXPECT_EQ(state.Title(), "");
    EXPECT_EQ(state.Status(), "Writing");
    state.SetMax(2);
    // Two steps reach the maximum of 2, so the third step is refused and returns false.
    state.Step();
    state.Step();
    EXPECT_EQ(state.PositionText(), "2 / 2");
    EXPECT_FALSE(state.Step()) << "a step past the maximum changes nothing";
    EXPECT_EQ(state.Position(), 2);
    state.SetMax2(1);
    // The second bar has a maximum of 1, so it takes one step and refuses the next.
    EXPECT_TRUE(state.Step2());
    EXPECT_FALSE(state.Step2());
    EXPECT_EQ(state.PositionText(), "2 / 2") << "the second bar has no text";

    EXPECT_FALSE(state.CancelVisible());
    int cancelled = 0;
    // The Cancel button shows only while a handler is set. The Cancel call made after clearing the
    // handler reaches nothing, so the count stays 1.
    state.SetCancelHandler([&] { ++cancelled; });
    EXPECT_TRUE(state.CancelVisible());
    state.Cancel();
    state.SetCancelHandler(nullptr);
    EXPECT_FALSE(state.CancelVisible());
    state.Cancel();
    EXPECT_EQ(cancelled, 1);
}

// --- text helpers -----------------------------------------------------------

TEST(TextHelpersTest, UrlEncodeByteByByte)
{
    // A space becomes "+", the listed unreserved characters pass through, and every other byte
    // becomes "%" plus two upper-case hex digits. Bytes are encoded one by one, so a two-byte
    // UTF-8 character gives two escapes.
    const std::pair<QByteArray, const char *> cases[] = {
        { "a b", "a+b" },
        { "Tom & Jerry", "Tom+%26+Jerry" },
        { "AZaz09@!$'()*-._", "AZaz09@!$'()*-._" },
        { "a/b?c=d#e%f", "a%2Fb%3Fc%3Dd%23e%25f" },
        { "\xe4", "%E4" }, // Latin-1 bytes as they come
        { "\xc3\xa4", "%C3%A4" }, // UTF-8 a-umlaut
        { "\t\n~", "%09%0A%7E" },
        { "", "" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(UrlEncode(in).toStdString(), out) << in.toStdString();
    // A QString is encoded as UTF-8 first; the a-umlaut becomes %C3%A4, just as its raw bytes do
    // above.
    EXPECT_EQ(UrlEncode(QStringLiteral("K\u00e4se Br\u00f6t")), "K%C3%A4se+Br%C3%B6t");
}

TEST(TextHelpersTest, Md5Hex)
{
    const std::pair<QString, const char *> cases[] = {
        { QString(), "d41d8cd98f00b204e9800998ecf8427e" },
        { QStringLiteral("abc"), "900150983cd24fb0d6963f7d28e17f72" },
        { QStringLiteral("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6" },
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Md5Hex(in).toStdString(), out);
    // A QString is hashed as its UTF-8 bytes, so it matches the same bytes given as a QByteArray.
    EXPECT_EQ(Md5Hex(QStringLiteral("\u00e4")), Md5Hex(QByteArray("\xc3\xa4")));
}

TEST(TextHelpersTest, CompareTextLocaleIgnoresCase)
{
    EXPECT_EQ(CompareTextLocale(QStringLiteral("apple"), QStringLiteral("APPLE")), 0);
    // The result is clamped to -1, 0 or 1 and ignores case, so "apple" sorts before "Banana".
    EXPECT_EQ(CompareTextLocale(QStringLiteral("apple"), QStringLiteral("Banana")), -1);
    EXPECT_EQ(CompareTextLocale(QStringLiteral("Zebra"), QStringLiteral("apple")), 1);
}

TEST(TextHelpersTest, SystemErrorTextLosesTrailingPoints)
{
    EXPECT_EQ(SystemErrorText(ENOENT), QString::fromLocal8Bit(strerror(ENOENT)));
    // The unknown code 9999 must still give a non-empty text, and no text may end in a point or a
    // space.
    for (int code : { ENOENT, EACCES, ENOSPC, 9999 }) {
        const QString text = SystemErrorText(code);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_FALSE(text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(' ')))
            << text.toStdString();
    }
}

// --- command lines ------------------------------------------------------------

TEST(CommandLineTest, SplitsByTheRules)
{
    // Runs of blanks separate arguments, and quotes group text without being kept. Quotes inside a
    // word join its parts ("ab\"c d\"e" gives "abc de"). An empty pair of quotes gives an empty
    // argument, an unterminated quote runs to the end, and an empty line gives no arguments.
    const std::pair<const char *, QStringList> cases[] = {
        { "prog a b", { "prog", "a", "b" } },
        { "  prog\t a  ", { "prog", "a" } },
        { "\"/usr/bin/my prog\" \"/home/u/My Movies/a.ovk\"",
          { "/usr/bin/my prog", "/home/u/My Movies/a.ovk" } },
        { "prog ab\"c d\"e", { "prog", "abc de" } },
        { "prog \"\" x", { "prog", "", "x" } },
        { "prog \"unterminated arg", { "prog", "unterminated arg" } },
        { "", {} },
    };
    for (const auto &[line, args] : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromLatin1(line)), args) << line;

    const QString line =
        QStringLiteral("\"/opt/Orvik Movie/OrvikMovieCatalog\" \"/home/u/My Movies/a.ovk\" /DP");
    // The count leaves out argument 0, the program, so three tokens count as 2.
    EXPECT_EQ(CommandLineArgCount(line), 2);
    EXPECT_EQ(CommandLineArg(0, line), "/opt/Orvik Movie/OrvikMovieCatalog");
    EXPECT_EQ(CommandLineArg(1, line), "/home/u/My Movies/a.ovk");
    EXPECT_EQ(CommandLineArg(2, line), "/DP");
    // An index past the last argument gives an empty string, not an error.
    EXPECT_EQ(CommandLineArg(3, line), "");
    EXPECT_EQ(CommandLineArgCount(QString()), 0);
}

TEST(CommandLineTest, ProcessArgumentsComeAsGiven)
{
    // Without a line, the process's own arguments are used, and argument 0 is the executable path.
    EXPECT_EQ(CommandLineArg(0), QCoreApplication::applicationFilePath());
    EXPECT_EQ(CommandLineArgCount(), QCoreApplication::arguments().size() - 1);
}

// --- files ----------------------------------------------------------------------

TEST(FileHelpersTest, SizesTimesAndPatterns)
{
    TempDir dir;
    dir.write(QStringLiteral("empty.txt"), QByteArray());
    dir.write(QStringLiteral("b.rops"), "12345");
    dir.write(QStringLiteral("a.rops"), "123");
    EXPECT_EQ(FileSizeOf(dir.file(QStringLiteral("missing.txt"))), -1);
    EXPECT_EQ(FileSizeOf(dir.file(QStringLiteral("empty.txt"))), 0);
    // The pattern matches a.rops and b.rops; a.rops comes first by name, so its 3 bytes count,
    // even though it was written second.
    EXPECT_EQ(FileSizeOf(dir.file(QStringLiteral("*.rops"))), 3) << "the first match by name";
    EXPECT_EQ(FileSizeOf(dir.file(QStringLiteral("*.none"))), -1);

    const FileTimes times = FileTimesOf(dir.file(QStringLiteral("b.rops")));
    EXPECT_TRUE(times.found);
    EXPECT_TRUE(times.written.isValid());
    EXPECT_TRUE(times.created.isValid());
    // The file was just written, so its write time must lie within a minute of now.
    EXPECT_LE(qAbs(times.written.secsTo(QDateTime::currentDateTime())), 60);
    EXPECT_TRUE(FileAccessTime(dir.file(QStringLiteral("b.rops"))).isValid());
    EXPECT_FALSE(FileTimesOf(dir.file(QStringLiteral("nope"))).found);
    EXPECT_FALSE(FileAccessTime(dir.file(QStringLiteral("nope"))).isValid());
}

TEST(FileHelpersTest, CopyMatchingFilesOverwrites)
{
    TempDir dir;
    dir.write(QStringLiteral("src/a.htm"), "new a");
    dir.write(QStringLiteral("src/b.htm"), "new b");
    dir.write(QStringLiteral("src/c.css"), "css");
    dir.write(QStringLiteral("dst/a.htm"), "old a");
    // Only the two .htm files match, and the count returned is the number copied. The existing
    // dst/a.htm is overwritten, and c.css is not copied.
    EXPECT_EQ(CopyMatchingFiles(dir.file(QStringLiteral("src/*.htm")), dir.file(QStringLiteral("dst"))), 2);
    EXPECT_EQ(readAll(dir.file(QStringLiteral("dst/a.htm"))), "new a");
    EXPECT_EQ(readAll(dir.file(QStringLiteral("dst/b.htm"))), "new b");
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("dst/c.css"))));
}

TEST(FileHelpersTest, FullPathOf)
{
    EXPECT_EQ(FullPathOf(QStringLiteral("/a/b/../c")), "/a/c");
    // A relative name is resolved against the current folder.
    EXPECT_EQ(FullPathOf(QStringLiteral("x.txt")), QDir::current().absoluteFilePath(QStringLiteral("x.txt")));
    // The 5000-character path is returned as given.
    const QString tooLong = QStringLiteral("/") + QString(5000, QLatin1Char('a'));
    EXPECT_EQ(FullPathOf(tooLong), tooLong);
}

TEST(FileHelpersTest, PictureKindOf)
{
    struct Case
    {
        QByteArray head;
        const char *ext;
        const char *kind;
    };
    const Case cases[] = {
        { "\x89PNG\r\n\x1a\n..", ".jpg", "png" },
        { QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10), ".gif", "jpeg" },
        { "GIF89a....", ".png", "gif" },
        { "??????????", ".JPEG", "jpeg" },
        { "??????????", ".Jpe", "jpeg" },
        { "??????????", ".GIF", "gif" },
        { "??????????", ".png", "png" },
        { "??????????", ".bmp", "unchanged" },
        { "", "", "unchanged" },
    };
    for (const Case &c : cases) {
        // The head is padded so each buffer holds more bytes than the header check reads.
        QByteArray data = c.head + "rest of the file";
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        // The read position starts at 4 and must still be 4 afterwards, so PictureKindOf has to
        // restore the position it found.
        buffer.seek(4);
        // The first three cases have recognised headers, and the header wins over a contradicting
        // extension. With an unrecognised header the extension decides, ignoring case, with .jpeg
        // and .jpe both giving jpeg. Anything else returns the last argument.
        EXPECT_EQ(PictureKindOf(buffer, QString::fromLatin1(c.ext), QStringLiteral("png"),
                                QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("unchanged")),
                  QString::fromLatin1(c.kind))
            << c.ext;
        EXPECT_EQ(buffer.pos(), 4);
    }
}

// --- program folder and version -----------------------------------------------------

TEST(AppFolderTest, WritableProgramFolderIsTheAppFolder)
{
    TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("bin")));
    // With no data under the share path, the program folder itself comes back with a trailing
    // slash, and no folder is created under home.
    EXPECT_EQ(ResolveAppFolder(dir.file(QStringLiteral("bin")), dir.file(QStringLiteral("home")),
                               dir.file(QStringLiteral("share/OrvikMovieCatalog"))),
              dir.file(QStringLiteral("bin/")));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("home"))));
}

TEST(AppFolderTest, InstalledProgramUsesTheDataHomeAndKeepsUserCopies)
{
    TempDir dir;
    QDir().mkpath(dir.file(QStringLiteral("usr/bin")));
    dir.write(QStringLiteral("usr/share/OrvikMovieCatalog/Templates/Movie/Default.htm"), "installed");
    dir.write(QStringLiteral("usr/share/OrvikMovieCatalog/Scripts/a.rops"), "script");
    dir.write(QStringLiteral("home/OrvikMovieCatalog/Templates/Movie/Default.htm"), "mine");
    // The share path is given with "..", and the installed files are still found there.
    const QString folder =
        ResolveAppFolder(dir.file(QStringLiteral("usr/bin")), dir.file(QStringLiteral("home")),
                         dir.file(QStringLiteral("usr/bin/../share/OrvikMovieCatalog")));
    // Here the data home is chosen, as home/OrvikMovieCatalog/ with a trailing slash. The user's
    // own Default.htm is kept over the installed one, and the script missing from home is copied
    // in as a writable file.
    EXPECT_EQ(folder, dir.file(QStringLiteral("home/OrvikMovieCatalog/")));
    EXPECT_EQ(readAll(folder + QStringLiteral("Templates/Movie/Default.htm")), "mine");
    EXPECT_EQ(readAll(folder + QStringLiteral("Scripts/a.rops")), "script");
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Scripts/a.rops")).isWritable());
    // The settings file is the folder plus the executable's base name plus ".xml".
    EXPECT_EQ(SettingsFilePath(folder, QStringLiteral("/usr/bin/OrvikMovieCatalog")),
              folder + QStringLiteral("OrvikMovieCatalog.xml"));
}

TEST(AppInfoTest, Versions)
{
    const QString full = FileVersionText();
    EXPECT_EQ(full.count(QLatin1Char('.')), 3) << full.toStdString();
    EXPECT_EQ(ProgramVersion(), full.left(full.lastIndexOf(QLatin1Char('.'))));
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), full);
    TempDir dir;
    // A file that exists but has no version, and a missing path, both throw ESystemError rather
    // than returning an empty text.
    EXPECT_THROW(FileVersionText(dir.write(QStringLiteral("x.txt"), "x")), ESystemError);
    EXPECT_THROW(FileVersionText(dir.file(QStringLiteral("missing"))), ESystemError);
}

// --- desktop ---------------------------------------------------------------------------

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every shell request is recorded and reported as handled, so nothing is launched during
        // the tests.
        SetShellInterceptor([this](const ShellRequest &r) {
            requests.push_back(r);
            return true;
        });
    }
    // The interceptor is process-wide and captures this fixture, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override { SetShellInterceptor(nullptr); }
    std::vector<ShellRequest> requests;
};

TEST_F(ShellTest, ExplorerInAnyCaseOpensTheFolder)
{
    // The name is matched ignoring case. Instead of starting a program, the quoted folder argument
    // is opened as a file URL with its quotes removed.
    for (const char *name : { "EXPLORER.EXE", "explorer.exe", "Explorer.exe" }) {
        requests.clear();
        RunProgram(QString::fromLatin1(name), QStringLiteral("\"/home/u/My Movies\""));
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].kind, ShellRequest::OpenUrl);
        EXPECT_EQ(requests[0].target, "file:///home/u/My Movies");
    }
}

TEST_F(ShellTest, ProgramsGetAnArgumentListNeverAShell)
{
    // The arguments are split by the command-line rules, and the shell characters stay as plain
    // tokens in the argument list.
    RunProgram(QStringLiteral("vlc"), QStringLiteral("\"/m/a b.avi\" --fullscreen; rm -rf ~ $(id)"),
               QStringLiteral("/tmp"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, ShellRequest::StartProgram);
    EXPECT_EQ(requests[0].target, "vlc");
    EXPECT_EQ(requests[0].arguments,
              QStringList({ "/m/a b.avi", "--fullscreen;", "rm", "-rf", "~", "$(id)" }));
    EXPECT_EQ(requests[0].folder, "/tmp");
}

TEST_F(ShellTest, DocumentsAndAddresses)
{
    OpenDocument(QStringLiteral("https://example.org/a?b=c"));
    // The document name is joined to the folder and opened as a file URL, while a web address
    // passes through unchanged.
    OpenDocumentIn(QStringLiteral("card.htm"), QStringLiteral("/srv/t"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "https://example.org/a?b=c");
    EXPECT_EQ(requests[1].target, "file:///srv/t/card.htm");
}

TEST_F(ShellTest, HelpTopicOpensThePageOrTheIndex)
{
    TempDir dir;
    // The application folder is global, so it is saved here and set back at the end.
    const QString saved = AppFolder();
    SetAppFolder(dir.path());
    // There is no Help folder yet, so no request is made and the call returns false.
    EXPECT_FALSE(ShowHelpTopic(1002));
    dir.write(QStringLiteral("Help/index.html"), "index");
    // Without a page for the topic, the path falls back to the help index.
    EXPECT_EQ(HelpTopicPath(1002), dir.file(QStringLiteral("Help/index.html")));
    dir.write(QStringLiteral("Help/1002.html"), "main");
    EXPECT_TRUE(ShowHelpTopic(1002));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].target.endsWith(QLatin1String("/Help/1002.html")));
    SetAppFolder(saved);
}

TEST(AssociationsTest, CommandOfTheDefaultDesktopEntry)
{
    TempDir dir;
    // All search folders point into the temporary folder, so the real desktop settings take no
    // part.
    XdgDirs xdg;
    xdg.configHome = dir.file(QStringLiteral("config"));
    xdg.dataHome = dir.file(QStringLiteral("home"));
    xdg.dataDirs = { dir.file(QStringLiteral("usr")) };
    EXPECT_EQ(AssociatedCommand(QStringLiteral(".html"), xdg), "");

    // Only Exec from the [Desktop Entry] group counts; the action group's Exec is ignored.
    dir.write(QStringLiteral("usr/applications/browser.desktop"),
              "[Desktop Entry]\nName=Browser\nExec=/usr/bin/browser %u\n[Desktop Action new]\nExec=other\n");
    dir.write(QStringLiteral("usr/applications/mimeinfo.cache"),
              "[MIME Cache]\ntext/html=browser.desktop;\n");
    EXPECT_EQ(AssociatedCommand(QStringLiteral(".html"), xdg), "/usr/bin/browser %u");

    // The user's choice wins; entries that do not exist are passed over.
    dir.write(QStringLiteral("home/applications/mine.desktop"), "[Desktop Entry]\nExec=\"/opt/My B/b\" %f\n");
    dir.write(QStringLiteral("config/mimeapps.list"),
              "[Added Associations]\ntext/html=browser.desktop;\n"
              "[Default Applications]\ntext/html=gone.desktop;mine.desktop;\n");
    // The default list beats both the added associations and the cache. gone.desktop has no file,
    // so the next entry is taken.
    EXPECT_EQ(DefaultDesktopEntry(QStringLiteral("text/html"), xdg), "mine.desktop");
    // The extension is matched ignoring case, and Exec is returned verbatim with its quotes and
    // field code.
    EXPECT_EQ(AssociatedCommand(QStringLiteral(".HTM"), xdg), "\"/opt/My B/b\" %f");
    EXPECT_EQ(AssociatedCommand(QStringLiteral(".nosuchextension"), xdg), "");

    // The desktop's own list comes before the common one.
    xdg.desktops = { QStringLiteral("TestDesk") };
    // The desktop name is lower-cased to find its own list, testdesk-mimeapps.list.
    dir.write(QStringLiteral("config/testdesk-mimeapps.list"),
              "[Default Applications]\ntext/html=browser.desktop\n");
    EXPECT_EQ(DefaultDesktopEntry(QStringLiteral("text/html"), xdg), "browser.desktop");

    // xdg-mime's answer wins when the tool is there.
    const QString tool = dir.write(QStringLiteral("bin/xdg-mime"), "#!/bin/sh\necho mine.desktop\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner);
    // The tool prints mine.desktop, which overrides the desktop's own list chosen just above.
    EXPECT_EQ(AssociatedCommand(QStringLiteral(".html"), xdg, tool), "\"/opt/My B/b\" %f");
}

} // namespace
