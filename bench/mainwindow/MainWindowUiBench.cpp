// The main window on a generated catalog of 100,000 movies, as the user has
// it (offscreen): Add through the movie editor up to the new row selected
// with its card, and Delete of the selected movie after the question.
#include "catalog/CatalogGenerator.h"
#include "catalog/FieldIds.h"
#include "editor/ui/MovieInfoFrm.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

using namespace catalog;
using namespace mainwindow;

namespace {

constexpr int kMovies = 100000;

void copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

// A program folder with the staged card template and drop-down values, a
// catalog of its own (Add and Delete change it) and the window on it.
struct WindowOnCatalog
{
    WindowOnCatalog()
    {
        const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        const QString app = dir.path() + QStringLiteral("/app/");
        SetAppFolder(app);
        copyTree(bin + QStringLiteral("Templates/Movie/Default"),
                 app + QStringLiteral("Templates/Movie/Default"));
        QFile::copy(bin + QStringLiteral("DropFields.xml"), app + QStringLiteral("DropFields.xml"));
        const QString kept = qEnvironmentVariable("ORVIK_BENCH_CATALOG");
        catalogPath = dir.path() + QStringLiteral("/movies.ovk");
        if (!kept.isEmpty() && !QFile::exists(kept))
            generateCatalogFile(kept, kMovies);
        if (!kept.isEmpty())
            QFile::copy(kept, catalogPath);
        else
            generateCatalogFile(catalogPath, kMovies);
        MessageBox::setNonInteractive(true);
        settings = std::make_unique<TOrvikMcSettings>(app + QStringLiteral("OrvikMovieCatalog.xml"), app);
        window = std::make_unique<TOrvikMainFrm>(*settings, catalogPath);
        window->resize(1100, 700);
        window->show();
        window->startUp();
        window->list()->model()->waitForRecords();
        link = std::make_unique<MovieEditorLink>(*window, *settings);
        link->install();
        QApplication::processEvents();
    }
    ~WindowOnCatalog()
    {
        link.reset();
        window->close();
        window.reset();
        SetAppFolder(QString());
    }

    // Add with the editor answering OK at once; the new movie's id.
    qint64 addMovie(int n)
    {
        QTimer::singleShot(0, link->editor(), [this, n] {
            auto *title = static_cast<QComboBox *>(link->editor()->Control(fOriginal_Title));
            title->setEditText(QStringLiteral("Added movie %1").arg(n));
            link->editor()->Ok();
        });
        window->updateActions();
        window->actions().add->trigger();
        return window->list()->selectedId();
    }
    // Sorts the list by a column (-1: unsorted, in catalog order).
    void sortBy(int column)
    {
        window->list()->setSort(column, true);
        window->list()->model()->waitForRecords();
        QApplication::processEvents();
    }
    void deleteSelected()
    {
        window->updateActions(); // as the idle timer does
        MessageBox::setNextAnswer(QMessageBox::Yes);
        window->actions().del->trigger();
    }

    QTemporaryDir dir;
    QString catalogPath;
    std::unique_ptr<TOrvikMcSettings> settings;
    std::unique_ptr<TOrvikMainFrm> window;
    std::unique_ptr<MovieEditorLink> link;
};

std::unique_ptr<WindowOnCatalog> &windowHolder()
{
    static std::unique_ptr<WindowOnCatalog> holder;
    return holder;
}

// Made on first use; the window goes before the application object does.
WindowOnCatalog &windowOnCatalog()
{
    if (!windowHolder()) {
        windowHolder() = std::make_unique<WindowOnCatalog>();
        qAddPostRoutine([] { windowHolder().reset(); });
    }
    return *windowHolder();
}

// From the Add command to the new movie selected in the list with its card:
// the editor opens, OK stores the movie, the list takes the new row.
void BM_MainWindow_AddMovie100k(benchmark::State &state)
{
    WindowOnCatalog &w = windowOnCatalog();
    w.sortBy(int(state.range(0)));
    QList<qint64> added;
    int n = 0;
    for (auto _ : state) {
        added << w.addMovie(++n);
        benchmark::DoNotOptimize(w.window->list()->model()->totalCount());
    }
    state.counters["rows"] = w.window->list()->model()->totalCount();
    // The catalog as it was, for the benchmarks that follow.
    for (qint64 id : added) {
        w.window->SelectMovie(id);
        w.deleteSelected();
    }
}
BENCHMARK(BM_MainWindow_AddMovie100k)->Arg(-1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(20);

// Delete of the selected movie (a movie added for it, outside the timing):
// the question answered Yes, the rows deleted, the next movie selected with
// its card.
void BM_MainWindow_DeleteMovie100k(benchmark::State &state)
{
    WindowOnCatalog &w = windowOnCatalog();
    w.sortBy(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.window->SelectMovie(w.addMovie(++n));
        state.ResumeTiming();
        w.deleteSelected();
        benchmark::DoNotOptimize(w.window->list()->model()->totalCount());
    }
    state.counters["rows"] = w.window->list()->model()->totalCount();
}
BENCHMARK(BM_MainWindow_DeleteMovie100k)->Arg(-1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(20);

// A card whose plot is one word of a million letters (a value from a web
// page), shown and laid out at the card panel's width.
void BM_MainWindow_CardLongWord(benchmark::State &state)
{
    const QString page = QStringLiteral("<p>") + QString(1000000, u'w') + QStringLiteral("</p>");
    CardView card;
    card.resize(550, 700);
    card.show();
    for (auto _ : state) {
        card.showPage(page);
        benchmark::DoNotOptimize(card.document()->size());
        state.PauseTiming();
        card.showPage(QString());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindow_CardLongWord)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
