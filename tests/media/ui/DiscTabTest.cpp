// The movie editor's "Disc && Avi" tab: discs from dropped, chosen and
// folder-found videos read off the user-interface thread, the disc and
// episode commands and their enabling rules.
#include "editor/ui/DiscTab.h"

#include "catalog/Movie.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "editor/ui/MovieInfoFrm.h"
#include "media/FolderWalker.h"
#include "media/MediaReadRun.h"
#include "media/MediaReader.h"
#include "media/ui/InputBox.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTabBar>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace catalog;

namespace {

// Stands in for the library: every file gives its name as the codec.
media::MediaValues FakeRead(const QString &path)
{
    media::MediaValues v;
    v.fullPath = path;
    v.fileName = QFileInfo(path).fileName();
    v.fileSizeMB = 1536;
    v.videoCodec = QStringLiteral("codec of ") + v.fileName;
    v.resolution = QStringLiteral("640x480");
    return v;
}

void WaitForReads(TDiscTab &tab)
{
    QElapsedTimer t;
    t.start();
    while (tab.IsReading() && t.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
}

class DiscTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English));
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
        tab.ReadRun().SetReader(FakeRead);
        tab.SetSettings(&settings);
        tab.SetMovie(&movie);
    }
    void TearDown() override
    {
        SetEntryDialogRunner({});
        InputBox::SetAnswer({});
        MessageBox::setNonInteractive(false);
        FileDialog::setNonInteractive(false);
        QLocale::setDefault(QLocale::system());
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < movie.DiscCount(); ++i)
            names << movie.Disc(i)->DISCNAME + u'=' + movie.Disc(i)->VIDEO_FILENAME;
        return names;
    }

    testsupport::TempDir dir;
    TOrvikMcSettings settings { dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/' };
    TMovie movie;
    TDiscTab tab;
};

} // namespace

TEST_F(DiscTabTest, DroppedVideosOfAnyLetterCaseBecomeDiscsAndTheFirstTabIsShown)
{
    tab.AddFiles({ QStringLiteral("/v/a.avi"), QStringLiteral("/v/b.AVI"), QStringLiteral("/v/cover.jpg"),
                   QStringLiteral("/v/c.mkv") });
    EXPECT_TRUE(tab.IsReading());
    EXPECT_TRUE(tab.Progress()->isVisible());
    WaitForReads(tab);
    EXPECT_EQ(Names(), (QStringList { "Disc 1=a.avi", "Disc 2=b.AVI", "Disc 3=c.mkv" }));
    EXPECT_EQ(tab.CurrentDisc(), 0);
    EXPECT_FALSE(tab.Progress()->isVisible());
    EXPECT_EQ(tab.Value("lbVCodec"), QStringLiteral("codec of a.avi"));
    EXPECT_EQ(tab.Value("lbFileSize"), QStringLiteral("1.50 GB"));
    EXPECT_EQ(tab.Disc_TabSet->count(), 3);
    EXPECT_TRUE(tab.IsChanged());
    EXPECT_EQ(settings.Folders().Path(FolderId::Media), QStringLiteral("/v"));
}

TEST_F(DiscTabTest, CancelStopsAfterTheCurrentFileAndKeepsTheDiscsRead)
{
    // The reader runs off the user-interface thread, and the blocking queued call makes it wait
    // until the cancel has been handled on the GUI thread. So the cancel is in place before the
    // first file's result comes back, and the test expects that file kept and no later file read.
    tab.ReadRun().SetReader([this](const QString &path) {
        // The user presses Cancel while the first file is read.
        QProgressDialog *progress = tab.Progress();
        QMetaObject::invokeMethod(
            progress, [progress] { Q_EMIT progress->canceled(); }, Qt::BlockingQueuedConnection);
        return FakeRead(path);
    });
    tab.AddFiles({ QStringLiteral("/v/1.avi"), QStringLiteral("/v/2.avi"), QStringLiteral("/v/3.avi") });
    WaitForReads(tab);
    EXPECT_EQ(Names(), QStringList { "Disc 1=1.avi" });
}

TEST_F(DiscTabTest, AddEditAndDeleteDiscsAskFirst)
{
    // Cancel adds nothing; No adds a disc without data; Yes with a chosen file reads it.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    // Cancel at the question leaves the movie without discs. With no disc, the edit and episode
    // commands stay disabled.
    tab.AddDisc();
    EXPECT_EQ(movie.DiscCount(), 0);
    EXPECT_FALSE(tab.tb_editdisc->isEnabled());
    EXPECT_FALSE(tab.actAddEpisode->isEnabled());
    MessageBox::setNextAnswer(QMessageBox::No);
    // No adds a disc without video data, which is why the first name below has nothing after '='.
    tab.AddDisc();
    const QString video = dir.write(QStringLiteral("film.avi"), "x");
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextResult(video);
    // Yes opens the file dialog, whose preset answer is the file written just above. Its read
    // fills the second disc, which becomes the current one.
    tab.AddDisc();
    WaitForReads(tab);
    EXPECT_EQ(Names(), (QStringList { "Disc 1=", "Disc 2=film.avi" }));
    EXPECT_EQ(tab.CurrentDisc(), 1);

    // Renamed: the next disc is still numbered by the count.
    InputBox::SetAnswer([](const QString &prompt, QString &text) {
        // The rename box is preset with the current disc's name, "Disc 2", and this answer
        // replaces it with "Bonus".
        EXPECT_EQ(prompt, Tr("Disc Name : "));
        EXPECT_EQ(text, QStringLiteral("Disc 2"));
        text = QStringLiteral("Bonus");
        return true;
    });
    // No to the re-read question after renaming keeps the disc's video data.
    MessageBox::setNextAnswer(QMessageBox::No);
    tab.EditDisc();
    EXPECT_EQ(tab.Disc_TabSet->tabText(1), QStringLiteral("Bonus"));
    EXPECT_EQ(tab.Value("lbFilename"), QStringLiteral("film.avi")) << "data kept";
    MessageBox::setNextAnswer(QMessageBox::No);
    // Three discs exist after this add, so the new one is "Disc 3" even though the second disc no
    // longer bears that name.
    tab.AddDisc();
    EXPECT_EQ(Names(), (QStringList { "Disc 1=", "Bonus=film.avi", "Disc 3=" }));

    // Re-read into the shown disc: its name stays, the data are replaced.
    tab.Disc_TabSet->setCurrentIndex(0);
    // The box is accepted with its text untouched, so the first disc keeps its name while Yes and
    // the chosen file replace its data.
    InputBox::SetAnswer([](const QString &, QString &) { return true; });
    MessageBox::setNextAnswer(QMessageBox::Yes);
    FileDialog::setNextResult(video);
    tab.EditDisc();
    WaitForReads(tab);
    EXPECT_EQ(Names(), (QStringList { "Disc 1=film.avi", "Bonus=film.avi", "Disc 3=" }));
    EXPECT_EQ(tab.Value("lbVCodec"), QStringLiteral("codec of film.avi"));

    MessageBox::setNextAnswer(QMessageBox::No);
    // The first disc is still current. No keeps all three; Yes removes it and leaves Bonus first.
    tab.DeleteDisc();
    EXPECT_EQ(movie.DiscCount(), 3);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    tab.DeleteDisc();
    EXPECT_EQ(Names(), (QStringList { "Bonus=film.avi", "Disc 3=" }));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Deleting all clears the tabs and the shown path, and delete is disabled because no disc is
    // left to act on.
    tab.DeleteAllDiscs();
    EXPECT_EQ(movie.DiscCount(), 0);
    EXPECT_EQ(tab.Disc_TabSet->count(), 0);
    EXPECT_TRUE(tab.lbVideoFullPath->text().isEmpty());
    EXPECT_FALSE(tab.tb_deletedisc->isEnabled());
}

TEST_F(DiscTabTest, MultiDiscAddWalksTheFolderForVideos)
{
    // The walk goes into subfolders, takes .divx and .avi, and skips notes.txt. The empty files
    // are never opened because FakeRead is in use.
    dir.write(QStringLiteral("m/x.divx"), "");
    QDir().mkpath(dir.file(QStringLiteral("m/sub")));
    dir.write(QStringLiteral("m/sub/y.avi"), "");
    dir.write(QStringLiteral("m/notes.txt"), "");
    FileDialog::setNextResult(dir.file(QStringLiteral("m")));
    tab.MultiDiscAdd();
    WaitForReads(tab);
    EXPECT_EQ(Names(), (QStringList { "Disc 1=x.divx", "Disc 2=y.avi" }));
    // The remembered media folder follows the last video found, here the subfolder.
    EXPECT_EQ(settings.Folders().Path(FolderId::Media), dir.file(QStringLiteral("m/sub")));
}

TEST_F(DiscTabTest, EpisodesAddEditMoveAndDelete)
{
    MessageBox::setNextAnswer(QMessageBox::No);
    // Episodes need a disc, so one disc without data is added first.
    tab.AddDisc();
    int n = 0;
    // The runner stands in for the modal episode dialog: it fills the fields and returns true as
    // if OK were pressed, and n numbers the titles 1, 2, 3.
    SetEntryDialogRunner([&n](TCustomWin &w) {
        EXPECT_EQ(w.Page(), editor::EntryPage::Episode);
        w.eEpisodeTitle->setText(QStringLiteral("Episode %1").arg(++n));
        w.eEpisodePlot->setPlainText(QStringLiteral("Plot %1").arg(n));
        return true;
    });
    for (int i = 0; i < 3; ++i)
        tab.AddEpisode();
    const TDisc *d = movie.Disc(0);
    ASSERT_EQ(d->EpisodeCount(), 3);
    // Each added episode becomes the current row, so after three the last row is current and Down
    // is disabled while Up is not.
    EXPECT_EQ(tab.ListView3->currentItem()->text(1), QStringLiteral("Episode 3"));
    EXPECT_FALSE(tab.actEpisodeDown->isEnabled()) << "last row";
    EXPECT_TRUE(tab.actEpisodeUp->isEnabled());

    // Moving the current episode up by one swaps Episode 3 with Episode 2 in the disc. It also
    // renumbers the first column and keeps the row colours alternating, so rows 0 and 1 differ.
    tab.MoveEpisode(-1);
    EXPECT_EQ(d->Episode(1)->TITLE, QStringLiteral("Episode 3"));
    EXPECT_EQ(tab.ListView3->topLevelItem(1)->text(0), QStringLiteral("2"));
    EXPECT_EQ(tab.ListView3->topLevelItem(1)->text(1), QStringLiteral("Episode 3"));
    EXPECT_NE(tab.ListView3->topLevelItem(0)->background(0), tab.ListView3->topLevelItem(1)->background(0));
    tab.ListView3->setCurrentItem(tab.ListView3->topLevelItem(0));
    EXPECT_FALSE(tab.actEpisodeUp->isEnabled()) << "first row";

    // The edit dialog is titled for editing and comes prefilled from the current episode, row 0.
    SetEntryDialogRunner([](TCustomWin &w) {
        EXPECT_EQ(w.windowTitle(), Tr("Edit Episode"));
        EXPECT_EQ(w.eEpisodeTitle->text(), QStringLiteral("Episode 1"));
        w.eEpisodeTitle->setText(QStringLiteral("Pilot"));
        return true;
    });
    tab.EditEpisode();
    EXPECT_EQ(d->Episode(0)->TITLE, QStringLiteral("Pilot"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    // Yes deletes the current episode, Pilot, and the remaining rows are renumbered from 1.
    tab.DeleteEpisode();
    ASSERT_EQ(d->EpisodeCount(), 2);
    EXPECT_EQ(tab.ListView3->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(tab.ListView3->topLevelItem(0)->text(1), QStringLiteral("Episode 3"));

    // Cancel in the dialog changes nothing.
    SetEntryDialogRunner([](TCustomWin &) { return false; });
    // A runner returning false acts as a cancelled dialog, so no episode is added.
    tab.AddEpisode();
    EXPECT_EQ(d->EpisodeCount(), 2);
}

TEST(DiscEditorTest, MediaReadsProposeTitlesAndKeepATypedOne)
{
    MessageBox::setNonInteractive(true);
    TMovieInfoFrm frm(nullptr);
    TMovie movie;
    // The typed title must stay the combo box's current text even after media reads propose
    // others.
    movie.SetField(fOriginal_Title, QStringLiteral("the matrix 1999"));
    frm.Load(movie, TMovieInfoFrm::Mode::Edit);
    frm.DiscTab()->ReadRun().SetReader(FakeRead);
    // Dropping on the editor window switches it to the Disc && Avi tab before the read has
    // finished.
    frm.DropFiles({ QStringLiteral("/m/The_Matrix/the.matrix.1999.avi") });
    EXPECT_EQ(frm.Tabs()->currentIndex(), int(editor::MovieTab::DiscAvi));
    WaitForReads(*frm.DiscTab());
    auto *title = qobject_cast<QComboBox *>(frm.Control(fOriginal_Title));
    ASSERT_TRUE(title);
    // Two proposals are expected from the dropped path, the first being "The Matrix".
    ASSERT_EQ(title->count(), 2);
    EXPECT_EQ(title->itemText(0), QStringLiteral("The Matrix"));
    EXPECT_EQ(title->currentText(), QStringLiteral("the matrix 1999"));
    EXPECT_EQ(movie.DiscCount(), 1);
    MessageBox::setNonInteractive(false);
}

TEST_F(DiscTabTest, PlayerToolsGetTheVideoPathAsOneArgument)
{
    QList<ShellRequest> requests;
    SetShellInterceptor([&requests](const ShellRequest &r) {
        requests << r;
        return true;
    });
    // The parameter string holds the $currentvideopath placeholder, in double quotes, between two
    // other arguments.
    tab.PlayerTools() = { TTool { QStringLiteral("Play"), QStringLiteral("/bin/sh"),
                                  QStringLiteral("/play \"$currentvideopath\" /fullscreen") } };
    tab.BuildPlayerMenu();
    const QList<QAction *> entries = tab.PlayerMenu->actions();
    ASSERT_EQ(entries.size(), 5); // the tool, a separator, Open Directory, a separator, Configure
    EXPECT_EQ(entries.at(0)->text(), QStringLiteral("Play"));
    EXPECT_EQ(entries.at(2), tab.actOpenDirectory);
    // Players need a video, so the button stays disabled until a disc is read.
    EXPECT_FALSE(tab.tbsPlayers->isEnabled()) << "no disc";

    // The file name holds a space, a $( ) sequence and single quotes, so any shell-style expansion
    // or splitting of the path would show in the recorded arguments.
    const QString video = dir.write(QStringLiteral("my $(film) 'x'.avi"), "");
    tab.AddFiles({ video });
    WaitForReads(tab);
    EXPECT_TRUE(tab.tbsPlayers->isEnabled());
    // The tool and the directory command both go to the interceptor set above, which records them
    // instead of starting anything.
    entries.at(0)->trigger();
    tab.OpenVideoDirectory();
    SetShellInterceptor({});
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0).kind, ShellRequest::StartProgram);
    // The path arrives as one unchanged argument between the tool's own two, quotes removed.
    EXPECT_EQ(requests.at(0).arguments, (QStringList { "/play", video, "/fullscreen" }));
    EXPECT_EQ(QUrl(requests.at(1).target).toLocalFile(), dir.path());

    // Stored on close, read back by the next window.
    tab.StoreTools();
    // StoreTools writes the list into the shared settings, and a fresh tab given the same settings
    // reads it back.
    TDiscTab other;
    other.SetSettings(&settings);
    EXPECT_EQ(other.PlayerTools(), tab.PlayerTools());
}

TEST_F(DiscTabTest, AReadStoppedForAnotherMovieLeavesBothMoviesAlone)
{
    // Sleeping 30 ms per file keeps the read running long enough for the movie to be switched in
    // the middle of it.
    tab.ReadRun().SetReader([](const QString &path) {
        QThread::msleep(30);
        return FakeRead(path);
    });
    tab.AddFiles({ QStringLiteral("/v/1.avi"), QStringLiteral("/v/2.avi"), QStringLiteral("/v/3.avi") });
    TMovie next;
    // Setting another movie stops the running read. Its results must reach neither the old movie
    // nor the new one, and the progress dialog closes.
    tab.SetMovie(&next);
    WaitForReads(tab);
    EXPECT_EQ(movie.DiscCount(), 0);
    EXPECT_EQ(next.DiscCount(), 0);
    EXPECT_FALSE(tab.Progress()->isVisible());
    // The next read is taken again.
    tab.AddFiles({ QStringLiteral("/v/4.avi") });
    WaitForReads(tab);
    EXPECT_EQ(next.DiscCount(), 1);
}

TEST_F(DiscTabTest, MultiDiscAddReadsFilesWhoseNamesAreNotUtf8)
{
    // An empty reader makes the tab use the media library itself, so real file contents are read.
    tab.ReadRun().SetReader({}); // the library itself
    const QString folder = dir.file(QStringLiteral("latin1"));
    QDir().mkpath(folder);
    // The name is built as raw bytes appended to the encoded folder, never passing through a
    // QString, so the file on disk keeps a byte name that is not UTF-8.
    const QByteArray name = QFile::encodeName(folder) + QByteArray("/caf\xe9.avi");
    const QByteArray bytes =
        testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/media/data/tiny.avi")));
    // POSIX open takes the byte name as it is, and the bytes copied in are those of a small AVI
    // sample from the test data.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    FileDialog::setNextResult(folder);
    tab.MultiDiscAdd();
    WaitForReads(tab);
    ASSERT_EQ(movie.DiscCount(), 1);
    EXPECT_EQ(movie.Disc(0)->VIDEO_CODEC, QStringLiteral("MPEG-4 Visual"));
    // The walk found and read the file, and its name is stored as readable text.
    EXPECT_EQ(movie.Disc(0)->VIDEO_FILENAME, QStringLiteral("café.avi"));
    // The drive scan hands the stored form over; it opens the same file.
    tab.AddFiles({ media::storedPathOf(name) });
    WaitForReads(tab);
    ASSERT_EQ(movie.DiscCount(), 2);
    EXPECT_EQ(movie.Disc(1)->VIDEO_CODEC, QStringLiteral("MPEG-4 Visual"));
    // The full path keeps the stored form it was given, while the file name is still shown as
    // text.
    EXPECT_EQ(movie.Disc(1)->VIDEO_FULLPATH, media::storedPathOf(name));
    EXPECT_EQ(movie.Disc(1)->VIDEO_FILENAME, QStringLiteral("café.avi"));
    ::unlink(name.constData()); // Qt cannot see it to remove it with the folder
}
