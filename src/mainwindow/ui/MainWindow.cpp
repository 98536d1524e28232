/*
 * Builds and runs the main window. The constructor wires the data module's progress callbacks to
 * the work window, builds the actions, docks and status bar, connects the commands, restores the
 * settings and registers a language listener that retranslates. updateActions turns commands on
 * and off depending on whether a catalog is open, whether it is writable and whether a row is
 * selected, then hands the same facts to the command registry. Quick find either filters the list
 * by text or, for full text, fills the shared id list first and filters by those ids. Drops and
 * hand-offs from a second start end in Add, the drive scan or opening a catalog; hand-offs wait
 * while a modal dialog runs.
 */
#include "mainwindow/ui/MainWindow.h"

#include "catalog/FieldCatalogue.h"
#include "catalog/FullText.h"
#include "catalog/IntegerList.h"
#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/LocalFiles.h"
#include "mainwindow/MediaIconLookup.h"
#include "mainwindow/ToolbarLook.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/widgets/ColumnChooser.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/AppInfo.h"
#include "settings/DropFieldSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"
#include "settings/ui/WorkWin.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace mainwindow {

using namespace catalog;

namespace {
// Kept untranslated and put through Tr() at each use, so the window title and the first status
// panel follow a language change.
const char *kTitle = "ORVIK Movie Catalog";
} // namespace

// Doubles each ampersand, so "Tom & Jerry" becomes "Tom && Jerry", which the menu shows as one "&"
// instead of underlining the next letter.
QString menuText(const QString &text)
{
    // "&" in a path or folder name is shown, not taken as a mnemonic.
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The order of the calls below matters. Actions exist before the docks and the status bar, and
// connectActions needs the docks for its View toggles. The SQL helper gets the list's rows only
// once the list exists. LoadMainSettings ends in retranslate, which needs the panels, docks and
// quick-find box. The language listener is registered after all that and removed again in the
// destructor.
TOrvikMainFrm::TOrvikMainFrm(TOrvikMcSettings &settings, const QString &commandLineCatalog, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_commandLineCatalog(commandLineCatalog)
{
    setObjectName(QStringLiteral("OrvikMainFrm"));
    setWindowIcon(programIcon());
    setMinimumSize(550, 450);
    setAcceptDrops(true);
    setDockNestingEnabled(true);
    // Drop-down values come from a file in the program folder and are written back in the
    // destructor.
    m_dropFields =
        std::make_unique<TDropFieldSettings>(AppFolder() + QLatin1String(TDropFieldSettings::kFileName));
    m_mm.SetAppFolder(AppFolder());
    m_sql.SetAppFolder(AppFolder());
    m_workWin = new TWorkWin(this);
    // Long work in the data module starts the work window in the given mode with this caption and
    // status text; HideProgress closes it again.
    m_mm.ShowProgress = [this](int mode, const QString &caption, const QString &text) {
        m_workWin->Start(this, mode);
        m_workWin->SetTitle(caption);
        m_workWin->SetStatus(text);
    };
    m_mm.HideProgress = [this] {
        m_workWin->Close();
    };

    m_actions = buildMainActions(this);
    buildDocks();
    buildStatusBar();
    connectActions();
    m_sql.SetListRows(&m_list->model()->listRows());
    setWindowTitleFor(QString());
    LoadMainSettings();
    m_languageListener = Translation::addLanguageListener([this] { retranslate(); });
    connectSession();
    updateActions();
}

// The listener is removed first, so a language change can no longer reach a window being
// destroyed. A failing write of the drop-down values is swallowed, so no exception leaves the
// destructor.
TOrvikMainFrm::~TOrvikMainFrm()
{
    Translation::removeLanguageListener(m_languageListener);
    try {
        m_dropFields->Save();
    } catch (const std::exception &) {
        // A read-only program folder keeps the drop-down values of this run only.
    }
}

// Only panels 0 to 4 exist; any other index gives an empty string instead of reading outside
// m_panels.
QString TOrvikMainFrm::statusText(int panel) const
{
    return (panel >= 0 && panel < 5) ? m_panels[panel]->text() : QString();
}

void TOrvikMainFrm::setWindowTitleFor(const QString &movieTitle)
{
    // A catalog that cannot be written says so in the title.
    const QString readOnly = m_catalogOpen && m_session.isReadOnly() ? Tr(" (read-only)") : QString();
    // The result is the translated name, an optional read-only mark, then the movie title in
    // brackets; an empty title gives a title ending in "[  ]".
    setWindowTitle(Tr(kTitle) + readOnly + QStringLiteral("  -  [ ") + movieTitle + QStringLiteral(" ]"));
}

void TOrvikMainFrm::connectActions()
{
    MainActions &a = m_actions;
    connect(a.fileNew, &QAction::triggered, this, [this] { NewCatalog(); });
    connect(a.fileOpen, &QAction::triggered, this, &TOrvikMainFrm::openCatalogDialog);
    connect(a.fileSaveAs, &QAction::triggered, this, &TOrvikMainFrm::saveAs);
    connect(a.compact, &QAction::triggered, this, &TOrvikMainFrm::compactAndRepair);
    connect(a.exit, &QAction::triggered, this, &QWidget::close);
    connect(a.add, &QAction::triggered, this, &TOrvikMainFrm::addMovie);
    connect(a.edit, &QAction::triggered, this, &TOrvikMainFrm::editMovie);
    connect(a.del, &QAction::triggered, this, &TOrvikMainFrm::deleteMovies);
    connect(a.checkAll, &QAction::triggered, this, [this] { m_list->model()->setAllChecked(true); });
    connect(a.uncheckAll, &QAction::triggered, this, [this] { m_list->model()->setAllChecked(false); });
    connect(a.showAll, &QAction::triggered, this, &TOrvikMainFrm::refreshList);
    connect(a.refresh, &QAction::triggered, this, &TOrvikMainFrm::refreshList);
    connect(a.help, &QAction::triggered, this, [] { ShowHelpTopic(kMainHelpContext); });
    connect(a.about, &QAction::triggered, this, &TOrvikMainFrm::showAbout);
    connect(a.homepage, &QAction::triggered, this,
            [] { OpenDocument(QStringLiteral("https://orvikmc.example.org/")); });
    connect(a.feedback, &QAction::triggered, this,
            [] { OpenDocument(QStringLiteral("https://orvikmc.example.org/support")); });
    connect(a.copyCard, &QAction::triggered, this, &TOrvikMainFrm::copyFromCard);
    connect(a.openWebsite, &QAction::triggered, this, &TOrvikMainFrm::openWebsite);
    // The Sorted By menu is filled by the list each time it is about to show, not once at start.
    connect(a.sortedMenu, &QMenu::aboutToShow, this,
            [this] { m_list->fillSortedMenu(m_actions.sortedMenu); });
    // Both template menus are refilled by the same method each time either one is about to show.
    for (QMenu *menu : { a.templatesMenu, a.cardTemplatesMenu })
        connect(menu, &QMenu::aboutToShow, this, &TOrvikMainFrm::fillTemplatesMenu);
    connect(a.reopenMenu, &QMenu::aboutToShow, this, &TOrvikMainFrm::fillReopenMenu);
    connect(a.searchText, &QLineEdit::returnPressed, this, &TOrvikMainFrm::runQuickFind);
    connect(a.findNow, &QAction::triggered, this, &TOrvikMainFrm::runQuickFind);
    // A choice that is neither a valid field nor the full-text entry leaves the stored field
    // unchanged, but the search still runs again with the current text.
    connect(a.searchField, &QComboBox::activated, this, [this](int index) {
        const int id = m_actions.searchField->itemData(index).toInt();
        if (isValidField(id) || id == kFullTextQuickFind)
            m_quickFindField = id;
        runQuickFind();
    });
    // Each View item shows or hides its widget when triggered. Its check mark is set from the
    // widget's real visibility each time the View menu opens, so a dock closed by its own button
    // still shows as unchecked.
    struct Toggle
    {
        QAction *action;
        QWidget *widget;
    };
    for (const Toggle &t :
         { Toggle { a.viewStdToolbar, a.navigation }, Toggle { a.viewQuickFind, a.quickFindBar },
           Toggle { a.viewStatusBar, statusBar() }, Toggle { a.viewList, m_dockList },
           Toggle { a.viewCard, m_dockCard }, Toggle { a.viewFilter, m_dockFilter } }) {
        connect(t.action, &QAction::triggered, t.widget, &QWidget::setVisible);
        connect(a.viewMenu, &QMenu::aboutToShow, t.action,
                [t] { t.action->setChecked(t.widget->isVisible()); });
    }
    // Only an accepted dialog applies chooser.result() to the list; Cancel leaves the columns as
    // they were.
    connect(a.columns, &QAction::triggered, this, [this] {
        ColumnChooser chooser(m_list->columnStates(), m_settings.Forms().Form(FormId::CustomListCol), this);
        if (RunDialog(chooser) == QDialog::Accepted)
            m_list->applyColumns(chooser.result());
    });
}

// Any field but full text filters the list by text directly. Full text clears the shared id list
// and fills it from the search when a catalog is open and the text is not blank. It then shows
// those ids, or no rows at all when nothing matched or the text was blank.
void TOrvikMainFrm::runQuickFind()
{
    const QString text = m_actions.searchText->text();
    if (m_quickFindField != kFullTextQuickFind) {
        QuickFind(text, QuickFindMode::Text);
        return;
    }
    // Words searched in titles, people and plots: the ids go to the shared
    // list, which the list then shows.
    TIntegerList &ids = sharedIdList();
    ids.Clear();
    if (m_session.isOpen() && !text.trimmed().isEmpty()) {
        // Sets the wait cursor and restores it in its destructor. Because it lives inside the try
        // block, a search that throws still puts the cursor back before the error box appears.
        struct Busy
        {
            Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
            ~Busy() { QApplication::restoreOverrideCursor(); }
        };
        try {
            Busy busy;
            for (qint64 id : fullTextSearch(m_mm.Connection(), text))
                ids.Add(qint32(id));
        } catch (const std::exception &e) {
            // On failure the list keeps its current rows, and the shared id list stays cleared.
            MessageBox::Error(this, QString::fromUtf8(e.what()));
            return;
        }
    }
    QuickFind(text, ids.Count() > 0 ? QuickFindMode::Ids : QuickFindMode::None);
}

void TOrvikMainFrm::QuickFind(const QString &text, QuickFindMode mode)
{
    QSet<qint64> ids;
    if (mode == QuickFindMode::Ids) {
        // A copy: a later search or export may fill the shared list anew.
        const std::vector<qint32> &items = sharedIdList().Items();
        // Reserving the list's size up front means filling the set with, say, 500 ids causes no
        // rehashing.
        ids.reserve(qsizetype(items.size()));
        for (qint32 id : items)
            ids.insert(id);
    }
    m_list->model()->quickFind(text, mode, m_quickFindField, ids);
    // The selection call follows the filter, since the rows shown have just changed.
    SelectMovie(-1);
}

// Rebuilds the box with translated captions, the full-text entry last. The stored field is kept
// when the box has it; otherwise Original Title is chosen and stored. If even that is missing, the
// first entry is shown but the stored field stays as it was.
void TOrvikMainFrm::fillQuickFindFields()
{
    QComboBox *box = m_actions.searchField;
    box->clear();
    for (int id : QUICKFIND_FIELDS.ids())
        box->addItem(FieldCaption(id), id);
    box->addItem(Tr("Full text"), kFullTextQuickFind);
    int index = box->findData(m_quickFindField);
    if (index < 0)
        index = box->findData(int(fOriginal_Title));
    box->setCurrentIndex(qMax(0, index));
    if (index >= 0)
        m_quickFindField = box->itemData(index).toInt();
}

// Runs once at start from LoadMainSettings and again on each language change.
void TOrvikMainFrm::retranslate()
{
    retranslateActions(this);
    m_dockFilter->setWindowTitle(Tr("Filter"));
    m_dockList->setWindowTitle(Tr("Film List"));
    m_dockCard->setWindowTitle(Tr("Film Info"));
    if (auto *label = m_actions.quickFindBar->findChild<QLabel *>(QStringLiteral("SearchLabel")))
        label->setText(QLatin1Char(' ') + Tr("Search") + QLatin1Char(' '));
    m_panels[0]->setText(QLatin1Char(' ') + Tr(kTitle));
    // The panel is 110 pixels wide, unless the caption needs more in this font.
    m_panels[0]->setFixedWidth(
        qMax(110, m_panels[0]->fontMetrics().horizontalAdvance(m_panels[0]->text()) + 12));
    m_panels[3]->setToolTip(Tr("Open directory"));
    // Tells the view that every header caption changed, so the column titles are read again in the
    // new language.
    m_list->model()->headerDataChanged(Qt::Horizontal, 0, kListColumnCount - 1);
    fillQuickFindFields();
    fillLanguageMenu();
    // The card template is loaded again and the card redrawn, so translated texts in it follow the
    // language. A template path that no longer names a file is left alone.
    if (!m_templatePath.isEmpty() && QFileInfo(m_templatePath).isFile()) {
        LoadCardTemplate(m_templatePath);
        RenderMovieCard();
    }
    // The movie title goes back into the window title only while a movie is selected and the
    // card's cursor is open; otherwise the brackets stay empty.
    setWindowTitleFor(m_catalogOpen && m_list->selectedId() >= 0 && m_cardCursor.isOpen()
                          ? m_sql.FieldText(fOriginal_Title)
                          : QString());
}

// English is always offered, placed first when it is not among the installed languages, and an
// empty language setting counts as English.
void TOrvikMainFrm::fillLanguageMenu()
{
    QMenu *menu = m_actions.languageMenu;
    const QString current =
        Translation::language().isEmpty() ? QStringLiteral("en") : Translation::language();
    QStringList codes = Translation::installedLanguages();
    if (!codes.contains(QStringLiteral("en")))
        codes.prepend(QStringLiteral("en"));
    QStringList shown;
    for (QAction *item : menu->actions())
        shown << item->data().toString();
    // The items stay while the same languages are installed (one of them may
    // be the item being chosen right now): a language change moves the mark.
    if (shown != codes) {
        menu->clear();
        // clear() drops the items; the old exclusive group, a child of the menu, is deleted
        // separately so groups do not pile up with each rebuild.
        qDeleteAll(menu->findChildren<QActionGroup *>(Qt::FindDirectChildrenOnly));
        auto *group = new QActionGroup(menu);
        for (const QString &code : codes) {
            QAction *item = menu->addAction(flagIcon(code), Translation::languageName(code));
            item->setData(code);
            item->setCheckable(true);
            group->addAction(item);
            // The code is stored in the display options before switching. The switch reaches this
            // window through the language listener, which runs retranslate and so this method
            // again to move the mark.
            connect(item, &QAction::triggered, this, [this, code] {
                m_settings.Options().Display->SetLang(code);
                Translation::setLanguage(code); // listeners retranslate the windows and the card
            });
        }
    }
    // With its flag beside it, a checked item shows no tick in every style:
    // the current language is also written in bold.
    for (QAction *item : menu->actions()) {
        const bool on = item->data().toString() == current;
        item->setChecked(on);
        QFont font = item->font();
        font.setBold(on);
        item->setFont(font);
    }
}

// Rebuilt on each opening from the reopen list. Each item opens its path with the first movie
// selected and not quietly, and Clear All is disabled when the list is empty.
void TOrvikMainFrm::fillReopenMenu()
{
    QMenu *menu = m_actions.reopenMenu;
    menu->clear();
    for (const QString &path : m_reopen.items())
        connect(menu->addAction(menuText(QDir::toNativeSeparators(path))), &QAction::triggered, this,
                [this, path] { OpenCatalog(path, true, false); });
    menu->addSeparator();
    QAction *clear = menu->addAction(Tr("Clear All"));
    clear->setEnabled(!m_reopen.isEmpty());
    connect(clear, &QAction::triggered, this, [this] { m_reopen.clear(); });
}

// Restores placement, sort, quick-find field, toolbar and dock layout, list columns and the reopen
// list, then settles which catalog to open at start.
void TOrvikMainFrm::LoadMainSettings()
{
    TSettingsMainOptions &main = *m_settings.Forms().Main;
    RestorePlacement(this, m_settings.Forms().Form(FormId::Main));
    m_list->setSort(main.FilesSortColumn(), main.FilesSortOrder());
    m_quickFindField = main.QuickFindField();
    const QByteArray state = readToolbarState(main.Toolbars->Element());
    if (!state.isEmpty())
        restoreState(state);
    m_list->restoreColumns(main.FilesListColumns->Element());
    m_reopen.setItems(m_settings.LastValues().MRU->Items().Load());
    // The current catalog is the one that opened last; the one to open at
    // start becomes current only once it has opened.
    m_catalogPath = m_settings.Folders().Path(FolderId::CurDatabase);
    // A command-line catalog wins over the last one. With neither, the sample catalog in the Data
    // folder is used and the run counts as a first run.
    m_startCatalog = !m_commandLineCatalog.isEmpty() ? m_commandLineCatalog : m_catalogPath;
    if (m_startCatalog.isEmpty()) {
        m_startCatalog = AppFolder() + QStringLiteral("Data/Sample.ovk");
        m_firstRun = true;
    }
    QDir().mkpath(AppFolder() + QStringLiteral("Data"));
    // When the folder the Open dialog starts in no longer exists, it becomes the start catalog's
    // folder.
    if (!QFileInfo(m_settings.Folders().Path(FolderId::DatabaseOpen)).isDir())
        m_settings.Folders().SetPath(FolderId::DatabaseOpen,
                                     QFileInfo(m_startCatalog).absolutePath() + QLatin1Char('/'));
    // The template folder is the template path's folder with a trailing slash, e.g.
    // ".../Templates/Movie/card.htm" gives ".../Templates/Movie/".
    m_templatePath = m_settings.Folders().Path(FolderId::MovieHtmlTemp);
    m_templateFolder = QFileInfo(m_templatePath).absolutePath() + QLatin1Char('/');
    for (const char *sub : { "Templates", "Templates/Movie", "Templates/Html", "Templates/Report" })
        QDir().mkpath(AppFolder() + QLatin1String(sub));
    // Fills the quick-find box with the field just read and loads the card template, since
    // retranslate does both.
    retranslate();
}

// Empty without an open catalog.
QString TOrvikMainFrm::currentMovieText(const QString &placeholder)
{
    if (!m_catalogOpen)
        return {};
    // The disc count and both star ratings are computed too, but they belong to one movie, so they
    // take the movie path below.
    const int id = FieldIdByPlaceholder(placeholder);
    // Values of the catalog and the program folder need no movie.
    if (COMPUTED_FIELDS.contains(id) && id != fCdCount && id != fRating_star5 && id != fRating_star10)
        return m_sql.FieldText(id);
    // The card follows the list a moment later: the tool reads the movie
    // the list stands on now.
    const qint64 selected = m_list->selectedId();
    // The card's cursor is moved only when it stands on another movie. No selection, a failed
    // move, or an exception while reading the field all give empty text.
    if (selected < 0 || (m_cardCursor.id() != selected && !moveToMovie(selected)))
        return {};
    try {
        return m_sql.FieldTextByPlaceholder(placeholder);
    } catch (const std::exception &) {
        return {};
    }
}

// settingsStoring is emitted first, so other windows write their settings into the same store in
// the same pass.
void TOrvikMainFrm::SaveMainSettings()
{
    Q_EMIT settingsStoring();
    TSettingsMainOptions &main = *m_settings.Forms().Main;
    StorePlacement(this, m_settings.Forms().Form(FormId::Main));
    // The sort order is stored as a flag: true for ascending.
    main.SetFilesSortOrder(m_list->model()->sortOrder() == Qt::AscendingOrder);
    main.SetFilesSortColumn(m_list->model()->sortColumn());
    main.SetQuickFindField(m_quickFindField);
    main.Toolbars->Reset();
    writeToolbarState(main.Toolbars->Element(), saveState());
    main.FilesListColumns->Reset();
    m_list->saveColumns(main.FilesListColumns->Element());
    m_settings.Folders().SetPath(FolderId::CurDatabase, m_catalogPath);
    m_settings.Folders().SetPath(FolderId::MovieHtmlTemp, m_templatePath);
    m_settings.LastValues().MRU->Items().SaveFrom(m_reopen.items());
}

void TOrvikMainFrm::ApplyDisplayOptions()
{
    TSettingsDisplay &display = *m_settings.Options().Display;
    // A stored icon set of "?" is replaced by an empty one, both in the settings and for the strip
    // loaded next.
    if (display.ToolbarIconSet() == QLatin1String("?"))
        display.SetToolbarIconSet(QString());
    setToolbarIconSet(AppFolder(), display.ToolbarIconSet(), toolbarColorType(display.ToolbarColorType()));
    refreshToolIcons(this);
    // An unknown theme name is replaced by what validToolbarTheme returns, and that value is
    // written back, so the settings hold the theme actually applied.
    const QString theme = validToolbarTheme(display.ToolbarTheme());
    if (theme != display.ToolbarTheme())
        display.SetToolbarTheme(theme);
    applyToolbarTheme(this, theme);
    MovieListModel *model = m_list->model();
    QList<QIcon> icons = mediaIcons(AppFolder());
    model->setIcons(icons);
    // Media icons are looked up from the Media Format drop-down values when icons are shown by
    // format, otherwise from the Media values.
    const bool byFormat = display.ShowFilesIconFormat();
    const TSettingsList values =
        m_dropFields->DropValues().List(byFormat ? DropList::MediaFormat : DropList::Media);
    model->setIconSource(MediaIconLookup(values.Load()), byFormat, display.ShowFilesIcons());
    ListColors colors;
    colors.list = colorFromSetting(display.ListColor());
    colors.odd = colorFromSetting(display.OddColor());
    // A negative text colour means none was chosen, so the window palette's text colour is used.
    // The selection colours below likewise keep the view's palette when negative.
    colors.text = display.ListTextColor() < 0 ? palette().color(QPalette::Text)
                                              : colorFromSetting(display.ListTextColor());
    model->setColors(colors);
    // The configured list font, when it is installed.
    QFont listFont = font();
    // The configured font is used only when forcing is on and the family is installed; otherwise
    // the window font stays.
    if (display.ForceFont() && QFontDatabase::families().contains(display.FontName()))
        listFont.setFamily(display.FontName());
    m_list->view()->setFont(listFont);
    QFont bold = listFont;
    bold.setBold(true);
    model->setCheckedFont(bold);
    QPalette pal = m_list->view()->palette();
    pal.setColor(QPalette::Base, colors.list);
    if (display.SelectColor() >= 0)
        pal.setColor(QPalette::Highlight, colorFromSetting(display.SelectColor()));
    if (display.SelectTextColor() >= 0)
        pal.setColor(QPalette::HighlightedText, colorFromSetting(display.SelectTextColor()));
    m_list->view()->setPalette(pal);
    // The type-ahead search column is clamped to the list's columns, from the media label column
    // to the last one.
    m_list->view()->setSearchColumn(qBound(int(colMediaLabel), display.IncSearch(), kListColumnCount - 1));
    m_list->view()->horizontalHeader()->setStretchLastSection(false);
    // Only Original Title can stretch, and only when the option asks for it. The last section
    // never stretches, so the other columns keep their widths.
    m_list->view()->horizontalHeader()->setSectionResizeMode(
        colOriginalTitle, display.ResizeColsFiles() ? QHeaderView::Stretch : QHeaderView::Interactive);
    m_sql.SetUserNames({ m_settings.Options().Users->User1(), m_settings.Options().Users->User2(),
                         m_settings.Options().Users->User3(), m_settings.Options().Users->User4(),
                         m_settings.Options().Users->User5() });
}

// Called whenever the state may have changed. set touches an action only when its state differs,
// so unchanged actions emit no change signals.
void TOrvikMainFrm::updateActions()
{
    MainActions &a = m_actions;
    const bool open = m_catalogOpen;
    const bool selected = open && m_list->selectedRow() >= 0;
    auto set = [](QAction *action, bool on) {
        if (action->isEnabled() != on)
            action->setEnabled(on);
    };
    // Commands of later windows stay off until a window registers them. From then on the
    // registry's updateEnabled decides their state.
    for (QAction *x : a.later)
        if (!m_commands.contains(x))
            set(x, false);
    // A read-only catalog can be viewed: the commands that write are off.
    const bool writable = open && !m_session.isReadOnly();
    set(a.add, writable && bool(movieEditor));
    set(a.edit, selected && writable && bool(movieEditor));
    set(a.del, selected && writable);
    set(a.fileSaveAs, open);
    set(a.showAll, open);
    set(a.refresh, open);
    set(a.columns, open);
    set(a.checkAll, selected);
    set(a.uncheckAll, selected);
    set(a.compact, writable && !m_compactDone);
    set(a.copyCard, selected);
    set(a.openWebsite, selected && !m_list->model()->recordAt(m_list->selectedRow())->WEBSITE.isEmpty());
    set(a.templatesMenu->menuAction(), true);
    set(a.cardTemplatesMenu->menuAction(), selected);
    set(a.sortedMenu->menuAction(), open);
    set(a.findNow, open);
    set(a.viewFilter, true);
    // Without a catalog the View, Option and Tools menus have nothing to act on.
    for (QMenu *menu : { a.viewMenu, a.optionMenu, a.toolsMenu })
        set(menu->menuAction(), open);
    // Registered commands get the same facts. Checked ids are read only while a catalog is open,
    // and the selected id is -1 without a selected row.
    CommandContext context;
    context.catalogOpen = open;
    context.writable = writable;
    context.selectedId = selected ? m_list->selectedId() : -1;
    if (open)
        context.checkedIds = m_list->model()->checkedIds();
    m_commands.updateEnabled(context);
}

void TOrvikMainFrm::storeSettingsOnce()
{
    if (m_closing)
        return;
    // The flag is set before the save, so even a save that throws is not tried again on a later
    // call.
    m_closing = true;
    try {
        SaveMainSettings();
    } catch (const std::exception &e) {
        MessageBox::Warning(this, QString::fromUtf8(e.what()));
    }
}

void TOrvikMainFrm::closeEvent(QCloseEvent *event)
{
    // The window always closes; the settings are stored on the first close only.
    storeSettingsOnce();
    event->accept();
}

void TOrvikMainFrm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

void TOrvikMainFrm::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag carrying URLs is accepted; whether they are local files is checked only on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TOrvikMainFrm::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    event->acceptProposedAction();
    // Non-local URLs are skipped. The drop is accepted even when no local path is left, and
    // dropPaths then only brings the window forward.
    dropPaths(paths);
}

void TOrvikMainFrm::dropPaths(const QStringList &paths)
{
    raise();
    activateWindow();
    QApplication::alert(this);
    if (paths.isEmpty())
        return;
    // Only the first path is tested. A folder there goes to the drive scan, when one is set, and
    // any further paths are ignored.
    if (QFileInfo(paths.first()).isDir()) {
        if (driveScan)
            driveScan(paths.first());
        return;
    }
    // For example, 200 dropped files keep the first 150 and show a warning.
    m_droppedFiles = paths.mid(0, kMaxDroppedFiles);
    if (paths.size() > kMaxDroppedFiles)
        MessageBox::Warning(this, Tr("Sorry, Maximum 150 Files!"));
    // Add runs when its action is enabled, or when a catalog is open and an editor is set. The
    // files can be read through droppedFiles() only while that call runs, since they are cleared
    // right after.
    if (m_actions.add->isEnabled() || (m_catalogOpen && movieEditor))
        m_actions.add->trigger();
    m_droppedFiles.clear(); // a later Add starts without them
}

void TOrvikMainFrm::receiveHandoff(const QString &path)
{
    // While a dialog runs (the movie editor with an unsaved movie, Save As,
    // a question) the catalog must not change under it: the catalog handed
    // over is opened once the dialog has closed.
    if (QApplication::activeModalWidget()) {
        // An empty path never replaces one already waiting, and a new non-empty path replaces it.
        if (!path.isEmpty() || !m_handoffWaiting)
            m_pendingHandoff = path;
        // Only one retry timer runs at a time. Each retry that still finds a modal dialog starts
        // another, so the hand-off is tried every 250 ms until the dialog closes.
        if (!m_handoffWaiting) {
            m_handoffWaiting = true;
            QTimer::singleShot(250, this, &TOrvikMainFrm::retryHandoff);
        }
        raise();
        activateWindow();
        return;
    }
    // With no dialog open, the path, when there is one, is opened first; then the window is
    // restored and brought forward.
    if (!path.isEmpty())
        openHandedCatalog(path);
    // Back from the task bar as it was before (maximised stays maximised).
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

} // namespace mainwindow

// The open catalog stays until the one handed over is known to be a file
// that can be a catalog; one that then fails to open gives the previous
// catalog back.
void mainwindow::TOrvikMainFrm::openHandedCatalog(const QString &path)
{
    // A missing file offers a new catalog instead. NoFile and Other are refused with an error.
    // Both catalog kinds, old format included, go on to open.
    switch (catalogFileKind(path)) {
    case CatalogFileKind::Missing: {
        const QString question =
            Tr("Filename not found!!\r\n\r\n\"%s\"\r\n\r\nDo you want new database file ?");
        // The translated question carries a %s marker, so the path is put in with replace instead
        // of arg().
        if (MessageBox::Confirm(this, QString(question).replace(QLatin1String("%s"), path)))
            NewCatalog();
        return;
    }
    case CatalogFileKind::NoFile:
    case CatalogFileKind::Other:
        MessageBox::Error(this, Tr("The file %1 is not a catalog.").arg(path));
        return;
    case CatalogFileKind::Catalog:
    case CatalogFileKind::OldFormat:
        break;
    }
    // Taken before the new open. On failure the previous catalog is reopened quietly without
    // selecting the first movie, then its selected movie is selected again. With no catalog open
    // before, a failed open leaves none.
    const QString previous = m_catalogOpen ? m_catalogPath : QString();
    const qint64 previousMovie = m_catalogOpen ? m_list->selectedId() : -1;
    if (!OpenCatalog(path, true, false) && !previous.isEmpty() && OpenCatalog(previous, false, true))
        SelectMovie(previousMovie);
}

// Clears the waiting flag first, so receiveHandoff can start a new timer, and empties the pending
// path as it hands it over.
void mainwindow::TOrvikMainFrm::retryHandoff()
{
    m_handoffWaiting = false;
    receiveHandoff(std::exchange(m_pendingHandoff, QString()));
}
