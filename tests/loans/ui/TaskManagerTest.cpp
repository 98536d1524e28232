// The task window and its entry dialog on a real catalog.

#include "LoansFixture.h"
#include "loans/LoanModels.h"
#include "loans/Tasks.h"
#include "loans/ui/ListLayout.h"
#include "loans/ui/LoansIcons.h"
#include "loans/ui/TaskAddFrm.h"
#include "loans/ui/TaskManagerFrm.h"
#include "settings/FormSettings.h"
#include "settings/ShellHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

using loans::Task;
using loans::TaskStatus;
using loans::ui::TTaskAddFrm;
using loans::ui::TTaskManagerfrm;

namespace {

// run shows the task manager through the dialog runner, which also receives every entry dialog the
// window opens. names reads the stored task names back through a fresh TaskStore.
class TaskManagerTest : public loanstest::LoansFixture
{
protected:
    // Runs the window; `check` works on it while it is shown; `entry` fills
    // the entry dialogs it opens and says whether to press OK.
    void run(const std::function<void(TTaskManagerfrm &)> &check,
             const std::function<bool(TTaskAddFrm &)> &entry = {})
    {
        bool ran = false;
        ScopedDialogRunner runner([&](QDialog &d) {
            // Entry dialogs are told apart by qobject_cast. Each is accepted only when entry is
            // set and returns true; otherwise it is left unaccepted.
            if (auto *add = qobject_cast<TTaskAddFrm *>(&d)) {
                if (entry && entry(*add))
                    add->accept();
                return;
            }
            // Only the manager window sets ran, so a run where only entry dialogs appeared still
            // fails.
            ran = true;
            check(dynamic_cast<TTaskManagerfrm &>(d));
        });
        TTaskManagerfrm window(nullptr, session, *settings);
        RunDialog(window);
        EXPECT_TRUE(ran);
    }
    QStringList names()
    {
        QStringList out;
        // A new store reads from the database, so these names reflect what was written, not the
        // window's model.
        for (const Task &t : loans::TaskStore(session.dataModule().Connection()).tasks())
            out << t.name;
        return out;
    }
};

// Starting empty, only Add and Exit are on. Adding one task selects it and enables Edit and
// Delete, while both moves stay off with a single row. The status chosen in the dialog is stored,
// as the check after run shows.
TEST_F(TaskManagerTest, EnablingFromAnEmptyListToOneTask)
{
    std::function<bool(TTaskAddFrm &)> entry = [](TTaskAddFrm &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Add Task"));
        // The combo box index follows the TaskStatus values, so the index and the enum are
        // compared directly.
        EXPECT_EQ(d.cbStatus->currentIndex(), int(TaskStatus::Waiting));
        d.eTaskName->setText(QStringLiteral("Find the director's cut"));
        d.eUrl->setText(QStringLiteral("https://example.org/cut"));
        d.cbStatus->setCurrentIndex(int(TaskStatus::Downloading));
        return true;
    };
    run(
        [&](TTaskManagerfrm &w) {
            EXPECT_EQ(w.LWTasks->window(), &w);
            EXPECT_TRUE(w.LWTasks->isVisible());
            EXPECT_EQ(w.model()->rowCount(), 0);
            EXPECT_TRUE(w.acAdd->isEnabled());
            EXPECT_TRUE(w.acExit->isEnabled());
            for (QAction *a : { w.acEdit, w.acDelete, w.acMoveUp, w.acMoveDown })
                EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
            w.addTask();
            ASSERT_EQ(w.model()->rowCount(), 1);
            EXPECT_EQ(w.selectedRow(), 0);
            EXPECT_TRUE(w.acEdit->isEnabled());
            EXPECT_TRUE(w.acDelete->isEnabled());
            EXPECT_FALSE(w.acMoveUp->isEnabled());
            EXPECT_FALSE(w.acMoveDown->isEnabled());
            // Column 2 of the task list holds the URL entered in the dialog.
            EXPECT_EQ(w.model()->index(0, 2).data().toString(), QStringLiteral("https://example.org/cut"));
            // Deleting answered No keeps the task.
            MessageBox::setNextAnswer(QMessageBox::No);
            w.deleteTask();
            EXPECT_EQ(w.model()->rowCount(), 1);
        },
        entry);
    const std::vector<Task> stored = loans::TaskStore(session.dataModule().Connection()).tasks();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].status, TaskStatus::Downloading);
}

TEST_F(TaskManagerTest, MovesSurviveReopeningAndFailNeverHalfWay)
{
    loans::TaskStore store(session.dataModule().Connection());
    for (const char *name : { "one", "two", "three" })
        store.add({ 0, QString::fromUtf8(name), {}, {}, {}, TaskStatus::Waiting });
    run([&](TTaskManagerfrm &w) {
        EXPECT_EQ(w.selectedRow(), 0);
        EXPECT_FALSE(w.acMoveUp->isEnabled()); // the first
        EXPECT_TRUE(w.acMoveDown->isEnabled());
        // The selection follows the task: "one" goes from row 0 to 1 to 2, leaving two, three,
        // one.
        w.moveDown();
        EXPECT_EQ(w.selectedRow(), 1);
        EXPECT_EQ(w.model()->index(1, 1).data().toString(), QStringLiteral("one"));
        w.moveDown();
        EXPECT_EQ(w.selectedRow(), 2);
        EXPECT_FALSE(w.acMoveDown->isEnabled()); // the last
        w.moveDown(); // not offered: nothing changes
        EXPECT_EQ(w.selectedRow(), 2);
    });
    EXPECT_EQ(names(), QStringList({ "two", "three", "one" }));

    // Reopened, the order holds; a failing second write leaves both rows.
    const std::vector<Task> tasks = store.tasks();
    // After the moves tasks[1] is "three", and the trigger aborts any update of its row, so moving
    // "one" up past it fails.
    session.dataModule().Connection().executeNative(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TASKS WHEN NEW.TASKID = %1 BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END")
            .arg(tasks[1].id));
    run([&](TTaskManagerfrm &w) {
        EXPECT_EQ(w.model()->index(2, 1).data().toString(), QStringLiteral("one"));
        // The number column shows one-based positions, so row 2 reads "3".
        EXPECT_EQ(loans::ui::RowNumberDelegate::text(w.model()->index(2, 0)), QStringLiteral("3"));
        w.selectRow(2);
        w.moveUp();
        // The failed move shows one message and keeps the selection and the model as they were;
        // the stored order checked after run is unchanged too.
        EXPECT_EQ(MessageBox::shownTexts().size(), 1);
        EXPECT_EQ(w.selectedRow(), 2);
        EXPECT_EQ(w.model()->index(2, 1).data().toString(), QStringLiteral("one"));
    });
    EXPECT_EQ(names(), QStringList({ "two", "three", "one" }));
}

// A stored status of 5 is shown as Waiting, and the edit dialog opens on Waiting with the
// explanation intact. Accepting it stores status 0.
TEST_F(TaskManagerTest, AnUnknownStatusIsEditedAsWaiting)
{
    loans::TaskStore store(session.dataModule().Connection());
    const qint64 id = store.add(
        { 0, QStringLiteral("odd"), QStringLiteral("why"), QStringLiteral("x"), {}, TaskStatus::Completed });
    session.dataModule().Connection().execute(
        QStringLiteral("UPDATE TASKS SET STATUS = 5 WHERE TASKID = :ID"), { id });
    run(
        [&](TTaskManagerfrm &w) {
            EXPECT_EQ(w.model()->index(0, 0).data(loans::StateRole).toInt(), int(TaskStatus::Waiting));
            w.editTask();
        },
        [](TTaskAddFrm &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edit Task"));
            EXPECT_EQ(d.cbStatus->currentIndex(), int(TaskStatus::Waiting));
            EXPECT_EQ(d.mExplain->toPlainText(), QStringLiteral("why"));
            return true;
        });
    // count reads the first column of the first row, here the STATUS of the only task.
    EXPECT_EQ(count(QStringLiteral("SELECT STATUS FROM TASKS")), 0);
}

// A name made only of spaces is refused with a message, and the dialog stays rejected. The URL
// button opens nothing for an empty field or an executable file. An address without a scheme is
// opened as http. A real name is then accepted.
TEST_F(TaskManagerTest, TheEntryDialogRefusesAnEmptyNameAndOpensOnlyAnAddress)
{
    loans::ui::ToolbarCells cells(*settings);
    TTaskAddFrm dialog(nullptr, QStringLiteral("Add Task"), *settings, cells);
    dialog.eTaskName->setText(QStringLiteral("   "));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(MessageBox::shownTexts(), QStringList { QStringLiteral("Please Enter The Task Name") });

    QStringList opened;
    // The interceptor records each shell request instead of carrying it out and reports it
    // handled. Program requests get a prefix, so one would show up in the list.
    SetShellInterceptor([&](const ShellRequest &r) {
        opened << (r.kind == ShellRequest::OpenUrl ? r.target : QStringLiteral("program ") + r.target);
        return true;
    });
    dialog.eUrl->clear();
    dialog.bUrl->click(); // nothing to open
    const QString program = dir.write(QStringLiteral("tool.sh"), "#!/bin/sh\n");
    // The script is made executable, so the refusal is tested against a real program, not against
    // a plain file.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dialog.eUrl->setText(program);
    dialog.bUrl->click(); // never a program
    dialog.eUrl->setText(QStringLiteral("www.example.org/page"));
    dialog.bUrl->click();
    SetShellInterceptor({});
    EXPECT_EQ(opened, QStringList { QStringLiteral("http://www.example.org/page") });

    dialog.eTaskName->setText(QStringLiteral("named"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace

namespace {

// The stored Left of -40 is corrected to -1, the window opens 637 wide, and the Number and Name
// columns open at 50 and 250. The resized Name column and window size are written on close and
// applied again on the second run. The stale child added to LWColumns is dropped when the layout
// is written.
TEST_F(TaskManagerTest, PlacementToolbarAndColumnsAreKept)
{
    TSettingsForm &form = settings->Forms().Form(FormId::TaskManager);
    TSettingsTaskManagerOptions &options = *settings->Forms().TaskManagerOption;
    form.SetLeft(-40);
    form.SetTop(-1);
    // A stale child of the column layout goes when the layout is written.
    options.LWColumns->Element().append_child("Stale");
    run([&](TTaskManagerfrm &w) {
        EXPECT_EQ(form.Left(), -1);
        EXPECT_EQ(w.width(), 637);
        EXPECT_FALSE(w.tbTasks->isFloatable());
        EXPECT_EQ(w.LWTasks->horizontalHeader()->sectionSize(loans::TaskListModel::Number), 50);
        EXPECT_EQ(w.LWTasks->horizontalHeader()->sectionSize(loans::TaskListModel::Name), 250);
        w.LWTasks->horizontalHeader()->resizeSection(loans::TaskListModel::Name, 321);
        w.resize(700, 500);
    });
    EXPECT_EQ(form.Width(), 700);
    EXPECT_FALSE(options.LWColumns->Element().child("Stale"));
    // Closing the window also writes the toolbar state, so Toolbars gains a child.
    EXPECT_FALSE(options.Toolbars->Element().first_child().empty());
    run([&](TTaskManagerfrm &w) {
        EXPECT_EQ(w.width(), 700);
        EXPECT_EQ(w.LWTasks->horizontalHeader()->sectionSize(loans::TaskListModel::Name), 321);
        EXPECT_EQ(w.LWTasks->horizontalHeader()->sectionSize(loans::TaskListModel::Number), 50);
    });
}

} // namespace
