/*
 * Drives the update flow through real windows and processes against a local HTTPS LoopbackServer.
 * It covers the Updater executable started without a version, the full cycle from the catalog
 * program's check to the Updater replacing and restarting the program, the Updater window's
 * failure and cancel paths, and the main window's manual check command. Message boxes run
 * non-interactively, so answers are preset and shown texts can be counted. Files lists are signed
 * with the test secret key, and the loopback certificate is passed to each checker as an extra CA.
 */
#include "editor/ui/CustomWin.h"
#include "scripts/download/LoopbackServer.h"
#include "settings/AppInfo.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"
#include "update/Signature.h"
#include "update/UpdateCheck.h"
#include "update/ui/UpdateCheckUi.h"
#include "update/ui/UpdateCommand.h"
#include "update/ui/UpdaterFrm.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::LoopbackServer;
using testsupport::Reply;

namespace {

// Decodes the hex secret key from the test data after trimming the trailing newline. Lists it
// signs must verify against the key in test-key.pub.hex.
QByteArray testSecretKey()
{
    return QByteArray::fromHex(
        testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/update/data/test-key.secret.hex")))
            .trimmed());
}

// Each argument set lacks the flag or its value. The process must end by itself within ten
// seconds, with a normal exit and code 0.
TEST(UpdaterProgram, WithoutTheVersionItEndsWithoutAWindow)
{
    for (const QStringList &args : { QStringList {}, QStringList { QStringLiteral("-SOFTVERSION") },
                                     QStringList { QStringLiteral("1.0.0") } }) {
        QProcess updater;
        updater.start(testsupport::binPath(QStringLiteral("Updater")), args);
        ASSERT_TRUE(updater.waitForFinished(10'000));
        EXPECT_EQ(updater.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(updater.exitCode(), 0);
    }
}

// The whole cycle: the catalog program finds 0.2.0 and starts the Updater
// beside it, which replaces the program and starts it again.
TEST(UpdaterProgram, EndToEnd)
{
    LoopbackServer server(true);
    testsupport::TempDir program;
    const QString updaterPath = program.file(QStringLiteral("Updater"));
    // A copy of the test build named Updater is placed in the temporary program folder that the
    // offer points at.
    ASSERT_TRUE(QFile::copy(testsupport::binPath(QStringLiteral("orvik-updater-under-test")), updaterPath));
    program.write(QStringLiteral("OrvikMovieCatalog"), "#!/bin/sh\nexit 0\n");

    // The replacement program is a shell script that writes its arguments into launched.txt in its
    // own folder, so the appearance of that file shows it was started.
    const QByteArray standIn = "#!/bin/sh\necho \"started $*\" > \"$(dirname \"$0\")/launched.txt\"\n";
    server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "0.2.0\r\n"));
    server.route(QStringLiteral("/dl/OrvikMovieCatalog"), Reply(200, "OK", standIn));
    // The destination between the two bars is left empty, so the target name comes from the URL's
    // last segment. The line ends with the hash and byte size of exactly the served content.
    const QByteArray list = "REMFILE=OrvikMovieCatalog\r\nCOPYFILE=" +
        server.url(QStringLiteral("/dl/OrvikMovieCatalog")).toEncoded() + "||" +
        UpdateSignature::Sha256Hex(standIn) + '|' + QByteArray::number(standIn.size()) +
        "\r\nLAUNCH=OrvikMovieCatalog\r\n";
    server.route(QStringLiteral("/update/orvikmc/files.txt"), Reply(200, "OK", list));
    server.route(QStringLiteral("/update/orvikmc/files.txt.sig"),
                 Reply(200, "OK", UpdateSignature::Sign(list, testSecretKey()).toHex()));

    // The catalog program's side.
    UpdateCheckInput input;
    input.manual = true;
    input.server = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
    input.runningVersion = QStringLiteral("0.1.0");
    TUpdateCheck check;
    check.extraCaCertificates = LoopbackServer::certificate();
    const UpdateCheckResult result = check.Check(input);
    ASSERT_EQ(result.outcome, UpdateCheckResult::Newer) << result.reason.toStdString();

    MessageBox::setNonInteractive(true);
    MessageBox::clearShownTexts();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    bool saved = false;
    // This is set in this process's environment, so a program started from here inherits it and
    // can open its window without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UpdateOffer offer;
    offer.programFolder = program.path() + QLatin1Char('/');
    offer.runningVersion = input.runningVersion;
    offer.server = input.server;
    offer.language = QStringLiteral("de");
    offer.saveSettings = [&] {
        saved = true;
    };
    // With Yes preset, handling a Newer result saves the settings, shows exactly one message and
    // tells the caller to quit.
    const bool quit = HandleUpdateCheckResult(nullptr, result, true, offer);
    EXPECT_TRUE(quit);
    EXPECT_TRUE(saved);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts()[0].startsWith(QStringLiteral("There's a new version 0.2.0")));

    // The Updater runs on its own now; the server must keep answering.
    const QString marker = program.file(QStringLiteral("launched.txt"));
    // Polls for up to 30 seconds. qWait keeps the event loop running between polls, so the
    // loopback server can serve the Updater.
    QDeadlineTimer deadline(30'000);
    while (!QFile::exists(marker) && !deadline.hasExpired())
        QTest::qWait(50);
    // On failure, the server's request lines show how far the Updater got.
    ASSERT_TRUE(QFile::exists(marker)) << server.requestLines().join(' ').toStdString();
    QTest::qWait(200);
    EXPECT_EQ(testsupport::readAll(program.file(QStringLiteral("OrvikMovieCatalog"))), standIn);
    // The program download was requested only once.
    EXPECT_EQ(server.count(QStringLiteral("/dl/OrvikMovieCatalog")), 1);
}

// The config names no server, so showing the window runs a session that fails. The window must
// still be visible and show the reason.
TEST(UpdaterWindow, ShowsTheFailureAndStaysOpen)
{
    testsupport::TempDir program;
    UpdaterConfig config;
    config.programFolder = program.path() + QLatin1Char('/');
    config.runningVersion = QStringLiteral("0.1.0");
    TUpdaterFrm window(config);
    window.show();
    QTest::qWait(100);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.session()->outcome(), UpdaterSession::Failed);
    EXPECT_TRUE(window.session()->status().contains(QStringLiteral("No update server is configured.")));
}

// The download of /dl/p never finishes. When its request arrives, a timer clicks Close 150 ms
// later, which must cancel the session, hide the window and leave the old program untouched.
TEST(UpdaterWindow, CloseDuringADownloadCancelsAndCloses)
{
    LoopbackServer server(true);
    testsupport::TempDir program;
    program.write(QStringLiteral("OrvikMovieCatalog"), "old");
    const QByteArray content = "new";
    server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", "0.2.0"));
    const QByteArray list =
        "REMFILE=OrvikMovieCatalog\r\nCOPYFILE=" + server.url(QStringLiteral("/dl/p")).toEncoded() +
        "|OrvikMovieCatalog|" + UpdateSignature::Sha256Hex(content) + "|3\r\nLAUNCH=OrvikMovieCatalog\r\n";
    server.route(QStringLiteral("/update/orvikmc/files.txt"), Reply(200, "OK", list));
    server.route(QStringLiteral("/update/orvikmc/files.txt.sig"),
                 Reply(200, "OK", UpdateSignature::Sign(list, testSecretKey()).toHex()));

    UpdaterConfig config;
    config.programFolder = program.path() + QLatin1Char('/');
    config.runningVersion = QStringLiteral("0.1.0");
    config.server = QStringLiteral("https://127.0.0.1:%1").arg(server.port());
    config.publicKey = QByteArray::fromHex(
        testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/update/data/test-key.pub.hex")))
            .trimmed());
    config.extraCaCertificates = LoopbackServer::certificate();
    TUpdaterFrm window(config);
    Reply hang;
    hang.hang = true;
    // Routed after the window exists because the handler captures it. The timer is parented to the
    // window.
    server.route(QStringLiteral("/dl/p"), [&](const QByteArray &) {
        QTimer::singleShot(150, &window, [&] {
            // Saves a picture of the window mid-download only when ORVIK_SCREENSHOTS names a
            // folder.
            if (!qEnvironmentVariableIsEmpty("ORVIK_SCREENSHOTS"))
                window.grab().save(qEnvironmentVariable("ORVIK_SCREENSHOTS") +
                                   QStringLiteral("/updater-window.png"));
            for (QPushButton *button : window.findChildren<QPushButton *>()) {
                if (button->text() == QStringLiteral("&Close"))
                    button->click();
            }
        });
        return hang;
    });
    window.show();
    QDeadlineTimer deadline(10'000);
    while (window.isVisible() && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.session()->outcome(), UpdaterSession::Cancelled);
    EXPECT_EQ(testsupport::readAll(program.file(QStringLiteral("OrvikMovieCatalog"))), "old");
}

} // namespace

// "Check For Updates..." of the main window: the notice shows while the
// check waits and its Cancel ends the check; what the check found is said
// once the notice is gone.
TEST(UpdateCommandTest, ManualCheckShowsTheNoticeAndItsCancelEndsTheCheck)
{
    testsupport::TempDir dir;
    TOrvikMcSettings settings(dir.file(QStringLiteral("OrvikMovieCatalog.xml")),
                              dir.path() + QLatin1Char('/'));
    LoopbackServer server(true);
    // The version file request is never answered, so the check is still waiting when the timer
    // fires.
    Reply hanging(200, "OK");
    hanging.hang = true;
    server.route(QStringLiteral("/update-orvikmc.txt"), hanging);
    settings.Options().Connection->SetUpdateServer(QStringLiteral("https://127.0.0.1:%1").arg(server.port()));
    MessageBox::setNonInteractive(true);
    MessageBox::clearShownTexts();

    UpdateCommand command(nullptr, settings);
    command.check().extraCaCertificates = LoopbackServer::certificate();
    bool noticeSeen = false;
    // Fires while checkNow below is still running. The notice must be visible with its title, and
    // clicking Cancel ends the check. A failing ASSERT_NE here only returns from the lambda.
    QTimer::singleShot(300, [&] {
        ASSERT_NE(command.notice(), nullptr);
        noticeSeen = command.notice()->isVisible() &&
            command.notice()->windowTitle() == QStringLiteral("Software Update");
        // ORVIK_SCREENSHOT_DIR set: a picture of the notice for the documentation.
        const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            command.notice()->grab().save(shots + QStringLiteral("/update-check-notice.png"));
        command.notice()->bCancel->click();
    });
    int quitWith = -1;
    command.quit = [&](int code) {
        quitWith = code;
    };
    // After the cancel, the notice is gone, quit is never called, and the single message reports
    // an error.
    command.checkNow(true);
    EXPECT_TRUE(noticeSeen);
    EXPECT_EQ(command.notice(), nullptr);
    EXPECT_EQ(quitWith, -1);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts()[0].startsWith(QStringLiteral("Error encountered")))
        << MessageBox::shownTexts()[0].toStdString();
    EXPECT_NE(settings.Options().Connection->LastUpdate(), 0) << "the day of the check is kept";

    // The same version on the server: said so, nothing started.
    server.route(QStringLiteral("/update-orvikmc.txt"), Reply(200, "OK", ProgramVersion().toUtf8()));
    MessageBox::clearShownTexts();
    // This time the server answers with ProgramVersion itself, so the check finds nothing newer.
    command.checkNow(true);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts()[0].startsWith(QStringLiteral("There are no new updates")));
    EXPECT_EQ(quitWith, -1);
}
