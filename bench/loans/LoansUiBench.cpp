// The loans window opened on a generated catalog of 100,000 movies
// (offscreen), its movie list sorted by title: /0 until the window is shown
// with its rows (in id order while the records load in the background), /1
// until the rows have taken the sorted order, /2 with the records handed
// over from a list that holds them (the main window's) and sorted.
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
    std::vector<catalog::TMovieRec> held;
    if (state.range(0) == 2)
        held = catalog::LoadMovieRecs(session.dataModule().Connection());
    int rows = 0;
    for (auto _ : state) {
        loans::ui::TLoansFrm window(nullptr, session, settings);
        if (state.range(0) == 2)
            window.setMovieSource([&held] { return held; });
        window.show();
        if (state.range(0) == 1)
            window.movies()->waitForRecords();
        QCoreApplication::processEvents();
        rows = window.movies()->rowCount();
        window.close();
    }
    state.counters["movies"] = rows;
}
BENCHMARK(BM_LoansWindowOpen100k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
