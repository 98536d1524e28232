// Tools > Script Editor of the main window: the command is registered, and a
// run takes the movie the list stands on as its old values.
#include "scripts/editor/ui/ScriptEditorCommand.h"

#include "catalog/FieldIds.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/SampleAppFixture.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/MainWindow.h"
#include "scripts/editor/ui/ScriptEditorWin.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "scripts/pascal/Engine.h"
#include "settings/ui/DialogRunner.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace mainwindow;
using namespace testsupport;

namespace {

// SampleAppTest supplies appFolder, settings and catalogPath for a sample catalogue.
class ScriptEditorCommandTest : public SampleAppTest
{
};

TEST_F(ScriptEditorCommandTest, RunsOnTheSelectedMovieWithoutChangingIt)
{
    // Creates the Scripts folder under the app folder for the editor to list.
    QDir().mkpath(appFolder + QStringLiteral("Scripts"));
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    // installScriptEditor registers the scriptEditor action among the window's commands;
    // updateActions is called before its enabled state is checked.
    installScriptEditor(window, *settings);
    ASSERT_TRUE(window.commands().contains(window.actions().scriptEditor));
    window.updateActions();
    EXPECT_TRUE(window.actions().scriptEditor->isEnabled());

    // The selected movie's id goes into the script text, and its stored record is kept to compare
    // with afterwards.
    const qint64 id = window.list()->selectedId();
    ASSERT_GT(id, 0);
    catalog::TMovie before;
    ASSERT_TRUE(window.session().loadMovie(id, before));
    ASSERT_FALSE(before.Field(catalog::fOriginal_Title).isEmpty());

    std::string seen;
    bool shown = false;
    {
        // The runner gets each dialog the command opens and drives the editor inside it before
        // closing it.
        ScopedDialogRunner runner([&](QDialog &dialog) {
            auto *win = qobject_cast<TScriptEditorWin *>(&dialog);
            ASSERT_NE(win, nullptr);
            shown = true;
            TScriptEditorWidget &editor = *win->Editor();
            // (No SetField: the results window runs its own exec, out of a runner's reach.)
            editor.Editor()->setText(
                QStringLiteral("var T: string;\nbegin\n  T := GetField(fOriginal_Title);\n"
                               "  MovieList(fChecked, %1);\nend.")
                    .arg(id));
            editor.RunScript();
            // Reads T back from the engine after the run.
            editor.Session().Host().Engine().getGlobalString("T", seen);
            // Both modified flags are cleared so that closing does not ask about unsaved changes.
            editor.Editor()->setModified(false);
            editor.Files().SetModified(false);
            win->close();
        });
        // The trigger returns after the runner has closed the editor window.
        window.actions().scriptEditor->trigger();
    }
    EXPECT_TRUE(shown);
    // The only checked movie is the one the script named.
    EXPECT_EQ(window.list()->model()->checkedIds(), QList<qint64> { id }); // MovieList() of the script
    EXPECT_EQ(QString::fromStdString(seen), before.Field(catalog::fOriginal_Title));
    catalog::TMovie after;
    ASSERT_TRUE(window.session().loadMovie(id, after));
    EXPECT_EQ(after.Field(catalog::fOriginal_Title),
              before.Field(catalog::fOriginal_Title)); // nothing merged
}

} // namespace
