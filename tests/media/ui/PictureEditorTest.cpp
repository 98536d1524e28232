// The movie picture and the screenshots in the editor, the files its OK
// writes, and the preview and viewer windows.
#include "catalog/Movie.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/PictureArea.h"
#include "editor/ui/ThumbTab.h"
#include "media/PictureFiles.h"
#include "media/ui/ImagePreview.h"
#include "media/ui/ImageViewer.h"
#include "media/ui/InputBox.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace catalog;

namespace {

// Parent folders are created first, so tests can name files in folders that do not exist yet. The
// path is returned so the call can sit inside an expression.
QString WritePicture(const QString &path, QSize size, const char *format = "jpeg")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QImageWriter writer(path, format);
    writer.write(image);
    return path;
}

// Only files are listed, hidden ones included and folders left out. Sorting by name lets the
// result be compared with literal lists.
QStringList FilesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Each test gets a temporary folder where Pictures holds old.jpg as the cover and Thumbnails holds
// kept.jpg and gone.jpg. It also gets a movie with three screenshot records, the third without a
// file, and an editor bound to both folders.
class PictureEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The dialogs take answers queued with setNextAnswer and setNextResult instead of waiting
        // for a user. Message texts are recorded for the checks.
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
        // Shell requests are captured and reported as done, so no outside program starts. The
        // SaveAll test reads the last target.
        SetShellInterceptor([this](const ShellRequest &r) {
            opened << r.target;
            return true;
        });
        pictures = dir.file(QStringLiteral("Pictures"));
        thumbs = dir.file(QStringLiteral("Thumbnails"));
        WritePicture(pictures + QStringLiteral("/old.jpg"), QSize(100, 150));
        WritePicture(thumbs + QStringLiteral("/kept.jpg"), QSize(64, 48));
        WritePicture(thumbs + QStringLiteral("/gone.jpg"), QSize(64, 48));
        // A title with non-ASCII letters drives the generated names checked as "Agacli.Yol-42.".
        movie.SetField(fOriginal_Title, QStringLiteral("Ağaçlı Yol"));
        movie.SetField(fPicture, QStringLiteral("old.jpg"));
        // Records 11 to 13 get info texts "text 11" to "text 13". missing.jpg has no file on disk.
        for (auto [id, name] : { std::pair { 11, "kept.jpg" }, { 12, "gone.jpg" }, { 13, "missing.jpg" } }) {
            TThumb *t = movie.AddThumb();
            t->THUMBNAILID = id;
            t->PATH = QString::fromLatin1(name);
            t->INFOTEXT = QStringLiteral("text %1").arg(id);
        }
        frm = std::make_unique<TMovieInfoFrm>(nullptr);
        frm->SetSettings(&settings);
        // The third argument supplies the number used in generated file names. It always returns
        // 42 here, which keeps those names predictable.
        frm->SetPictureFolders(pictures, thumbs, [] { return qint64(42); });
    }
    void TearDown() override
    {
        // These hooks are static, so they are reset here to keep one test's answers and
        // interceptor from leaking into the next.
        InputBox::SetAnswer({});
        SetShellInterceptor({});
        MessageBox::setNonInteractive(false);
        FileDialog::setNonInteractive(false);
    }

    // dir is declared first, so it is built before settings, which uses its paths. It is also
    // destroyed after frm and settings.
    testsupport::TempDir dir;
    TOrvikMcSettings settings { dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/' };
    QString pictures, thumbs;
    TMovie movie;
    std::unique_ptr<TMovieInfoFrm> frm;
    // This collects the targets passed to the shell interceptor.
    QStringList opened;
};

} // namespace

TEST_F(PictureEditorTest, TwoNewScreenshotsAndADeletedOneAfterOk)
{
    // Edit mode loads the movie's fields, cover and screenshot records into the form. The
    // thumbnail tab is filled only when EnsureLoaded runs, as it would be when the tab is first
    // shown.
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    TThumbTab *tab = frm->ThumbTab();
    EXPECT_FALSE(tab->IsLoaded()) << "loaded when first shown";
    tab->EnsureLoaded();
    // Of the three records, only kept.jpg and gone.jpg have files, so two items remain.
    ASSERT_EQ(tab->Count(), 2) << "the missing file is left out";
    // Panel 0 is the one-based position over the count. Panel 1 describes the selected picture's
    // size and format.
    EXPECT_EQ(tab->Panel(0), QStringLiteral("1 / 2"));
    EXPECT_EQ(tab->Panel(1), QStringLiteral("64x48x16b jpeg"));

    const QString a = WritePicture(dir.file(QStringLiteral("in/a.png")), QSize(30, 20), "png");
    const QString b = WritePicture(dir.file(QStringLiteral("in/b.jpg")), QSize(30, 20));
    const QString fake = dir.write(QStringLiteral("in/fake.jpg"), "no picture");
    // Three files are chosen at once. fake.jpg has a picture extension but text content, so it is
    // refused as it is added, with one message. The other two are appended: 2 + 2 = 4 items.
    FileDialog::setNextResult(QStringList { a, fake, b });
    tab->FromFile();
    EXPECT_EQ(tab->Count(), 4) << "the fake is refused at once";
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    // The folder of the chosen files is remembered as the PictureOpen folder.
    EXPECT_EQ(settings.Folders().Path(FolderId::PictureOpen), dir.file(QStringLiteral("in")));

    // The order is now kept, gone, a, b. After the delete with Yes, it is kept, a, b.
    tab->Select(1); // gone.jpg
    MessageBox::setNextAnswer(QMessageBox::Yes);
    tab->DeleteItem();
    // Moving b up gives kept, b, a. The info text edit then applies to b.
    tab->Select(2); // b.jpg
    tab->Move(-1);
    // The callback fills the text and returns true, standing for a confirmed input box.
    InputBox::SetAnswer([](const QString &, QString &text) {
        text = QStringLiteral("renamed");
        return true;
    });
    tab->EditInfoText();
    EXPECT_TRUE(frm->ThumbnailsChanged());

    // Ok commits the tab. gone.jpg is deleted from disk, and a and b are copied into Thumbnails
    // under generated names, which leaves three files.
    frm->Ok();
    EXPECT_FALSE(QFileInfo::exists(thumbs + QStringLiteral("/gone.jpg")));
    ASSERT_EQ(movie.ThumbCount(), 3);
    EXPECT_EQ(movie.Thumb(0)->PATH, QStringLiteral("kept.jpg"));
    EXPECT_EQ(movie.Thumb(1)->INFOTEXT, QStringLiteral("renamed"));
    // The generated name is the title folded to ASCII, with the space as a dot, then "-" and 42
    // from the number source given in SetUp.
    EXPECT_TRUE(movie.Thumb(1)->PATH.startsWith(QLatin1String("Agacli.Yol-42.")));
    // A new screenshot with an unedited info text gets its source file name as that text.
    EXPECT_EQ(movie.Thumb(2)->INFOTEXT, QStringLiteral("a.png"));
    EXPECT_EQ(FilesIn(thumbs).size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(media::LoadPicture(QDir(thumbs).filePath(movie.Thumb(i)->PATH)).isNull());
    EXPECT_EQ(movie.Field(fPicture), QStringLiteral("old.jpg")) << "picture untouched";
}

TEST_F(PictureEditorTest, AFailedSaveLeavesOldFilesAndRemovesNewOnes)
{
    // Every save throws, so Ok has to undo its file work and show the exception text.
    frm->SetSaveHandler([](TMovie &) { throw std::runtime_error("disk full"); });
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    QImage cover(20, 30, QImage::Format_RGB32);
    cover.fill(Qt::blue);
    frm->PictureArea()->SetImage(cover);
    frm->ThumbTab()->EnsureLoaded();
    frm->ThumbTab()->AddFiles({ WritePicture(dir.file(QStringLiteral("in/c.jpg")), QSize(10, 10)) });
    frm->ThumbTab()->Select(1);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    frm->ThumbTab()->DeleteItem(); // gone.jpg
    // The old cover bytes are kept so the test can show they were not overwritten, even though a
    // new cover was set.
    const QByteArray oldCover = testsupport::readAll(pictures + QStringLiteral("/old.jpg"));
    frm->Ok();
    EXPECT_TRUE(MessageBox::shownTexts().contains(QStringLiteral("disk full")));
    // After the failure, gone.jpg is still present and the copy of c.jpg is gone. The Pictures
    // folder holds only the untouched old.jpg.
    EXPECT_EQ(FilesIn(thumbs), (QStringList { "gone.jpg", "kept.jpg" }));
    EXPECT_EQ(FilesIn(pictures), QStringList { "old.jpg" });
    EXPECT_EQ(testsupport::readAll(pictures + QStringLiteral("/old.jpg")), oldCover);
}

TEST_F(PictureEditorTest, CoverReplacedUnderItsNameDeletedAndPasted)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    TPictureArea *area = frm->PictureArea();
    ASSERT_FALSE(area->Image().isNull());
    // The cover area starts at the JPEG quality constant for covers.
    EXPECT_EQ(area->Quality(), media::kCoverJpegQuality);
    EXPECT_TRUE(area->actSaveAs->isEnabled());

    // Nothing in the clipboard: a message, no change.
    QGuiApplication::clipboard()->clear();
    // The clipboard is empty, so FromClipboard only shows the message and leaves the area
    // unchanged.
    area->FromClipboard();
    EXPECT_TRUE(MessageBox::shownTexts().contains(Tr("There is no image in the Clipboard.")));
    EXPECT_FALSE(area->IsChanged());
    // A file address in the clipboard gives its picture.
    auto *data = new QMimeData;
    // The clipboard holds a list of local file URLs rather than an image. The picture is read from
    // the file, and setMimeData hands ownership of data to the clipboard.
    data->setUrls(
        { QUrl::fromLocalFile(WritePicture(dir.file(QStringLiteral("in/p.png")), QSize(7, 9), "png")) });
    QGuiApplication::clipboard()->setMimeData(data);
    area->FromClipboard();
    EXPECT_EQ(area->Image().size(), QSize(7, 9));
    // A cover that already has a stored name is rewritten under that name.
    frm->Ok();
    EXPECT_EQ(movie.Field(fPicture), QStringLiteral("old.jpg")) << "same name, file replaced";
    EXPECT_EQ(media::LoadPicture(pictures + QStringLiteral("/old.jpg")).size(), QSize(7, 9));

    // Deleting the cover and confirming clears fPicture on Ok and removes old.jpg from Pictures.
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    frm->PictureArea()->DeletePicture();
    frm->Ok();
    EXPECT_TRUE(movie.Field(fPicture).isEmpty());
    EXPECT_TRUE(FilesIn(pictures).isEmpty());

    // A hostile stored name is never touched.
    dir.write(QStringLiteral("secret.jpg"), "mine");
    // The stored name points outside the Pictures folder.
    movie.SetField(fPicture, QStringLiteral("../secret.jpg"));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    // A name outside the folder is not loaded, so the area starts empty.
    EXPECT_TRUE(frm->PictureArea()->Image().isNull());
    frm->PictureArea()->SetImage(QImage(5, 5, QImage::Format_RGB32));
    // The new cover gets a generated name rather than the stored one, and secret.jpg keeps its
    // bytes.
    frm->Ok();
    EXPECT_EQ(testsupport::readAll(dir.file(QStringLiteral("secret.jpg"))), QByteArray("mine"));
    EXPECT_TRUE(movie.Field(fPicture).startsWith(QLatin1String("Agacli.Yol-42.")));
}

TEST_F(PictureEditorTest, MainPictureFromAScreenshotAndPastedScreenshotsGoAtClose)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    TThumbTab *tab = frm->ThumbTab();
    tab->EnsureLoaded();
    QImage shot(33, 22, QImage::Format_RGB32);
    shot.fill(Qt::red);
    // The clipboard image is pasted into the tab. It is written as a file at once, becoming item 2
    // after kept and gone.
    QGuiApplication::clipboard()->setImage(shot);
    tab->FromClipboard();
    ASSERT_EQ(tab->Count(), 3);
    const QString pasted = tab->ItemPath(2);
    EXPECT_TRUE(QFileInfo::exists(pasted));
    // MainPicture copies the selected screenshot into the cover area. It switches to the movie
    // info tab and marks the picture as changed.
    tab->MainPicture();
    EXPECT_EQ(frm->PictureArea()->Image().size(), QSize(33, 22));
    EXPECT_EQ(frm->Tabs()->currentIndex(), int(editor::MovieTab::MovieInfo));
    EXPECT_TRUE(frm->PictureChanged());
    // Cancelling removes the file written by the paste. The Thumbnails folder returns to its two
    // original files.
    frm->reject();
    EXPECT_FALSE(QFileInfo::exists(pasted));
    EXPECT_EQ(FilesIn(thumbs), (QStringList { "gone.jpg", "kept.jpg" })) << "Cancel writes nothing";
}

TEST(ImageWindowsTest, PreviewShowsTheFileOrTheEditorsPicture)
{
    testsupport::TempDir dir;
    const QString file = WritePicture(dir.file(QStringLiteral("a.jpg")), QSize(640, 480));
    QImage source(50, 40, QImage::Format_RGB32);
    source.fill(Qt::white);
    TImagePreviewf preview(nullptr);
    // Without the fourth argument the file is shown. Status 0 describes the file's picture, status
    // 2 is its path, and executing the file is allowed.
    preview.Load(file, source, QStringLiteral("Film (1999)"));
    EXPECT_TRUE(preview.ShowsFile());
    EXPECT_EQ(preview.StatusText(0), QStringLiteral("640x480x16b jpeg"));
    EXPECT_EQ(preview.StatusText(2), file);
    EXPECT_TRUE(preview.actExecuteFile->isEnabled());
    // With true, the source image is shown instead. The status then has only its dimensions, and
    // execute is disabled because no file backs it.
    preview.Load(file, source, QStringLiteral("Film"), true);
    EXPECT_FALSE(preview.ShowsFile());
    EXPECT_EQ(preview.Image().size(), QSize(50, 40));
    EXPECT_EQ(preview.StatusText(0), QStringLiteral("50x40"));
    EXPECT_FALSE(preview.actExecuteFile->isEnabled());
}

TEST(ImageWindowsTest, ViewerStepsAndSlideshowWithAndWithoutRepeat)
{
    testsupport::TempDir dir;
    QList<TImageThumbf::Item> items;
    for (int i = 0; i < 3; ++i)
        items << TImageThumbf::Item { WritePicture(dir.file(QStringLiteral("%1.jpg").arg(i)), QSize(20, 10)),
                                      QStringLiteral("t%1").arg(i) };
    TImageThumbf viewer(nullptr);
    // The start index 1 is shown one-based as "2 / 3". The title gets " - " plus the caption, and
    // with several items the strip is shown.
    viewer.Load(items, 1, QStringLiteral("Film (1999)"));
    EXPECT_EQ(viewer.windowTitle(), Tr("Image Viewer") + QStringLiteral(" - Film (1999)"));
    EXPECT_TRUE(viewer.StripShown());
    EXPECT_EQ(viewer.Panel(0), QStringLiteral("2 / 3"));
    // On the last item, Next is disabled while First stays enabled.
    viewer.Last();
    EXPECT_FALSE(viewer.actNext->isEnabled());
    EXPECT_TRUE(viewer.actFirst->isEnabled());

    // A one-step delay without repeat, started from item 0: two ticks reach item 2. The third tick
    // stays on item 2 and turns auto-advance off.
    viewer.SetDelay(1, false);
    viewer.First();
    viewer.SetAutoAdvance(true);
    EXPECT_TRUE(viewer.AutoAdvance());
    viewer.Tick();
    viewer.Tick();
    EXPECT_EQ(viewer.Current(), 2);
    viewer.Tick();
    EXPECT_EQ(viewer.Current(), 2) << "stops on the last";
    EXPECT_FALSE(viewer.AutoAdvance());

    // With repeat on, a tick on the last item wraps to 0 and auto-advance stays on.
    viewer.SetDelay(1, true);
    viewer.SetAutoAdvance(true);
    viewer.Tick();
    EXPECT_EQ(viewer.Current(), 0) << "Repeat starts again";
    EXPECT_TRUE(viewer.AutoAdvance());

    TImageThumbf single(nullptr);
    // A single item with an empty caption: no strip, the bare window title and no navigation.
    single.Load(items.mid(0, 1), 0, QString());
    EXPECT_FALSE(single.StripShown());
    EXPECT_EQ(single.windowTitle(), Tr("Image Viewer"));
    EXPECT_FALSE(single.actNext->isEnabled());
    EXPECT_FALSE(single.actPrior->isEnabled());
}

TEST_F(PictureEditorTest, SaveAllWritesJpegsAndAsksOnceBeforeReplacing)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    TThumbTab *tab = frm->ThumbTab();
    tab->EnsureLoaded();
    // The tab now holds kept.jpg, gone.jpg and shot.png.
    tab->AddFiles({ WritePicture(dir.file(QStringLiteral("in/shot.png")), QSize(12, 8), "png") });
    const QString out = dir.file(QStringLiteral("out"));
    QDir().mkpath(out);
    // A file named like the first item already exists in the target folder.
    dir.write(QStringLiteral("out/kept.jpg"), "old");
    FileDialog::setNextResult(out);
    // Answering No to the replace question writes nothing at all, not even the names that do not
    // collide.
    MessageBox::setNextAnswer(QMessageBox::No);
    tab->SaveAll();
    EXPECT_EQ(testsupport::readAll(out + QStringLiteral("/kept.jpg")), QByteArray("old"));
    EXPECT_EQ(FilesIn(out), QStringList { "kept.jpg" }) << "No writes nothing";

    MessageBox::clearShownTexts();
    FileDialog::setNextResult(out);
    // With Yes, one question covers every collision, so only one message is recorded after the
    // clear.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    tab->SaveAll();
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    // All three items are written. The PNG is written as shot.jpg.
    EXPECT_EQ(FilesIn(out), (QStringList { "gone.jpg", "kept.jpg", "shot.jpg" }));
    QImageReader reader(out + QStringLiteral("/shot.jpg"));
    reader.setDecideFormatFromContent(true);
    // The format is judged from the content, so the test proves a real JPEG and not just a renamed
    // PNG.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    ASSERT_FALSE(opened.isEmpty());
    // The output folder is opened through the shell as a local file URL, which the fixture's
    // interceptor records.
    EXPECT_EQ(QUrl(opened.last()).toLocalFile(), out);
}
