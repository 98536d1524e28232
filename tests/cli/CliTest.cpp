/*
 * Tests the orvikmc-cli program by running it as a separate process and checking its exit code,
 * its standard output and error, and the files it leaves behind. The cli helper starts the
 * program, waits for it and packs the outcome into a Result; the tests then open the touched files
 * directly through SqlConnection or TMM to check their content. Failure cases come from a
 * parameterized table in which each case builds its own input in a fresh temporary folder. Two
 * crash tests kill a child at random moments and then check that what is on disk is either
 * untouched or whole.
 */
#include "catalog/CatalogGenerator.h"
#include "catalog/DataModule.h"
#include "catalog/Schema.h"
#include "catalog/jet/JetIsolated.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Outcome of one program run; crashed is set when Qt reports a crash exit, in which case the exit
// code says nothing about the program's own verdict.
struct Result
{
    int code = -1;
    QString out, err;
    bool crashed = false;
};

// Runs the program synchronously and reads both streams only after it has ended, so the whole of
// each stream is returned at once.
Result cli(const QStringList &args)
{
    QProcess p;
    p.start(testsupport::binPath(QStringLiteral("orvikmc-cli")), args);
    // EXPECT rather than ASSERT because gtest's ASSERT macros can only be used in functions
    // returning void; a timeout marks the test failed but still returns what was gathered.
    EXPECT_TRUE(p.waitForFinished(60000));
    return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
             QString::fromUtf8(p.readAllStandardError()), p.exitStatus() == QProcess::CrashExit };
}

} // namespace

TEST(CliTest, CreateInfoCompact)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("new.ovk"));
    Result r = cli({ QStringLiteral("create"), file });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A second create on the same path must fail with status 1 and not replace the catalog made
    // just before.
    r = cli({ QStringLiteral("create"), file });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("exists already"))) << r.err.toStdString();

    // info only looks: a new file without its version stamp is reported as it is.
    const QByteArray created = testsupport::readAll(file);
    r = cli({ QStringLiteral("info"), file });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("will be upgraded"))) << r.out.toStdString();
    for (const char *line : { "ARCHIVE: 0", "DISCS: 0", "ORVIKINFO: 0", "TASKS: 0" })
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(line))) << line;
    // A byte-for-byte comparison proves that info wrote nothing, not even the version stamp it
    // reported as missing.
    EXPECT_EQ(testsupport::readAll(file), created);
    // The first open for changes stamps it.
    r = cli({ QStringLiteral("sql"), file, QStringLiteral("SELECT 1"), QStringLiteral("--write") });
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = cli({ QStringLiteral("info"), file });
    // After the open with --write the file carries its version stamp, so info no longer mentions
    // an upgrade.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Schema version: 1.0.3"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("ORVIKINFO: 1"))) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("upgraded")));

    r = cli({ QStringLiteral("compact"), file });
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The check looks for a leftover file named like the catalog with an 'x' appended; compact
    // must leave none.
    EXPECT_FALSE(QFile::exists(file + u'x'));
}

TEST(CliTest, ConvertRefusesAJetFileThatIsNoCatalogBeforeWritingAnything)
{
    testsupport::TempDir dir;
    const QString out = dir.file(QStringLiteral("converted.ovk"));
    const QByteArray original = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb")));
    // The sample file is a Jet 4.0 database but no movie catalog.
    for (const bool inPlace : { false, true }) {
        const QString jet = dir.write(QStringLiteral("Movies.ovk"), original);
        const Result r = cli(inPlace ? QStringList { QStringLiteral("convert"), jet }
                                     : QStringList { QStringLiteral("convert"), jet, out });
        EXPECT_FALSE(r.out.contains(QStringLiteral("Converted"))) << r.out.toStdString();
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QStringLiteral("not a catalog"))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(testsupport::readAll(jet), original);
        // The folder listing proves that neither form left a backup or any other file beside the
        // original.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("Movies.ovk") });
    }
    // A plain text file from the source tree must also be refused without creating x.ovk; only a
    // nonempty error is demanded, not a particular wording.
    const Result again =
        cli({ QStringLiteral("convert"), testsupport::sourcePath(QStringLiteral("CMakeLists.txt")),
              dir.file(QStringLiteral("x.ovk")) });
    EXPECT_EQ(again.code, 1);
    EXPECT_FALSE(again.err.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("x.ovk"))));
}

// One row of the failure table: name becomes the test's name, args builds the command line and may
// create files in the test's folder, code is the expected exit status and message a text expected
// on standard error.
struct FailureCase
{
    const char *name;
    std::function<QStringList(testsupport::TempDir &)> args;
    int code;
    const char *message;
};

class CliFailureTest : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(CliFailureTest, GivesMessageAndStatus)
{
    testsupport::TempDir dir;
    // args runs before the program starts, so any file it creates or lock it takes is in place
    // when the program looks.
    const Result r = cli(GetParam().args(dir));
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(GetParam().message))) << r.err.toStdString();
}

// Usage errors (no command, unknown command, wrong argument count) exit with 2 and failures on a
// file with 1; the last lambda turns each case's name into the gtest parameter name, so names must
// be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliFailureTest,
    ::testing::Values(
        FailureCase { "NoCommand", [](auto &) { return QStringList {}; }, 2, "Usage" },
        FailureCase { "UnknownCommand", [](auto &) { return QStringList { "frobnicate" }; }, 2,
                      "unknown command" },
        FailureCase { "MissingArgument", [](auto &) { return QStringList { "info" }; }, 2,
                      "wrong arguments" },
        FailureCase { "MissingFile",
                      [](auto &d) {
                          return QStringList { "info", d.file("none.ovk") };
                      },
                      1, "does not exist" },
        FailureCase { "CompactMissingFile",
                      [](auto &d) {
                          return QStringList { "compact", d.file("none.ovk") };
                      },
                      1, "does not exist" },
        FailureCase {
            "TextFile",
            [](auto &d) {
                // Six thousand bytes of text under a catalog's file extension.
                return QStringList { "info", d.write("notes.ovk", QByteArray("hello\n").repeated(1000)) };
            },
            1, "not a catalog" },
        FailureCase { "ForeignDatabase",
                      [](auto &d) {
                          // A real SQLite database holding an unrelated table, so both info and
                          // compact have to reject it by its content rather than by its file
                          // format.
                          SqlConnection db;
                          db.open(d.file("other.db"), SqlConnection::OpenMode::Create);
                          db.execute("CREATE TABLE T (X INTEGER)");
                          return QStringList { "info", d.file("other.db") };
                      },
                      1, "not a catalog" },
        FailureCase { "CompactForeignDatabase",
                      [](auto &d) {
                          SqlConnection db;
                          db.open(d.file("other.db"), SqlConnection::OpenMode::Create);
                          db.execute("CREATE TABLE T (X INTEGER)");
                          return QStringList { "compact", d.file("other.db") };
                      },
                      1, "not a catalog" },
        FailureCase { "DamagedCatalog",
                      [](auto &d) {
                          const QString path = d.file("damaged.ovk");
                          generateCatalogFile(path, 300);
                          QFile f(path);
                          f.open(QIODevice::ReadWrite);
                          const qint64 size = f.size();
                          // Overwrites 64 bytes at offsets 8192, 36864, 65536 and so on, every
                          // 28672 bytes; the condition keeps every write inside the file and
                          // leaves its final 4096 bytes untouched.
                          for (qint64 at = 4096 * 2; at + 4096 < size; at += 4096 * 7) {
                              f.seek(at);
                              f.write(QByteArray(64, '\x5a'));
                          }
                          return QStringList { "info", path };
                      },
                      1, "damaged" },
        FailureCase { "LockedCatalog",
                      [](auto &d) {
                          const QString path = d.file("locked.ovk");
                          createCatalogFile(path);
                          // A second process holds the write lock while the first open wants to stamp the
                          // file.
                          static SqlConnection holder;
                          holder.open(path);
                          // BEGIN IMMEDIATE takes SQLite's write lock at once, so the program's
                          // first open for changes finds the file locked.
                          holder.executeNative("BEGIN IMMEDIATE");
                          return QStringList { "sql", path, "UPDATE ARCHIVE SET TAG = 'x'", "--write" };
                      },
                      1, "locked" }),
    [](const auto &info) { return std::string(info.param.name); });

// A child that saves movies in a loop is killed at random moments; every
// movie it reported as saved must be whole afterwards, and the file must open.
TEST(CliCrashTest, KillDuringSavesKeepsEverySavedMovie)
{
    // A fixed seed makes the kill moments the same on every run, so a failure can be repeated.
    QRandomGenerator rng(20261215);
    for (int round = 0; round < 4; ++round) {
        testsupport::TempDir dir;
        const QString path = dir.file(QStringLiteral("crash.ovk"));
        createCatalogFile(path);
        QProcess p;
        p.start(testsupport::binPath(QStringLiteral("orvikmc-cli")),
                { QStringLiteral("internal-save-loop"), path });
        ASSERT_TRUE(p.waitForStarted());
        // bounded(30) yields 0 to 29, so each round waits for between 3 and 32 reported saves
        // before killing the child.
        const int target = 3 + int(rng.bounded(30));
        int saved = 0;
        QByteArray pending;
        // The loop also ends if the child exits early; the assertion below then fails and shows
        // its standard error.
        while (saved < target && p.state() == QProcess::Running) {
            p.waitForReadyRead(10000);
            pending += p.readAllStandardOutput();
            int nl;
            // Only complete lines are parsed; a partial trailing line stays in pending until the
            // rest arrives with a later read.
            while ((nl = int(pending.indexOf('\n'))) >= 0) {
                const QByteArray line = pending.left(nl);
                pending.remove(0, nl + 1);
                if (line.startsWith("saved "))
                    saved = line.mid(6).toInt();
            }
        }
        ASSERT_GE(saved, target) << QString::fromUtf8(p.readAllStandardError()).toStdString();
        // Half the rounds kill at once and the others after up to 3 ms, so the kill falls at
        // different points of a save.
        if (rng.bounded(2))
            QThread::usleep(rng.bounded(3000));
        p.kill();
        p.waitForFinished();
        // Whatever was written after the last report may or may not be there.
        pending += p.readAllStandardOutput();
        for (const QByteArray &line : pending.split('\n'))
            if (line.startsWith("saved "))
                saved = line.mid(6).toInt();

        TMM mm;
        mm.OpenCatalog(path);
        // integrity_check returns a single row reading "ok" when the database structure is sound.
        SqlStatement check = mm.Connection().prepareNative(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(check.step());
        EXPECT_EQ(check.text(0), QStringLiteral("ok"));
        // For every movie reported as saved, the query counts its distinct discs and the episodes
        // joined through them; anything other than 2 and 6 means a movie was only partly written.
        for (int i = 1; i <= saved; ++i) {
            SqlStatement st = mm.Connection().prepare(QStringLiteral(
                "SELECT COUNT(DISTINCT D.DISCID), COUNT(E.EPISODEID) FROM ARCHIVE A, DISCS D, EPISODES E "
                "WHERE A.ORIGINAL_TITLE = :T AND D.ARCHIVEID = A.ARCHIVEID AND E.DISCID = D.DISCID"));
            st.bind(0, QStringLiteral("Saved movie %1").arg(i));
            ASSERT_TRUE(st.step());
            EXPECT_EQ(st.int64(0), 2) << "movie " << i << " round " << round;
            EXPECT_EQ(st.int64(1), 6) << "movie " << i << " round " << round;
        }
    }
}

namespace {

// The converted sample: its one table with its three rows.
bool isConvertedSample(const QString &path)
{
    // Any database error, whether a missing file, a file that is no database or a missing Users
    // table, yields false instead of throwing, so callers can test either outcome.
    try {
        SqlConnection db;
        db.open(path);
        SqlStatement st = db.prepareNative(QStringLiteral("SELECT COUNT(*) FROM Users"));
        return st.step() && st.int64(0) == 3;
    } catch (const EDatabaseError &) {
        return false;
    }
}

} // namespace

// A conversion killed at any moment leaves the original as it was and either
// no result or a complete one, never a half-made catalog under the final name.
TEST(CliCrashTest, KillDuringConversionLeavesOriginalOrWholeResult)
{
    const QByteArray original = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb")));
    QRandomGenerator rng(20261216);
    for (int round = 0; round < 20; ++round) {
        // Odd rounds convert in place, even rounds write to a separate out.ovk.
        const bool inPlace = round % 2 == 1;
        testsupport::TempDir dir;
        const QString jet = dir.write(QStringLiteral("Movies.ovk"), original);
        const QString out = dir.file(QStringLiteral("out.ovk"));
        QProcess p;
        p.start(testsupport::binPath(QStringLiteral("orvikmc-cli")),
                inPlace ? QStringList { QStringLiteral("internal-convert-any"), jet }
                        : QStringList { QStringLiteral("internal-convert-any"), jet, out });
        ASSERT_TRUE(p.waitForStarted());
        // A whole conversion of the sample takes some 20 ms.
        QThread::usleep(rng.bounded(30000));
        p.kill();
        p.waitForFinished();

        if (inPlace) {
            const QString backup = dir.file(QStringLiteral("Movies-jet4-backup.ovk"));
            // In place, the original bytes still under the name mean nothing took its place;
            // otherwise the name must hold the whole converted sample and the backup the original
            // bytes.
            if (testsupport::readAll(jet) == original)
                continue; // killed before the converted catalog took its place
            EXPECT_TRUE(isConvertedSample(jet)) << "round " << round;
            EXPECT_EQ(testsupport::readAll(backup), original) << "round " << round;
        } else {
            EXPECT_EQ(testsupport::readAll(jet), original) << "round " << round;
            // With a separate target the original must never change, and the target is either
            // absent or complete.
            if (QFile::exists(out)) {
                EXPECT_TRUE(isConvertedSample(out)) << "round " << round;
            }
        }
    }
}

TEST(CliTest, SqlPrintsRowsAsCsvAndWritesOnlyWhenAsked)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("sql.ovk"));
    createCatalogFile(file);
    {
        TMM mm;
        mm.OpenCatalog(file);
        // A title with quotes and a comma exercises CSV quoting, and a second one tests a
        // non-ASCII letter and an empty rating.
        mm.Connection().execute(
            QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE, RATING) VALUES ('Say \"hi\", world', 7.5)"));
        mm.Connection().execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Zoë')"));
    }
    const QByteArray before = testsupport::readAll(file);
    Result r = cli({ QStringLiteral("sql"), file,
                     QStringLiteral("SELECT ORIGINAL_TITLE AS T, RATING FROM ARCHIVE ORDER BY 1") });
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Header row first, CRLF line ends, a field holding quotes or a comma wrapped in quotes with
    // its inner quotes doubled, and a NULL rating printed as an empty field.
    EXPECT_EQ(r.out, QStringLiteral("T,RATING\r\n\"Say \"\"hi\"\", world\",7.5\r\nZoë,\r\n"));

    // Without --write a changing statement is refused, and the message names the flag.
    r = cli({ QStringLiteral("sql"), file, QStringLiteral("DELETE * FROM ARCHIVE") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--write"))) << r.err.toStdString();
    r = cli({ QStringLiteral("sql"), file, QStringLiteral("SELECT NoSuchColumn FROM ARCHIVE") });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("NoSuchColumn"))) << r.err.toStdString();
    r = cli({ QStringLiteral("info"), file });
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(testsupport::readAll(file), before); // looking changes nothing

    // 'ZOË' matches the stored 'Zoë', so the comparison ignores case for non-ASCII letters too;
    // afterwards one row is left.
    r = cli({ QStringLiteral("sql"), file,
              QStringLiteral("DELETE * FROM ARCHIVE WHERE ORIGINAL_TITLE = 'ZOË'"),
              QStringLiteral("--write") });
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    r = cli({ QStringLiteral("sql"), file, QStringLiteral("SELECT COUNT(*) FROM ARCHIVE") });
    EXPECT_EQ(r.out, QStringLiteral("COUNT(*)\r\n1\r\n"));
}

TEST(CliTest, SearchPrintsTheMoviesThatHoldEveryWord)
{
    testsupport::TempDir dir;
    const QString file = dir.file(QStringLiteral("words.ovk"));
    createCatalogFile(file);
    {
        TMM mm;
        mm.OpenCatalog(file);
        mm.Connection().execute(QStringLiteral(
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, DIRECTOR) VALUES ('Amélie', 'Jean-Pierre Jeunet')"));
        mm.Connection().execute(QStringLiteral(
            "INSERT INTO ARCHIVE (ORIGINAL_TITLE, DIRECTOR) VALUES ('Alien', 'Jean-Pierre Somebody')"));
    }
    // Both directors contain "jean" but only one title matches "amelie" without its accent, so a
    // movie is printed only when every word matches, ignoring case and accents.
    Result r = cli({ QStringLiteral("search"), file, QStringLiteral("amelie"), QStringLiteral("jean") });
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Each hit is printed as a number, a tab and the title, one per line.
    EXPECT_EQ(r.out, QStringLiteral("1\tAmélie\n"));
    r = cli({ QStringLiteral("search"), file, QStringLiteral("nothing") });
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.isEmpty());
}

// The window converts an old catalog in a child process with limits: the
// conversion gives the backup's name; a child ended by its memory limit
// leaves the original as it was and nothing beside it.
TEST(CliTest, ConversionInAChildProcessUnderLimits)
{
    const QByteArray original = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb")));
    const QString cli = testsupport::binPath(QStringLiteral("orvikmc-cli"));
    const QString command = QStringLiteral("internal-convert-any");
    {
        testsupport::TempDir dir;
        const QString jet = dir.write(QStringLiteral("Movies.ovk"), original);
        // With default limits the child converts in place and the call returns the backup's path,
        // which holds the original bytes.
        const QString backup = catalog::convertJetCatalogInChild(jet, cli, {}, command);
        EXPECT_EQ(backup, dir.file(QStringLiteral("Movies-jet4-backup.ovk")));
        EXPECT_EQ(testsupport::readAll(backup), original);
        EXPECT_TRUE(isConvertedSample(jet));
    }
    testsupport::TempDir dir;
    const QString jet = dir.write(QStringLiteral("Movies.ovk"), original);
    catalog::ChildLimits tight;
    // 48 shifted left by 20 is 48 MiB, the same limit the Jet tests use as too little to load the
    // program.
    tight.memoryBytes = qint64(48) << 20;
    EXPECT_THROW(catalog::convertJetCatalogInChild(jet, cli, tight, command), catalog::EDatabaseError);
    EXPECT_EQ(testsupport::readAll(jet), original);
    // No file with ".new" appended is left beside the original after the child is ended.
    EXPECT_FALSE(QFile::exists(jet + QStringLiteral(".new")));
    // The child's own refusal reaches the caller as its text.
    try {
        // Without the command argument the sample is refused as no catalog, whereas
        // internal-convert-any above accepted it; the child's message reaches the caller.
        catalog::convertJetCatalogInChild(jet, cli, {});
        FAIL() << "a Jet file that is no catalog is refused";
    } catch (const catalog::EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("catalog"))) << e.message().toStdString();
    }
    EXPECT_EQ(testsupport::readAll(jet), original);
}

// The script command compiles a shipped script, and names the line of a
// script that does not compile.
TEST(CliTest, ScriptCheckCompilesOrSaysWhy)
{
    // The shipped script is looked up beside the test binaries.
    const Result shipped =
        cli({ QStringLiteral("script"), testsupport::binPath(QStringLiteral("Scripts/Wikidata.rops")),
              QStringLiteral("--check") });
    EXPECT_EQ(shipped.code, 0) << shipped.err.toStdString();
    testsupport::TempDir dir;
    // The third line, "x := ;", has no expression after the assignment; only a nonempty error and
    // status 1 are demanded.
    const QString broken =
        dir.write(QStringLiteral("Broken.rops"), "program Broken;\nbegin\n  x := ;\nend.\n");
    const Result bad = cli({ QStringLiteral("script"), broken, QStringLiteral("--check") });
    EXPECT_EQ(bad.code, 1);
    EXPECT_FALSE(bad.err.isEmpty());
}

// scan prints the proposed movies with their files; export writes the
// chosen format (the same code as the windows).
TEST(CliTest, ScanAndExport)
{
    testsupport::TempDir dir;
    // The CD2 file is written first, so the listing below shows cd1 first only if the scan orders
    // the files itself.
    dir.write(QStringLiteral("films/Heat (1995)/CD2/heat.cd2.avi"), "x");
    dir.write(QStringLiteral("films/Heat (1995)/CD1/heat.cd1.avi"), "x");
    const Result scan = cli({ QStringLiteral("scan"), dir.file(QStringLiteral("films")) });
    EXPECT_EQ(scan.code, 0) << scan.err.toStdString();
    const QStringList lines = scan.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << scan.out.toStdString();
    // The first line is the proposed movie, unindented; its files follow indented by two spaces.
    EXPECT_FALSE(lines[0].startsWith(u' '));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  ")) && lines[1].contains(QStringLiteral("cd1")))
        << scan.out.toStdString();
    EXPECT_EQ(cli({ QStringLiteral("scan"), dir.file(QStringLiteral("missing")) }).code, 1);

    const QString catalogPath = dir.file(QStringLiteral("c.ovk"));
    ASSERT_EQ(cli({ QStringLiteral("create"), catalogPath }).code, 0);
    {
        catalog::TMM mm;
        mm.OpenCatalog(catalogPath);
        mm.Connection().execute(
            QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Heat; \"1995\"')"));
    }
    const QString csv = dir.file(QStringLiteral("out.csv"));
    const Result exported = cli({ QStringLiteral("export"), catalogPath, csv, QStringLiteral("--format"),
                                  QStringLiteral("csv"), QStringLiteral("--fields"), QStringLiteral("4") });
    EXPECT_EQ(exported.code, 0) << exported.err.toStdString();
    // Only checks that the title reached the file, not the exact quoting.
    EXPECT_TRUE(testsupport::readAll(csv).contains("Heat")) << testsupport::readAll(csv).toStdString();
}
