/*
 * Times exporting a generated 100,000-movie catalog to CSV, HTML and XLSX, and importing such a
 * CSV into a new catalog. Each benchmark opens a session of its own on the shared catalog. It
 * gives an ExportSource every movie id and the C locale, and limits the output to field ids 1 to
 * 20. Each runs a single iteration. The import benchmark writes its CSV before timing starts,
 * creates a fresh catalog for each iteration outside the timing, and records wall and processor
 * time of reading, converting and writing as counters.
 */
#include "catalog/CatalogGenerator.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/Schema.h"
#include "exchange/CsvExport.h"
#include "exchange/ExportCommand.h"
#include "exchange/HtmlExport.h"
#include "exchange/ImportCommand.h"
#include "exchange/XlsxExport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

using namespace catalog;
using namespace exchange;

namespace {

constexpr int MovieCount = 100000;

// One generated catalog for the export benchmarks (ORVIK_BENCH_CATALOG names
// one to reuse between runs).
const QString &exportCatalogPath()
{
    // Static for the program's life; a named catalog is reused if present, or generated at the
    // named path, where it stays for later runs.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString kept = qEnvironmentVariable("ORVIK_BENCH_CATALOG");
        if (!kept.isEmpty() && QFile::exists(kept))
            return kept;
        const QString p = kept.isEmpty() ? dir.filePath(QStringLiteral("export.ovk")) : kept;
        generateCatalogFile(p, MovieCount);
        return p;
    }();
    return path;
}

QList<int> firstFields()
{
    QList<int> fields;
    // Field ids 1 to 20, the columns used by every export here.
    for (int id = 1; id <= 20; ++id)
        fields << id;
    return fields;
}

void BM_ExportCsv100k(benchmark::State &state)
{
    CatalogSession session;
    session.open(exportCatalogPath(), false, true);
    ExportSource source { session, AllMovieIds(session), {}, QLocale::c() };
    CsvExportOptions options;
    options.columnTitles = true;
    options.fields = firstFields();
    QTemporaryDir out;
    for (auto _ : state)
        ExportCsv(source, out.filePath(QStringLiteral("movies.csv")), options);
}
BENCHMARK(BM_ExportCsv100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportHtml100k(benchmark::State &state)
{
    CatalogSession session;
    session.open(exportCatalogPath(), false, true);
    ExportSource source { session, AllMovieIds(session), {}, QLocale::c() };
    HtmlExportOptions options;
    QString row;
    // One table cell per field, holding its placeholder; the row is then wrapped between the
    // $$ITEM_BEGIN and $$ITEM_END markers inside the table.
    for (int id : firstFields())
        row += QStringLiteral("<td>") + FieldPlaceholder(id) + QStringLiteral("</td>");
    options.templateText =
        QStringLiteral("<table>$$ITEM_BEGIN<tr>") + row + QStringLiteral("</tr>$$ITEM_END</table>");
    QTemporaryDir out;
    for (auto _ : state)
        ExportHtml(source, out.filePath(QStringLiteral("movies.html")), options);
}
BENCHMARK(BM_ExportHtml100k)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportXlsx100k(benchmark::State &state)
{
    CatalogSession session;
    session.open(exportCatalogPath(), false, true);
    ExportSource source { session, AllMovieIds(session), {}, QLocale::c() };
    XlsxExportOptions options;
    options.fields = firstFields();
    QTemporaryDir out;
    for (auto _ : state)
        ExportXlsx(source, out.filePath(QStringLiteral("movies.xlsx")), options);
}
BENCHMARK(BM_ExportXlsx100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// Reads the CSV of fields 1-20 for 100,000 movies, maps it by its titles and
// adds every row to a new catalog (full-text index included).
// Processor time of the process, in milliseconds.
double cpuMs()
{
    // std::clock counts processor time in ticks, scaled to ms, e.g. 2,500,000 ticks at 1,000,000
    // per second give 2,500 ms.
    return double(std::clock()) * 1000.0 / CLOCKS_PER_SEC;
}

void BM_ImportCsv100k(benchmark::State &state)
{
    QTemporaryDir out;
    const QString csv = out.filePath(QStringLiteral("movies.csv"));
    {
        // The session closes at the end of the block, before the timed loop, with the CSV already
        // written.
        CatalogSession session;
        session.open(exportCatalogPath(), false, true);
        ExportSource source { session, AllMovieIds(session), {}, QLocale::c() };
        CsvExportOptions options;
        options.columnTitles = true;
        options.fields = firstFields();
        ExportCsv(source, csv, options);
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new file name per iteration (import1.ovk, import2.ovk, and so on), so each run adds to
        // an empty catalog.
        const QString target = out.filePath(QStringLiteral("import%1.ovk").arg(++run));
        createCatalogFile(target);
        CatalogSession session;
        session.open(target);
        state.ResumeTiming();
        // Wall and processor time of each step (the latter is steadier on a busy machine).
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuMs();
        // Each lap stores the wall time since the previous lap, as restart returns it, and the
        // processor time since then, under counters such as read_ms and read_cpu_ms.
        const auto lap = [&](const std::string &step) {
            state.counters[step + "_ms"] = double(clock.restart());
            const double now = cpuMs();
            state.counters[step + "_cpu_ms"] = now - cpu;
            cpu = now;
        };
        ImportTable table = ReadCsvTable(csv, QStringLiteral(";"));
        MapByHeader(table);
        lap("read");
        QList<ImportProblem> problems;
        std::vector<TMovie> movies = ConvertImportRows(
            table, session.dataModule().Connection().columns(QStringLiteral("ARCHIVE")), &problems);
        lap("convert");
        const QList<qint64> ids = session.addMovies(movies);
        lap("write");
        // The run is marked failed unless exactly 100,000 ids come back and no row reported a
        // problem.
        if (ids.size() != MovieCount || !problems.isEmpty())
            state.SkipWithError("not every movie was imported");
    }
}
BENCHMARK(BM_ImportCsv100k)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
