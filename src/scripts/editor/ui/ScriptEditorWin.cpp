/*
 * Puts the script editor widget in a resizable top-level dialog whose title follows the widget's
 * title. Every way of closing goes through closeEvent, which first asks the widget's MayClose and
 * ignores the close if it refuses; the widget's closeAfterRun later calls close again. The first
 * close that goes through stores the placement, language filter, list style and last script folder
 * in the settings. ScriptEditorSetupFromSettings builds a setup from the program folder and the
 * settings, and OpenScriptEditor runs the window, optionally on one file.
 */
#include "scripts/editor/ui/ScriptEditorWin.h"

#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FormPlacement.h"
#include "update/UpdateSettings.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QVBoxLayout>

TScriptEditorWin::TScriptEditorWin(const TScriptEditorSetup &setup, TOrvikMcSettings *settings,
                                   QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
    , m_editor(new TScriptEditorWidget(setup, this))
    , m_settings(settings)
{
    setWindowTitle(u' ' + m_editor->Title());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    resize(900, 650);
    // With null settings nothing is restored, and the window keeps the 900×650 size set above.
    if (m_settings)
        RestorePlacement(this, m_settings->Forms().Form(FormId::ScriptEditor));
    connect(m_editor, &TScriptEditorWidget::titleChanged, this,
            [this](const QString &title) { setWindowTitle(u' ' + title); });
    // Queued, so close runs only after the widget has finished handling the end of the run, not
    // from inside its own signal.
    connect(m_editor, &TScriptEditorWidget::closeAfterRun, this, &QWidget::close, Qt::QueuedConnection);
}

TScriptEditorWin::~TScriptEditorWin() = default;

// QDialog::reject would hide the dialog without a close event; calling close() sends Escape
// through the same MayClose and storing steps.
void TScriptEditorWin::reject()
{
    // Escape and the window's close button come here: the same checks.
    close();
}

void TScriptEditorWin::closeEvent(QCloseEvent *event)
{
    if (!m_editor->MayClose()) {
        event->ignore();
        return;
    }
    // closeEvent can run more than once (for example after a refused close followed by
    // closeAfterRun), so Finish and the settings writes happen only once.
    if (!m_finished) {
        m_finished = true;
        m_editor->Finish();
        if (m_settings) {
            StorePlacement(this, m_settings->Forms().Form(FormId::ScriptEditor));
            TSettingsScriptEditorOptions &options = *m_settings->Forms().ScriptEditor;
            options.SetLangFilterExcl(m_editor->LanguageFilter());
            options.SetListViewStyle(m_editor->ListViewStyle());
            // An empty folder leaves the stored LastScript path as it was.
            if (!m_editor->LastFolder().isEmpty())
                m_settings->Folders().SetPath(FolderId::LastScript, m_editor->LastFolder());
        }
    }
    event->accept();
    // Sets the Rejected result and ends the dialog, because accepting the event alone only closes
    // the window.
    QDialog::done(QDialog::Rejected);
}

// Leaves Catalog, CurrentMovieId, LoadMovie, MovieListAction and Work unset for the caller; the
// file names are appended directly to AppFolder().
TScriptEditorSetup ScriptEditorSetupFromSettings(TOrvikMcSettings &settings)
{
    TScriptEditorSetup setup;
    const QString folder = AppFolder();
    setup.ScriptsFolder = folder + QStringLiteral("Scripts/");
    setup.CataloguePath = folder + QStringLiteral("Scripts.ini");
    setup.Places.ScriptsFolder = setup.ScriptsFolder;
    setup.Proxy = ProxyFromSettings(*settings.Options().Connection);
    setup.LanguageFilter = settings.Forms().ScriptEditor->LangFilterExcl();
    setup.ListViewStyle = settings.Forms().ScriptEditor->ListViewStyle();
    setup.LastFolder = settings.Folders().Path(FolderId::LastScript);
    return setup;
}

void OpenScriptEditor(QWidget *parent, TOrvikMcSettings &settings, const TScriptEditorSetup &setup,
                      const QString &file)
{
    TScriptEditorWin window(setup, &settings, parent);
    // The result of OpenFile is not checked, so the window opens whether or not the file loaded.
    if (!file.isEmpty())
        window.Editor()->OpenFile(file);
    RunDialog(window);
}
