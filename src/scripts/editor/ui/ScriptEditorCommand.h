#pragma once

#include <QString>

class TOrvikMcSettings;
namespace mainwindow {
class TOrvikMainFrm;
}

// Tools > "Script Editor" of the main window (the action scriptEditor):
// opens the editor on the script list; runs take the movie the list stands
// on as their old values. Enabled always (scripts need no catalog).
void installScriptEditor(mainwindow::TOrvikMainFrm &window, TOrvikMcSettings &settings);

// The editor opened on one script file (the "Open Script Editor" entry of
// the script-list page of the entry dialog).
void openScriptEditorOn(mainwindow::TOrvikMainFrm &window, TOrvikMcSettings &settings, const QString &file);
