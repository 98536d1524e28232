// Command line, the hand-off record between instances and the single
// instance over a local socket.
#include "mainwindow/CatalogHandoff.h"
#include "mainwindow/StartupArgs.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QThread>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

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

TEST_P(StartupArgsTest, ParsesLikeTheProgram)
{
    const ArgsCase &c = GetParam();
    const StartupArgs result = parseStartupArgs(c.args, QStringLiteral("/work/here"));
    EXPECT_EQ(int(result.action), int(c.action)) << result.error.toStdString();
    if (c.action == StartAction::Run) {
        EXPECT_EQ(result.catalog.toStdString(), c.catalog.toStdString());
    }
}

const QString kHere = QStringLiteral("/work/here/");

INSTANTIATE_TEST_SUITE_P(
    Table, StartupArgsTest,
    ::testing::Values(
        ArgsCase{"Nothing", {}, StartAction::Run, QString()},
        ArgsCase{"RelativeCatalog", {"movies.ovk"}, StartAction::Run, kHere + "movies.ovk"},
        ArgsCase{"AbsoluteCatalog", {"/data/films/my.ovk"}, StartAction::Run, "/data/films/my.ovk"},
        ArgsCase{"DotsResolved", {"../x/a.ovk"}, StartAction::Run, "/work/x/a.ovk"},
        ArgsCase{"AssocAnyCase", {"/assoc"}, StartAction::Assoc, QString()},
        ArgsCase{"Unassoc", {"/UNASSOC"}, StartAction::Unassoc, QString()},
        ArgsCase{"AssocWinsOverCatalog", {"a.ovk", "/Assoc"}, StartAction::Assoc, QString()},
        ArgsCase{"UnknownSwitch", {"/X"}, StartAction::Fail, QString()},
        ArgsCase{"UnknownSwitchBeforeAssoc", {"/X", "/ASSOC"}, StartAction::Fail, QString()},
        ArgsCase{"SecondCatalog", {"a.ovk", "b.ovk"}, StartAction::Fail, QString()},
        ArgsCase{"DpWithCatalog", {"/dp", "a.ovk"}, StartAction::Run, kHere + "a.ovk"},
        ArgsCase{"DpAlone", {"/DP"}, StartAction::Fail, QString()},
        ArgsCase{"WizardWithValueAndCatalog", {"/WIZARD", "step", "a.ovk"}, StartAction::Run, kHere + "a.ovk"},
        ArgsCase{"WizardLast", {"a.ovk", "/WIZARD"}, StartAction::Fail, QString()},
        ArgsCase{"WizardWithoutCatalog", {"/wizard", "x"}, StartAction::Fail, QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StartupArgs, ExitCodesAreFixed)
{
    EXPECT_EQ(kExitOk, 0);
    EXPECT_EQ(kExitBadArguments, 1);
    EXPECT_EQ(kExitAssocFailed, 2);
}

TEST(CatalogHandoff, RecordLayout)
{
    const QByteArray record = encodeHandoff(QStringLiteral("/films/Sample.OVK"));
    ASSERT_EQ(record.size(), kHandoffSize);
    EXPECT_EQ(record.at(0), 1);
    EXPECT_EQ(quint8(record.at(1)), 17);
    EXPECT_EQ(record.mid(2, 17), QByteArray("/films/Sample.OVK"));
    EXPECT_EQ(decodeHandoff(record), QStringLiteral("/films/Sample.OVK"));
}

TEST(CatalogHandoff, OtherExtensionsAndLongPathsCarryNoPath)
{
    const QString longPath = QStringLiteral("/") + QString(300, QLatin1Char('a')) + QStringLiteral(".ovk");
    for (const QString &path : QStringList{QStringLiteral("/films/list.txt"), QString(), QStringLiteral("/films/ovk"), longPath}) {
        const QByteArray record = encodeHandoff(path);
        ASSERT_EQ(record.size(), kHandoffSize);
        EXPECT_EQ(record.at(1), 0) << path.toStdString();
        EXPECT_TRUE(decodeHandoff(record).isEmpty());
    }
}

TEST(CatalogHandoff, ShortRecordsAreIgnored)
{
    EXPECT_TRUE(decodeHandoff(QByteArray("\x01\x03/ab")).isEmpty());
}

QString uniqueName()
{
    return QStringLiteral("orvik-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(std::rand());
}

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
    QString received = QStringLiteral("<none>");
    QObject::connect(&first, &SingleInstance::handoffReceived, [&](const QString &p) { received = p; });
    // The second instance runs in its own thread: the first one's event loop
    // has to answer while the sender waits.
    bool delivered = false;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        delivered = second.sendToRunning(encodeHandoff(QStringLiteral("/films/other.ovk")), 3000);
    });
    sender->start();
    QDeadlineTimer deadline(5000);
    while (!sender->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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
        QLocalServer crashed;
        crashed.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(crashed.listen(name));
        const QString file = crashed.fullServerName();
        crashed.close();
        QFile stale(file);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly)); // the file stays, as after a crash
    }
    SingleInstance next(name);
    EXPECT_FALSE(next.sendToRunning(encodeHandoff(QString()), 300));
    EXPECT_TRUE(next.listen());
}

} // namespace
