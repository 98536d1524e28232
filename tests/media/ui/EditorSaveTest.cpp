// The editor's discs, cover and screenshots stored in a catalog and read
// back, wired as the main window wires the editor to the open catalog.
#include "catalog/CatalogSession.h"
#include "catalog/Movie.h"
#include "catalog/MovieStore.h"
#include "catalog/Schema.h"
#include "editor/ui/DiscTab.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/PictureArea.h"
#include "editor/ui/ThumbTab.h"
#include "media/MediaReadRun.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Flattens each disc to "name|file|size|codec|episodes", with episodes as "title/plot" joined by
// ';'. One list comparison then checks every disc field these tests set, in order.
QStringList DiscTexts(const TMovie &m)
{
    QStringList out;
    for (int i = 0; i < m.DiscCount(); ++i) {
        const TDisc *d = m.Disc(i);
        QStringList episodes;
        for (int k = 0; k < d->EpisodeCount(); ++k)
            episodes << d->Episode(k)->TITLE + u'/' + d->Episode(k)->PLOT;
        out << d->DISCNAME + u'|' + d->VIDEO_FILENAME + u'|' + QString::number(d->VIDEO_FILESIZE) + u'|' +
                d->VIDEO_CODEC + u'|' + episodes.join(u';');
    }
    return out;
}

} // namespace

TEST(EditorSaveTest, DiscsCoverAndScreenshotsRoundTripThroughTheCatalog)
{
    MessageBox::setNonInteractive(true);
    FileDialog::setNonInteractive(true);
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("Films.ovk"));
    // A fresh catalog file is created on disk and opened through a session, as the main window
    // would do.
    createCatalogFile(path);
    CatalogSession session;
    session.open(path);
    TMM &mm = session.dataModule();

    TMovie first;
    first.SetField(fOriginal_Title, QStringLiteral("Round Trip"));
    for (const char *name : { "Disc A", "Disc B" }) {
        TDisc *d = first.AddDisc();
        d->DISCNAME = QString::fromLatin1(name);
        d->VIDEO_FILENAME = d->DISCNAME + QStringLiteral(".avi");
        d->VIDEO_FILESIZE = 700;
        d->VIDEO_CODEC = QStringLiteral("XviD");
        for (int k = 1; k <= 2; ++k) {
            TEpisode *e = d->AddEpisode();
            e->TITLE = QStringLiteral("E%1").arg(k);
            e->PLOT = QStringLiteral("plot %1").arg(k);
        }
    }
    // The first save writes all parts and returns the new row id, which must be positive.
    const qint64 id = session.saveMovie(first, MovieSaveParts::all());
    ASSERT_GT(id, 0);

    TMovieInfoFrm frm(nullptr);
    frm.SetPictureFolders(mm.PicturesFolder(), mm.ThumbnailsFolder());
    // Thumbnails are written only when the editor reports them changed. The second save below
    // relies on this to leave the screenshot rows alone.
    frm.SetSaveHandler([&](TMovie &movie) {
        MovieSaveParts parts = MovieSaveParts::all();
        parts.Thumbs = frm.ThumbnailsChanged();
        session.saveMovie(movie, parts);
    });
    TMovie movie;
    ASSERT_TRUE(session.loadMovie(id, movie));
    const QStringList before = DiscTexts(movie);
    frm.Load(movie, TMovieInfoFrm::Mode::Edit);
    // No to the file question adds a disc without data, which is stored as "Disc 3||0||": no file,
    // size 0, no codec, no episodes.
    MessageBox::setNextAnswer(QMessageBox::No);
    frm.DiscTab()->AddDisc();
    QImage cover(40, 60, QImage::Format_RGB32);
    cover.fill(Qt::yellow);
    frm.PictureArea()->SetImage(cover);
    const QString shot = dir.file(QStringLiteral("shot.png"));
    QImage(32, 18, QImage::Format_RGB32).save(shot);
    frm.ThumbTab()->AddFiles({ shot });
    // Ok runs the save handler above with the edited movie.
    frm.Ok();

    TMovie stored;
    ASSERT_TRUE(session.loadMovie(id, stored));
    EXPECT_EQ(DiscTexts(stored), before + QStringList { "Disc 3||0||" });
    ASSERT_EQ(stored.ThumbCount(), 1);
    EXPECT_EQ(stored.Thumb(0)->INFOTEXT, QStringLiteral("shot.png"));
    // Thumbnail and cover paths are stored relative to their folders, so each is joined with its
    // folder to check that the file exists.
    EXPECT_TRUE(QFileInfo(QDir(mm.ThumbnailsFolder()).filePath(stored.Thumb(0)->PATH)).isFile());
    ASSERT_FALSE(stored.Field(fPicture).isEmpty());
    EXPECT_TRUE(QFileInfo(QDir(mm.PicturesFolder()).filePath(stored.Field(fPicture))).isFile());

    // Saved again untouched: the same discs in the same order, the
    // screenshot rows as they were.
    frm.Load(stored, TMovieInfoFrm::Mode::Edit);
    // Ok on the reloaded, unchanged movie saves again with thumbnails not flagged as changed.
    frm.Ok();
    TMovie again;
    ASSERT_TRUE(session.loadMovie(id, again));
    EXPECT_EQ(DiscTexts(again), DiscTexts(stored));
    ASSERT_EQ(again.ThumbCount(), 1);
    EXPECT_EQ(again.Thumb(0)->THUMBNAILID, stored.Thumb(0)->THUMBNAILID);
    // One file in the thumbnails folder shows the untouched save wrote no second copy of the
    // screenshot.
    EXPECT_EQ(QDir(mm.ThumbnailsFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    session.close();
    MessageBox::setNonInteractive(false);
    FileDialog::setNonInteractive(false);
}
