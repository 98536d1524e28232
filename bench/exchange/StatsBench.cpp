#include "catalog/CatalogGenerator.h"
#include "catalog/CatalogSession.h"
#include "exchange/stats/Statistics.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace catalog;
using namespace exchange::stats;

namespace {

constexpr int MovieCount = 100000;

// One generated catalog for the statistics (ORVIK_BENCH_CATALOG names one to
// reuse between runs, shared with the export benchmarks).
const QString &statsCatalogPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString kept = qEnvironmentVariable("ORVIK_BENCH_CATALOG");
        if (!kept.isEmpty() && QFile::exists(kept))
            return kept;
        const QString p = kept.isEmpty() ? dir.filePath(QStringLiteral("stats.ovk")) : kept;
        generateCatalogFile(p, MovieCount);
        return p;
    }();
    return path;
}

// One statistic by built-in index: its statement and its points, as the
// window runs it.
void BM_Statistic100k(benchmark::State &state)
{
    CatalogSession session;
    session.open(statsCatalogPath(), false, true);
    const Statistic &statistic = BuiltInStatistics().at(int(state.range(0)));
    const QStringList users { QStringLiteral("User1"), QStringLiteral("User2"), QStringLiteral("User3"),
                              QStringLiteral("User4"), QStringLiteral("User5") };
    qsizetype points = 0;
    for (auto _ : state)
        points = RunStatistic(session.dataModule().Connection(), statistic, users).size();
    state.counters["points"] = double(points);
    state.SetLabel(statistic.caption);
}
BENCHMARK(BM_Statistic100k)->DenseRange(0, kStatisticCount - 1)->Unit(benchmark::kMillisecond);

} // namespace
