#pragma once

#include <QList>

class QAction;
class QComboBox;
class QLineEdit;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window's commands, menus and toolbars. Captions are kept in
// English on each action (property "orvikCaption") and put through Tr()
// whenever the language changes. Commands of windows that do not exist yet
// are listed in `later` and stay disabled.

namespace mainwindow {

struct MainActions
{
    // File
    QAction *fileNew, *fileOpen, *fileSaveAs, *fileImport, *fileExport, *statistics, *printTemplates,
        *compact, *exit;
    QMenu *reopenMenu;
    // List
    QAction *add, *scanDrive, *edit, *del, *find, *tasks, *checkAll, *uncheckAll, *showAll;
    // View
    QAction *refresh, *columns, *viewStdToolbar, *viewQuickFind, *viewStatusBar, *viewList, *viewCard,
        *viewFilter;
    QMenu *sortedMenu, *templatesMenu, *viewMenu;
    // Option and Tools
    QAction *options, *top250, *multiUpdate, *loans, *scriptEditor, *configureTools;
    QMenu *optionMenu, *languageMenu, *toolsMenu;
    // Help
    QAction *help, *homepage, *feedback, *checkUpdates, *about;
    // Card; cardTemplatesMenu shows the items of templatesMenu in the card's
    // own menu, where it is enabled only while a movie is selected
    QAction *copyCard, *openWebsite;
    QMenu *listMenu, *cardMenu, *cardTemplatesMenu;
    // Toolbars
    QToolBar *navigation, *quickFindBar;
    QLineEdit *searchText;
    QComboBox *searchField;
    QAction *findNow;

    QList<QAction *> later; // windows of later work: always disabled
};

MainActions buildMainActions(QMainWindow *window);

// Puts every caption of the window's actions and menus through Tr() again.
void retranslateActions(QMainWindow *window);

// Gives every action its icon from the current toolbar strip again, after
// setToolbarIconSet() chose another icon set or colour type; toolbar buttons
// get their toolbar icons (see toolbarIcon()).
void refreshToolIcons(QMainWindow *window);

// Gives the window's toolbars, menu bar and menus the look of a theme
// (toolbarThemeStyleSheet()).
void applyToolbarTheme(QMainWindow *window, const QString &theme);

// The navigation toolbar shows its own button action for each command, so
// that the button can have its toolbar icon while the menus keep the coloured
// one. It mirrors the command's text, hint and state and triggers it; this
// finds it (nullptr when the bar has none for the command).
QAction *toolbarAction(QToolBar *bar, QAction *command);

// A caption kept for retranslation.
void setCaption(QAction *action, const char *caption);
void setCaption(QMenu *menu, const char *caption);

// The hint shown in the status bar while the mouse is on the item (the
// action's status tip), kept for retranslation.
void setHint(QAction *action, const char *hint);

} // namespace mainwindow
