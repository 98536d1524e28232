#pragma once

#include "scripts/multiupdate/ui/MultiUpdateWin.h"

class QAction;
class QWidget;
class TOrvikMcSettings;

namespace mainwindow {
class CommandRegistry;
}

namespace scripts::ui {

// Brings "Multi Update" (enabled while a catalog is open for writing) and
// "IMDB Top 250" (enabled while a catalog is open) to the main window; each
// opens its window modally over `owner`. `appFolder` holds Scripts.ini and
// the Scripts folder.
class MultiUpdateCommands
{
public:
    static void install(mainwindow::CommandRegistry &commands, QAction *multiUpdateAction,
                        QAction *top250Action, catalog::CatalogSession &session, TOrvikMcSettings &settings,
                        QWidget *owner, const QString &appFolder, TMovieListLinks links,
                        TWorkWin *work = nullptr);

    static void openMultiUpdate(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                                const TScriptSetup &setup, const TMovieListLinks &links);
    static void openTop250(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                           const TScriptSetup &setup, const TMovieListLinks &links);
    // The scripts the multi update offers: the movie editor's script menu,
    // or the shipped scripts when none were chosen.
    static TWebScriptList OfferedScripts(TOrvikMcSettings &settings, const TScriptSetup &setup);
};

} // namespace scripts::ui
