/*
 * Runs one script for a movie editor and tracks the run in progress. RunScriptForEditor finds the
 * script's entry in its catalogue's list and builds a host with widget dialogs. It then seeds the
 * old values from the movie, runs the script and merges the results back, copying the picture into
 * the outcome when the merge took it. g_running points at the host only while Run is executing, so
 * CancelRunningScript and ScriptIsRunning can reach it and a second run cannot start.
 * FillSearchMenu builds a menu of web scripts followed by a Configure List entry.
 */
#include "scripts/ui/ScriptRun.h"

#include "scripts/ui/WidgetScriptDialogs.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QMenu>
#include <QPointer>

namespace {
QPointer<scripts::Tclass_PScript> g_running;
}

TScriptRunOutcome RunScriptForEditor(QWidget *owner, const QString &scriptPath, catalog::TMovie &movie,
                                     const TScriptRunSetup &setup)
{
    TScriptRunOutcome outcome;
    // Only one script runs at a time; a call made during a run returns the default outcome at
    // once.
    if (g_running)
        return outcome;
    auto list = scripts::TScriptList::ForFile(setup.CataloguePath, scriptPath);
    scripts::TScriptInfo *info = list->Find(scriptPath);
    if (!info)
        return outcome;
    TWidgetScriptDialogs dialogs(owner, setup.Work);
    scripts::Tclass_PScript host(&dialogs, 2);
    host.SetPlaces(setup.Places);
    host.SetProxy(setup.Proxy);
    host.SetCatalog(setup.Catalog, setup.MovieId);
    host.MovieListAction = setup.MovieListAction;
    // Every modifiable field except Picture gets the movie's current value as its old value.
    for (int id : scripts::ModifiableFields())
        if (id != catalog::fPicture)
            host.Results().OldValues.SetField(id, movie.Field(id));
    if (!host.Load(info))
        return outcome;
    // The host lives on this stack; the pointer is set only after Load succeeds and is cleared as
    // soon as Run returns.
    g_running = &host;
    outcome.Ran = host.Run(true);
    g_running = nullptr;
    if (outcome.Ran) {
        const scripts::TScriptResults &results = host.Results();
        outcome.Merged = scripts::MergeResults(results, movie, &outcome.Picture);
        if (outcome.Picture) {
            outcome.PictureImage = results.Picture;
            outcome.PictureBytes = results.PictureBytes;
            outcome.PictureSuffix = results.PictureSuffix;
        }
    }
    // The list is saved whenever the run kept a field selection, even if the run failed; a failed
    // save is only reported as a warning.
    if (host.SelectionSaved() && !list->Save())
        MessageBox::Warning(owner, Tr("The script list could not be saved: %1").arg(list->Error()));
    return outcome;
}

void CancelRunningScript()
{
    if (g_running)
        g_running->Cancel();
}

bool ScriptIsRunning()
{
    return !g_running.isNull();
}

void FillSearchMenu(QMenu *menu, const scripts::TWebScriptList &scripts,
                    std::function<void(const QString &path)> run, std::function<void()> configure)
{
    menu->clear();
    for (const scripts::TWebScript &script : scripts) {
        QAction *action = menu->addAction(script.Title);
        action->setData(script.Path);
        const QString path = script.Path;
        // Each action captures its own copy of the path, so the callback receives the path of the
        // entry that was clicked.
        QObject::connect(action, &QAction::triggered, menu, [run, path] { run(path); });
    }
    if (!scripts.isEmpty())
        menu->addSeparator();
    QAction *action = menu->addAction(Tr("Configure List"));
    // configure may be empty, and in that case the entry does nothing.
    QObject::connect(action, &QAction::triggered, menu, [configure] {
        if (configure)
            configure();
    });
}
