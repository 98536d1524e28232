/*
 * Shows the catalog's tasks in a table inside an embedded main window, with a toolbar of add,
 * edit, delete, move and exit commands. Each command first runs its TaskStore call through write,
 * which shows any EDatabaseError. The model is changed only after that call succeeds, so the list
 * follows the stored rows. updateActions recomputes which commands are enabled from the selected
 * row and the row count. Tasks are read on each non-spontaneous show. Placement, toolbar state and
 * column widths are restored in the constructor and stored on the first done.
 */
#include "loans/ui/TaskManagerFrm.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "loans/ui/ListLayout.h"
#include "loans/ui/LoansIcons.h"
#include "loans/ui/TaskAddFrm.h"
#include "mainwindow/LayoutSettings.h"
#include "settings/FormSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FormPlacement.h"
#include "settings/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QShowEvent>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace loans::ui {

// Members are built in declaration order, so m_cells exists before the toolbar and model ask it
// for icons. The store gets a callback that calls announceTasksChanged on the session.
TTaskManagerfrm::TTaskManagerfrm(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings)
    : QDialog(owner)
    , m_session(session)
    , m_settings(settings)
    , m_cells(std::make_unique<ToolbarCells>(settings))
    , m_store(session.dataModule().Connection(), [&session] { session.announceTasksChanged(); })
{
    setObjectName(QStringLiteral("TaskManager"));
    setWindowTitle(Tr("Task Manager"));
    setSizeGripEnabled(true);
    m_main = new QMainWindow(this, Qt::Widget);
    m_main->setObjectName(QStringLiteral("TaskManagerMain"));
    // A main window makes itself a top-level window: this one lives inside.
    m_main->setWindowFlags(Qt::Widget);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_main);

    tbTasks = new QToolBar(Tr("Task Toolbar"), m_main);
    tbTasks->setObjectName(QStringLiteral("tbTasks"));
    tbTasks->setFloatable(false);
    tbTasks->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_main->addToolBar(tbTasks);
    // Adds one command with a strip cell as its icon and translated text. When withText is false,
    // only that command's button drops its text; the toolbar keeps text beside icons. qobject_cast
    // skips the change when the action has no tool button.
    const auto action = [this](const char *text, int cell, bool withText) {
        QAction *a = tbTasks->addAction(m_cells->cell(cell), Tr(text));
        if (!withText)
            if (auto *button = qobject_cast<QToolButton *>(tbTasks->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        return a;
    };
    acAdd = action(TrNoop("Task Add"), 99, true);
    acEdit = action(TrNoop("Edit"), 3, true);
    acDelete = action(TrNoop("Delete"), 4, true);
    tbTasks->addSeparator();
    acMoveUp = action(TrNoop("Move Up"), 15, false);
    acMoveDown = action(TrNoop("Move Down"), 13, false);
    tbTasks->addSeparator();
    acExit = action(TrNoop("Exit"), 9, true);
    acAdd->setShortcut(QKeySequence(Qt::Key_Insert));
    acEdit->setShortcut(QKeySequence(Qt::Key_F2));
    acDelete->setShortcut(QKeySequence::Delete);
    acMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    acMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    connect(acAdd, &QAction::triggered, this, &TTaskManagerfrm::addTask);
    connect(acEdit, &QAction::triggered, this, &TTaskManagerfrm::editTask);
    connect(acDelete, &QAction::triggered, this, &TTaskManagerfrm::deleteTask);
    connect(acMoveUp, &QAction::triggered, this, &TTaskManagerfrm::moveUp);
    connect(acMoveDown, &QAction::triggered, this, &TTaskManagerfrm::moveDown);
    connect(acExit, &QAction::triggered, this, &QDialog::reject);

    m_model = new TaskListModel(this);
    m_model->setStatusIcons(m_cells->taskStatusIcons());
    LWTasks = new QTableView(m_main);
    LWTasks->setObjectName(QStringLiteral("LWTasks"));
    LWTasks->setModel(m_model);
    m_model->setFont(LWTasks->font());
    configureListView(LWTasks);
    // The Number column is drawn by RowNumberDelegate at a fixed 50 pixels. Name and Url start at
    // 250 pixels, before restoreSettings applies any saved columns.
    LWTasks->setItemDelegateForColumn(TaskListModel::Number, new RowNumberDelegate(LWTasks));
    QHeaderView *header = LWTasks->horizontalHeader();
    header->resizeSection(TaskListModel::Number, 50);
    header->setSectionResizeMode(TaskListModel::Number, QHeaderView::Fixed);
    header->resizeSection(TaskListModel::Name, 250);
    header->resizeSection(TaskListModel::Url, 250);
    m_main->setCentralWidget(LWTasks);
    m_main->setStatusBar(new QStatusBar(m_main));
    // A double-click edits only while Edit is enabled, the same rule the toolbar follows.
    connect(LWTasks, &QTableView::doubleClicked, this, [this] {
        if (acEdit->isEnabled())
            editTask();
    });
    // Enabled states are recomputed on every selection change and whenever rows are added or
    // removed or the model is reset.
    connect(LWTasks->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TTaskManagerfrm::updateActions);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TTaskManagerfrm::updateActions);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TTaskManagerfrm::updateActions);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TTaskManagerfrm::updateActions);

    restoreSettings();
    // The model is still empty here; load fills it when the dialog is shown.
    updateActions();
}

TTaskManagerfrm::~TTaskManagerfrm() = default;

void TTaskManagerfrm::restoreSettings()
{
    // As in the task dialog, a negative Left or Top is set to -1 before the placement is restored.
    TSettingsForm &form = m_settings.Forms().Form(FormId::TaskManager);
    if (form.Left() < 0)
        form.SetLeft(-1);
    if (form.Top() < 0)
        form.SetTop(-1);
    RestorePlacement(this, form);
    TSettingsTaskManagerOptions &options = *m_settings.Forms().TaskManagerOption;
    const QByteArray state = mainwindow::readToolbarState(options.Toolbars->Element());
    // An empty saved state leaves the toolbar where the constructor put it. After any restore, the
    // toolbar is made non-floatable again.
    if (!state.isEmpty())
        m_main->restoreState(state);
    tbTasks->setFloatable(false);
    restoreListColumns(LWTasks, options.LWColumns->Element(), { TaskListModel::Number });
}

// Each options element is Reset and then rewritten from the current toolbar layout and column
// widths.
void TTaskManagerfrm::storeSettings()
{
    StorePlacement(this, m_settings.Forms().Form(FormId::TaskManager));
    TSettingsTaskManagerOptions &options = *m_settings.Forms().TaskManagerOption;
    options.Toolbars->Reset();
    mainwindow::writeToolbarState(options.Toolbars->Element(), m_main->saveState());
    options.LWColumns->Reset();
    storeListColumns(LWTasks, options.LWColumns->Element());
}

void TTaskManagerfrm::done(int result)
{
    // Settings are stored once, however many times done runs.
    if (!m_stored) {
        m_stored = true;
        storeSettings();
    }
    QDialog::done(result);
}

void TTaskManagerfrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is restored
    // after being minimised. Only shows requested by the program reload the list.
    if (!event->spontaneous())
        load();
}

void TTaskManagerfrm::load()
{
    std::vector<Task> tasks;
    // The read also goes through write, so on an engine error the message is shown and the list is
    // left as it was.
    if (!write([&] { tasks = m_store.tasks(); }))
        return;
    m_model->setTasks(std::move(tasks));
    if (m_model->rowCount() > 0)
        selectRow(0);
    updateActions();
}

// Only catalog::EDatabaseError is caught; any other exception passes on to the caller.
template<typename Fn> bool TTaskManagerfrm::write(Fn fn)
{
    try {
        fn();
        return true;
    } catch (const catalog::EDatabaseError &e) {
        MessageBox::Error(this, e.message());
        return false;
    }
}

// Gives the first selected row, or -1 when nothing is selected.
int TTaskManagerfrm::selectedRow() const
{
    const QModelIndexList rows = LWTasks->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects the whole row and makes it current. The selectionChanged connection then runs
// updateActions.
void TTaskManagerfrm::selectRow(int row)
{
    const QModelIndex index = m_model->index(row, TaskListModel::Name);
    LWTasks->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    LWTasks->scrollTo(index);
}

void TTaskManagerfrm::updateActions()
{
    const TaskCommandState s = taskCommandState(selectedRow(), m_model->rowCount());
    acEdit->setEnabled(s.edit);
    acDelete->setEnabled(s.remove);
    acMoveUp->setEnabled(s.moveUp);
    acMoveDown->setEnabled(s.moveDown);
}

void TTaskManagerfrm::addTask()
{
    TTaskAddFrm dialog(this, Tr("Add Task"), m_settings, *m_cells);
    // Waiting is set before the dialog runs, so the dialog's own fallback is not needed. On Cancel
    // or a failed write, the model is not touched.
    dialog.cbStatus->setCurrentIndex(int(TaskStatus::Waiting));
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    Task t = dialog.task();
    // The store returns the new id. The model appends the task with that id, and the returned row
    // is selected.
    if (!write([&] { t.id = m_store.add(t); }))
        return;
    selectRow(m_model->append(t));
}

void TTaskManagerfrm::editTask()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    TTaskAddFrm dialog(this, Tr("Edit Task"), m_settings, *m_cells);
    dialog.setTask(m_model->task(row));
    if (RunDialog(dialog) != QDialog::Accepted)
        return;
    Task t = dialog.task();
    // task() carries no id, so the id is taken from the model row that was edited.
    t.id = m_model->task(row).id;
    if (!write([&] { m_store.update(t); }))
        return;
    m_model->update(row, t);
    selectRow(row);
}

void TTaskManagerfrm::deleteTask()
{
    const int row = selectedRow();
    // Nothing happens without a selected row or without the user's confirmation.
    if (row < 0 || !MessageBox::ConfirmDelete(this))
        return;
    if (!write([&] { m_store.remove(m_model->task(row).id); }))
        return;
    m_model->remove(row);
    // The same row index stays selected, or the last row when the deleted one was last. For
    // example, deleting row 4 of 5 selects row 3. updateActions runs explicitly for the case where
    // the list is now empty.
    if (m_model->rowCount() > 0)
        selectRow(qMin(row, m_model->rowCount() - 1));
    updateActions();
}

void TTaskManagerfrm::move(int step)
{
    const int row = selectedRow();
    const int other = row + step;
    // step is -1 or +1. For example, Move Up on row 0 gives other = -1 and does nothing.
    if (row < 0 || other < 0 || other >= m_model->rowCount())
        return;
    // Ids stay on their rows and only the contents are exchanged, in the store and then in the
    // model. The selection moves to `other`, following the moved task.
    if (!write([&] { m_store.swapContents(m_model->task(row).id, m_model->task(other).id); }))
        return;
    m_model->swapContents(row, other);
    selectRow(other);
    updateActions();
}

} // namespace loans::ui
