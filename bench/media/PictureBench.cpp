// Covers and screenshots: reading and writing a cover, the small pictures of
// a strip of screenshots, and a picture far over the reader's memory limit.
#include "media/PictureFiles.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace media;

namespace {

// A picture with some detail (a flat colour compresses to nothing).
QImage Pattern(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, format);
    image.fill(Qt::darkBlue);
    QPainter p(&image);
    for (int i = 0; i < 40; ++i) {
        p.setPen(QColor::fromHsv((i * 37) % 360, 200, 220));
        p.drawEllipse(QPoint((i * 97) % w, (i * 61) % h), w / 7, h / 9);
    }
    return image;
}

QString WriteJpegFile(const QString &path, const QImage &image)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(85);
    writer.write(image);
    return path;
}

void BM_LoadCover(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = WriteJpegFile(dir.filePath(QStringLiteral("cover.jpg")), Pattern(1000, 1500));
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPicture(path).width());
}
BENCHMARK(BM_LoadCover)->Unit(benchmark::kMillisecond);

void BM_SaveCover(benchmark::State &state)
{
    QTemporaryDir dir;
    const QImage image = Pattern(1000, 1500);
    const QString path = dir.filePath(QStringLiteral("cover.jpg"));
    for (auto _ : state) {
        PictureFileWrites writes;
        writes.WriteJpeg(image, path, kCoverJpegQuality, nullptr);
        writes.Commit();
    }
}
BENCHMARK(BM_SaveCover)->Unit(benchmark::kMillisecond);

// The small pictures of a strip: the first screenful (24) and all 200
// screenshots of 1920 × 1080, each read scaled to 180 × 150.
void BM_ThumbStrip200(benchmark::State &state)
{
    static QTemporaryDir dir;
    static QStringList files;
    if (files.isEmpty()) {
        const QImage shot = Pattern(1920, 1080);
        for (int i = 0; i < 200; ++i)
            files << WriteJpegFile(dir.filePath(QStringLiteral("shot%1.jpg").arg(i)), shot);
    }
    const int count = int(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(LoadThumbnail(files.at(i), QSize(180, 150)).width());
    }
    state.SetLabel(count == 24 ? "first 24" : "all 200");
}
BENCHMARK(BM_ThumbStrip200)->Arg(24)->Arg(200)->Unit(benchmark::kMillisecond);

// 20000 × 20000 JPEG: over the reader's limit, read scaled to 4096 pixels.
void BM_HugeJpeg(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    {
        QImage huge(20000, 20000, QImage::Format_Grayscale8);
        huge.fill(128);
        WriteJpegFile(path, huge);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadPicture(path).width());
}
BENCHMARK(BM_HugeJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
