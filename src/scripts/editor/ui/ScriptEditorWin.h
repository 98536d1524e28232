#pragma once

#include "scripts/editor/ui/ScriptEditorWidget.h"

#include <QDialog>

class TOrvikMcSettings;

// " Script Editor" for information scripts: the editor widget in a window
// of its own, placed as the settings say (form ScriptEditor). Closing asks
// about unsaved changes; a run (also a paused one) is stopped first and
// the window closes when it has ended.
class TScriptEditorWin : public QDialog
{
    Q_OBJECT
public:
    // `settings` may be null (no placement, filter or list style kept).
    TScriptEditorWin(const TScriptEditorSetup &setup, TOrvikMcSettings *settings, QWidget *parent = nullptr);
    ~TScriptEditorWin() override;

    TScriptEditorWidget *Editor() const { return m_editor; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    TScriptEditorWidget *m_editor;
    TOrvikMcSettings *m_settings;
    bool m_finished = false;
};

// The setup of a run inside the program: the Scripts folder and catalogue
// of the program folder, the proxy and the editor's options from the
// settings. The catalog, the current movie and the movie list are the
// caller's.
TScriptEditorSetup ScriptEditorSetupFromSettings(TOrvikMcSettings &settings);

// Opens the editor modally on `file` (empty: on its script list); the
// LastScript folder remembers the folder of the file opened last.
void OpenScriptEditor(QWidget *parent, TOrvikMcSettings &settings, const TScriptEditorSetup &setup,
                      const QString &file = {});
