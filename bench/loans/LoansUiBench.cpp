// The loans window opened on a generated catalog of 100,000 movies
// (offscreen): created, shown, its movie list filled and sorted by title.
#include "catalog/CatalogGenerator.h"
#include "catalog/CatalogSession.h"
#include "loans/ui/LoansFrm.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MovieListModel.h"
#include "settings/FormSettings.h"
#include "settings/ProgramSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_LoansWindowOpen100k(benchmark::State &state)
{
    QTemporaryDir dir;
    QString path = qEnvironmentVariable("ORVIK_BENCH_CATALOG");
    if (path.isEmpty())
        path = dir.filePath(QStringLiteral("movies.ovk"));
    if (!QFile::exists(path))
        catalog::generateCatalogFile(path, 100000);
    catalog::CatalogSession session;
    session.open(path);
    TOrvikMcSettings settings(dir.filePath(QStringLiteral("Orvik.xml")), dir.path() + QLatin1Char('/'));
    settings.Forms().LoansFrmOption->SetFilesSortColumn(mainwindow::colOriginalTitle);
    int rows = 0;
    for (auto _ : state) {
        loans::ui::TLoansFrm window(nullptr, session, settings);
        window.show();
        window.movies()->waitForRecords();
        QCoreApplication::processEvents();
        rows = window.movies()->rowCount();
        window.close();
    }
    state.counters["movies"] = rows;
}
BENCHMARK(BM_LoansWindowOpen100k)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
