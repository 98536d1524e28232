// The drive scan: keys and titles from paths, the walk grouped into movies,
// the worker thread, and the command line's listing.

#include "media/DriveScan.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTextStream>
#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace media;

namespace {

// A path, the group key expected from it, and the title expected from that key.
struct KeyCase
{
    const char *path, *key, *title;
};

// The key is the file's folder, after climbing past part folders such as CD1, "cd 2", CD1a or up
// to three digits. "1234" and "CDX" are not part folders. A season folder under a series joins its
// parent, as in "Lost-Season 1", while "season.12" also works and "Season 123" does not. Titles
// drop a year-like number and what follows unless it starts the name ("2001 A Space Odyssey" stays
// whole), and dots, dashes and runs of spaces become single spaces. A file at the root gives "/".
TEST(DriveScanNames, KeyAndTitleOfPaths)
{
    const KeyCase cases[] = {
        { "/Movies/Heat (1995)/CD1/heat1.avi", "Heat (1995)", "Heat" },
        { "/Movies/Heat (1995)/cd 2/heat2.avi", "Heat (1995)", "Heat" },
        { "/Movies/The.Matrix.1999.DVDRip.XviD-GRP/the.matrix.avi", "The.Matrix.1999.DVDRip.XviD-GRP",
          "The Matrix" },
        { "/Series/Lost/Season 1/01/pilot.avi", "Lost-Season 1", "Lost Season 1" },
        { "/Series/Lost/season.12/2/e.avi", "Lost-season.12", "Lost season 12" },
        { "/Series/Lost/Season 123/1/e.avi", "Season 123", "Season 123" }, // nine: no season
        { "/Movies/2001 A Space Odyssey/x.avi", "2001 A Space Odyssey", "2001 A Space Odyssey" },
        { "/Movies/Movie [2004]/m.avi", "Movie [2004]", "Movie" },
        { "/Movies/Brazil 19852 Cut/b.avi", "Brazil 19852 Cut", "Brazil" },
        { "/Movies/A  B--C (1999)/x.avi", "A  B--C (1999)", "A B C" },
        { "/Movies/Alien/123/x.avi", "Alien", "Alien" },
        { "/Movies/Alien/CD1a/x.avi", "Alien", "Alien" },
        { "/Movies/Alien/1234/x.avi", "1234", "1234" }, // four digits: no part folder
        { "/Movies/Alien/CDX/x.avi", "CDX", "CDX" },
        { "/Movies/Alien/Ä1/x.avi", "Alien", "Alien" }, // only a-z and digits count
        { "/x.avi", "/", "/" }, // directly in the root folder
        { "/CD1/x.avi", "/", "/" },
        { "/Filme/Amélie (2001)/amélie.avi", "Amélie (2001)", "Amélie" },
    };
    for (const KeyCase &c : cases) {
        const QString key = scanGroupKey(QString::fromUtf8(c.path));
        EXPECT_EQ(key, QString::fromUtf8(c.key)) << c.path;
        EXPECT_EQ(scanTitle(key), QString::fromUtf8(c.title)) << c.path;
    }
}

// The byte names include sequences that are not valid UTF-8. Each must map to a stored string,
// survive a UTF-8 round trip, and map back to the exact bytes, while valid UTF-8 stays plain text.
TEST(DriveScanNames, StoredFormGivesBackTheBytes)
{
    const QByteArray names[] = { "/m/Am\xe9lie.avi",   "/m/\xc7\xfdplak \xfe\xf0.avi", "/m/plain.avi",
                                 "/m/caf\xc3\xa9.avi", "/m/\xee\xbe\x80odd.avi",       "/m/\xff\xfe" };
    for (const QByteArray &bytes : names) {
        const QString stored = storedPathOf(bytes);
        EXPECT_EQ(nativePathOf(stored), bytes) << bytes.toHex().constData();
        // It survives the catalog's UTF-8.
        EXPECT_EQ(QString::fromUtf8(stored.toUtf8()), stored);
    }
    EXPECT_EQ(storedPathOf("/m/caf\xc3\xa9.avi"), QStringLiteral("/m/café.avi"));
}

// A tree from relative paths; links as "name -> target" (target relative
// to the root, or absolute).
class ScanTree
{
public:
    // Qt's directory classes do not see names that are not UTF-8, so the
    // temporary folder could not remove them.
    ~ScanTree()
    {
        ::nftw(
            QFile::encodeName(root()).constData(),
            [](const char *path, const struct stat *, int type, FTW *) {
                // FTW_DEPTH reaches each folder after its contents, and FTW_PHYS removes links
                // instead of following them out of the tree.
                return type == FTW_DP ? ::rmdir(path) : ::unlink(path);
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
    QString root() const { return m_dir.path(); }
    // Paths stay bytes so names that are not UTF-8 can be created.
    QByteArray native(const QByteArray &relative) const { return QFile::encodeName(root()) + '/' + relative; }
    // Parent folders are made first. Each file gets five bytes. A failed ASSERT returns only from
    // this helper.
    void file(const QByteArray &relative) const
    {
        const QByteArray path = native(relative);
        const int slash = path.lastIndexOf('/');
        mkdirs(path.left(slash));
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0) << path.constData();
        ASSERT_EQ(::write(fd, "video", 5), 5);
        ::close(fd);
    }
    void link(const QByteArray &relative, const QByteArray &target) const
    {
        mkdirs(native(relative).left(native(relative).lastIndexOf('/')));
        // A relative target is placed under the root, so the empty target of "Lost/up" points at
        // the root itself.
        const QByteArray to = target.startsWith('/') ? target : native(target);
        ASSERT_EQ(::symlink(to.constData(), native(relative).constData()), 0);
    }

private:
    static void mkdirs(const QByteArray &path)
    {
        // Every prefix ending at a slash, and the whole path, is created. Errors, such as a folder
        // that already exists, are ignored.
        for (int i = 1; i <= path.size(); ++i)
            if (i == path.size() || path[i] == '/')
                ::mkdir(path.left(i).constData(), 0700);
    }
    testsupport::TempDir m_dir;
};

// Each title is followed by its files, indented. root.size() + 1 strips the root and its slash.
QString listing(const QList<ScanMovie> &movies, const QString &root)
{
    QStringList lines;
    for (const ScanMovie &m : movies) {
        lines << m.title;
        for (const ScanFile &f : m.files)
            lines << QStringLiteral("  ") + f.path.mid(root.size() + 1);
    }
    return lines.join(u'\n');
}

TEST(DriveScanWalk, GroupsTheTreeIntoMovies)
{
    ScanTree tree;
    testsupport::TempDir elsewhere;
    // Created out of order: the walk orders by name.
    tree.file("Heat (1995)/CD2/heat2.AVI");
    tree.file("Heat (1995)/CD1/heat1.avi");
    tree.file("Heat (1995)/CD1 extras/making of.mkv"); // between CD1 and CD2: Heat again after it
    tree.file("Heat (1995)/CD1/cover.jpg");
    tree.file("The.Matrix.1999.DVDRip/the.matrix.avi");
    tree.file("Lost/Season 1/02/b.avi");
    tree.file("Lost/Season 1/01/a.avi");
    tree.file("Am\xe9lie (2001)/am\xe9lie.avi"); // Latin-1
    tree.file("\xc7ok G\xfczel/\xe7ok.avi"); // CP1254
    tree.file("Locked/hidden.avi");
    // A movie linked in from elsewhere keeps the link's path; links to an
    // ancestor and a loop of two end there; a dangling link and a pipe are
    // passed over.
    {
        QDir().mkpath(elsewhere.path() + QStringLiteral("/Alien"));
        QFile f(elsewhere.path() + QStringLiteral("/Alien/alien.avi"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    tree.link("Alien (1979)", QFile::encodeName(elsewhere.path()) + "/Alien");
    tree.link("Lost/up", "");
    tree.link("Loop/a", "Loop/b");
    tree.link("Loop/b", "Loop/a");
    tree.link("gone.avi", "/nowhere/gone.avi");
    ASSERT_EQ(::mkfifo(tree.native("x.avi").constData(), 0600), 0);

    WalkOptions options;
    options.listable = [](const QByteArray &folder) {
        return !folder.endsWith("/Locked");
    };
    // Movies come out in name order. Heat splits in two around "CD1 extras", cover.jpg does not
    // appear, the linked Alien keeps the link's path, and the loop, ancestor link, dangling link
    // and pipe add nothing. The root is passed with a trailing slash.
    const ScanResult result = scanFolder(tree.root() + u'/', options);
    EXPECT_EQ(listing(result.movies, tree.root()),
              QStringLiteral("Alien\n  Alien (1979)/alien.avi\n"
                             "Amélie\n  Amélie (2001)/amélie.avi\n"
                             "CD1 extras\n  Heat (1995)/CD1 extras/making of.mkv\n"
                             "Heat\n  Heat (1995)/CD1/heat1.avi\n"
                             "Heat\n  Heat (1995)/CD2/heat2.AVI\n"
                             "Lost Season 1\n  Lost/Season 1/01/a.avi\n  Lost/Season 1/02/b.avi\n"
                             "The Matrix\n  The.Matrix.1999.DVDRip/the.matrix.avi\n"
                             "Çok Güzel\n  Çok Güzel/çok.avi"))
        << qPrintable(listing(result.movies, tree.root()));
    EXPECT_EQ(result.report.unreadable, QStringList { tree.root() + QStringLiteral("/Locked") });
    // Names that are not UTF-8 are stored in the form that opens them.
    const ScanFile amelie = result.movies[1].files[0];
    EXPECT_EQ(nativePathOf(amelie.stored), tree.native("Am\xe9lie (2001)/am\xe9lie.avi"));
    EXPECT_NE(amelie.stored, amelie.path);
}

TEST(DriveScanWalk, CommandLineListsTitlesAndStoredPaths)
{
    ScanTree tree;
    tree.file("Heat (1995)/CD1/heat1.avi");
    tree.file("Heat (1995)/CD2/heat2.avi");
    tree.file("Am\xe9lie/a.avi");
    QString out, err;
    QTextStream o(&out), e(&err);
    // A name that is not UTF-8 is printed in its stored form, and the others as they are. 0 means
    // success. A missing root gives 1 and names the folder on the error stream.
    EXPECT_EQ(printScan({ tree.root() }, o, e), 0);
    const QString r = tree.root();
    EXPECT_EQ(
        out,
        QStringLiteral("Amélie\n  %1\nHeat\n  %2/Heat (1995)/CD1/heat1.avi\n  %2/Heat (1995)/CD2/heat2.avi\n")
            .arg(storedPathOf(tree.native("Am\xe9lie/a.avi")), r));
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(printScan({ r + QStringLiteral("/missing") }, o, e), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("missing")));
}

TEST(DriveScanRunTest, BatchesStopAndAbandon)
{
    ScanTree tree;
    for (int i = 0; i < 5; ++i)
        tree.file(QByteArray("M") + QByteArray::number(i) + "/m.avi");
    DriveScanRun run;
    // Found delivers batches of ScanFile lists, so the checks below sum batch sizes rather than
    // counting signals.
    QSignalSpy found(&run, &DriveScanRun::Found);
    QSignalSpy finished(&run, &DriveScanRun::Finished);
    run.Start(tree.root());
    EXPECT_TRUE(run.IsRunning());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(run.IsRunning());
    int files = 0;
    for (const QList<QVariant> &args : found)
        files += int(args[0].value<QList<ScanFile>>().size());
    EXPECT_EQ(files, 5);

    // A worker hanging in a folder: Abandon leaves it, and what it sends
    // later is dropped; a new scan runs meanwhile.
    std::atomic_bool release { false }, entered { false }, left { false };
    // The callback runs on the worker thread, which is why the flags are atomic. It blocks the
    // walk inside M2 until released.
    run.SetListable([&](const QByteArray &folder) {
        if (folder.endsWith("/M2")) {
            entered = true;
            while (!release)
                std::this_thread::yield();
            left = true;
        }
        return true;
    });
    found.clear();
    finished.clear();
    run.Start(tree.root());
    // Events are pumped while waiting, so batches sent before the hang reach the spies.
    while (!entered)
        QCoreApplication::processEvents();
    // Abandon makes IsRunning false at once, even though the worker is still stuck in the
    // callback.
    run.Abandon();
    EXPECT_FALSE(run.IsRunning());
    found.clear(); // M0 and M1 came before
    run.SetListable({});
    run.Start(tree.root() + QStringLiteral("/M4"));
    ASSERT_TRUE(finished.wait(10000));
    release = true;
    // Once the abandoned worker leaves the callback, events are pumped 20 times so anything it
    // sent would have arrived. Only the M4 scan's Finished and its one file may remain.
    while (!left)
        std::this_thread::yield();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);
    files = 0;
    for (const QList<QVariant> &args : found)
        files += int(args[0].value<QList<ScanFile>>().size());
    EXPECT_EQ(files, 1); // M4's file only

    // Stop keeps what was found: stopped while M2 is read, M3 and M4 are left.
    found.clear();
    finished.clear();
    // The flags are reset for a third run. left is not used again.
    release = entered = false;
    run.SetListable([&](const QByteArray &folder) {
        if (folder.endsWith("/M2")) {
            entered = true;
            while (!release)
                std::this_thread::yield();
        }
        return true;
    });
    run.Start(tree.root());
    while (!entered)
        QCoreApplication::processEvents();
    // Stop is called while M2 is being read. M0, M1 and M2 give three files, M3 and M4 are not
    // reached, and the report is marked cancelled.
    run.Stop();
    release = true;
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished[0][0].value<WalkReport>().cancelled);
    files = 0;
    for (const QList<QVariant> &args : found)
        files += int(args[0].value<QList<ScanFile>>().size());
    EXPECT_EQ(files, 3);
}

} // namespace
