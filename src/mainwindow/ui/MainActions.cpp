/*
 * Builds the main window's actions, menus and two toolbars, and keeps them translatable and
 * restyleable afterwards. Each action keeps its untranslated caption and hint as dynamic
 * properties, so retranslateActions can translate them again after a language change, and its icon
 * as a ToolIcon number, so refreshToolIcons can reload it from the current strip. Toolbar buttons
 * are separate actions that copy a command's state whenever it changes and trigger it when
 * clicked; toolbarAction finds the button of a command. Actions made with later() start disabled
 * and are gathered in MainActions::later.
 */
#include "mainwindow/ui/MainActions.h"

#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/Translation.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace mainwindow {

namespace {

// Names of dynamic properties kept on actions and toolbars; kCaption and kHint hold the
// untranslated texts as byte arrays.
const char *kCaption = "orvikCaption";
const char *kHint = "orvikHint";
const char *kToolIcon = "orvikToolIcon"; // icon for menus and actions
const char *kToolbarIcon = "orvikToolbarIcon"; // icon for toolbar buttons
const char *kCommand = "orvikCommand"; // the command a button action stands for
const char *kEqualWidths = "orvikEqualWidths"; // toolbar whose buttons share one width

// The action is owned by owner; its ToolIcon number is stored so refreshToolIcons can swap the
// icon, and ToolIcon::None leaves it without icon.
QAction *action(QObject *owner, const char *caption, ToolIcon icon = ToolIcon::None,
                const QKeySequence &shortcut = {})
{
    auto *a = new QAction(owner);
    setCaption(a, caption);
    if (icon != ToolIcon::None) {
        a->setProperty(kToolIcon, int(icon));
        a->setIcon(toolIcon(icon));
    }
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    return a;
}

QMenu *menu(QWidget *parent, const char *caption)
{
    auto *m = new QMenu(parent);
    setCaption(m, caption);
    return m;
}

// Disables the action and adds it to a.later, returning it so it can be assigned in one
// expression.
QAction *later(MainActions &a, QAction *action)
{
    action->setEnabled(false);
    a.later.append(action);
    return action;
}

// Puts a command on a toolbar through its own button action (see
// toolbarAction()); the command keeps its shortcut to itself.
// `caption`, when given, is the button's own text; `menu` makes the button's
// arrow drop it down while the button itself runs the command.
void addToToolbar(QToolBar *bar, QAction *command, const char *caption = nullptr, QMenu *menu = nullptr)
{
    // The button is owned by the toolbar and holds its command as a QObject pointer, which
    // toolbarAction compares against.
    auto *button = new QAction(bar);
    button->setProperty(kCommand, QVariant::fromValue(static_cast<QObject *>(command)));
    const QVariant icon = command->property(kToolIcon);
    if (icon.isValid()) {
        button->setProperty(kToolbarIcon, icon);
        button->setIcon(toolbarIcon(ToolIcon(icon.toInt())));
    }
    // Copies the command's state onto the button. It runs again on every changed signal, so
    // translated texts reach the button when retranslateActions sets the command's text; a fixed
    // caption is translated again with each run.
    auto follow = [button, command, caption] {
        button->setText(caption ? Tr(caption) : command->text());
        button->setIconText(caption ? Tr(caption) : command->iconText());
        button->setToolTip(command->toolTip());
        button->setStatusTip(command->statusTip());
        button->setCheckable(command->isCheckable());
        button->setChecked(command->isChecked());
        button->setEnabled(command->isEnabled());
        button->setVisible(command->isVisible());
    };
    follow();
    QObject::connect(command, &QAction::changed, button, follow);
    // Clicks go through command->trigger(), so a checkable command toggles itself and the button's
    // check mark then follows it through changed.
    QObject::connect(button, &QAction::triggered, command, [command] { command->trigger(); });
    button->setMenu(menu);
    bar->addAction(button);
    // widgetForAction gives the button just created; MenuButtonPopup splits it so the arrow opens
    // the menu while the button runs the command.
    if (auto *tool = qobject_cast<QToolButton *>(bar->widgetForAction(button)); tool && menu)
        tool->setPopupMode(QToolButton::MenuButtonPopup);
}

// Gives the buttons of a toolbar marked kEqualWidths the width of the widest.
void equalizeButtons(QToolBar *bar)
{
    if (!bar->property(kEqualWidths).toBool())
        return;
    // Only direct children are looked at; buttons with a default action all get the widest size
    // hint among non-separator buttons as their minimum width. Widths are measured from size
    // hints, so this must run again after texts or styles change.
    const QList<QToolButton *> buttons = bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    int widest = 0;
    for (QToolButton *b : buttons) {
        b->setMinimumWidth(0);
        if (b->defaultAction() && !b->defaultAction()->isSeparator())
            widest = qMax(widest, b->sizeHint().width());
    }
    for (QToolButton *b : buttons)
        if (b->defaultAction())
            b->setMinimumWidth(widest);
}

// The hints of the commands (status bar texts while the mouse is on them).
struct Hint
{
    QAction *MainActions::*action;
    const char *hint;
};

// TrNoop only marks the texts for translation; setHint stores them untranslated and applies Tr.
const Hint hints[] = {
    { &MainActions::fileNew, TrNoop("Create a new catalog file") },
    { &MainActions::fileOpen, TrNoop("Open a catalog file") },
    { &MainActions::fileSaveAs, TrNoop("Save a copy of the catalog with its pictures") },
    { &MainActions::fileImport, TrNoop("Import movies from other files") },
    { &MainActions::fileExport, TrNoop("Export the movies to other files") },
    { &MainActions::statistics, TrNoop("Show statistics of the catalog") },
    { &MainActions::printTemplates, TrNoop("Print the movies with a report template") },
    { &MainActions::compact, TrNoop("Compact and repair the catalog file") },
    { &MainActions::exit, TrNoop("Close the program") },
    { &MainActions::add, TrNoop("Add a new movie") },
    { &MainActions::scanDrive, TrNoop("Scan a drive or folder for movie files") },
    { &MainActions::edit, TrNoop("Edit the selected movie") },
    { &MainActions::del, TrNoop("Delete the selected or checked movies") },
    { &MainActions::find, TrNoop("Search the catalog") },
    { &MainActions::tasks, TrNoop("Open the task list") },
    { &MainActions::checkAll, TrNoop("Check every movie of the list") },
    { &MainActions::uncheckAll, TrNoop("Clear every check mark of the list") },
    { &MainActions::showAll, TrNoop("Show every movie of the catalog") },
    { &MainActions::refresh, TrNoop("Read the movie list again") },
    { &MainActions::columns, TrNoop("Choose the columns of the movie list") },
    { &MainActions::viewStdToolbar, TrNoop("Show or hide the standard toolbar") },
    { &MainActions::viewQuickFind, TrNoop("Show or hide the quick find toolbar") },
    { &MainActions::viewStatusBar, TrNoop("Show or hide the status bar") },
    { &MainActions::viewList, TrNoop("Show or hide the movie list") },
    { &MainActions::viewCard, TrNoop("Show or hide the movie card") },
    { &MainActions::viewFilter, TrNoop("Show or hide the filter panel") },
    { &MainActions::options, TrNoop("Change the program options") },
    { &MainActions::top250, TrNoop("Compare the catalog with the top 250 list") },
    { &MainActions::multiUpdate, TrNoop("Update many movies with a web script") },
    { &MainActions::loans, TrNoop("Lend movies and see who has them") },
    { &MainActions::scriptEditor, TrNoop("Edit the web information scripts") },
    { &MainActions::configureTools, TrNoop("Add or change the programs of the Tools menu") },
    { &MainActions::help, TrNoop("Show the help page") },
    { &MainActions::homepage, TrNoop("Open the program's web page") },
    { &MainActions::feedback, TrNoop("Send us your remarks") },
    { &MainActions::checkUpdates, TrNoop("Look for a new version of the program") },
    { &MainActions::about, TrNoop("Show the program's version") },
    { &MainActions::copyCard, TrNoop("Copy the selected text, or the movie's title") },
    { &MainActions::openWebsite, TrNoop("Open the movie's web address") },
    { &MainActions::findNow, TrNoop("Show the movies whose field holds the search text") },
};

} // namespace

void setCaption(QAction *action, const char *caption)
{
    // The raw caption is kept so retranslateActions can translate it again; Tr is applied at once.
    action->setProperty(kCaption, QByteArray(caption));
    action->setText(Tr(caption));
}

void setCaption(QMenu *menu, const char *caption)
{
    // A menu's title is the text of its menuAction, so menus are translated along the same path as
    // actions.
    setCaption(menu->menuAction(), caption);
}

void setHint(QAction *action, const char *hint)
{
    action->setProperty(kHint, QByteArray(hint));
    action->setStatusTip(Tr(hint));
}

void retranslateActions(QMainWindow *window)
{
    // findChildren searches the window's whole object tree, so actions owned by menus and toolbars
    // are reached too; actions without a stored caption or hint keep their texts.
    for (QAction *a : window->findChildren<QAction *>()) {
        const QByteArray caption = a->property(kCaption).toByteArray();
        if (!caption.isEmpty())
            a->setText(Tr(caption.constData()));
        const QByteArray hint = a->property(kHint).toByteArray();
        if (!hint.isEmpty())
            a->setStatusTip(Tr(hint.constData()));
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        const QByteArray caption = bar->property(kCaption).toByteArray();
        if (!caption.isEmpty())
            bar->setWindowTitle(Tr(caption.constData()));
        // New texts change button widths, so equal widths are computed again.
        equalizeButtons(bar);
    }
}

void refreshToolIcons(QMainWindow *window)
{
    for (QAction *a : window->findChildren<QAction *>()) {
        const QVariant icon = a->property(kToolIcon);
        // Menu icons come from toolIcon; toolbar buttons and findNow carry kToolbarIcon and are
        // reloaded with toolbarIcon instead.
        if (icon.isValid())
            a->setIcon(toolIcon(ToolIcon(icon.toInt())));
        const QVariant toolbar = a->property(kToolbarIcon);
        if (toolbar.isValid())
            a->setIcon(toolbarIcon(ToolIcon(toolbar.toInt())));
    }
}

void applyToolbarTheme(QMainWindow *window, const QString &theme)
{
    // The same sheet goes to every toolbar, the menu bar and every menu; widths are computed again
    // since a style can change button sizes.
    const QString sheet = toolbarThemeStyleSheet(theme);
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        bar->setStyleSheet(sheet);
        equalizeButtons(bar);
    }
    window->menuBar()->setStyleSheet(sheet);
    for (QMenu *menu : window->findChildren<QMenu *>())
        menu->setStyleSheet(sheet);
}

QAction *toolbarAction(QToolBar *bar, QAction *command)
{
    // Matches an action added to the toolbar directly, such as findNow, as well as a button
    // standing for the command; nullptr when neither is there.
    for (QAction *a : bar->actions())
        if (a == command || a->property(kCommand).value<QObject *>() == command)
            return a;
    return nullptr;
}

MainActions buildMainActions(QMainWindow *w)
{
    // Value initialisation leaves every pointer null until it is set below.
    MainActions a {};
    // File
    a.fileNew = action(w, TrNoop("New"), ToolIcon::New, QKeySequence(Qt::CTRL | Qt::Key_N));
    a.fileOpen = action(w, TrNoop("Open"), ToolIcon::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    a.fileSaveAs = action(w, TrNoop("Save As..."), ToolIcon::SaveAs, QKeySequence(Qt::CTRL | Qt::Key_S));
    a.fileImport = later(a, action(w, TrNoop("Import..")));
    a.fileExport = later(a, action(w, TrNoop("Export..")));
    a.statistics = later(a, action(w, TrNoop("Statistics")));
    a.printTemplates =
        later(a, action(w, TrNoop("Report Templates"), ToolIcon::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
    a.compact = action(w, TrNoop("&Compact And Repair Database..."));
    a.exit = action(w, TrNoop("Exit"), ToolIcon::Exit);
    // List
    a.add = action(w, TrNoop("Add"), ToolIcon::Add, QKeySequence(Qt::Key_Insert));
    a.scanDrive = later(a, action(w, TrNoop("Scan Drive for Movies...")));
    a.edit = action(w, TrNoop("Edit"), ToolIcon::Edit, QKeySequence(Qt::CTRL | Qt::Key_E));
    a.del = action(w, TrNoop("Delete"), ToolIcon::Delete, QKeySequence(Qt::Key_Delete));
    a.find = later(a, action(w, TrNoop("Find"), ToolIcon::Find, QKeySequence(Qt::CTRL | Qt::Key_F)));
    a.tasks = later(a, action(w, TrNoop("Tasks"), ToolIcon::Tasks));
    a.checkAll = action(w, TrNoop("Checked All"), ToolIcon::None, QKeySequence(Qt::CTRL | Qt::Key_A));
    a.uncheckAll = action(w, TrNoop("Unchecked All"), ToolIcon::None, QKeySequence(Qt::ALT | Qt::Key_A));
    a.showAll = action(w, TrNoop("Show All List"));
    // These shortcuts, such as Delete and Ctrl+A, work only while focus is in a widget the action
    // is added to or one of its children, not across the whole window.
    for (QAction *x : { a.add, a.edit, a.del, a.checkAll, a.uncheckAll })
        x->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // View
    a.refresh = action(w, TrNoop("Refresh"), ToolIcon::Refresh);
    a.columns = action(w, TrNoop("Columns.."));
    a.viewStdToolbar = action(w, TrNoop("&Standard Toolbar"));
    a.viewQuickFind = action(w, TrNoop("&QuickFind Toolbar"));
    a.viewStatusBar = action(w, TrNoop("Status &Bar"));
    a.viewList = action(w, TrNoop("Movie &List"));
    a.viewCard = action(w, TrNoop("Movie &View"));
    a.viewFilter = action(w, TrNoop("Filter"));
    for (QAction *x :
         { a.viewStdToolbar, a.viewQuickFind, a.viewStatusBar, a.viewList, a.viewCard, a.viewFilter })
        x->setCheckable(true);
    // Option and Tools
    a.options = later(a, action(w, TrNoop("General Options..")));
    a.top250 = later(a, action(w, TrNoop("IMDB Top 250")));
    a.multiUpdate = later(a, action(w, TrNoop("Multi Update")));
    a.loans = later(a, action(w, TrNoop("Loans Manager")));
    a.scriptEditor = later(a, action(w, TrNoop("Script Editor")));
    a.configureTools = later(a, action(w, TrNoop("Configure Tools...")));
    // Help
    a.help = action(w, TrNoop("&Help"), ToolIcon::Help, QKeySequence(Qt::Key_F1));
    a.homepage = action(w, TrNoop("Orvikmc Homepage"));
    a.feedback = action(w, TrNoop("Feedback..."));
    a.checkUpdates = later(a, action(w, TrNoop("Check For Updates...")));
    a.about = action(w, TrNoop("&About..."));
    // Card
    a.copyCard = action(w, TrNoop("Copy"));
    a.openWebsite = action(w, TrNoop("Open Website Address..."));

    QMenuBar *bar = w->menuBar();
    QMenu *file = menu(w, TrNoop("&File"));
    file->addAction(a.fileNew);
    file->addAction(a.fileOpen);
    // The Reopen, templates, Sorted and Language menus are created empty here and returned in
    // MainActions to be filled later.
    a.reopenMenu = menu(file, TrNoop("Reopen"));
    file->addMenu(a.reopenMenu);
    file->addAction(a.fileSaveAs);
    file->addSeparator();
    file->addAction(a.fileImport);
    file->addAction(a.fileExport);
    file->addAction(a.statistics);
    file->addAction(a.printTemplates);
    file->addSeparator();
    file->addAction(a.exit);
    bar->addMenu(file);

    QMenu *list = menu(w, TrNoop("&Edit"));
    for (QAction *x : { a.add, a.scanDrive, a.edit, a.del })
        list->addAction(x);
    list->addSeparator();
    for (QAction *x : { a.find, a.tasks })
        list->addAction(x);
    list->addSeparator();
    for (QAction *x : { a.checkAll, a.uncheckAll, a.showAll })
        list->addAction(x);
    bar->addMenu(list);

    a.viewMenu = menu(w, TrNoop("&View"));
    a.viewMenu->addAction(a.refresh);
    a.templatesMenu = menu(a.viewMenu, TrNoop("Movie Html Templates"));
    a.viewMenu->addMenu(a.templatesMenu);
    a.viewMenu->addAction(a.columns);
    a.sortedMenu = menu(a.viewMenu, TrNoop("Sorted"));
    a.viewMenu->addMenu(a.sortedMenu);
    a.viewMenu->addSeparator();
    for (QAction *x :
         { a.viewStdToolbar, a.viewQuickFind, a.viewStatusBar, a.viewList, a.viewCard, a.viewFilter })
        a.viewMenu->addAction(x);
    bar->addMenu(a.viewMenu);

    a.optionMenu = menu(w, TrNoop("&Option"));
    a.optionMenu->addAction(a.options);
    a.languageMenu = menu(a.optionMenu, TrNoop("Language"));
    a.optionMenu->addMenu(a.languageMenu);
    a.optionMenu->addSeparator();
    a.optionMenu->addAction(a.compact);
    bar->addMenu(a.optionMenu);

    a.toolsMenu = menu(w, TrNoop("&Tools"));
    for (QAction *x : { a.top250, a.multiUpdate, a.loans, a.scriptEditor })
        a.toolsMenu->addAction(x);
    a.toolsMenu->addSeparator();
    a.toolsMenu->addAction(a.configureTools);
    bar->addMenu(a.toolsMenu);

    QMenu *help = menu(w, TrNoop("&Help"));
    for (QAction *x : { a.help, a.homepage, a.feedback, a.checkUpdates })
        help->addAction(x);
    help->addSeparator();
    help->addAction(a.about);
    bar->addMenu(help);

    // The list and card context menus have no title and therefore no stored caption.
    a.listMenu = new QMenu(w);
    for (QAction *x : { a.add, a.edit, a.del })
        a.listMenu->addAction(x);
    a.listMenu->addSeparator();
    for (QAction *x : { a.checkAll, a.uncheckAll, a.showAll })
        a.listMenu->addAction(x);

    a.cardMenu = new QMenu(w);
    a.cardMenu->addAction(a.copyCard);
    // A menu of its own (the same items): disabled without a movie, while
    // the View menu's entry stays usable.
    a.cardTemplatesMenu = menu(a.cardMenu, TrNoop("Movie Html Templates"));
    a.cardMenu->addMenu(a.cardTemplatesMenu);
    a.cardMenu->addAction(a.openWebsite);

    // Toolbars: images above captions.
    a.navigation = new QToolBar(w);
    a.navigation->setObjectName(QStringLiteral("ToolbarNavigation"));
    // A caption property on the toolbar lets retranslateActions set its window title.
    a.navigation->setProperty(kCaption, QByteArray(TrNoop("Standard Toolbar")));
    a.navigation->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    a.navigation->setProperty(kEqualWidths, true);
    auto *addMenu = new QMenu(w);
    addMenu->addAction(a.add);
    addMenu->addAction(a.scanDrive);
    // The Add button runs Add; its arrow drops down Add and Scan Drive.
    addToToolbar(a.navigation, a.add, nullptr, addMenu);
    for (QAction *x : { a.edit, a.del, a.find, a.tasks })
        addToToolbar(a.navigation, x);
    auto *printMenu = new QMenu(w);
    printMenu->addAction(a.printTemplates);
    // The button shows "Print" instead of the command's own caption.
    addToToolbar(a.navigation, a.printTemplates, TrNoop("Print"), printMenu);
    a.navigation->addSeparator();
    addToToolbar(a.navigation, a.exit);
    w->addToolBar(Qt::TopToolBarArea, a.navigation);

    a.quickFindBar = new QToolBar(w);
    a.quickFindBar->setObjectName(QStringLiteral("ToolbarQuickFind"));
    a.quickFindBar->setProperty(kCaption, QByteArray(TrNoop("Search")));
    auto *label = new QLabel(a.quickFindBar);
    label->setObjectName(QStringLiteral("SearchLabel"));
    a.quickFindBar->addWidget(label);
    a.searchText = new QLineEdit(a.quickFindBar);
    a.searchText->setObjectName(QStringLiteral("txtSearchText"));
    a.searchText->setMaxLength(20);
    a.searchText->setMaximumWidth(160);
    a.quickFindBar->addWidget(a.searchText);
    a.findNow = action(w, TrNoop("Find")); // only on the toolbar: it takes the toolbar icon
    // kToolbarIcon, not kToolIcon, so refreshToolIcons reloads it from the toolbar icons.
    a.findNow->setProperty(kToolbarIcon, int(ToolIcon::Find));
    a.findNow->setIcon(toolbarIcon(ToolIcon::Find));
    // Added directly rather than through addToToolbar, so toolbarAction returns findNow itself.
    a.quickFindBar->addAction(a.findNow);
    a.searchField = new QComboBox(a.quickFindBar);
    a.searchField->setObjectName(QStringLiteral("SpTBXComboBox1"));
    a.searchField->setMaxVisibleItems(15);
    a.quickFindBar->addWidget(a.searchField);
    w->addToolBar(Qt::TopToolBarArea, a.quickFindBar);
    for (const Hint &h : hints)
        setHint(a.*h.action, h.hint);
    setHint(a.reopenMenu->menuAction(), TrNoop("Open one of the catalogs used last"));
    setHint(a.templatesMenu->menuAction(), TrNoop("Choose the template of the movie card"));
    setHint(a.cardTemplatesMenu->menuAction(), TrNoop("Choose the template of the movie card"));
    setHint(a.sortedMenu->menuAction(), TrNoop("Choose the column the list is sorted by"));
    setHint(a.languageMenu->menuAction(), TrNoop("Choose the language of the program"));
    // Captions were already translated as they were set; this pass gives the toolbars their titles
    // and evens the Standard Toolbar's buttons now that they exist.
    retranslateActions(w);
    return a;
}

} // namespace mainwindow
