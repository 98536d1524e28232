// The Jet reading in a child process with limits: the mirror of any Jet
// database, and every way the child can fail, each with a message naming the
// file and nothing left beside the copy.
#include "catalog/jet/JetIsolated.h"

#include "catalog/CatalogError.h"
#include "catalog/SqliteDb.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace catalog;
using testsupport::TempDir;

namespace {

QString sampleJet()
{
    return testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb"));
}

QString cli()
{
    return testsupport::binPath(QStringLiteral("orvikmc-cli"));
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// An executable shell script standing in for the converter.
QString script(const TempDir &dir, const QString &name, const char *body)
{
    const QString path = dir.write(name, QByteArray("#!/bin/sh\n") + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

TEST(JetIsolated, TheConverterIsFoundBesideTheProgram)
{
    // Test programs land beside orvikmc-cli, which this test depends on.
    EXPECT_EQ(QFileInfo(jetConverterProgram()), QFileInfo(cli()));
}

TEST(JetIsolated, MirrorsAnyJetDatabaseInAChild)
{
    TempDir dir;
    const QString out = dir.file(QStringLiteral("mirror.sqlite"));
    mirrorJetDatabaseInChild(sampleJet(), out, cli());
    SqlConnection db;
    db.open(out, SqlConnection::OpenMode::ReadOnly);
    EXPECT_EQ(db.tableNames(), QStringList { QStringLiteral("Users") });
    SqlStatement count = db.prepareNative(QStringLiteral("SELECT COUNT(*) FROM Users"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 3);
}

// Each failure names the file and its reason; the folder holds only what was
// there before. Cancelling ends the child at once.
TEST(JetIsolated, AFailedMirrorNamesFileAndReasonAndLeavesNothing)
{
    // Too little to load the program's libraries; enough to load them but
    // not for the libraries' first allocations.
    ChildLimits tinyMemory;
    tinyMemory.memoryBytes = qint64(48) << 20;
    ChildLimits littleMemory;
    littleMemory.memoryBytes = qint64(160) << 20;
    ChildLimits noTime;
    noTime.wallMilliseconds = 1;
    // Stand-ins for the converter: one that warns and then refuses, one that
    // crashes.
    const TempDir programs;
    const QString refuses = script(programs, QStringLiteral("refuses"),
                                   "echo 'mdb warning: page 7 looks odd' >&2\n"
                                   "echo 'refuses: the table \"x\" cannot be read.' >&2\nexit 1\n");
    const QString crashes = script(programs, QStringLiteral("crashes"), "kill -SEGV $$\n");
    const QString sleeps = script(programs, QStringLiteral("sleeps"), "exec sleep 30\n");
    int polls = 0;
    const ChildWait cancelAtThird = [&polls] {
        return ++polls < 3;
    };
    const struct
    {
        const char *name;
        QByteArray content; // empty: the shipped sample
        QString program;
        ChildLimits limits;
        const char *reason;
        ChildWait wait = {};
    } cases[] = {
        { "garbage", QByteArray(8192, 'x'), cli(), {}, "not a Jet database" },
        { "cut short", QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(5000, 'x'), cli(), {}, "" },
        { "tiny memory", {}, cli(), tinyMemory, "memory" },
        { "little memory", {}, cli(), littleMemory, "memory" },
        { "wall time", {}, cli(), noTime, "too long" },
        { "no program", {}, cli() + QStringLiteral("-missing"), {}, "orvikmc-cli-missing" },
        { "own message", {}, refuses, {}, "read: the table \"x\" cannot be read." },
        { "crash", {}, crashes, {}, "signal 11" },
        { "cancelled", {}, sleeps, {}, "cancelled", cancelAtThird },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString jet = dir.write(QStringLiteral("old file.mdb"),
                                      c.content.isEmpty() ? testsupport::readAll(sampleJet()) : c.content);
        const QString out = dir.file(QStringLiteral("mirror.sqlite"));
        try {
            mirrorJetDatabaseInChild(jet, out, c.program, c.limits, c.wait);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(jet))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.what();
            EXPECT_GT(e.message().size(), QDir::toNativeSeparators(jet).size() + 25) << e.what();
        }
        EXPECT_EQ(filesIn(dir.path()), QStringList { QStringLiteral("old file.mdb") });
    }
}

TEST(JetIsolated, AnExistingTargetIsRefusedAndKept)
{
    TempDir dir;
    const QString out = dir.write(QStringLiteral("mirror.sqlite"), QByteArray("mine"));
    EXPECT_THROW(mirrorJetDatabaseInChild(sampleJet(), out, cli()), EDatabaseError);
    EXPECT_EQ(testsupport::readAll(out), QByteArray("mine"));
    EXPECT_THROW(mirrorJetDatabase(sampleJet(), out), EDatabaseError);
    EXPECT_EQ(testsupport::readAll(out), QByteArray("mine"));
}

// A conversion in place that the user cancels leaves the file as it was and
// nothing beside it.
TEST(JetIsolated, ACancelledConversionKeepsTheFile)
{
    const TempDir programs;
    const QString sleeps = script(programs, QStringLiteral("sleeps"), "exec sleep 30\n");
    TempDir dir;
    const QByteArray original = testsupport::readAll(sampleJet());
    const QString jet = dir.write(QStringLiteral("Movies.ovk"), original);
    try {
        convertJetCatalogInChild(jet, sleeps, {}, QStringLiteral("convert"), [] { return false; });
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("cancelled"))) << e.what();
    }
    EXPECT_EQ(testsupport::readAll(jet), original);
    EXPECT_EQ(filesIn(dir.path()), QStringList { QStringLiteral("Movies.ovk") });
}
