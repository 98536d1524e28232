#pragma once

#include "loans/TaskListModel.h"
#include "loans/Tasks.h"

#include <QDialog>
#include <memory>

class QAction;
class QMainWindow;
class QTableView;
class QToolBar;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}

namespace loans::ui {

class ToolbarCells;

// "Task Manager": the catalog's to-do list in TASKID order, with its
// "Task Toolbar". Every change is written at once; moving a task exchanges
// the contents of two rows in one transaction. Placement, toolbar and column
// widths are kept under Forms TaskManager and TaskManagerOption.
class TTaskManagerfrm : public QDialog
{
    Q_OBJECT
public:
    TTaskManagerfrm(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings);
    ~TTaskManagerfrm() override;

    void done(int result) override;

    // The commands (also for tests).
    void addTask();
    void editTask();
    void deleteTask();
    void moveUp() { move(-1); }
    void moveDown() { move(1); }
    void updateActions();
    int selectedRow() const;
    void selectRow(int row);

    QAction *acAdd, *acEdit, *acDelete, *acMoveUp, *acMoveDown, *acExit;
    QToolBar *tbTasks;
    QTableView *LWTasks;
    TaskListModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void load();
    void move(int step);
    void restoreSettings();
    void storeSettings();
    // Runs a write; false after an engine error (shown).
    template<typename Fn> bool write(Fn fn);

    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    std::unique_ptr<ToolbarCells> m_cells;
    TaskStore m_store;
    QMainWindow *m_main;
    TaskListModel *m_model;
    bool m_stored = false;
};

} // namespace loans::ui
