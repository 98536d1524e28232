// Command line, the hand-off record between instances and the single
// instance over a local socket.
#include "mainwindow/CatalogHandoff.h"
#include "mainwindow/StartupArgs.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace mainwindow;

namespace {

// One row of the parse table: the gtest name suffix, the arguments after the program name, the
// expected action, and the expected catalog as an absolute path.
struct ArgsCase
{
    const char *name;
    QStringList args;
    StartAction action;
    QString catalog; // relative to /work/here, "" for none
};

class StartupArgsTest : public ::testing::TestWithParam<ArgsCase>
{
};

// Each row is parsed with /work/here as the working folder. Actions are compared as ints so that
// gtest can print them, and the parser's error text is printed on a mismatch. The catalog is
// checked only when Run is expected, so rows for other actions say nothing about the catalog
// field.
TEST_P(StartupArgsTest, ParsesLikeTheProgram)
{
    const ArgsCase &c = GetParam();
    const StartupArgs result = parseStartupArgs(c.args, QStringLiteral("/work/here"));
    EXPECT_EQ(int(result.action), int(c.action)) << result.error.toStdString();
    if (c.action == StartAction::Run) {
        EXPECT_EQ(result.catalog.toStdString(), c.catalog.toStdString());
    }
}

// The trailing slash lets kHere + "movies.ovk" give "/work/here/movies.ovk". It must match the
// folder passed to parseStartupArgs in the test body.
const QString kHere = QStringLiteral("/work/here/");

// The rows trace the parser's rules. "../x/a.ovk" from /work/here resolves to "/work/x/a.ovk".
// Switches match in any case (/assoc, /UNASSOC, /Assoc). /Assoc wins even after a catalog, but an
// unknown switch fails even before /ASSOC. A second catalog fails. /dp needs a catalog. /WIZARD
// takes the next argument as its value, so in "/WIZARD step a.ovk" the catalog is a.ovk, while
// /WIZARD with no value, or "/wizard x" with no catalog, fails. The lambda names each instance by
// its row name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupArgsTest,
    ::testing::Values(
        ArgsCase { "Nothing", {}, StartAction::Run, QString() },
        ArgsCase { "RelativeCatalog", { "movies.ovk" }, StartAction::Run, kHere + "movies.ovk" },
        ArgsCase { "AbsoluteCatalog", { "/data/films/my.ovk" }, StartAction::Run, "/data/films/my.ovk" },
        ArgsCase { "DotsResolved", { "../x/a.ovk" }, StartAction::Run, "/work/x/a.ovk" },
        ArgsCase { "AssocAnyCase", { "/assoc" }, StartAction::Assoc, QString() },
        ArgsCase { "Unassoc", { "/UNASSOC" }, StartAction::Unassoc, QString() },
        ArgsCase { "AssocWinsOverCatalog", { "a.ovk", "/Assoc" }, StartAction::Assoc, QString() },
        ArgsCase { "UnknownSwitch", { "/X" }, StartAction::Fail, QString() },
        ArgsCase { "UnknownSwitchBeforeAssoc", { "/X", "/ASSOC" }, StartAction::Fail, QString() },
        ArgsCase { "SecondCatalog", { "a.ovk", "b.ovk" }, StartAction::Fail, QString() },
        ArgsCase { "DpWithCatalog", { "/dp", "a.ovk" }, StartAction::Run, kHere + "a.ovk" },
        ArgsCase { "DpAlone", { "/DP" }, StartAction::Fail, QString() },
        ArgsCase {
            "WizardWithValueAndCatalog", { "/WIZARD", "step", "a.ovk" }, StartAction::Run, kHere + "a.ovk" },
        ArgsCase { "WizardLast", { "a.ovk", "/WIZARD" }, StartAction::Fail, QString() },
        ArgsCase { "WizardWithoutCatalog", { "/wizard", "x" }, StartAction::Fail, QString() }),
    [](const auto &info) { return std::string(info.param.name); });

// The exit status numbers are pinned here: changing one of these constants changes the status that
// whoever starts the program sees.
TEST(StartupArgs, ExitCodesAreFixed)
{
    EXPECT_EQ(kExitOk, 0);
    EXPECT_EQ(kExitBadArguments, 1);
    EXPECT_EQ(kExitAssocFailed, 2);
}

// The record has a fixed length. Byte 0 is 1, byte 1 is the path length in bytes (17 for
// "/films/Sample.OVK"), and the path starts at offset 2. An upper-case ".OVK" ending is still
// carried, and decoding gives the same text back.
TEST(CatalogHandoff, RecordLayout)
{
    const QByteArray record = encodeHandoff(QStringLiteral("/films/Sample.OVK"));
    ASSERT_EQ(record.size(), kHandoffSize);
    EXPECT_EQ(record.at(0), 1);
    EXPECT_EQ(quint8(record.at(1)), 17);
    EXPECT_EQ(record.mid(2, 17), QByteArray("/films/Sample.OVK"));
    EXPECT_EQ(decodeHandoff(record), QStringLiteral("/films/Sample.OVK"));
}

// A path whose end is not ".ovk" (a .txt file, an empty path, "/films/ovk" with no dot) gets
// length byte 0. So does a 305-character path (1 + 300 + 4). The record is still full size, and
// each of these decodes to an empty string.
TEST(CatalogHandoff, OtherExtensionsAndLongPathsCarryNoPath)
{
    const QString longPath = QStringLiteral("/") + QString(300, QLatin1Char('a')) + QStringLiteral(".ovk");
    for (const QString &path : QStringList { QStringLiteral("/films/list.txt"), QString(),
                                             QStringLiteral("/films/ovk"), longPath }) {
        const QByteArray record = encodeHandoff(path);
        ASSERT_EQ(record.size(), kHandoffSize);
        EXPECT_EQ(record.at(1), 0) << path.toStdString();
        EXPECT_TRUE(decodeHandoff(record).isEmpty());
    }
}

// This record is five bytes, shorter than kHandoffSize, so it decodes empty even though its length
// byte says 3.
TEST(CatalogHandoff, ShortRecordsAreIgnored)
{
    EXPECT_TRUE(decodeHandoff(QByteArray("\x01\x03/ab")).isEmpty());
}

// The process id plus a random number keeps runs of the suite, and tests within one run, from
// meeting on the same socket name.
QString uniqueName()
{
    return QStringLiteral("orvik-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(std::rand());
}

// Nothing listens under a fresh name, so the send fails within its 300 ms timeout instead of
// blocking.
TEST(SingleInstance, NoRunningInstanceMeansNoHandoff)
{
    SingleInstance second(uniqueName());
    EXPECT_FALSE(second.sendToRunning(encodeHandoff(QStringLiteral("/a.ovk")), 300));
}

TEST(SingleInstance, RunningInstanceReceivesThePath)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.listen());
    // The sentinel tells "no signal arrived" apart from a signal carrying an empty path.
    QString received = QStringLiteral("<none>");
    QObject::connect(&first, &SingleInstance::handoffReceived, [&](const QString &p) { received = p; });
    // The second instance runs in its own thread: the first one's event loop
    // has to answer while the sender waits.
    bool delivered = false;
    // The thread captures name and delivered by reference. That holds only because the thread is
    // waited on before the test returns.
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        delivered = second.sendToRunning(encodeHandoff(QStringLiteral("/films/other.ovk")), 3000);
    });
    sender->start();
    // The main thread pumps events in 20 ms slices, for at most 5 s, so the first instance's
    // server can accept and read. The sender's own 3000 ms timeout normally ends the thread
    // earlier.
    QDeadlineTimer deadline(5000);
    while (!sender->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // wait() runs even when the deadline expired, so the captured locals outlive the thread.
    // QThread::create hands back a thread with no parent, hence the delete.
    sender->wait();
    delete sender;
    EXPECT_TRUE(delivered);
    EXPECT_EQ(received.toStdString(), "/films/other.ovk");
}

TEST(SingleInstance, StaleSocketDoesNotBlockStartUp)
{
    const QString name = uniqueName();
    // A crashed instance leaves its socket file behind: make one that nobody serves.
    {
        // A real server is opened only to learn the socket's full path. Closing it removes the
        // socket, and a plain file is then written in its place.
        QLocalServer crashed;
        crashed.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(crashed.listen(name));
        const QString file = crashed.fullServerName();
        crashed.close();
        QFile stale(file);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly)); // the file stays, as after a crash
    }
    SingleInstance next(name);
    // A plain file at the socket path cannot be connected to, so the send reports no running
    // instance.
    EXPECT_FALSE(next.sendToRunning(encodeHandoff(QString()), 300));
    // listen must still succeed with that leftover file at its path.
    EXPECT_TRUE(next.listen());
}

// Environment variables set (or, with nullopt, removed) for one test.
class ScopedEnv
{
public:
    // Each variable's prior value is saved before it is changed, with nullopt for "was unset", so
    // the destructor can also remove variables that did not exist before.
    explicit ScopedEnv(std::map<std::string, std::optional<QByteArray>> values)
    {
        for (const auto &[name, value] : values) {
            m_saved[name] =
                qEnvironmentVariableIsSet(name.c_str()) ? std::optional(qgetenv(name.c_str())) : std::nullopt;
            set(name, value);
        }
    }
    // Only names given to the constructor are restored. A ScopedEnv::set call on any other name
    // would outlast the test, so tests only call it on names already listed.
    ~ScopedEnv()
    {
        for (const auto &[name, value] : m_saved)
            set(name, value);
    }
    // nullopt removes the variable instead of setting it to an empty value.
    static void set(const std::string &name, const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<QByteArray>> m_saved;
};

// lstat reports a link itself, not its target, which the link checks below rely on. The result is
// 0 when lstat fails.
mode_t modeOf(const QString &path)
{
    struct stat st = {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A start on another display, or in another session without a display, must
// not reach this window: the name lives in the user's runtime folder and
// carries the display (or the session).
TEST(SingleInstance, NameBelongsToTheDesktopSession)
{
    testsupport::TempDir runtime;
    // The temporary runtime folder must already have no group or other permission bits.
    ASSERT_EQ(modeOf(runtime.path()) & 077, 0u);
    ScopedEnv env({ { "XDG_RUNTIME_DIR", runtime.path().toLocal8Bit() },
                    { "WAYLAND_DISPLAY", std::nullopt },
                    { "DISPLAY", QByteArray(":7") },
                    { "XDG_SESSION_ID", QByteArray("3") } });
    // The name is the runtime folder plus "/OrvikMovieCatalog-" plus the display. WAYLAND_DISPLAY
    // beats DISPLAY, with slashes turned into underscores ("/run/user/1000/wayland-1" gives
    // "_run_user_1000_wayland-1"). With neither display set, XDG_SESSION_ID 3 gives "session3".
    const QString onSeven = SingleInstance::defaultName();
    EXPECT_EQ(onSeven, runtime.path() + QStringLiteral("/OrvikMovieCatalog-:7"));
    ScopedEnv::set("DISPLAY", QByteArray("localhost:10.0"));
    EXPECT_EQ(SingleInstance::defaultName(),
              runtime.path() + QStringLiteral("/OrvikMovieCatalog-localhost:10.0"));
    ScopedEnv::set("WAYLAND_DISPLAY", QByteArray("/run/user/1000/wayland-1"));
    EXPECT_EQ(SingleInstance::defaultName(),
              runtime.path() + QStringLiteral("/OrvikMovieCatalog-_run_user_1000_wayland-1"));
    ScopedEnv::set("WAYLAND_DISPLAY", std::nullopt);
    ScopedEnv::set("DISPLAY", std::nullopt);
    EXPECT_EQ(SingleInstance::defaultName(), runtime.path() + QStringLiteral("/OrvikMovieCatalog-session3"));
}

// Without a runtime folder (or with one that others may enter) the name lives
// in a folder of the user's own in the temporary folder; a folder there that
// is a link is not used at all.
TEST(SingleInstance, WithoutARuntimeFolderOnlyAFolderOfTheUsersOwnIsUsed)
{
    testsupport::TempDir tmp, shared;
    ScopedEnv env({ { "XDG_RUNTIME_DIR", std::nullopt },
                    { "TMPDIR", tmp.path().toLocal8Bit() },
                    { "DISPLAY", QByteArray(":0") },
                    { "WAYLAND_DISPLAY", std::nullopt } });
    // With XDG_RUNTIME_DIR unset, defaultName creates TMPDIR/OrvikMovieCatalog-<uid> as a
    // directory with no group or other bits and puts the name inside it.
    const QString own = tmp.path() + QStringLiteral("/OrvikMovieCatalog-%1").arg(::getuid());
    EXPECT_EQ(SingleInstance::defaultName(), own + QStringLiteral("/OrvikMovieCatalog-:0"));
    EXPECT_TRUE(S_ISDIR(modeOf(own)));
    EXPECT_EQ(modeOf(own) & 077, 0u);

    // A runtime folder open to everyone (0777) is passed over in favour of the same private folder
    // under TMPDIR.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    ScopedEnv::set("XDG_RUNTIME_DIR", shared.path().toLocal8Bit());
    EXPECT_TRUE(SingleInstance::defaultName().startsWith(own + QLatin1Char('/')));

    // Once the private folder is a link to the shared folder, privateFolder and defaultName both
    // become empty. A SingleInstance with an empty name neither sends nor listens, and the shared
    // folder stays empty, so nothing was created through the link.
    ASSERT_TRUE(QDir(own).removeRecursively());
    ASSERT_TRUE(QFile::link(shared.path(), own));
    EXPECT_TRUE(SingleInstance::privateFolder().isEmpty());
    EXPECT_TRUE(SingleInstance::defaultName().isEmpty());
    SingleInstance lone { QString() };
    EXPECT_FALSE(lone.sendToRunning(encodeHandoff(QStringLiteral("/a.ovk")), 100));
    EXPECT_FALSE(lone.listen());
    EXPECT_TRUE(QDir(shared.path()).isEmpty());
}

TEST(SingleInstance, SocketIsTheUsersAlone)
{
    testsupport::TempDir runtime;
    ScopedEnv env({ { "XDG_RUNTIME_DIR", runtime.path().toLocal8Bit() },
                    { "DISPLAY", QByteArray(":5") },
                    { "WAYLAND_DISPLAY", std::nullopt } });
    // The default constructor uses defaultName(), so the socket lands in the temporary runtime
    // folder.
    SingleInstance first;
    ASSERT_TRUE(first.listen());
    // The socket file itself must also carry no group or other permission bits.
    const mode_t mode = modeOf(SingleInstance::defaultName());
    EXPECT_TRUE(S_ISSOCK(mode));
    EXPECT_EQ(mode & 077, 0u);
}

} // namespace
