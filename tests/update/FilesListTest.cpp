/*
 * Tests the update file list. ParseFilesList turns REMFILE, CREATEDIR, RENAME, MOVEFILE, COPYFILE
 * and LAUNCH lines into a FilesPlan for a program folder, and UpdateApplier runs the plan's
 * commands there. Each test compares full snapshots of the folder, so any stray file or leftover
 * change shows. The fixture builds a small program folder and a staged download, and parse()
 * points every copy at that download to match the hash and size in the list. A plan with a bad
 * line must hold no commands, and a failed apply must leave the folder as it was.
 */
#include "update/FilesList.h"

#include "support/TestSupport.h"
#include "update/ReleaseList.h"
#include "update/Signature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

using Snapshot = QMap<QString, QByteArray>; // relative path -> content ("<dir>" for folders)

// Walks every entry below the folder, hidden ones included, keyed by relative path. Folders get
// "<dir>" so that empty ones still count.
Snapshot snapshot(const QString &folder)
{
    Snapshot result;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        result.insert(rel, it.fileInfo().isDir() ? QByteArray("<dir>") : testsupport::readAll(path));
    }
    return result;
}

class FilesListTest : public ::testing::Test
{
protected:
    FilesListTest()
    {
        QDir(program.path()).mkpath(QStringLiteral("sub"));
        program.write(QStringLiteral("a.txt"), "A");
        program.write(QStringLiteral("sub/b.txt"), "B");
        program.write(QStringLiteral("OrvikMovieCatalog"), "old");
        // The download is staged outside the program folder, so it never appears in a snapshot.
        staged = downloads.write(QStringLiteral("new.bin"), "NEW");
        before = snapshot(program.path());
    }

    // "{H}" in a list stands for the hash and size of the staged download.
    QByteArray list(const char *text) const
    {
        QByteArray l(text);
        // Each copy check is the SHA-256 hex digest and the byte count joined by |; "NEW" has 3
        // bytes.
        l.replace("{H}", QByteArray(UpdateSignature::Sha256Hex("NEW") + "|3"));
        return l;
    }

    FilesPlan parse(const QByteArray &text) const
    {
        // The last argument names the only program that LAUNCH may start.
        FilesPlan plan = ParseFilesList(text, folder(), QStringLiteral("OrvikMovieCatalog"));
        for (FileCommand &c : plan.commands) {
            // Every copy reads the staged bytes, so they match the hash and size that {H} put in
            // the list.
            if (c.kind == FileCommand::CopyFile)
                c.source = staged;
        }
        return plan;
    }

    QString folder() const { return program.path() + QLatin1Char('/'); }

    testsupport::TempDir program;
    testsupport::TempDir downloads;
    QString staged;
    Snapshot before;
};

TEST_F(FilesListTest, CommandsAgainstTheResultingFolder)
{
    const struct
    {
        const char *list;
        std::initializer_list<std::pair<const char *, const char *>>
            changes; // path -> content, nullptr removed
    } cases[] = {
        { "REMFILE=a.txt", { { "a.txt", nullptr } } },
        { "REMFILE=missing.txt", {} },
        { "CREATEDIR=x/y", { { "x", "<dir>" }, { "x/y", "<dir>" } } },
        { "CREATEDIR=sub", {} },
        { "RENAME=a.txt|c.txt", { { "a.txt", nullptr }, { "c.txt", "A" } } },
        { "RENAME=sub/b.txt", { { "sub/b.txt", nullptr }, { "b.txt", "B" } } }, // to its own name at the top
        { "MOVEFILE=sub/b.txt|sub/c.txt", { { "sub/b.txt", nullptr }, { "sub/c.txt", "B" } } },
        { "COPYFILE=https://u.example/dl/new.txt||{H}", { { "new.txt", "NEW" } } }, // name from the address
        { "COPYFILE=https://u.example/dl/x|sub/n.txt|{H}", { { "sub/n.txt", "NEW" } } },
        { "REMFILE=OrvikMovieCatalog\r\nCOPYFILE=https://u.example/"
          "p|OrvikMovieCatalog|{H}\r\nLAUNCH=OrvikMovieCatalog\r\n",
          { { "OrvikMovieCatalog", "NEW" } } },
        { "UNKNOWN=a.txt\nno equals sign\n\nREMFILE=a.txt\n", { { "a.txt", nullptr } } },
        { "remfile=a.txt", { { "a.txt", nullptr } } },
    };
    // Each case starts from before and names only the paths it changes.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        FilesPlan plan = parse(list(c.list));
        ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
        QString error;
        ASSERT_TRUE(UpdateApplier(folder()).apply(plan.commands, &error)) << error.toStdString();
        Snapshot expected = before;
        for (const auto &[path, content] : c.changes) {
            // A null content means the path must be gone.
            if (content)
                expected.insert(QLatin1String(path), content);
            else
                expected.remove(QLatin1String(path));
        }
        EXPECT_EQ(snapshot(program.path()), expected);
        // Back to the start for the next case.
        QDir(program.path()).removeRecursively();
        QDir().mkpath(program.path() + QStringLiteral("/sub"));
        // Only files are written again; folders come back through mkpath or through write creating
        // parents.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.value() != "<dir>")
                program.write(it.key(), it.value());
        }
    }
}

TEST_F(FilesListTest, LinesThatLeaveTheFolderStopEverything)
{
    // out is a link to the system temporary folder, so paths through it leave the program folder
    // while looking as if they stay inside.
    QFile::link(QDir::tempPath(), program.file(QStringLiteral("out")));
    // The snapshot is taken again so the link is part of the expected state.
    before = snapshot(program.path());
    // Each line is refused for one reason: it leaves the folder through .., an absolute or drive
    // path, a backslash or the link; it uses http; its check is missing or malformed; it launches
    // another file; or it has too many fields.
    const char *lists[] = {
        "REMFILE=../x",
        "REMFILE=/etc/passwd",
        "REMFILE=sub/../../x",
        "CREATEDIR=out/evil",
        "RENAME=a.txt|../a.txt",
        "RENAME=a.txt|C:\\Windows\\a.txt",
        "MOVEFILE=/tmp/x|a2.txt",
        "MOVEFILE=..\\x|a2.txt",
        "COPYFILE=https://u.example/x|../x|{H}",
        "COPYFILE=https://u.example/x|out/x|{H}",
        "COPYFILE=http://u.example/x|x|{H}", // not https
        "COPYFILE=https://u.example/x|x", // no hash
        "COPYFILE=https://u.example/x|x|abc|3",
        "LAUNCH=a.txt", // only the catalog program
        "LAUNCH=../OrvikMovieCatalog",
        "REMFILE=a.txt|b.txt|c.txt",
    };
    for (const char *text : lists) {
        // A good line before the bad one must not run either.
        const QByteArray whole = "REMFILE=a.txt\r\n" + list(text) + "\r\n";
        const FilesPlan plan = parse(whole);
        EXPECT_FALSE(plan.ok()) << text;
        EXPECT_TRUE(plan.commands.isEmpty());
        // The error names the line number and quotes the line as it reads after {H} is expanded.
        EXPECT_TRUE(plan.error.contains(QLatin1String("Line 2"))) << plan.error.toStdString();
        EXPECT_TRUE(plan.error.contains(QString::fromUtf8(list(text)))) << plan.error.toStdString();
    }
    EXPECT_EQ(snapshot(program.path()), before);
}

TEST_F(FilesListTest, AFailedStepRestoresTheFolder)
{
    const QByteArray text =
        list("REMFILE=a.txt\r\nCREATEDIR=new/deep\r\nRENAME=sub/b.txt|new/b.txt\r\n"
             "REMFILE=OrvikMovieCatalog\r\nCOPYFILE=https://u.example/p|OrvikMovieCatalog|{H}\r\n"
             "COPYFILE=https://u.example/q|sub/q.txt|{H}\r\n");
    const FilesPlan plan = parse(text);
    ASSERT_TRUE(plan.ok());
    // Fails each step in turn through the beforeStep hook, from the first to the last; returning
    // false for a step makes apply stop there.
    for (int failAt = 1; failAt <= int(plan.commands.size()); ++failAt) {
        UpdateApplier applier(folder());
        applier.beforeStep = [failAt](int step) {
            return step != failAt;
        };
        QString error;
        EXPECT_FALSE(applier.apply(plan.commands, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("Step %1").arg(failAt))) << error.toStdString();
        // Every step that ran before the failure must be undone, including the removals and the
        // deep folder.
        EXPECT_EQ(snapshot(program.path()), before) << "failed at " << failAt;
    }
    // An existing destination is a failure too, after earlier steps ran.
    const FilesPlan clash = parse(list("REMFILE=a.txt\r\nCOPYFILE=https://u.example/p|sub/b.txt|{H}\r\n"));
    QString error;
    EXPECT_FALSE(UpdateApplier(folder()).apply(clash.commands, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("already exists")));
    EXPECT_EQ(snapshot(program.path()), before);
}

TEST_F(FilesListTest, ReplacedProgramStaysExecutable)
{
    // The old program is executable before it is removed and replaced by a copy of the staged
    // download.
    QFile::setPermissions(program.file(QStringLiteral("OrvikMovieCatalog")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const FilesPlan plan =
        parse(list("REMFILE=OrvikMovieCatalog\nCOPYFILE=https://u.example/p|OrvikMovieCatalog|{H}\n"));
    QString error;
    ASSERT_TRUE(UpdateApplier(folder()).apply(plan.commands, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("OrvikMovieCatalog"))).isExecutable());
}

TEST_F(FilesListTest, ReleaseListInstallsTheReleaseFolder)
{
    testsupport::TempDir release;
    QDir(release.path()).mkpath(QStringLiteral("Templates/Movie"));
    release.write(QStringLiteral("OrvikMovieCatalog"), "new program");
    release.write(QStringLiteral("a.txt"), "new a");
    release.write(QStringLiteral("Templates/Movie/card one.htm"), "<html/>");
    QString error;
    // Lists every file of the release folder as a COPYFILE under the base address, with names
    // percent-encoded, and ends with a LAUNCH of the program.
    const QByteArray text = MakeReleaseList(release.path(), QUrl(QStringLiteral("https://u.example/r/0.2.0")),
                                            QStringLiteral("OrvikMovieCatalog"), &error);
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    EXPECT_TRUE(text.contains("COPYFILE=https://u.example/r/0.2.0/Templates/Movie/card%20one.htm|"));
    EXPECT_TRUE(text.endsWith("LAUNCH=OrvikMovieCatalog\r\n"));
    FilesPlan plan = ParseFilesList(text, folder(), QStringLiteral("OrvikMovieCatalog"));
    ASSERT_TRUE(plan.ok()) << plan.error.toStdString();
    for (FileCommand &c : plan.commands) {
        // Each copy reads its file from the release folder by its destination path in c.second.
        if (c.kind == FileCommand::CopyFile)
            c.source = release.file(c.second);
    }
    ASSERT_TRUE(UpdateApplier(folder()).apply(plan.commands, &error)) << error.toStdString();
    Snapshot expected = before;
    const Snapshot added = snapshot(release.path());
    // Release files replace or join the existing ones, and nothing else in the folder changes.
    for (auto it = added.cbegin(); it != added.cend(); ++it)
        expected.insert(it.key(), it.value());
    EXPECT_EQ(snapshot(program.path()), expected);

    // A plain http base address gives an empty list.
    EXPECT_TRUE(MakeReleaseList(release.path(), QUrl(QStringLiteral("http://u.example/r")),
                                QStringLiteral("OrvikMovieCatalog"), &error)
                    .isEmpty());
}

} // namespace
