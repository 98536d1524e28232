/*
 * Connects the script editor to the main window. setupFor starts from the settings and, when a
 * catalog is open, adds its data module, file and picture folders. It then adds callbacks for the
 * selected movie, for loading a movie, and for setting check marks in the main list. The callbacks
 * capture the window by reference and check catalogOpen() and list() on each call, so they use the
 * window's state at call time.
 */
#include "scripts/editor/ui/ScriptEditorCommand.h"

#include "catalog/CatalogSession.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "scripts/editor/ui/ScriptEditorWin.h"

#include <QAction>

namespace {

TScriptEditorSetup setupFor(mainwindow::TOrvikMainFrm &window, TOrvikMcSettings &settings)
{
    TScriptEditorSetup setup = ScriptEditorSetupFromSettings(settings);
    catalog::CatalogSession &session = window.session();
    if (window.catalogOpen()) {
        catalog::TMM &mm = session.dataModule();
        setup.Catalog = &mm;
        setup.Places.CatalogFile = session.path();
        setup.Places.PicturesFolder = mm.PicturesFolder();
        setup.Places.ThumbnailsFolder = mm.ThumbnailsFolder();
    }
    setup.CurrentMovieId = [&window]() -> qint64 {
        if (!window.catalogOpen() || !window.list())
            return 0;
        // A negative selected id is clamped to 0, which means no movie.
        return std::max<qint64>(0, window.list()->selectedId());
    };
    setup.LoadMovie = [&window](qint64 id, catalog::TMovie &movie) {
        return window.session().loadMovie(id, movie);
    };
    // MovieList(Index, Value) of scripts: check marks of the main list.
    setup.MovieListAction = [&window](int index, int value) {
        if (!window.catalogOpen() || !window.list())
            return;
        mainwindow::MovieListModel *model = window.list()->model();
        // 0 checks every movie and 1 unchecks all. 2 checks the movie with id `value` and 3
        // unchecks it. Other indexes do nothing.
        switch (index) {
        case 0:
        case 1:
            model->setAllChecked(index == 0);
            break;
        case 2:
        case 3:
            model->setCheckedId(value, index == 2);
            break;
        default:
            break;
        }
    };
    return setup;
}

} // namespace

void openScriptEditorOn(mainwindow::TOrvikMainFrm &window, TOrvikMcSettings &settings, const QString &file)
{
    OpenScriptEditor(&window, settings, setupFor(window, settings), file);
}

void installScriptEditor(mainwindow::TOrvikMainFrm &window, TOrvikMcSettings &settings)
{
    // The predicate always returns true, so the command is never disabled.
    window.commands().add(
        window.actions().scriptEditor, [](const mainwindow::CommandContext &) { return true; },
        [&window, &settings] { openScriptEditorOn(window, settings, QString()); });
}
