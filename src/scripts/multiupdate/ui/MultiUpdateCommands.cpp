/*
 * Wires the Multi Update and Top 250 actions to their windows. install registers each action with
 * an enabling rule and a handler. Each handler builds a fresh TScriptSetup and opens its window
 * modally through RunDialog. OfferedScripts decides which scripts the Multi Update window lists.
 */
#include "scripts/multiupdate/ui/MultiUpdateCommands.h"

#include "catalog/CatalogSession.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "scripts/WebScripts.h"
#include "scripts/multiupdate/ui/Top250Win.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/DialogRunner.h"
#include "update/UpdateSettings.h"

#include <QFileInfo>

namespace scripts::ui {

void MultiUpdateCommands::install(mainwindow::CommandRegistry &commands, QAction *multiUpdateAction,
                                  QAction *top250Action, catalog::CatalogSession &session,
                                  TOrvikMcSettings &settings, QWidget *owner, const QString &appFolder,
                                  TMovieListLinks links, TWorkWin *work)
{
    // settings is captured by reference, so the proxy is read each time a command fires rather
    // than once at install; a changed connection option is picked up on the next use. appFolder
    // and work are copied into the lambda.
    const auto setupNow = [&settings, appFolder, work] {
        TScriptSetup setup;
        setup.AppFolder = appFolder;
        setup.Proxy = ProxyFromSettings(*settings.Options().Connection);
        setup.Work = work;
        return setup;
    };
    commands.add(
        multiUpdateAction, [](const mainwindow::CommandContext &context) { return context.writable; },
        [&session, &settings, owner, links, setupNow] {
            openMultiUpdate(session, settings, owner, setupNow(), links);
        });
    commands.add(
        top250Action, [](const mainwindow::CommandContext &context) { return context.catalogOpen; },
        [&session, &settings, owner, links, setupNow] {
            openTop250(session, settings, owner, setupNow(), links);
        });
}

TWebScriptList MultiUpdateCommands::OfferedScripts(TOrvikMcSettings &settings, const TScriptSetup &setup)
{
    TWebScriptList list = LoadWebScripts(settings.Forms().MovieInfo->WebScripts->Element());
    // When the movie editor's script menu is empty, the shipped scripts are listed instead.
    if (list.isEmpty())
        list = DefaultWebScripts(setup.CataloguePath(), setup.ScriptsFolder());
    // The chart script of the top-250 list sets no movie fields.
    list.removeIf([](const TWebScript &script) {
        // The comparison uses the file name only and ignores case, so the chart script is removed
        // whatever folder it sits in.
        return QFileInfo(script.Path).fileName().compare(QLatin1String(kTop250Script), Qt::CaseInsensitive) ==
            0;
    });
    return list;
}

void MultiUpdateCommands::openMultiUpdate(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                          QWidget *owner, const TScriptSetup &setup,
                                          const TMovieListLinks &links)
{
    // The action's enabling rule is repeated here, so a call from elsewhere with a closed or
    // read-only catalog opens nothing.
    if (!session.isOpen() || session.isReadOnly())
        return;
    TMultiUpdateWin window(owner, session, settings, setup, OfferedScripts(settings, setup), links);
    RunDialog(window);
}

void MultiUpdateCommands::openTop250(catalog::CatalogSession &session, TOrvikMcSettings &settings,
                                     QWidget *owner, const TScriptSetup &setup, const TMovieListLinks &links)
{
    // Top 250 needs only an open catalog, which may be read-only.
    if (!session.isOpen())
        return;
    TTop250Win window(owner, session, settings, setup, links);
    RunDialog(window);
}

} // namespace scripts::ui
