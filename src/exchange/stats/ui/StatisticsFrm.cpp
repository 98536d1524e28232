/*
 * Builds the modal statistics dialog: a QMainWindow used as a plain child widget holds the chart
 * as its central widget, a dock with the ordered list of statistics, and a status bar. Selecting a
 * row runs that statistic on the catalog connection, passing the user names from the options, and
 * hands the points to the chart; Pie and Bar switch the chart's series and rerun the selected row.
 * Placement, dock state, chart kind and list order are read from settings in the constructor and
 * written on the first done() call. buildFilterPanel creates the actions, so it must run before
 * their icons are set.
 */
#include "exchange/stats/ui/StatisticsFrm.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "catalog/SqliteDb.h"
#include "exchange/stats/ui/StatisticsChart.h"
#include "mainwindow/LayoutSettings.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/AppInfo.h"
#include "settings/FormSettings.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace exchange::stats::ui {

namespace {

// Each row stores under this role the built-in index of the statistic it stands for, so moving
// rows never changes which statistic a row runs.
constexpr int kIndexRole = Qt::UserRole;
// Cells of the navigation strip.
constexpr int kImageExit = 9, kImageDown = 13, kImageUp = 15, kImageBar = 97, kImagePie = 98;
// Starting width and maximum width of the filter dock, in pixels.
constexpr int kDockWidth = 176, kDockMaxWidth = 350;

// Counts all rows of ARCHIVE for the status bar; a statement that yields no row gives 0.
int movieCount(catalog::CatalogSession &session)
{
    catalog::SqlStatement st =
        session.dataModule().Connection().prepareNative(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE"));
    return st.step() ? int(st.int64(0)) : 0;
}

} // namespace

TStatisticsFrm::TStatisticsFrm(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings)
    : QDialog(owner)
    , m_session(session)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("StatisticsFrm"));
    setWindowTitle(Tr("Statistics"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    const QList<QIcon> icons =
        mainwindow::toolbarIcons(AppFolder(), m_settings.Options().Display->ToolbarIconSet());
    // An index past the end of the loaded strip gives a null icon, so a shorter icon set leaves a
    // button without an image instead of reading out of range.
    const auto icon = [&icons](int index) {
        return index < icons.size() ? icons.at(index) : QIcon();
    };
    setWindowIcon(icon(kImageBar));
    // Names of users 1 through kUserCount, in that order, passed to every statistic run.
    for (int n = 1; n <= kUserCount; ++n)
        m_users << m_settings.Options().Users->UserName(n);

    // The inner main window lets the dialog have a dock and a status bar; Qt::Widget keeps it a
    // child widget instead of a top-level window.
    m_main = new QMainWindow(this, Qt::Widget);
    m_main->setObjectName(QStringLiteral("StatisticsMain"));
    m_main->setWindowFlags(Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);

    Chart = new StatisticsChart(m_main);
    Chart->setTitle(Tr("Statistics"));
    m_main->setCentralWidget(Chart);

    dkFilter = new QDockWidget(Tr("Filter"), m_main);
    dkFilter->setObjectName(QStringLiteral("dkFilter"));
    dkFilter->setFeatures(QDockWidget::DockWidgetMovable);
    dkFilter->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dkFilter->setMaximumWidth(kDockMaxWidth);
    dkFilter->setWidget(buildFilterPanel());
    m_main->addDockWidget(Qt::RightDockWidgetArea, dkFilter);
    // The starting width is set after the dock is added; a state restored later in applySettings
    // can replace it.
    m_main->resizeDocks({ dkFilter }, { kDockWidth }, Qt::Horizontal);

    // These actions exist by now because buildFilterPanel, called for the dock above, created
    // them.
    acUp->setIcon(icon(kImageUp));
    acDown->setIcon(icon(kImageDown));
    acView->setIcon(icon(kImageBar));
    acPie->setIcon(icon(kImagePie));
    acBar->setIcon(icon(kImageBar));
    acExit->setIcon(icon(kImageExit));

    auto *status = new QStatusBar(m_main);
    stTotal = new QLabel(status);
    stTotal->setFixedWidth(150);
    stPath = new QLabel(status);
    status->addWidget(stTotal);
    status->addWidget(stPath, 1);
    m_main->setStatusBar(status);

    // applySettings fills the list, so the loop after it finds the rows to give pie icons; it also
    // calls setPie, which needs acPie and acBar.
    applySettings();
    for (int row = 0; row < LVFilter->topLevelItemCount(); ++row)
        LVFilter->topLevelItem(row)->setIcon(0, icon(kImagePie));
    // The translated text carries a literal %d that is replaced by the count, e.g. 1250 movies
    // give "Total Record 1250".
    stTotal->setText(
        Tr("Total Record %d").replace(QLatin1String("%d"), QString::number(movieCount(session))));
    stPath->setText(session.path());
    // Closing the catalog while the dialog is shown rejects it, which goes through done() and
    // stores the settings.
    connect(&session, &catalog::CatalogSession::catalogClosed, this, &QDialog::reject);
    // Nothing is selected yet, so View, Move Up and Move Down start disabled.
    updateActions();
}

TStatisticsFrm::~TStatisticsFrm() = default;

QWidget *TStatisticsFrm::buildFilterPanel()
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tbFilter = new QToolBar(panel);
    tbFilter->setObjectName(QStringLiteral("tbFilter"));
    tbFilter->setIconSize(QSize(16, 16));
    tbFilter->setToolButtonStyle(Qt::ToolButtonIconOnly);
    acUp = tbFilter->addAction(Tr("Move Up"), this, &TStatisticsFrm::moveUp);
    acDown = tbFilter->addAction(Tr("Move Down"), this, &TStatisticsFrm::moveDown);
    acUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    acDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    tbFilter->addSeparator();
    auto *viewMenu = new QMenu(Tr("View"), this);
    acPie = viewMenu->addAction(Tr("Pie"), this, &TStatisticsFrm::showPie);
    acBar = viewMenu->addAction(Tr("Bar"), this, &TStatisticsFrm::showBar);
    auto *group = new QActionGroup(this);
    for (QAction *a : { acPie, acBar }) {
        a->setCheckable(true);
        group->addAction(a);
    }
    // The menu's own action becomes a toolbar button; InstantPopup opens the menu on a plain click
    // instead of only from the arrow.
    acView = viewMenu->menuAction();
    acView->setToolTip(Tr("View Style"));
    tbFilter->addAction(acView);
    if (auto *button = qobject_cast<QToolButton *>(tbFilter->widgetForAction(acView)))
        button->setPopupMode(QToolButton::InstantPopup);
    // Exit rejects the dialog, so its settings are stored through done() like any other way of
    // closing.
    acExit = tbFilter->addAction(Tr("Exit"), this, &QDialog::reject);
    if (auto *button = qobject_cast<QToolButton *>(tbFilter->widgetForAction(acExit)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(tbFilter);

    LVFilter = new QTreeWidget(panel);
    LVFilter->setObjectName(QStringLiteral("LVFilter"));
    LVFilter->setColumnCount(1);
    LVFilter->setHeaderLabels({ Tr("Filter Name") });
    LVFilter->header()->resizeSection(0, 150);
    LVFilter->setRootIsDecorated(false);
    LVFilter->setSelectionMode(QAbstractItemView::SingleSelection);
    LVFilter->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The selection stays visible while the list has no focus.
    QPalette palette = LVFilter->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    LVFilter->setPalette(palette);
    connect(LVFilter, &QTreeWidget::itemSelectionChanged, this, &TStatisticsFrm::selectionChanged);
    layout->addWidget(LVFilter, 1);
    return panel;
}

// Rebuilds the list from built-in indexes in the given order; the caption comes from the index,
// not from the row.
void TStatisticsFrm::fillList(const QList<int> &order)
{
    LVFilter->clear();
    for (int index : order) {
        auto *item = new QTreeWidgetItem(LVFilter);
        item->setText(0, StatisticCaption(index));
        item->setData(0, kIndexRole, index);
    }
}

void TStatisticsFrm::applySettings()
{
    TSettingsForm &form = m_settings.Forms().Form(FormId::StatisticsFrm);
    // Any negative saved left or top is turned into -1 before the placement is restored.
    if (form.Left() < 0)
        form.SetLeft(-1);
    if (form.Top() < 0)
        form.SetTop(-1);
    RestorePlacement(this, form);

    TSettingsStatisticsFrmOptions &options = *m_settings.Forms().StatisticsFrmOption;
    const QByteArray state = mainwindow::readToolbarState(options.Toolbars->Element());
    // Without saved state the dock stays where the constructor placed it.
    if (!state.isEmpty())
        m_main->restoreState(state);
    setPie(options.Pie());
    // The saved field order is turned into built-in indexes; storeSettings reverses this through
    // SavedOrderFromList on listOrder().
    fillList(ListFromSavedOrder(options.Fields().Load()));
}

void TStatisticsFrm::storeSettings()
{
    StorePlacement(this, m_settings.Forms().Form(FormId::StatisticsFrm));
    TSettingsStatisticsFrmOptions &options = *m_settings.Forms().StatisticsFrmOption;
    // The toolbar element is reset before the new state is written into it.
    options.Toolbars->Reset();
    mainwindow::writeToolbarState(options.Toolbars->Element(), m_main->saveState());
    // The checked state of Pie is what is saved as the chart kind.
    options.SetPie(acPie->isChecked());
    options.Fields().SaveFrom(SavedOrderFromList(listOrder()));
}

void TStatisticsFrm::done(int result)
{
    // m_stored keeps the settings from being stored more than once per dialog when done() is
    // reached again, e.g. by Exit and then catalogClosed.
    if (!m_stored) {
        m_stored = true;
        storeSettings();
    }
    QDialog::done(result);
}

QList<int> TStatisticsFrm::listOrder() const
{
    QList<int> order;
    for (int row = 0; row < LVFilter->topLevelItemCount(); ++row)
        order << LVFilter->topLevelItem(row)->data(0, kIndexRole).toInt();
    return order;
}

int TStatisticsFrm::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = LVFilter->selectedItems();
    // With single selection the first selected item is the only one.
    return selected.isEmpty() ? -1 : LVFilter->indexOfTopLevelItem(selected.first());
}

void TStatisticsFrm::selectRow(int row)
{
    // topLevelItem gives null for -1 or any row out of range, and that case clears the selection.
    QTreeWidgetItem *item = LVFilter->topLevelItem(row);
    if (!item) {
        LVFilter->clearSelection();
        return;
    }
    LVFilter->setCurrentItem(item);
    item->setSelected(true);
}

void TStatisticsFrm::selectionChanged()
{
    // While move() takes an item out and inserts it again, the selection changes would rerun the
    // statistic; m_moving suppresses that.
    if (m_moving)
        return;
    const int row = selectedRow();
    // With no selection only the title goes back to the plain caption; the chart keeps its last
    // points.
    if (row < 0)
        Chart->setTitle(Tr("Statistics"));
    else
        runItem(LVFilter->topLevelItem(row));
    updateActions();
}

void TStatisticsFrm::runItem(QTreeWidgetItem *item)
{
    const int index = item->data(0, kIndexRole).toInt();
    // An index outside the built-in range, such as -1, is ignored and leaves the chart untouched.
    if (index < 0 || index >= kStatisticCount)
        return;
    try {
        const QList<StatPoint> points =
            RunStatistic(m_session.dataModule().Connection(), BuiltInStatistics().at(index), m_users);
        Chart->setTitle(StatisticCaption(index));
        Chart->showPoints(points);
    } catch (const catalog::EDatabaseError &e) {
        MessageBox::Error(this, e.message());
    }
}

void TStatisticsFrm::move(int delta)
{
    const int row = selectedRow();
    const int count = LVFilter->topLevelItemCount();
    // Example: with 17 rows, moving row 0 up (0 - 1 < 0) or row 16 down (16 + 1 >= 17) is refused.
    if (row < 0 || row + delta < 0 || row + delta >= count)
        return;
    m_moving = true;
    // Taking the item out drops its selection, so it is made current and selected again at its new
    // place.
    QTreeWidgetItem *item = LVFilter->takeTopLevelItem(row);
    LVFilter->insertTopLevelItem(row + delta, item);
    LVFilter->setCurrentItem(item);
    item->setSelected(true);
    LVFilter->scrollToItem(item);
    m_moving = false;
    // Called here because selectionChanged returned early while m_moving was set, and the row's
    // new place changes Up and Down.
    updateActions();
}

void TStatisticsFrm::moveUp()
{
    move(-1);
}

void TStatisticsFrm::moveDown()
{
    move(1);
}

void TStatisticsFrm::setPie(bool pie)
{
    // Both actions are set explicitly; setPieActive clears the chart, so showPie and showBar rerun
    // the selected statistic to redraw it.
    acPie->setChecked(pie);
    acBar->setChecked(!pie);
    Chart->setPieActive(pie);
}

void TStatisticsFrm::showPie()
{
    setPie(true);
    // With no selection selectedRow is -1, topLevelItem gives null and nothing is run.
    if (QTreeWidgetItem *item = LVFilter->topLevelItem(selectedRow()))
        runItem(item);
}

void TStatisticsFrm::showBar()
{
    setPie(false);
    if (QTreeWidgetItem *item = LVFilter->topLevelItem(selectedRow()))
        runItem(item);
}

void TStatisticsFrm::updateActions()
{
    const int row = selectedRow();
    const int count = LVFilter->topLevelItemCount();
    // View needs a selection; Up is enabled for any selected row but the first, Down for any but
    // the last.
    acView->setEnabled(row >= 0);
    acUp->setEnabled(row >= 0 && count > 1 && row > 0);
    acDown->setEnabled(row >= 0 && count > 1 && row < count - 1);
}

} // namespace exchange::stats::ui
