// Screenshots for the documentation, written only when ORVIK_SCREENSHOT_DIR
// names a folder: the editor's "Disc && Avi" and "Thumbnails" tabs, the
// picture preview and the Image Viewer, on pictures drawn here.
#include "catalog/Movie.h"
#include "editor/MovieFields.h"
#include "editor/ui/DiscTab.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/ThumbTab.h"
#include "media/ui/ImagePreview.h"
#include "media/ui/ImageViewer.h"
#include "settings/ProgramSettings.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace catalog;

namespace {

// The event loop runs for about ms milliseconds, so layout, painting and deferred loading can
// finish before a grab. Each processEvents call works for at most 20 ms.
void Settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A made-up scene: sky, hills and a sun.
QString DrawScene(const QString &path, int w, int h, int hue)
{
    // The hue tints the sky gradient and the hills, while the sun keeps one colour. The offsets
    // wrap with % 360; for example, hue 250 gives hills at (250 + 180) % 360 = 70.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 255));
    sky.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 60, 160));
    p.fillRect(image.rect(), sky);
    p.setBrush(QColor::fromHsv(50, 200, 255));
    p.setPen(Qt::NoPen);
    // The sun sits at three quarters of the width and a quarter of the height, with radius h / 8.
    p.drawEllipse(QPoint(w * 3 / 4, h / 4), h / 8, h / 8);
    p.setBrush(QColor::fromHsv((hue + 180) % 360, 160, 90));
    // The hill ellipses are centred on or below the bottom edge, so only their tops show.
    p.drawEllipse(QPoint(w / 4, h), w / 2, h / 2);
    p.drawEllipse(QPoint(w * 3 / 4, h + h / 8), w / 2, h / 2);
    p.end();
    // The scene is saved as JPEG at quality 85.
    image.save(path, "jpeg", 85);
    return path;
}

TEST(Screenshots, DiscsThumbnailsPreviewAndViewer)
{
    // Without the variable the test is skipped. The folder is not created here, so a missing
    // folder makes the saves fail and the final count fall short of 5.
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    testsupport::TempDir dir;
    TOrvikMcSettings settings { dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/' };
    const QString pictures = dir.file(QStringLiteral("Pictures"));
    const QString thumbs = dir.file(QStringLiteral("Thumbnails"));
    QDir().mkpath(pictures);
    QDir().mkpath(thumbs);
    DrawScene(pictures + QStringLiteral("/cover.jpg"), 400, 600, 200);

    TMovie movie;
    movie.SetField(fOriginal_Title, QStringLiteral("Northern Lights"));
    movie.SetField(fYear, QStringLiteral("2019"));
    movie.SetField(fPicture, QStringLiteral("cover.jpg"));
    // Each row fills one disc. size is stored as-is in VIDEO_FILESIZE.
    const struct
    {
        const char *name, *file, *codec, *bitrate, *time;
        int size;
    } discs[] = {
        { "Disc 1", "northern.lights.cd1.mkv", "AVC", "2 480 kb/s", "52 min 10 s", 1536 },
        { "Disc 2", "northern.lights.cd2.mkv", "AVC", "2 512 kb/s", "49 min 47 s", 1023 },
    };
    for (const auto &d : discs) {
        TDisc *disc = movie.AddDisc();
        disc->DISCNAME = QString::fromLatin1(d.name);
        disc->VIDEO_FILENAME = QString::fromLatin1(d.file);
        disc->VIDEO_FULLPATH = QStringLiteral("/media/films/Northern Lights/") + disc->VIDEO_FILENAME;
        disc->VIDEO_FILESIZE = d.size;
        disc->VIDEO_CODEC = QString::fromLatin1(d.codec);
        disc->VIDEO_BITRATE = QString::fromLatin1(d.bitrate);
        disc->VIDEO_RESOLUTION = QStringLiteral("1280x720");
        disc->VIDEO_ASPECTRATIO = QStringLiteral("16:9");
        disc->VIDEO_RUNNINGTIME = QString::fromLatin1(d.time);
        disc->VIDEO_FRAMERATE = QStringLiteral("25.000");
        disc->AUDIO_CODEC = QStringLiteral("AAC LC");
        disc->AUDIO_AVGBITRATE = QStringLiteral("192 kb/s");
        disc->AUDIO_SAMPLERATE = QStringLiteral("48.0 kHz");
        disc->AUDIO_CHANNELS = QStringLiteral("2");
    }
    // The three episodes all go on the first disc.
    for (const char *title : { "Arrival", "The Long Night", "Aurora" }) {
        TEpisode *e = movie.Disc(0)->AddEpisode();
        e->TITLE = QString::fromLatin1(title);
        e->PLOT = QStringLiteral("The crew waits for the lights over the fjord.");
    }
    QList<TImageThumbf::Item> items;
    // Six 1280x720 screenshots use hues 0, 50, ... 250. Each one becomes both a thumbnail record
    // on the movie and a viewer item pointing at the same file.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("shot%1.jpg").arg(i + 1);
        DrawScene(thumbs + u'/' + name, 1280, 720, i * 50);
        TThumb *t = movie.AddThumb();
        t->PATH = name;
        t->INFOTEXT = QStringLiteral("Scene %1").arg(i + 1);
        t->THUMBNAILID = i + 1;
        items << TImageThumbf::Item { thumbs + u'/' + name, t->INFOTEXT };
    }

    QStringList written;
    // Each capture first settles the event loop for 300 ms. Only files whose save succeeded are
    // counted.
    const auto save = [&](QWidget &w, const QString &name) {
        Settle(300);
        const QString file = folder + u'/' + name;
        if (w.grab().save(file))
            written << file;
    };
    TMovieInfoFrm frm(nullptr);
    frm.SetSettings(&settings);
    // No number source is given here, because nothing is committed.
    frm.SetPictureFolders(pictures, thumbs);
    frm.Load(movie, TMovieInfoFrm::Mode::Edit);
    frm.resize(760, 560);
    frm.show();
    // The tab is switched before each grab, so every picture shows a different page of the same
    // form.
    frm.Tabs()->setCurrentIndex(int(editor::MovieTab::DiscAvi));
    save(frm, QStringLiteral("disc-tab.png"));
    frm.Tabs()->setCurrentIndex(int(editor::MovieTab::Thumbnails));
    save(frm, QStringLiteral("thumbnails-tab.png"));
    frm.Tabs()->setCurrentIndex(int(editor::MovieTab::MovieInfo));
    save(frm, QStringLiteral("movie-info-picture.png"));
    frm.hide();

    TImagePreviewf preview(nullptr, &settings);
    // An empty source image and no fourth argument make the preview show the third screenshot's
    // file.
    preview.Load(items.at(2).path, QImage(), QStringLiteral("Northern Lights (2019)"));
    preview.resize(660, 400);
    preview.show();
    save(preview, QStringLiteral("picture-preview.png"));
    preview.hide();

    TImageThumbf viewer(nullptr, &settings);
    viewer.Load(items, 1, QStringLiteral("Northern Lights (2019)"));
    viewer.SetViewStyle(TImageThumbf::Fit);
    viewer.resize(820, 520);
    viewer.show();
    save(viewer, QStringLiteral("image-viewer.png"));
    viewer.hide();
    // Five captures are expected: three editor tabs, the preview and the viewer.
    EXPECT_EQ(written.size(), 5);
}

} // namespace
