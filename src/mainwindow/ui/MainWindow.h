#pragma once

#include "catalog/CatalogSession.h"
#include "catalog/MovieSQL.h"
#include "mainwindow/MovieCardSource.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ReopenList.h"
#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class QDockWidget;
class QLabel;
class QProgressBar;
class TOrvikMcSettings;
class TDropFieldSettings;
class TWorkWin;

// The main window: the catalog connection and the objects that live with it,
// the movie list beside the movie card, and the File commands. Catalog
// commands live in CatalogCommands.cpp, the card in MainWindowCard.cpp.

namespace mainwindow {

class CardView;
class ListController;

constexpr int kMainHelpContext = 1002;

// The quick-find entry that searches words in titles, people and plots (kept
// as QuickFindField; older versions read it as Original Title).
constexpr int kFullTextQuickFind = 100;

// What the movie editor is opened for.
enum class EditorMode { Add, Edit };

// A file or folder name as a menu item's text.
QString menuText(const QString &text);

class TOrvikMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    TOrvikMainFrm(TOrvikMcSettings &settings, const QString &commandLineCatalog, QWidget *parent = nullptr);
    ~TOrvikMainFrm() override;

    // The first showing: opens the catalog and the card template. A catalog
    // that does not open leaves the window without one (File > Open and New
    // stay at hand). False when the program should end (the settings are
    // still written by the caller).
    bool startUp();

    // Operations other windows call.
    bool OpenCatalog(const QString &path, bool selectFirst, bool quiet);
    bool ConvertOldCatalog(const QString &path);
    bool NewCatalog();
    void ReloadMovieList();
    void ShowCurrentMovie();
    void SelectMovie(qint64 id);
    void LoadCardTemplate(const QString &path);
    void RenderMovieCard();
    void LoadMainSettings();
    void SaveMainSettings();
    void ApplyDisplayOptions();
    // SaveMainSettings at most once per run (closing, or ending without
    // having shown the window); a failure is shown as a warning.
    void storeSettingsOnce();
    // Narrows the list: to the rows whose quick-find field holds the text,
    // to the ids of the shared id list (Ids), or to none.
    void QuickFind(const QString &text, QuickFindMode mode);

    // A catalog handed over by a second start.
    void receiveHandoff(const QString &path);

    // Files and folders dropped on the window. A first folder goes to the
    // drive scan; otherwise at most kMaxDroppedFiles paths are kept for the
    // movie editor and Add runs.
    static constexpr int kMaxDroppedFiles = 150;
    void dropPaths(const QStringList &paths);
    // Add with these files as the new movie's discs (the drive scan's Run):
    // the id of the movie stored, 0 when the editor was cancelled.
    qint64 addMovieWithFiles(const QStringList &files);
    const QStringList &droppedFiles() const { return m_droppedFiles; }
    std::function<void(const QString &folder)> driveScan;

    // The movie editor comes with its own window; until it is set, Add and
    // Edit stay disabled. It is given the movie to edit (0 to add one) and
    // gives the id of the movie stored with OK, 0 when nothing was stored.
    std::function<qint64(EditorMode mode, qint64 id)> movieEditor;

    // The picture preview window comes with its own window; a left click on
    // the movie's cover picture on the card hands it the picture file and the
    // caption ("%s (%d)" with title and year, or the title alone). Unset, the
    // click does nothing.
    std::function<void(const QString &picturePath, const QString &caption)> picturePreview;

    // State, for tests and other windows.
    const QString &currentCatalogPath() const { return m_catalogPath; }
    const QString &cardTemplatePath() const { return m_templatePath; }
    bool catalogOpen() const { return m_catalogOpen; }
    // A first start, on the sample catalog.
    bool startedWithSample() const { return m_firstRun; }
    catalog::CatalogSession &session() { return m_session; }
    catalog::TMM &dataModule() { return m_mm; }
    // The dock that holds the filter panel.
    QDockWidget *filterDock() const { return m_dockFilter; }
    // The commands other windows register (see CommandRegistry).
    CommandRegistry &commands() { return m_commands; }
    TDropFieldSettings &dropFields() { return *m_dropFields; }
    catalog::TMovieSQL &movieSql() { return m_sql; }
    ListController *list() const { return m_list; }
    CardView *card() const { return m_card; }
    const MainActions &actions() const { return m_actions; }
    QString statusText(int panel) const;
    const QStringList &reopenItems() const { return m_reopen.items(); }
    void updateActions();

    // The display text of a placeholder ("$ORIGINAL_TITLE", "$DATABASEPATH",
    // ...) for the movie the card shows; empty without one.
    QString currentMovieText(const QString &placeholder);

Q_SIGNALS:
    // SaveMainSettings is writing the window's settings: windows that keep
    // settings of their own in the same file write them now.
    void settingsStoring();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDocks();
    void buildStatusBar();
    void connectActions();
    void retranslate();
    void fillQuickFindFields();
    void fillReopenMenu();
    void fillLanguageMenu();
    void fillTemplatesMenu();
    void setWindowTitleFor(const QString &movieTitle);
    void addMovie();
    qint64 addMovieNow();
    void editMovie();
    void deleteMovies();
    void refreshList();
    void copyFromCard();
    void openWebsite();
    void saveAs();
    void compactAndRepair();
    void openCatalogDialog();
    void showAbout();
    void runQuickFind();
    bool coverPictureClicked(const QString &source);
    void retryHandoff();
    void openHandedCatalog(const QString &path);
    // Puts the card's cursor on this movie; false when the catalog has no such movie.
    bool moveToMovie(qint64 id);
    void showMovieCard();
    // The list and the card follow what the session announces.
    void connectSession();
    void moviesChanged(const QList<qint64> &ids);
    void moviesAdded(const QList<qint64> &ids);
    void moviesRemoved(const QList<qint64> &ids);
    void showHint(const QString &tip);
    // Keeps the card's docked size between 100 and what leaves the list room.
    void limitCardDock();

    TOrvikMcSettings &m_settings;
    std::unique_ptr<TDropFieldSettings> m_dropFields;
    catalog::CatalogSession m_session;
    catalog::TMM &m_mm = m_session.dataModule();
    // The card reads its movie on cursors of its own.
    catalog::MovieCursor m_cardCursor { m_mm.Connection() };
    catalog::TMovieSQL m_sql { m_mm, m_cardCursor.datasets() };
    MovieCardSource m_cardSource { m_cardCursor.datasets(), m_sql };
    CommandRegistry m_commands;
    TWorkWin *m_workWin = nullptr;

    MainActions m_actions;
    ListController *m_list = nullptr;
    CardView *m_card = nullptr;
    QDockWidget *m_dockFilter = nullptr, *m_dockList = nullptr, *m_dockCard = nullptr;
    QLabel *m_panels[5] = {};
    QProgressBar *m_cardProgress = nullptr;
    QTimer m_dockLimit;
    int m_cardDockSize = 0; // the card panel's docked size when it was last closed
    int m_cardDockRestore = 0; // rounds left to give it that size again

    QString m_commandLineCatalog, m_startCatalog, m_catalogPath, m_templatePath, m_templateFolder,
        m_preparedTemplate;
    ReopenList m_reopen;
    QStringList m_droppedFiles;
    QString m_pendingHandoff; // a hand-off waiting for a dialog to close
    bool m_handoffWaiting = false;
    bool m_catalogOpen = false;
    bool m_firstRun = false;
    bool m_compactDone = false;
    bool m_templatesListed = false;
    bool m_closing = false;
    bool m_typeAhead = false;
    int m_quickFindField = catalog::fOriginal_Title;
    int m_languageListener = -1;
};

} // namespace mainwindow
