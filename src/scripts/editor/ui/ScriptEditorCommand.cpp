#include "scripts/editor/ui/ScriptEditorCommand.h"

#include "catalog/CatalogSession.h"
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
        return std::max<qint64>(0, window.list()->selectedId());
    };
    setup.LoadMovie = [&window](qint64 id, catalog::TMovie &movie) {
        return window.session().loadMovie(id, movie);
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
    window.commands().add(
        window.actions().scriptEditor, [](const mainwindow::CommandContext &) { return true; },
        [&window, &settings] { openScriptEditorOn(window, settings, QString()); });
}
