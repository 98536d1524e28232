// The drive scan over a generated tree of 10,000 files in 1,000 folders
// (4,000 videos): the walk with keys, titles and grouping, and (with the
// widgets) filling and sorting the window's tree with the result.
#include "media/DriveScan.h"
#include "media/MediaNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>

#ifdef ORVIK_BENCH_SCAN_TREE
#include "media/ui/MultiMovieModel.h"
#endif

using namespace media;

namespace {

// 300 movies with CD1 and CD2 folders (900 folders), 10 series with nine
// season folders each (100); ten files in every folder, four of them videos.
QString scanTree()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        QStringList folders;
        for (int i = 0; i < 300; ++i) {
            const QString movie = QStringLiteral("Movie.Number.%1.%2.DVDRip-GRP").arg(i).arg(1950 + i % 70);
            folders << movie << movie + QStringLiteral("/CD1") << movie + QStringLiteral("/CD2");
        }
        for (int i = 0; i < 10; ++i) {
            const QString show = QStringLiteral("Show %1").arg(i);
            folders << show;
            for (int s = 1; s <= 9; ++s)
                folders << show + QStringLiteral("/Season %1").arg(s);
        }
        static const char *names[] = { "a.avi", "b.mkv", "c.AVI", "d.mpg", "e.nfo",
                                       "f.srt", "g.jpg", "h.txt", "i.sub", "j.idx" };
        for (const QString &f : folders) {
            QDir(dir.path()).mkpath(f);
            for (const char *n : names) {
                QFile file(dir.path() + u'/' + f + u'/' + QString::fromLatin1(n));
                (void)file.open(QIODevice::WriteOnly);
            }
        }
    }
    return dir.path();
}

void BM_DriveScan10k(benchmark::State &state)
{
    const QString root = scanTree();
    scanFolder(root); // warm cache
    qsizetype movies = 0, files = 0;
    for (auto _ : state) {
        const ScanResult result = scanFolder(root);
        movies = result.movies.size();
        files = result.report.files;
        benchmark::DoNotOptimize(result.movies.data());
    }
    state.counters["movies"] = double(movies);
    state.counters["videos"] = double(files);
}
BENCHMARK(BM_DriveScan10k)->Unit(benchmark::kMillisecond);

#ifdef ORVIK_BENCH_SCAN_TREE
void BM_DriveScanTree(benchmark::State &state)
{
    // The files as the worker hands them over, a folder at a time.
    std::vector<QList<ScanFile>> batches;
    WalkOptions options;
    options.accept = [](const QString &name) {
        return isVideoFile(name);
    };
    options.found = [&batches](const std::vector<FoundFile> &batch) {
        QList<ScanFile> files;
        for (const FoundFile &f : batch)
            files << scanFileOf(f);
        batches.push_back(files);
    };
    walkFolder(scanTree(), options);
    double megabytes = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        ui::MultiMovieModel model;
        for (const QList<ScanFile> &batch : batches)
            model.appendFiles(batch);
        model.sort();
        megabytes = std::max(megabytes, double(mallinfo2().uordblks - before) / (1024.0 * 1024.0));
        benchmark::DoNotOptimize(model.movieCount());
    }
    state.counters["heap_MB"] = megabytes;
}
BENCHMARK(BM_DriveScanTree)->Unit(benchmark::kMillisecond);
#endif

} // namespace
