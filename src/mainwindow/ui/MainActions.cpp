#include "mainwindow/ui/MainActions.h"

#include "mainwindow/ui/IconStrips.h"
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

const char *kCaption = "orvikCaption";
const char *kToolIcon = "orvikToolIcon";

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

QAction *later(MainActions &a, QAction *action)
{
    action->setEnabled(false);
    a.later.append(action);
    return action;
}

} // namespace

void setCaption(QAction *action, const char *caption)
{
    action->setProperty(kCaption, QByteArray(caption));
    action->setText(Tr(caption));
}

void setCaption(QMenu *menu, const char *caption)
{
    setCaption(menu->menuAction(), caption);
}

void retranslateActions(QMainWindow *window)
{
    for (QAction *a : window->findChildren<QAction *>()) {
        const QByteArray caption = a->property(kCaption).toByteArray();
        if (!caption.isEmpty())
            a->setText(Tr(caption.constData()));
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        const QByteArray caption = bar->property(kCaption).toByteArray();
        if (!caption.isEmpty())
            bar->setWindowTitle(Tr(caption.constData()));
    }
}

void refreshToolIcons(QMainWindow *window)
{
    for (QAction *a : window->findChildren<QAction *>()) {
        const QVariant icon = a->property(kToolIcon);
        if (icon.isValid())
            a->setIcon(toolIcon(ToolIcon(icon.toInt())));
    }
}

MainActions buildMainActions(QMainWindow *w)
{
    MainActions a{};
    // File
    a.fileNew = action(w, TrNoop("New"), ToolIcon::New, QKeySequence(Qt::CTRL | Qt::Key_N));
    a.fileOpen = action(w, TrNoop("Open"), ToolIcon::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    a.fileSaveAs = action(w, TrNoop("Save As..."), ToolIcon::SaveAs, QKeySequence(Qt::CTRL | Qt::Key_S));
    a.fileImport = later(a, action(w, TrNoop("Import..")));
    a.fileExport = later(a, action(w, TrNoop("Export..")));
    a.statistics = later(a, action(w, TrNoop("Statistics")));
    a.printTemplates = later(a, action(w, TrNoop("Report Templates"), ToolIcon::Print,
                                       QKeySequence(Qt::CTRL | Qt::Key_P)));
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
    for (QAction *x : {a.add, a.edit, a.del, a.checkAll, a.uncheckAll})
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
    for (QAction *x : {a.viewStdToolbar, a.viewQuickFind, a.viewStatusBar, a.viewList, a.viewCard, a.viewFilter})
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
    for (QAction *x : {a.add, a.scanDrive, a.edit, a.del})
        list->addAction(x);
    list->addSeparator();
    for (QAction *x : {a.find, a.tasks})
        list->addAction(x);
    list->addSeparator();
    for (QAction *x : {a.checkAll, a.uncheckAll, a.showAll})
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
    for (QAction *x : {a.viewStdToolbar, a.viewQuickFind, a.viewStatusBar, a.viewList, a.viewCard, a.viewFilter})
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
    for (QAction *x : {a.top250, a.multiUpdate, a.loans, a.scriptEditor})
        a.toolsMenu->addAction(x);
    a.toolsMenu->addSeparator();
    a.toolsMenu->addAction(a.configureTools);
    bar->addMenu(a.toolsMenu);

    QMenu *help = menu(w, TrNoop("&Help"));
    for (QAction *x : {a.help, a.homepage, a.feedback, a.checkUpdates})
        help->addAction(x);
    help->addSeparator();
    help->addAction(a.about);
    bar->addMenu(help);

    a.listMenu = new QMenu(w);
    for (QAction *x : {a.add, a.edit, a.del})
        a.listMenu->addAction(x);
    a.listMenu->addSeparator();
    for (QAction *x : {a.checkAll, a.uncheckAll, a.showAll})
        a.listMenu->addAction(x);

    a.cardMenu = new QMenu(w);
    a.cardMenu->addAction(a.copyCard);
    a.cardMenu->addMenu(a.templatesMenu);
    a.cardMenu->addAction(a.openWebsite);

    // Toolbars: images above captions.
    a.navigation = new QToolBar(w);
    a.navigation->setObjectName(QStringLiteral("ToolbarNavigation"));
    a.navigation->setProperty(kCaption, QByteArray(TrNoop("Standard Toolbar")));
    a.navigation->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QAction *x : {a.add, a.edit, a.del, a.find, a.tasks, a.printTemplates})
        a.navigation->addAction(x);
    a.navigation->addSeparator();
    a.navigation->addAction(a.exit);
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
    a.findNow = action(w, TrNoop("Find"), ToolIcon::Find);
    a.quickFindBar->addAction(a.findNow);
    a.searchField = new QComboBox(a.quickFindBar);
    a.searchField->setObjectName(QStringLiteral("SpTBXComboBox1"));
    a.searchField->setMaxVisibleItems(15);
    a.quickFindBar->addWidget(a.searchField);
    w->addToolBar(Qt::TopToolBarArea, a.quickFindBar);
    retranslateActions(w);
    return a;
}

} // namespace mainwindow
