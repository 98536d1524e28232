/*
 * Tests UpdaterSession and TUpdateCheck. UpdaterSession reads the server's version file, fetches a
 * signed files list, checks its signature, downloads each listed file, and applies the list to the
 * program folder. TUpdateCheck is the catalog program's version check. The fixture serves version
 * 0.2.0, two replacement files and lists signed with a fresh key pair over a TLS LoopbackServer. A
 * second plain HTTP server is kept for the cases that must never reach it. Folder snapshots and a
 * count of the staging parent's entries prove that failed or cancelled runs change nothing and
 * leave no staging folder behind.
 */
#include "update/UpdaterSession.h"

#include "scripts/download/LoopbackServer.h"
#include "support/TestSupport.h"
#include "update/Signature.h"
#include "update/UpdateCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::LoopbackServer;
using testsupport::Reply;

namespace {

// Maps every entry below the folder, hidden ones and subfolders included, to its relative path and
// its content, with <dir> for folders. Two snapshots are equal only if nothing was added, removed
// or rewritten.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result.insert(QDir(folder).relativeFilePath(path),
                      it.fileInfo().isDir() ? QByteArray("<dir>") : testsupport::readAll(path));
    }
    return result;
}

class UpdaterSessionTest : public ::testing::Test
{
public:
    // A new key pair is made for each test, and before is taken once both old files exist.
    UpdaterSessionTest()
    {
        UpdateSignature::MakeKeyPair(&publicKey, &secretKey);
        program.write(QStringLiteral("OrvikMovieCatalog"), "old program");
        program.write(QStringLiteral("readme.txt"), "old readme");
        before = snapshot(program.path());
        server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "0.2.0\r\n"));
        serveFile(QStringLiteral("/dl/program"), "new program");
        serveFile(QStringLiteral("/dl/readme"), "new readme");
    }

    // Remembers the served bytes so copyLine can put their hash and size into the list.
    void serveFile(const QString &path, const QByteArray &content)
    {
        server.route(path, Reply(200, "OK", content));
        files.insert(path, content);
    }

    // Builds one line of the form COPYFILE=url|destination|sha256 hex|byte size. For example,
    // /dl/readme serving new readme gets size 10.
    QByteArray copyLine(const QString &path, const char *to) const
    {
        const QByteArray content = files.value(path);
        return "COPYFILE=" + server.url(path).toEncoded() + '|' + to + '|' +
            UpdateSignature::Sha256Hex(content) + '|' + QByteArray::number(content.size()) + "\r\n";
    }

    // Publishes a files list signed with the test key.
    void publish(const QByteArray &list, const QByteArray &signedContent = {})
    {
        // A non-null signedContent is signed instead of the list, so the served list can differ
        // from what was signed. The default {} is null, so the list itself is signed.
        server.route(QStringLiteral("/update/orvikmc/files.txt"), Reply(200, "OK", list));
        server.route(
            QStringLiteral("/update/orvikmc/files.txt.sig"),
            Reply(200, "OK",
                  UpdateSignature::Sign(signedContent.isNull() ? list : signedContent, secretKey).toHex()));
    }

    // Replaces the program and swaps readme.txt for readme. The empty destination on the second
    // copy takes its name from the URL's last segment, which the first test confirms.
    QByteArray standardList() const
    {
        return "REMFILE=OrvikMovieCatalog\r\n" +
            copyLine(QStringLiteral("/dl/program"), "OrvikMovieCatalog") + "REMFILE=readme.txt\r\n" +
            copyLine(QStringLiteral("/dl/readme"), "") + "LAUNCH=OrvikMovieCatalog\r\n";
    }

    // The 1.5 s idle limit makes the hanging-server case fail quickly. Staging goes under temp,
    // where stagingFolders can count it.
    UpdaterConfig config() const
    {
        UpdaterConfig c;
        c.programFolder = program.path() + QLatin1Char('/');
        c.runningVersion = QStringLiteral("0.1.0");
        c.server = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
        c.publicKey = publicKey;
        c.extraCaCertificates = LoopbackServer::certificate();
        c.limits.idleMs = 1500;
        c.stagingParent = temp.path();
        return c;
    }

    // The TLS server is trusted through extraCaCertificates. The plain server speaks only HTTP.
    LoopbackServer server { true };
    LoopbackServer plain;
    testsupport::TempDir program;
    testsupport::TempDir temp;
    QByteArray publicKey, secretKey;
    QMap<QString, QByteArray> files;
    QMap<QString, QByteArray> before;

    // Equal counts before and after a run mean the session removed its staging folder.
    int stagingFolders() const
    {
        return int(
            QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size());
    }
};

// Applies the standard list in full: the program and readme are replaced, readme.txt is removed,
// the launch entry shows up as a full path, and the status runs through Step 1 / 5 to Step 5 / 5.
TEST_F(UpdaterSessionTest, NewerVersionIsDownloadedVerifiedAndApplied)
{
    publish(standardList());
    const int staging = stagingFolders();
    UpdaterSession session(config());
    QStringList statuses;
    QObject::connect(&session, &UpdaterSession::statusChanged, [&](const QString &s) { statuses << s; });
    ASSERT_EQ(session.Check(), UpdaterSession::Completed) << session.failure().toStdString();
    EXPECT_EQ(session.status(), QStringLiteral("Update completed."));
    EXPECT_EQ(testsupport::readAll(program.file(QStringLiteral("OrvikMovieCatalog"))), "new program");
    EXPECT_EQ(testsupport::readAll(program.file(QStringLiteral("readme"))), "new readme");
    EXPECT_FALSE(QFile::exists(program.file(QStringLiteral("readme.txt"))));
    EXPECT_EQ(session.launches(), QStringList { program.file(QStringLiteral("OrvikMovieCatalog")) });
    EXPECT_TRUE(statuses.contains(QStringLiteral("Step 1 / 5")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Step 5 / 5")));
    EXPECT_EQ(stagingFolders(), staging);
    // Requests carry a user agent that names the running version.
    EXPECT_TRUE(
        server.lastRequest().contains("User-Agent: Mozilla/5.0 (compatible; OrvikMovieCatalog/0.1.0)"));
}

TEST_F(UpdaterSessionTest, SameVersionIsNoUpdate)
{
    server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "0.1.0\n"));
    UpdaterSession session(config());
    EXPECT_EQ(session.Check(), UpdaterSession::NoUpdate);
    EXPECT_TRUE(session.status().startsWith(QStringLiteral("There are no new updates available.")));
    // With nothing newer, the files list is never fetched.
    EXPECT_EQ(server.count(QStringLiteral("/update/orvikmc/files.txt")), 0);
}

// Each case changes routes or the config before a new session. Every case must fail with its text
// in the reason, launch nothing, leave the program folder as it was and remove its staging folder.
TEST_F(UpdaterSessionTest, BadInputLeavesTheFolderUnchanged)
{
    const struct
    {
        const char *name;
        std::function<void(UpdaterSessionTest &, UpdaterConfig &)> arrange;
        const char *reason;
    } cases[] = {
        { "version file is html",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              t.server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "<html>0.2.0</html>"));
          },
          "no version number" },
        { "no signature",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              t.publish(t.standardList());
              t.server.route(QStringLiteral("/update/orvikmc/files.txt.sig"), Reply(404, "Not Found"));
          },
          "no signature" },
        { "list changed after signing",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              // The extra line is served, but the signature covers the list without it.
              t.publish(t.standardList() + "REMFILE=x\r\n", t.standardList());
          },
          "not signed" },
        { "signed by another key",
          [](UpdaterSessionTest &t, UpdaterConfig &c) {
              t.publish(t.standardList());
              QByteArray secret;
              // A fresh public key replaces the fixture's, so the signature no longer verifies.
              UpdateSignature::MakeKeyPair(&c.publicKey, &secret);
          },
          "not signed" },
        { "build without key",
          [](UpdaterSessionTest &t, UpdaterConfig &c) {
              t.publish(t.standardList());
              c.publicKey.clear();
          },
          "no key" },
        { "hash mismatch",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              t.publish(t.standardList());
              t.server.route(QStringLiteral("/dl/readme"), Reply(200, "OK", "evil readme"));
          },
          "does not match" },
        { "truncated download",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              t.publish(t.standardList());
              Reply cut(200, "OK", "new");
              // Announces 10 bytes but sends 3, so the download ends short. The reason is only
              // expected to name the host.
              cut.announce = 10;
              t.server.route(QStringLiteral("/dl/readme"), cut);
          },
          "127.0.0.1" },
        { "destination outside",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              // The destination goes up one level, outside the program folder.
              t.publish(t.standardList() + t.copyLine(QStringLiteral("/dl/readme"), "../escaped"));
          },
          "leaves the program folder" },
        { "server never answers",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              t.publish(t.standardList());
              Reply hang;
              hang.hang = true;
              // Only the 1.5 s idle limit from config() ends this wait.
              t.server.route(QStringLiteral("/dl/readme"), hang);
          },
          "no answer" },
        { "redirect to http",
          [](UpdaterSessionTest &t, UpdaterConfig &) {
              t.publish(t.standardList());
              t.plain.route(QStringLiteral("/dl/readme"), Reply(200, "OK", "new readme"));
              // Redirects to the plain server. The count check after the loop shows the redirect
              // is never followed.
              t.server.route(QStringLiteral("/dl/readme"),
                             Reply(302, "Found")
                                 .header("Location", t.plain.url(QStringLiteral("/dl/readme")).toEncoded()));
          },
          "not secure" },
        { "server over http",
          [](UpdaterSessionTest &t, UpdaterConfig &c) { c.server = t.plain.url(QString()).toString(); },
          "https" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        UpdaterSessionTest &t = *this;
        UpdaterConfig cfg = config();
        c.arrange(t, cfg);
        const int staging = stagingFolders();
        UpdaterSession session(cfg);
        EXPECT_EQ(session.Check(), UpdaterSession::Failed);
        EXPECT_TRUE(session.failure().contains(QLatin1String(c.reason))) << session.failure().toStdString();
        EXPECT_TRUE(session.status().startsWith(QStringLiteral("Error encountered.")));
        EXPECT_TRUE(session.launches().isEmpty());
        EXPECT_EQ(snapshot(program.path()), before);
        EXPECT_EQ(stagingFolders(), staging);
        // Fresh routes for the next case.
        server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "0.2.0\r\n"));
        // Puts /dl/readme back after the cases that rerouted it.
        serveFile(QStringLiteral("/dl/readme"), "new readme");
    }
    EXPECT_EQ(plain.count(QStringLiteral("/dl/readme")), 0);
}

// A third file is served by a hanging route that schedules Cancel 50 ms after its request arrives.
// The idle limit is raised to 20 s, so ending under 5 s shows that the cancel, not the timeout,
// stopped the run. The first two files were fetched, yet the folder is unchanged.
TEST_F(UpdaterSessionTest, CancelDuringTheThirdDownloadChangesNothing)
{
    serveFile(QStringLiteral("/dl/third"), "third");
    publish(standardList() + copyLine(QStringLiteral("/dl/third"), "third.txt"));
    UpdaterConfig cfg = config();
    cfg.limits.idleMs = 20'000;
    UpdaterSession session(cfg);
    Reply hang;
    hang.hang = true;
    server.route(QStringLiteral("/dl/third"), [&](const QByteArray &) {
        QTimer::singleShot(50, &session, [&] { session.Cancel(); });
        return hang;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(session.Check(), UpdaterSession::Cancelled);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(server.count(QStringLiteral("/dl/third")), 1);
    EXPECT_EQ(snapshot(program.path()), before);
}

// Reuses the fixture's servers. input() gives day 45000 and the TLS server address.
class UpdateCheckTest : public UpdaterSessionTest
{
protected:
    UpdateCheckInput input(bool manual) const
    {
        UpdateCheckInput in;
        in.manual = manual;
        in.today = 45000;
        in.server = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
        in.runningVersion = QStringLiteral("0.1.0");
        return in;
    }
};

TEST_F(UpdateCheckTest, FindsANewerVersionAndKeepsTheDay)
{
    TUpdateCheck check;
    check.extraCaCertificates = LoopbackServer::certificate();
    int stored = -1;
    // The check reports the day it ran through this callback.
    check.storeLastUpdate = [&](int day) {
        stored = day;
    };
    UpdateCheckResult result = check.Check(input(false));
    EXPECT_EQ(result.outcome, UpdateCheckResult::Newer);
    EXPECT_EQ(result.version, QStringLiteral("0.2.0"));
    EXPECT_EQ(stored, 45000);
    EXPECT_TRUE(CheckMessage(result, false).contains(QStringLiteral("There's a new version 0.2.0 of")));

    // Checked today already: the automatic check waits, the manual one runs.
    UpdateCheckInput again = input(false);
    again.lastUpdate = 45000;
    EXPECT_EQ(check.Check(again).outcome, UpdateCheckResult::NotDue);
    again.manual = true;
    EXPECT_EQ(check.Check(again).outcome, UpdateCheckResult::Newer);
    again.manual = false;
    again.autoUpdates = 0;
    again.lastUpdate = 0;
    // With autoUpdates 0 an automatic check never runs, even with no previous check. Only the
    // first check and the manual one reached the server, hence 2.
    EXPECT_EQ(check.Check(again).outcome, UpdateCheckResult::NotDue);
    EXPECT_EQ(server.count(QStringLiteral("/update-orvikmc.txt")), 2);

    server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "0.1.0\r\n"));
    result = check.Check(input(true));
    EXPECT_EQ(result.outcome, UpdateCheckResult::Current);
    EXPECT_TRUE(CheckMessage(result, true).startsWith(QStringLiteral("There are no new updates available.")));
    // An automatic check says nothing when the program is current.
    EXPECT_TRUE(CheckMessage(result, false).isEmpty());
}

// Without a server, the automatic check is simply not due, while the manual one reports the
// missing server. An http address counts as no server, and nothing is requested.
TEST_F(UpdateCheckTest, WithoutServerOnlyTheManualCheckSpeaks)
{
    TUpdateCheck check;
    UpdateCheckInput in = input(false);
    in.server.clear();
    EXPECT_EQ(check.Check(in).outcome, UpdateCheckResult::NotDue);
    in.manual = true;
    const UpdateCheckResult result = check.Check(in);
    EXPECT_EQ(result.outcome, UpdateCheckResult::NotConfigured);
    EXPECT_EQ(CheckMessage(result, true), QStringLiteral("No update server is configured."));
    in.server = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    EXPECT_EQ(check.Check(in).outcome, UpdateCheckResult::NotConfigured);
    EXPECT_EQ(server.count(QStringLiteral("/update-orvikmc.txt")), 0);
}

TEST_F(UpdateCheckTest, WatchdogGivesUpOnAServerThatNeverAnswers)
{
    Reply hang;
    hang.hang = true;
    server.route(QStringLiteral("/update-orvikmc.txt"), hang);
    TUpdateCheck check;
    check.extraCaCertificates = LoopbackServer::certificate();
    // Limits the whole check to one second, well under the 5 s bound below.
    check.watchdogSeconds = 1;
    QElapsedTimer clock;
    clock.start();
    const UpdateCheckResult result = check.Check(input(true));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(result.outcome, UpdateCheckResult::Failed);
    EXPECT_TRUE(CheckMessage(result, true).startsWith(QStringLiteral("Error encountered.")));
    EXPECT_TRUE(CheckMessage(result, false).isEmpty());
}

TEST_F(UpdateCheckTest, OversizedVersionFileFailsWithItsReason)
{
    // 5000 bytes exceed the 1024-byte limit named in the reason, and the manual message repeats
    // that reason.
    server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", QByteArray(5000, '9')));
    TUpdateCheck check;
    check.extraCaCertificates = LoopbackServer::certificate();
    const UpdateCheckResult result = check.Check(input(true));
    EXPECT_EQ(result.outcome, UpdateCheckResult::Failed);
    EXPECT_TRUE(result.reason.contains(QStringLiteral("larger than 1024 bytes")))
        << result.reason.toStdString();
    EXPECT_TRUE(CheckMessage(result, true).contains(result.reason));
    EXPECT_TRUE(CheckMessage(result, false).isEmpty());
}

// A folder the user can write to counts as portable. Without write permission it must not, unless
// the user can write anyway, as root can. Write permission is restored at the end.
TEST(UpdateInstallKind, WritableFolderIsPortable)
{
    testsupport::TempDir dir;
    EXPECT_TRUE(IsPortableInstallation(dir.path()));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (QFileInfo(dir.path()).isWritable())
        GTEST_SKIP() << "running as a user who writes everywhere";
    EXPECT_FALSE(IsPortableInstallation(dir.path()));
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
