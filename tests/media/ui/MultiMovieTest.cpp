// "Multi Movie Add": the scan into the tree, the commands, moving files
// between movies and the run through the editor.

#include "catalog/CatalogSession.h"
#include "catalog/Movie.h"
#include "catalog/Schema.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "media/ui/DriveScanCommand.h"
#include "media/ui/MultiMovieFrm.h"
#include "media/ui/MultiMovieModel.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace media;
using namespace media::ui;

namespace {

class MultiMovieTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
    }
    QString movies() const { return dir.path() + QStringLiteral("/Movies"); }
    // Creates an empty file of the given size under Movies, making its folders first; resize sets
    // the length without writing data.
    void file(const QString &relative, qint64 size = 5) const
    {
        const QString path = movies() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.resize(size);
    }
    // A scanned window over four movies.
    std::unique_ptr<TMultiMoviefrm> scanned()
    {
        // Heat's CD2 is written before CD1, so the expected order tests the sort inside a movie,
        // not creation order. Brazil gets two files in one folder.
        file(QStringLiteral("Heat (1995)/CD2/heat2.avi"));
        file(QStringLiteral("Heat (1995)/CD1/heat1.avi"));
        file(QStringLiteral("The.Matrix.1999/matrix.mkv"));
        file(QStringLiteral("Alien [1979]/alien.avi"));
        file(QStringLiteral("Brazil/b1.avi"));
        file(QStringLiteral("Brazil/b2.avi"));
        // The scan runs in the background. While it runs, search and run are disabled, and
        // ScanFinished marks its end.
        auto w = std::make_unique<TMultiMoviefrm>(nullptr, settings);
        QSignalSpy done(w.get(), &TMultiMoviefrm::ScanFinished);
        w->Scan(movies());
        EXPECT_TRUE(w->IsScanning());
        EXPECT_FALSE(w->multisrc_Search->isEnabled());
        EXPECT_FALSE(w->multisrc_Run->isEnabled());
        EXPECT_TRUE(done.wait(10000));
        return w;
    }
    // Lists each movie as "title:file count" in row order.
    static QStringList titles(const MultiMovieModel &m)
    {
        QStringList out;
        for (int i = 0; i < m.movieCount(); ++i)
            out << m.title(i) + u':' + QString::number(m.rowCount(m.index(i, 0)));
        return out;
    }
    testsupport::TempDir dir;
    TOrvikMcSettings settings { dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/' };
};

TEST_F(MultiMovieTest, ScanFillsASortedNumberedTree)
{
    auto w = scanned();
    QAbstractItemModelTester tester(w->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Folder names are expected cut to titles, with the year in brackets, parentheses or dotted
    // form dropped and dots turned to spaces, and the movies sorted by title.
    EXPECT_EQ(titles(*w->model()),
              (QStringList { QStringLiteral("Alien:1"), QStringLiteral("Brazil:2"), QStringLiteral("Heat:2"),
                             QStringLiteral("The Matrix:1") }));
    const QModelIndex heat = w->model()->index(2, 0);
    // Heat's files are ordered by path, so CD1 comes first though CD2 was created first.
    EXPECT_TRUE(w->model()->index(0, 0, heat).data().toString().endsWith(QStringLiteral("CD1/heat1.avi")));
    // After a scan the first movie is current.
    EXPECT_EQ(w->tree()->currentIndex(), w->model()->index(0, 0));
    EXPECT_TRUE(w->multisrc_Search->isEnabled());
    EXPECT_TRUE(w->multisrc_Run->isEnabled());
    // The status shows the current movie's 1-based position over the movie count. The first of
    // four gives "1 / 4", a file under Heat (row 2) gives "3 / 4", and the second field counts
    // Heat's two files.
    EXPECT_EQ(w->statusText(0), QStringLiteral(" Total : 1 / 4"));
    w->tree()->setCurrentIndex(w->model()->index(1, 0, heat));
    EXPECT_EQ(w->statusText(0), QStringLiteral(" Total : 3 / 4"));
    EXPECT_EQ(w->statusText(1), QStringLiteral(" Avi : 2"));
    // Edit works on movie rows only, and movie rows cannot be dragged, so only files move.
    EXPECT_FALSE(w->multisrc_Edit->isEnabled()); // file node
    EXPECT_EQ(w->model()->flags(heat) & Qt::ItemIsDragEnabled, Qt::NoItemFlags);

    // Files already in the catalog: Alien's one file makes it added.
    w->knownFiles = [this] {
        return QSet<QString> { movies() + QStringLiteral("/Alien [1979]/alien.avi") };
    };
    // knownFiles, set above, lists paths already in the catalog, and a movie whose file is among
    // them is marked added on the next scan.
    QSignalSpy done(w.get(), &TMultiMoviefrm::ScanFinished);
    // Given a file, the scan covers its folder, so only Brazil, with both files, is found.
    w->Scan(movies() + QStringLiteral("/Brazil/b1.avi"), true); // a dropped file: its folder
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(titles(*w->model()), QStringList { QStringLiteral("Brazil:2") });
    w->Scan(movies());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(w->model()->isAdded(0));
    EXPECT_FALSE(w->model()->isAdded(1));
}

TEST_F(MultiMovieTest, MissingAndEmptyFolders)
{
    TMultiMoviefrm w(nullptr, settings);
    // A missing folder is reported at once with its path, and no scan starts.
    w.Scan(dir.path() + QStringLiteral("/none"));
    EXPECT_FALSE(w.IsScanning());
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts()[0].contains(QStringLiteral("/none")));
    QDir().mkpath(movies());
    QSignalSpy done(&w, &TMultiMoviefrm::ScanFinished);
    // An empty folder finishes with no movies, leaving run and delete all disabled.
    w.Scan(movies());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(w.model()->movieCount(), 0);
    EXPECT_FALSE(w.multisrc_Run->isEnabled());
    EXPECT_FALSE(w.multisrc_DeleteAll->isEnabled());
}

TEST_F(MultiMovieTest, DragMovesFilesBetweenMovies)
{
    auto w = scanned();
    MultiMovieModel &m = *w->model();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Builds drag data for one file row, held in a unique_ptr so each one is freed.
    const auto drag = [&m](int movie, int file) {
        return std::unique_ptr<QMimeData>(m.mimeData({ m.index(file, 0, m.index(movie, 0)) }));
    };
    EXPECT_EQ(m.mimeData({ m.index(0, 0) }), nullptr); // movies do not move
    // Onto itself: refused.
    auto self = drag(1, 0);
    // A file dropped onto its own row is refused.
    EXPECT_FALSE(m.canDropMimeData(self.get(), Qt::CopyAction, -1, -1, m.index(0, 0, m.index(1, 0))));
    // Brazil's b2 onto Heat: its last file.
    auto data = drag(1, 1);
    // Dropped on a movie row, the file goes to the end of that movie and becomes current, and
    // Brazil keeps one file.
    ASSERT_TRUE(m.dropMimeData(data.get(), Qt::CopyAction, -1, -1, m.index(2, 0)));
    EXPECT_TRUE(m.index(2, 0, m.index(2, 0)).data().toString().endsWith(QStringLiteral("b2.avi")));
    EXPECT_EQ(w->tree()->currentIndex(), m.index(2, 0, m.index(2, 0)));
    // Alien's only file onto Heat's first file: before it; Alien goes, the rest renumbers.
    data = drag(0, 0);
    // Dropped on a file row, the file goes in before it. Alien, left empty, is removed, so the
    // rows shift to Brazil 0, Heat 1 with four files and The Matrix 2, and the status reads "2 /
    // 3" for Heat.
    ASSERT_TRUE(m.dropMimeData(data.get(), Qt::CopyAction, -1, -1, m.index(0, 0, m.index(2, 0))));
    EXPECT_EQ(titles(m),
              (QStringList { QStringLiteral("Brazil:1"), QStringLiteral("Heat:4"),
                             QStringLiteral("The Matrix:1") }));
    EXPECT_TRUE(m.index(0, 0, m.index(1, 0)).data().toString().endsWith(QStringLiteral("alien.avi")));
    EXPECT_EQ(w->statusText(0), QStringLiteral(" Total : 2 / 3"));
    // Within a movie: the last file before the second.
    data = drag(1, 3);
    // With an explicit row under a movie, the file moves to that position inside it: b2, Heat's
    // fourth file, becomes its second.
    ASSERT_TRUE(m.dropMimeData(data.get(), Qt::CopyAction, 1, 0, m.index(1, 0)));
    EXPECT_TRUE(m.index(1, 0, m.index(1, 0)).data().toString().endsWith(QStringLiteral("b2.avi")));
    // Between movies: refused.
    data = drag(1, 0);
    // A drop between movie rows, at the root, is refused.
    EXPECT_FALSE(m.canDropMimeData(data.get(), Qt::CopyAction, 1, 0, QModelIndex()));
}

TEST_F(MultiMovieTest, EditDeleteAndClearAll)
{
    auto w = scanned();
    MultiMovieModel &m = *w->model();
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(w->multisrc_Edit->isEnabled());
    // Movie titles can be edited; file rows cannot.
    EXPECT_TRUE(m.setData(m.index(0, 0), QStringLiteral("Aliens")));
    EXPECT_EQ(m.title(0), QStringLiteral("Aliens"));
    EXPECT_FALSE(m.setData(m.index(0, 0, m.index(1, 0)), QStringLiteral("x")));

    w->tree()->setCurrentIndex(m.index(1, 0)); // Brazil
    // Delete asks first. No keeps Brazil; Yes removes it, and the confirmation text is checked
    // among the shown messages.
    MessageBox::setNextAnswer(QMessageBox::No);
    w->multisrc_Delete->trigger();
    EXPECT_EQ(m.movieCount(), 4);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    w->multisrc_Delete->trigger();
    EXPECT_EQ(titles(m),
              (QStringList { QStringLiteral("Aliens:1"), QStringLiteral("Heat:2"),
                             QStringLiteral("The Matrix:1") }));
    EXPECT_TRUE(MessageBox::shownTexts().contains(QStringLiteral("Are you Sure Delete This Record?")));
    w->tree()->setCurrentIndex(m.index(2, 0));
    // Three movies remain with The Matrix now at row 2, so the status reads "3 / 3".
    EXPECT_EQ(w->statusText(0), QStringLiteral(" Total : 3 / 3"));

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Deleting all empties the tree and disables run and delete.
    w->multisrc_DeleteAll->trigger();
    EXPECT_EQ(m.movieCount(), 0);
    EXPECT_FALSE(w->multisrc_Run->isEnabled());
    EXPECT_FALSE(w->multisrc_Delete->isEnabled());
}

TEST_F(MultiMovieTest, RunAddsMoviesUntilTheEditorIsCancelled)
{
    auto w = scanned();
    MultiMovieModel &m = *w->model();
    // addMovie stands in for the editor. Each call takes the next answer, and false acts as a
    // cancelled editor that ends the run.
    QList<bool> answers { true, true, false };
    QStringList asked;
    // Each call records title and file count, and checks that run is disabled and the asked movie
    // is current while the editor is open.
    w->addMovie = [&](const QString &title, const QStringList &files) {
        asked << title + u'=' + QString::number(files.size());
        EXPECT_FALSE(w->multisrc_Run->isEnabled());
        EXPECT_EQ(m.title(w->tree()->currentIndex().row()), title);
        return answers.isEmpty() ? true : answers.takeFirst();
    };
    w->tree()->setCurrentIndex(m.index(0, 0));
    // Starting at Alien, Alien and Brazil are accepted and Heat is cancelled, so Heat stays
    // unadded and run is enabled again.
    w->Run();
    EXPECT_EQ(
        asked,
        (QStringList { QStringLiteral("Alien=1"), QStringLiteral("Brazil=2"), QStringLiteral("Heat=2") }));
    EXPECT_TRUE(m.isAdded(0));
    EXPECT_TRUE(m.isAdded(1));
    EXPECT_FALSE(m.isAdded(2));
    EXPECT_TRUE(w->multisrc_Run->isEnabled());
    // Added movies are shown in italics.
    EXPECT_EQ(m.data(m.index(0, 0), Qt::FontRole).value<QFont>().italic(), true);

    // A start on an added movie does nothing.
    asked.clear();
    w->tree()->setCurrentIndex(m.index(0, 1 - 1, m.index(1, 0))); // Brazil's first file
    // Starting on Brazil, already added, asks nothing at all.
    w->Run();
    EXPECT_TRUE(asked.isEmpty());
    // From the first: the added ones are passed over.
    w->tree()->setCurrentIndex(m.index(0, 0));
    w->Run();
    EXPECT_TRUE(asked.isEmpty()); // Alien is added: the run ends at once
    w->tree()->setCurrentIndex(m.index(2, 0));
    w->Run();
    EXPECT_EQ(asked, (QStringList { QStringLiteral("Heat=2"), QStringLiteral("The Matrix=1") }));
}

TEST_F(MultiMovieTest, OpenExecuteAndInformation)
{
    auto w = scanned();
    MultiMovieModel &m = *w->model();
    QList<QUrl> opened;
    QStringList shown;
    // openUrl and showInfo replace the desktop open and the information box, and record their
    // arguments here.
    w->openUrl = [&](const QUrl &url) {
        opened << url;
    };
    w->showInfo = [&](const QString &text) {
        shown << text;
    };
    w->tree()->setCurrentIndex(m.index(2, 0)); // Heat: its first file
    // With a movie selected, open directory and execute act on its first file: the CD1 folder and
    // the file itself.
    w->multisrc_OpenDirectory->trigger();
    w->multisrc_ExecuteFile->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].toLocalFile(), movies() + QStringLiteral("/Heat (1995)/CD1"));
    EXPECT_EQ(opened[1].toLocalFile(), movies() + QStringLiteral("/Heat (1995)/CD1/heat1.avi"));
    // Double-clicking a file shows its information, with lines ending in CR LF; the 5-byte file is
    // shown as "0 KB".
    Q_EMIT w->tree()->doubleClicked(m.index(1, 0, m.index(2, 0)));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("FileName  \t: heat2.avi\r\n\r\nFileSize  \t: 0 KB\r\n\r\n"
                                                   "Path      \t: ")))
        << qPrintable(shown[0]);
}

TEST(MultiMovieSizes, InformationBoxSizeTexts)
{
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    // The unit steps up once the value reaches 824 of the larger unit's smaller one. So 843775
    // bytes (823.99 KB) shows as 824 KB, while 843776 = 824 x 1024 becomes 0.8 MB, and the same
    // step at 824 x 1048576 gives 0.8 GB.
    const std::pair<qint64, const char *> cases[] = {
        { 0, "0 KB" },
        { 843775, "824 KB" },
        { 843776, "0.8 MB" },
        { 864026623, "824 MB" },
        { 864026624, "0.8 GB" },
        { 5368709120, "5 GB" },
        { 1610612736LL * 1000, "1,500 GB" },
    };
    // Large values stay in whole gigabytes with the locale's grouping: 1610612736 x 1000 bytes is
    // 1500 GB, written 1,500.
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(scanSizeText(bytes, c), QString::fromLatin1(text)) << bytes;
    // 1610612736 bytes is 1.5 x 2^30, so 1.5 GB, written with the German decimal comma.
    EXPECT_EQ(scanSizeText(1610612736, QLocale(QLocale::German)), QStringLiteral("1,5 GB"));
}

TEST_F(MultiMovieTest, EscEndsTheScanKeepingWhatWasFound)
{
    for (const char *f : { "A/a.avi", "B/b.avi", "C/c.avi" })
        file(QString::fromLatin1(f));
    TMultiMoviefrm w(nullptr, settings);
    std::atomic_bool release { false }, entered { false };
    // The listable hook runs on the scan thread for each folder. For B it signals entry and then
    // spins until released, holding the scan inside B.
    w.scanRun().SetListable([&](const QByteArray &folder) {
        if (folder.endsWith("/B")) {
            entered = true;
            while (!release)
                std::this_thread::yield();
        }
        return true;
    });
    QSignalSpy done(&w, &TMultiMoviefrm::ScanFinished);
    w.Scan(movies());
    while (!entered)
        QCoreApplication::processEvents();
    // Esc arrives while B is being listed. The scan stops before C and keeps A and B, so run is
    // enabled.
    QTest::keyClick(w.tree(), Qt::Key_Escape);
    release = true;
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(titles(*w.model()), (QStringList { QStringLiteral("A:1"), QStringLiteral("B:1") }));
    EXPECT_TRUE(w.multisrc_Run->isEnabled());
}

TEST_F(MultiMovieTest, CloseDuringAHangingScan)
{
    file(QStringLiteral("A/a.avi"));
    file(QStringLiteral("B/b.avi"));
    auto w = std::make_unique<TMultiMoviefrm>(nullptr, settings);
    std::atomic_bool release { false }, entered { false }, left { false };
    // The same hold in B as above, with left set once the scan thread leaves the hook.
    w->scanRun().SetListable([&](const QByteArray &folder) {
        if (folder.endsWith("/B")) {
            entered = true;
            while (!release)
                std::this_thread::yield();
            left = true;
        }
        return true;
    });
    w->show();
    w->Scan(movies());
    while (!entered)
        QCoreApplication::processEvents();
    // Esc stops at the next folder; Close does not wait for the worker at all.
    w->close();
    // Close ends the scanning state at once, while the worker is still held in B.
    EXPECT_FALSE(w->IsScanning());
    // The window is destroyed before the worker is released.
    w.reset();
    release = true;
    // Waiting for the worker to leave the hook and then running events lets anything it posts
    // arrive after the window is gone; the test passes if that does not crash.
    while (!left)
        std::this_thread::yield();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Run under Xvfb with ORVIK_SCREENSHOT_DIR set: the window after a scan, one
// movie expanded and one added.
TEST_F(MultiMovieTest, Screenshot)
{
    // The screenshot is taken only when a target folder is given.
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    // Each file is 700 << 20 = 734,003,200 bytes, so the tree shows sizes in the hundreds of
    // megabytes.
    for (const char *f : { "Lost/Season 1/01/pilot.avi", "Lost/Season 1/02/walkabout.avi",
                           "Amélie (2001)/amelie.mkv", "Blade.Runner.1982.Final.Cut/blade.runner.avi",
                           "Movie [2004]/movie.avi", "2001 A Space Odyssey/odyssey.mkv" })
        file(QString::fromUtf8(f), 700 << 20);
    auto w = scanned();
    MultiMovieModel &m = *w->model();
    w->addMovie = [](const QString &, const QStringList &) {
        return true;
    };
    // With the last movie current, the run adds it and ends at the end of the list.
    w->tree()->setCurrentIndex(m.index(m.movieCount() - 1, 0));
    w->Run(); // the last movie: added
    w->tree()->expand(m.index(5, 0)); // Heat
    w->tree()->setCurrentIndex(m.index(1, 0, m.index(5, 0)));
    w->resize(420, 440);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/multi-movie-add.png")));
}

TEST_F(MultiMovieTest, CommandOpensOneWindowThatKnowsTheCatalogsFiles)
{
    file(QStringLiteral("Heat/heat.avi"));
    file(QStringLiteral("Alien/alien.avi"));
    const QString path = dir.file(QStringLiteral("Films.ovk"));
    catalog::createCatalogFile(path);
    catalog::CatalogSession session;
    session.open(path);
    catalog::TMovie movie;
    movie.SetField(catalog::fOriginal_Title, QStringLiteral("Heat"));
    // Heat's file is saved in the catalog, so the scan should mark Heat added.
    movie.AddDisc()->VIDEO_FULLPATH = movies() + QStringLiteral("/Heat/heat.avi");
    ASSERT_GT(session.saveMovie(movie, catalog::MovieSaveParts::all()), 0);

    QWidget owner;
    mainwindow::CommandRegistry commands;
    QAction scan;
    DriveScanCommand command(&owner, session, settings);
    QStringList added;
    command.addMovie = [&added](const QString &title, const QStringList &) {
        added << title;
        return true;
    };
    command.install(commands, &scan);
    mainwindow::CommandContext context;
    context.catalogOpen = true;
    commands.updateEnabled(context);
    // The scan command needs a writable open catalog; opened read-only, it stays disabled.
    EXPECT_FALSE(scan.isEnabled()); // read-only
    context.writable = true;
    commands.updateEnabled(context);
    EXPECT_TRUE(scan.isEnabled());
    // Triggering opens one window, owned by the widget given to the command.
    scan.trigger();
    TMultiMoviefrm *w = command.window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &owner);
    QSignalSpy done(w, &TMultiMoviefrm::ScanFinished);
    // Opening a folder while the window exists reuses that window and scans the folder.
    EXPECT_EQ(command.open(movies()), w); // a dropped folder: the same window
    ASSERT_TRUE(done.wait(10000));
    ASSERT_EQ(titles(*w->model()), (QStringList { QStringLiteral("Alien:1"), QStringLiteral("Heat:1") }));
    EXPECT_FALSE(w->model()->isAdded(0));
    EXPECT_TRUE(w->model()->isAdded(1)); // its file is in the catalog
    w->tree()->setCurrentIndex(w->model()->index(0, 0));
    // The run from Alien adds it and passes over Heat, already in the catalog.
    w->Run();
    EXPECT_EQ(added, QStringList { QStringLiteral("Alien") });
    w->close(); // freed when closed
    // The closed window is deleted later. Sending the deferred deletes frees it, and the command
    // then reports no window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(command.window(), nullptr);
}

} // namespace
