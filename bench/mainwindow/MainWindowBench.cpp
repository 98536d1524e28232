#include "catalog/CatalogGenerator.h"
#include "catalog/DataModule.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/FieldIds.h"
#include "catalog/MovieRec.h"
#include "catalog/MovieSQL.h"
#include "mainwindow/CardTemplate.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MovieCardSource.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/MovieListSort.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

using namespace catalog;
using namespace mainwindow;

namespace {

constexpr int kMovies = 100000;

// One generated catalog for the run; ORVIK_BENCH_CATALOG keeps it between runs.
const QString &benchCatalog()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString kept = qEnvironmentVariable("ORVIK_BENCH_CATALOG");
        if (!kept.isEmpty() && QFile::exists(kept))
            return kept;
        const QString p = kept.isEmpty() ? dir.filePath(QStringLiteral("list.ovk")) : kept;
        generateCatalogFile(p, kMovies);
        return p;
    }();
    return path;
}

struct OpenList
{
    OpenList()
    {
        mm.OpenCatalog(benchCatalog());
        model.setRecords(LoadMovieRecs(mm.Connection()));
    }
    TMM mm;
    MovieListModel model;
};

// The peak of the resident memory that is not file pages (the mapped catalog
// pages do not count), sampled every millisecond while it lives, in MB above
// the size when it started (Linux).
class AnonPeak
{
public:
    AnonPeak()
        : m_start(anonMB())
        , m_peak(m_start)
        , m_thread([this] {
            while (!m_stop.load()) {
                m_peak = std::max(m_peak.load(), anonMB());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    ~AnonPeak() { stop(); }
    double stop()
    {
        m_stop.store(true);
        if (m_thread.joinable())
            m_thread.join();
        m_peak = std::max(m_peak.load(), anonMB());
        return m_peak - m_start;
    }
    double now() const { return anonMB() - m_start; }

private:
    static double anonMB()
    {
        std::ifstream statm("/proc/self/statm");
        long size = 0, resident = 0, shared = 0;
        statm >> size >> resident >> shared;
        return double(resident - shared) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    }
    double m_start;
    std::atomic<double> m_peak;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

OpenList &openList()
{
    static OpenList list;
    return list;
}

// Opening the catalog and filling the list: what the user waits for.
void BM_MainWindow_OpenAndList100k(benchmark::State &state)
{
    benchCatalog();
    double peak = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AnonPeak sampler;
        state.ResumeTiming();
        TMM mm;
        mm.OpenCatalog(benchCatalog());
        MovieListModel model;
        model.setRecords(LoadMovieRecs(mm.Connection()));
        // The first screen of rows, as the view asks for them.
        for (int r = 0; r < 40; ++r)
            for (int c = 1; c < kListColumnCount; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
        state.counters["rows"] = model.rowCount();
        state.PauseTiming();
        kept = std::max(kept, sampler.now());
        peak = std::max(peak, sampler.stop());
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["kept_MB"] = kept;
}
BENCHMARK(BM_MainWindow_OpenAndList100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the background load: the first screen is what the user
// waits for; the rest arrive while the list is already in use.
void BM_MainWindow_OpenAndShow100k(benchmark::State &state)
{
    benchCatalog();
    const bool all = state.range(0) != 0;
    double peak = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AnonPeak sampler;
        state.ResumeTiming();
        TMM mm;
        mm.OpenCatalog(benchCatalog());
        MovieListModel model;
        model.loadRecords(mm.Connection());
        for (int r = 0; r < 40; ++r)
            for (int c = 1; c < kListColumnCount; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
        if (all)
            model.waitForRecords(); // every record in, as a sort or quick find needs them
        state.counters["rows"] = model.rowCount();
        state.PauseTiming();
        // Memory beyond the mapped file pages: its peak while loading, and
        // what stays once the first screen or every record is in.
        kept = std::max(kept, sampler.now());
        peak = std::max(peak, sampler.stop());
        model.clear();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.counters["kept_MB"] = kept;
    state.SetLabel(all ? "all records" : "first screen");
}
BENCHMARK(BM_MainWindow_OpenAndShow100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MainWindow_SortByColumn100k(benchmark::State &state)
{
    MovieListModel &model = openList().model;
    const int column = int(state.range(0));
    bool ascending = true;
    for (auto _ : state) {
        model.sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        ascending = !ascending;
    }
    state.SetLabel(listColumnCaption(column).toStdString());
}
BENCHMARK(BM_MainWindow_SortByColumn100k)
    ->Arg(4)
    ->Arg(6)
    ->Arg(11)
    ->Arg(17)
    ->Arg(27)
    ->Unit(benchmark::kMillisecond);

// Every record of the generated catalog, for sorts outside the model.
const std::vector<TMovieRec> &allRecords()
{
    static const std::vector<TMovieRec> recs = [] {
        SqlConnection db;
        db.open(benchCatalog());
        return LoadMovieRecs(db);
    }();
    return recs;
}

// A first sort by a field: its keys made (a new sorter each time), then the
// sort, as the list does on a header click (Title and Cast are list columns,
// the plot a long memo text like the cast, the year a number, the entry date
// a date).
void BM_MainWindow_FirstSort100k(benchmark::State &state)
{
    const std::vector<TMovieRec> &recs = allRecords();
    const int field = int(state.range(0));
    std::vector<int> list(recs.size());
    bool ascending = true;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < list.size(); ++i)
            list[i] = int(i);
        MovieListSort sorter;
        state.ResumeTiming();
        sorter.sortByField(recs, list, field, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        benchmark::DoNotOptimize(list.data());
        ascending = !ascending;
        state.PauseTiming();
        sorter = MovieListSort(); // its keys freed outside the timing
        state.ResumeTiming();
    }
    state.SetLabel(FieldColumn(field).toStdString());
}
BENCHMARK(BM_MainWindow_FirstSort100k)
    ->Arg(fOriginal_Title)
    ->Arg(fCast)
    ->Arg(fPlot_Original)
    ->Arg(fYear)
    ->Arg(fEntry_Date)
    ->Unit(benchmark::kMillisecond);

// Opening with a saved sort column: the rows come at once in id order
// (arg 0: the first screen shown), and take the sort order when the
// background load and its sort end (arg 1: waiting for that).
void BM_MainWindow_OpenSorted100k(benchmark::State &state)
{
    benchCatalog();
    const bool all = state.range(0) != 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AnonPeak sampler;
        state.ResumeTiming();
        TMM mm;
        mm.OpenCatalog(benchCatalog());
        MovieListModel model;
        model.setSortState(11, Qt::AscendingOrder); // Cast, the costliest text column
        model.loadRecords(mm.Connection());
        for (int r = 0; r < 40; ++r)
            for (int c = 1; c < kListColumnCount; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
        if (all) {
            QEventLoop wait;
            QObject::connect(&model, &MovieListModel::recordsLoaded, &wait, &QEventLoop::quit);
            if (model.isLoading())
                wait.exec();
        }
        state.counters["rows"] = model.rowCount();
        state.PauseTiming();
        peak = std::max(peak, sampler.stop());
        model.clear();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peak;
    state.SetLabel(all ? "sorted rows in" : "first screen");
}
BENCHMARK(BM_MainWindow_OpenSorted100k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MainWindow_QuickFind100k(benchmark::State &state)
{
    MovieListModel &model = openList().model;
    const int field = int(state.range(0));
    for (auto _ : state) {
        model.quickFind(QStringLiteral("an"), QuickFindMode::Text, field);
        benchmark::DoNotOptimize(model.visibleCount());
    }
    state.counters["found"] = model.visibleCount();
    model.showAll();
}
BENCHMARK(BM_MainWindow_QuickFind100k)
    ->Arg(fOriginal_Title)
    ->Arg(fCast)
    ->Arg(fRunning_Time)
    ->Unit(benchmark::kMillisecond);

// One screen of rows as a scrolling view asks for them, anywhere in the list.
void BM_MainWindow_ScrollPage100k(benchmark::State &state)
{
    MovieListModel &model = openList().model;
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + 40; ++r)
            for (int c = 0; c < kListColumnCount; ++c) {
                const QModelIndex index = model.index(r, c);
                benchmark::DoNotOptimize(model.data(index));
                benchmark::DoNotOptimize(model.data(index, Qt::BackgroundRole));
                benchmark::DoNotOptimize(model.data(index, Qt::CheckStateRole));
            }
        top = (top + 997) % (model.rowCount() - 40);
    }
}
BENCHMARK(BM_MainWindow_ScrollPage100k)->Unit(benchmark::kMicrosecond);

// Positioning the card's own cursor on a movie and rendering its card from a
// template.
void BM_MainWindow_RenderCard100k(benchmark::State &state)
{
    OpenList &list = openList();
    MovieCursor cursor(list.mm.Connection());
    TMovieSQL sql(list.mm, cursor.datasets());
    MovieCardSource source(cursor.datasets(), sql);
    const QString prepared = card::labelPass(
        QStringLiteral(
            "<h1>[$ORIGINAL_TITLE]</h1>[$RATING_STAR10]<p>[$PLOT_ORIGINAL]</p>\r\n[$ITEM_CASTBEGIN]\r\n"
            "[$CAST_ACTOR] [$CAST_CHARACTER]\r\n[$ITEM_CASTEND]\r\n[$ITEM_DISCBEGIN]\r\n[$DISCNAME] "
            "[$VIDEO_CODEC]\r\n"
            "[$ITEM_DISCEND]\r\n[$LABEL_DIRECTOR]: [$DIRECTOR]\r\n"),
        QStringLiteral("en"));
    int row = 0;
    for (auto _ : state) {
        cursor.moveTo(list.model.idAt(row));
        benchmark::DoNotOptimize(card::valuePass(prepared, source));
        row = (row + 7919) % list.model.rowCount();
    }
}
BENCHMARK(BM_MainWindow_RenderCard100k)->Unit(benchmark::kMillisecond);

} // namespace
