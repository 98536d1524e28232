#pragma once

#include "exchange/stats/Statistics.h"

#include <QDialog>

class QAction;
class QDockWidget;
class QLabel;
class QMainWindow;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}

namespace exchange::stats::ui {

class StatisticsChart;

// "Statistics": the chart fills the window; the docked panel "Filter" on the
// right lists the seventeen statistics (in the user's order) below a small
// toolbar with Move Up, Move Down, the View menu (Pie, Bar) and Exit.
// Choosing a statistic runs it and draws its points; the status bar shows
// the number of movies and the catalog's path. Runs modally and only reads
// the catalog. Settings under Forms StatisticsFrm and StatisticsFrmOption.
class TStatisticsFrm : public QDialog
{
    Q_OBJECT
public:
    TStatisticsFrm(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings);
    ~TStatisticsFrm() override;

    void done(int result) override;

    // The commands (also for tests).
    void moveUp();
    void moveDown();
    void showPie();
    void showBar();
    void updateActions();

    // The built-in index shown at each row, -1 for a row without a statistic.
    QList<int> listOrder() const;
    int selectedRow() const; // -1 for none
    void selectRow(int row); // -1 clears the selection

    QAction *acUp, *acDown, *acView, *acPie, *acBar, *acExit;
    QToolBar *tbFilter;
    QTreeWidget *LVFilter;
    QDockWidget *dkFilter;
    StatisticsChart *Chart;
    QLabel *stTotal, *stPath;

private:
    QWidget *buildFilterPanel();
    void applySettings();
    void storeSettings();
    void fillList(const QList<int> &order);
    void selectionChanged();
    void runItem(QTreeWidgetItem *item);
    void move(int delta);
    void setPie(bool pie);

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    QStringList m_users;
    QMainWindow *m_main;
    bool m_moving = false, m_stored = false;
};

} // namespace exchange::stats::ui
