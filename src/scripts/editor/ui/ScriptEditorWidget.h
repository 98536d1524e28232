#pragma once

#include "catalog/Movie.h"
#include "scripts/ScriptHost.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/editor/DebugSession.h"
#include "scripts/editor/EditorText.h"
#include "scripts/editor/FileManager.h"
#include "scripts/editor/ui/FindDialogs.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TScriptTextEdit;
class TWidgetScriptDialogs;
class TWorkWin;

namespace catalog {
class TMM;
}
namespace scripts {
class TScriptInfo;
class TScriptList;
} // namespace scripts

// What the script editor needs of the program.
struct TScriptEditorSetup
{
    scripts::editor::ScriptKind Kind = scripts::editor::ScriptKind::Information;
    QString ScriptsFolder; // with a trailing separator
    QString CataloguePath; // Scripts.ini
    scripts::TScriptPlaces Places;
    DownloadProxy Proxy;
    catalog::TMM *Catalog = nullptr; // the open catalog (scripts read it through cursors of their own)
    // The main window's current movie (0: none) and how to read a movie: a
    // run takes it as the old values, read only (nothing is merged back).
    std::function<qint64()> CurrentMovieId;
    std::function<bool(qint64 id, catalog::TMovie &movie)> LoadMovie;
    std::function<void(int index, int value)> MovieListAction;
    TWorkWin *Work = nullptr;
    QString LastFolder; // where Open starts (Folders/LastScript); empty: the Scripts folder
    QString LanguageFilter; // LangFilterExcl
    int ListViewStyle = 3; // 3 detailed, else list
};

// The script editor: the "Scripts" page (the list with its language filter
// and the information box) and the "Editor" page (the text, the script's
// options and limitations, messages, watches and the call stack), with the
// file and debugger commands. Information scripts run in a window of their
// own (TScriptEditorWin); import scripts embed this widget in the import
// window.
class TScriptEditorWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TScriptEditorWidget(const TScriptEditorSetup &setup, QWidget *parent = nullptr);
    ~TScriptEditorWidget() override;

    scripts::editor::TDebugSession &Session() { return *m_session; }
    scripts::editor::TFileManager &Files() { return m_files; }
    scripts::TScriptList &List() { return *m_list; }
    scripts::TScriptInfo *Script() const { return m_script; }
    TScriptTextEdit *Editor() const { return m_editor; }
    scripts::editor::ScriptKind Kind() const { return m_setup.Kind; }
    QString Title() const;
    bool Running() const { return m_session->Busy(); }

    // File commands; false when nothing happened (cancelled or failed, the
    // error shown).
    void NewFile();
    bool OpenFile(const QString &path = {});
    bool SaveFile();
    bool SaveFileAs(const QString &path = {});
    void DeleteFile();
    void EditProperties();
    void ShowPage(int page); // 0 Scripts, 1 Editor

    // Debugger commands.
    void RunScript();
    void StopScript();
    void ToggleBreakpoint();
    void StepInto();
    void StepOver();
    void RunToCursor();
    void Evaluate();
    void WatchValue();
    void GoToMessage(int index);

    // The window is closing: false while the user keeps it (unsaved changes
    // kept). While a script runs it is stopped first and closeAfterRun
    // follows when the run has ended.
    bool MayClose();
    // Stores the field ticks of the current script and writes Scripts.ini.
    void Finish();
    QString LanguageFilter() const;
    int ListViewStyle() const { return m_viewStyle; }
    // The folder of the file opened or saved last (for Folders/LastScript).
    const QString &LastFolder() const { return m_setup.LastFolder; }

    // Seams (defaults: the program's windows).
    std::function<bool(const QString &title, const QString &prompt, QString &value)> askText;
    std::function<bool(const QString &title, const QStringList &items, int &index)> askChoice;
    std::function<scripts::editor::TFileManager::Answer()> askSave;
    std::function<void(const QUrl &url)> openUrl;
    // The properties window (tests answer it).
    std::function<void(class TScriptPropertiesWin &window)> propertiesRunner;

    // Actions and widgets (tests drive them).
    QToolBar *toolBar;
    QAction *actPageScripts, *actPageEditor;
    QAction *actNew, *actOpen, *actSave, *actSaveAs, *actDelete, *actProperties;
    QAction *actFind, *actFindNext, *actReplace, *actGoTo, *actHelp;
    QAction *actRun, *actStop, *actBreakpoint, *actClearBreakpoints, *actTraceInto, *actStepOver,
        *actRunToCursor, *actEvaluate, *actWatch;
    QAction *actWatchRemove, *actWatchClear, *actWatchCopy;
    QAction *actScriptDelete, *actRefresh, *actOpenDirectory, *actViewList, *actViewDetailed;
    QAction *actLangAll, *actLangNone;
    QMenu *menuLanguage;
    QStackedWidget *pages;
    QTreeWidget *lstScripts;
    QTabWidget *tabInfo;
    QLabel *lblGeneral;
    QPlainTextEdit *txtComments, *txtLicense;
    TScriptTextEdit *m_editor;
    QTreeWidget *lstOptions;
    QPushButton *btnChange, *btnDefaults;
    QGroupBox *grpLimits;
    QListWidget *lstFields;
    QPushButton *btnCheckAll, *btnCheckNone, *btnSaveFields;
    QListWidget *lstMessages, *lstWatches, *lstCallStack;
    QWidget *paneDebug;
    QLabel *lblPath, *lblState;
    QToolButton *btnMessages;

Q_SIGNALS:
    void titleChanged(const QString &title);
    void runningChanged(bool running);
    // A close asked for while a script ran: the run has now ended.
    void closeAfterRun();

private:
    void buildActions();
    void buildScriptsPage(QWidget *page);
    void buildEditorPage(QWidget *page);
    void buildStatusBar(QWidget *bar);
    void updateState();
    void updateTitle();

    // The list page.
    void fillList();
    void addListItem(scripts::TScriptInfo *info);
    void fillLanguageMenu();
    void applyLanguageFilter();
    void showInfo(scripts::TScriptInfo *info);
    void setViewStyle(int style);
    void deleteListedScript();
    scripts::TScriptInfo *selectedScript() const;
    QTreeWidgetItem *itemOf(const scripts::TScriptInfo *info) const;

    // The options and limitations of the current script.
    void setScript(scripts::TScriptInfo *info);
    void fillOptions();
    void changeOption();
    void defaultOptions();
    void fillFields();
    void checkFields(bool on);
    void saveFieldSelection(bool writeCatalogue);

    // Searches.
    void find();
    void findNext();
    void replace();
    void goTo();

    // The run.
    void startRun(scripts::editor::TDebugSession::StartMode mode, int row = 0);
    void onPaused(int row, int col);
    void onResumed();
    void fillMessages();
    void fillWatches();
    void fillCallStack();
    void prepareOldValues();

    bool confirmDiscard();
    void showError(const QString &text);

    TScriptEditorSetup m_setup;
    std::unique_ptr<scripts::TScriptList> m_list;
    std::unique_ptr<TWidgetScriptDialogs> m_dialogs;
    std::unique_ptr<scripts::editor::TDebugSession> m_session;
    scripts::editor::TFileManager m_files;
    scripts::TScriptInfo *m_script = nullptr;
    TSearchOptions m_search;
    QStringList m_langExcluded;
    QByteArray m_iconBytes;
    bool m_iconChanged = false;
    bool m_closeAfterRun = false;
    bool m_loading = false;
    int m_viewStyle = 3;
};
