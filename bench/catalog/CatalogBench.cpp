/*
 * Benchmarks catalog work on one generated catalog of 100,000 movies: creating and opening it,
 * loading list records, quick find, loading and saving single movies, grouped and sorted SQL, the
 * id list, a stored filter and the full-text index. catalogPath generates the catalog once, on its
 * first call, and most benchmarks call it before their timed loop, so generation stays out of
 * their timing. records() likewise loads the list records once for the quick-find benchmark.
 * BM_SaveMovie saves into that same file, which later benchmarks open and, with
 * ORVIK_BENCH_CATALOG set, later runs reuse.
 */
#include "catalog/CatalogGenerator.h"
#include "catalog/DataModule.h"
#include "catalog/Filters.h"
#include "catalog/FullText.h"
#include "catalog/IntegerList.h"
#include "catalog/MovieRec.h"
#include "catalog/MovieRecLoader.h"
#include "catalog/MovieStore.h"
#include "catalog/SearchQuery.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace catalog;

namespace {

constexpr int MovieCount = 100000;

// One generated catalog for all benchmarks of the run.
const QString &catalogPath()
{
    // Static, so the directory and a catalog generated in it outlive every call and are removed
    // only at program exit.
    static QTemporaryDir dir;
    static const QString path = [] {
        // ORVIK_BENCH_CATALOG names a generated catalog to reuse between runs.
        const QString kept = qEnvironmentVariable("ORVIK_BENCH_CATALOG");
        // A named catalog that already exists is reused as is; a named one that is missing is
        // generated at that path and, lying outside the temporary directory, stays for later runs.
        if (!kept.isEmpty() && QFile::exists(kept))
            return kept;
        const QString p = kept.isEmpty() ? dir.filePath(QStringLiteral("bench.ovk")) : kept;
        generateCatalogFile(p, MovieCount);
        return p;
    }();
    return path;
}

double residentMegabytes()
{
    // Resident size in MiB: the second field of statm counts resident pages, e.g. 25,600 pages of
    // 4,096 bytes give 100. Returns 0 when the file can't be read or has fewer than two fields.
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void BM_CreateCatalog100k(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        // Each iteration generates into a fresh directory, which is deleted as the loop body ends,
        // still inside the timed region.
        generateCatalogFile(dir.filePath(QStringLiteral("create.ovk")), MovieCount, 2);
    }
}
BENCHMARK(BM_CreateCatalog100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenCatalog100k(benchmark::State &state)
{
    // Fetched before the loop so that a first-time generation is not timed.
    const QString path = catalogPath();
    for (auto _ : state) {
        TMM mm;
        mm.OpenCatalog(path);
        // RecordCount is kept alive so the open cannot be optimised away; closing is left out of
        // the timing.
        benchmark::DoNotOptimize(mm.QArchive.RecordCount());
        state.PauseTiming();
        mm.CloseDatabase();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCatalog100k)->Unit(benchmark::kMillisecond);

// Every list record read as the list reads them (TMovieRecLoader: slices
// side by side on connections of their own).
void BM_LoadListRecords100k(benchmark::State &state)
{
    double megabytes = 0;
    for (auto _ : state) {
        // Growth of resident memory across one load; the max keeps the largest growth of any run.
        const double before = residentMegabytes();
        TMovieRecLoader loader(catalogPath());
        std::vector<TMovieRec> recs = loader.take();
        // Freed memory is reused by later runs: the first run tells the size.
        megabytes = std::max(megabytes, residentMegabytes() - before);
        benchmark::DoNotOptimize(recs.data());
        state.PauseTiming();
        // Freeing the records is paused, so the timing holds only the load.
        recs = {};
        state.ResumeTiming();
    }
    state.counters["records_MB"] = megabytes;
}
BENCHMARK(BM_LoadListRecords100k)->Unit(benchmark::kMillisecond);

const std::vector<TMovieRec> &records()
{
    // Loaded once over a connection of its own, which closes when the lambda returns; the first
    // call comes before the timed loop.
    static const std::vector<TMovieRec> recs = [] {
        SqlConnection db;
        db.open(catalogPath());
        return LoadMovieRecs(db);
    }();
    return recs;
}

void BM_QuickFind100k(benchmark::State &state)
{
    const auto &recs = records();
    size_t hits = 0;
    for (auto _ : state) {
        // Searches the original titles of all records for "GHT"; hits reports the count of the
        // last run.
        const std::vector<int> found = QuickFindMovieRecs(recs, fOriginal_Title, QStringLiteral("GHT"));
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_QuickFind100k)->Unit(benchmark::kMillisecond);

void BM_LoadMovie(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    // A fixed seed gives the same sequence of positions each run; bounded yields 0 to 99,999.
    QRandomGenerator rng(5);
    TMovie movie;
    for (auto _ : state) {
        mm.QArchive.MoveTo(int(rng.bounded(MovieCount)));
        LoadMovieFromArchive(mm, movie);
        benchmark::DoNotOptimize(movie.DiscCount());
    }
}
BENCHMARK(BM_LoadMovie)->Unit(benchmark::kMicrosecond);

void BM_SaveMovie(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    QRandomGenerator rng(6);
    TMovie movie;
    for (auto _ : state) {
        // Positioning, loading and the comment edit are paused, so only SaveMovie with all parts
        // is timed; seed 6 gives a sequence of its own.
        state.PauseTiming();
        mm.QArchive.MoveTo(int(rng.bounded(MovieCount)));
        LoadMovieFromArchive(mm, movie);
        movie.SetField(fComments, QStringLiteral("Seen again"));
        state.ResumeTiming();
        SaveMovie(mm, movie, MovieSaveParts::all());
    }
}
BENCHMARK(BM_SaveMovie)->Unit(benchmark::kMicrosecond);

} // namespace

// A grouped statistic as the statistics window sends it (the text collation
// folds the groups).
void BM_GroupByCountry100k(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    for (auto _ : state) {
        // The statement is prepared inside the loop, so preparation is timed along with execution;
        // rows counts the groups.
        SqlStatement st = mm.Connection().prepare(QStringLiteral(
            "SELECT A.COUNTRY,Count(*)AS TOTAL FROM ARCHIVE A WHERE A.COUNTRY <> null AND A.COUNTRY <> '' "
            "GROUP BY A.COUNTRY ORDER BY 2 DESC"));
        int rows = 0;
        while (st.step())
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_GroupByCountry100k)->Unit(benchmark::kMillisecond);

// An SQL sort by title with the text collation.
void BM_OrderByTitle100k(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    for (auto _ : state) {
        SqlStatement st =
            mm.Connection().prepare(QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ORIGINAL_TITLE"));
        qint64 sum = 0;
        // Summing every id makes each row be read.
        while (st.step())
            sum += st.int64(0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OrderByTitle100k)->Unit(benchmark::kMillisecond);

// The shared id list: 100,000 ids added, then each looked up.
void BM_IdList100k(benchmark::State &state)
{
    for (auto _ : state) {
        TIntegerList list;
        // The stored ids are multiples of 3 from 3 to 300,000, so of the looked-up ids 1 to
        // 100,000 one in three is found: 33,333 hits, the rest misses.
        for (qint32 id = 1; id <= MovieCount; ++id)
            list.Add(id * 3);
        int found = 0;
        for (qint32 id = 1; id <= MovieCount; ++id)
            found += list.Contains(id) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_IdList100k)->Unit(benchmark::kMillisecond);

// A stored filter with four criteria, its ids into a list.
void BM_RunFilter100k(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    SearchCriteria c;
    c.originalTitle = QStringLiteral("the");
    c.genre = QStringLiteral("drama");
    c.year = QStringLiteral("1990");
    c.yearOp = OperatorCode::Greater;
    // The query is built and encoded once; each iteration only runs it into a new list.
    const SearchQuery q = buildSearch(c, QLocale::c());
    // The value for the added plot condition is appended after the built query's values, so it
    // comes last in the list.
    TFilter f = EncodeFilter(q.sql() + QStringLiteral(" AND A.PLOT_ORIGINAL LIKE :A.PLOT_ORIGINAL"),
                             q.values + QStringList { QStringLiteral("%harbour%") });
    size_t hits = 0;
    for (auto _ : state) {
        TIntegerList ids;
        RunFilter(mm.Connection(), f, ids, QLocale::c());
        hits = size_t(ids.Count());
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_RunFilter100k)->Unit(benchmark::kMillisecond);

// The word index made anew over 100,000 movies (once per catalog).
void BM_BuildFullTextIndex100k(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    for (auto _ : state) {
        // Each iteration drops the orvik_fulltext_ai trigger before calling ensureFullTextIndex;
        // Iterations(1) keeps this to one build per run.
        mm.Connection().executeNative(QStringLiteral("DROP TRIGGER IF EXISTS orvik_fulltext_ai"));
        ensureFullTextIndex(mm.Connection());
    }
}
BENCHMARK(BM_BuildFullTextIndex100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FullTextQuery100k(benchmark::State &state)
{
    TMM mm;
    mm.OpenCatalog(catalogPath());
    size_t hits = 0;
    for (auto _ : state)
        hits = fullTextSearch(mm.Connection(), QStringLiteral("harbour sig")).size();
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_FullTextQuery100k)->Unit(benchmark::kMillisecond);
