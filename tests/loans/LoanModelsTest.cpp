// The models of the loans and task lists, and what both windows offer.

#include "loans/LoanModels.h"

#include "loans/TaskListModel.h"
#include "loans/Today.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <gtest/gtest.h>

using namespace loans;

namespace {

// A fixed today, set with ScopedToday, so the due and overdue states do not depend on the real
// date.
const QDate kToday(2026, 12, 15);

// Builds a loan row with status 1 by default; the returned case below passes 2.
LoanRow row(const char *label, const char *movie, QDate lent, QDate due, const char *borrower, int status = 1)
{
    LoanRow r;
    r.loan.mediaLabel = QString::fromUtf8(label);
    r.loan.movieName = QString::fromUtf8(movie);
    r.loan.lentDate = lent;
    r.loan.returnDate = due;
    r.loan.status = status;
    r.borrower = QString::fromUtf8(borrower);
    return r;
}

// Collects the display text of one column from top to bottom, so row order can be compared.
QStringList column(const QAbstractItemModel &m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.index(r, c).data().toString();
    return out;
}

} // namespace

TEST(LoanListModelTest, HeaderClicksSortAndKeepOrReverseTheDirection)
{
    // Each case starts from the same three rows, applies its header clicks in order, and checks
    // the sort column, the direction and the order of labels. Before any click the rows keep their
    // given order b, A, c, and sortColumn is -1.
    const struct
    {
        std::vector<int> clicks;
        int sortColumn;
        Qt::SortOrder order;
        QStringList labels; // in the resulting order
    } cases[] = {
        { {}, -1, Qt::AscendingOrder, { "b", "A", "c" } },
        { { LoanListModel::Number }, -1, Qt::AscendingOrder, { "b", "A", "c" } }, // "#" does not sort
        { { LoanListModel::Label }, LoanListModel::Label, Qt::AscendingOrder, { "A", "b", "c" } }, // any case
        { { LoanListModel::Label, LoanListModel::Label },
          LoanListModel::Label,
          Qt::DescendingOrder,
          { "c", "b", "A" } },
        // Another column keeps the direction.
        { { LoanListModel::Label, LoanListModel::Label, LoanListModel::LentDate },
          LoanListModel::LentDate,
          Qt::DescendingOrder,
          { "c", "A", "b" } },
        // Dates in date order, not in the order of their texts.
        { { LoanListModel::LentDate }, LoanListModel::LentDate, Qt::AscendingOrder, { "b", "A", "c" } },
        { { LoanListModel::ReturnDate }, LoanListModel::ReturnDate, Qt::AscendingOrder, { "b", "c", "A" } },
        { { LoanListModel::BorrowerName, LoanListModel::MovieName },
          LoanListModel::MovieName,
          Qt::AscendingOrder,
          { "A", "c", "b" } },
    };
    for (const auto &c : cases) {
        // Each case gets a fresh model and today, so no sort carries over.
        ScopedToday today(kToday);
        LoanListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // German dates read dd.MM.yy, so their text order is not date order. The lent dates
        // 31.12.24 (b), 02.01.25 (A) and 01.02.25 (c) would sort as c, A, b by text, but come out
        // b, A, c.
        model.setLocale(QLocale(QLocale::German));
        model.setRows({
            row("b", "zeta", QDate(2024, 12, 31), QDate(2025, 1, 1), "Eve"),
            row("A", "Alpha", QDate(2025, 1, 2), QDate(2025, 3, 1), "bob"),
            row("c", "beta", QDate(2025, 2, 1), QDate(2025, 2, 1), "Carl"),
        });
        // A click on the current sort column reverses the direction; a click on another column
        // sorts by it and keeps the direction. So LentDate after two Label clicks gives c, A, b
        // descending.
        for (int click : c.clicks)
            model.headerClicked(click);
        EXPECT_EQ(model.sortColumn(), c.sortColumn);
        EXPECT_EQ(model.sortOrder(), c.order);
        // Return dates 1 January, 1 February and 1 March 2025 belong to b, c and A. Movie names
        // sort without case as Alpha, beta, zeta, which are rows A, c, b.
        EXPECT_EQ(column(model, LoanListModel::Label), c.labels) << c.clicks.size();
    }
}

TEST(LoanListModelTest, StatesColoursAndDates)
{
    ScopedToday today(kToday);
    LoanListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setLocale(QLocale(QLocale::German, QLocale::Germany));
    model.setRows({ row("1", "due today", kToday.addDays(-7), kToday, "Ann"),
                    row("2", "due yesterday", kToday.addDays(-8), kToday.addDays(-1), "Ann"),
                    row("3", "returned", kToday.addDays(-8), kToday.addDays(-1), "Ann", 2),
                    row("4", "no date", kToday, QDate(), "Ann") });
    // A loan due today is still lent.
    EXPECT_EQ(model.state(0), LoanState::Lent);
    // A due date before today makes an open loan overdue.
    EXPECT_EQ(model.state(1), LoanState::Overdue);
    // Status 2 counts as returned even though its due date has passed.
    EXPECT_EQ(model.state(2), LoanState::Returned);
    // A loan without a due date counts as overdue.
    EXPECT_EQ(model.state(3), LoanState::Overdue);
    EXPECT_FALSE(model.index(0, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(model.index(2, 1).data(Qt::ForegroundRole).value<QColor>().green(), 128);
    // Row 0 gets a light grey background and row 1 none, so the background alternates by row.
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));
    EXPECT_FALSE(model.index(1, 1).data(Qt::BackgroundRole).isValid());
    // The return date is shown in the short German form with a two-digit year, and an empty date
    // shows nothing.
    EXPECT_EQ(model.index(0, LoanListModel::ReturnDate).data().toString(), QStringLiteral("15.12.26"));
    EXPECT_EQ(model.index(3, LoanListModel::ReturnDate).data().toString(), QString());

    // After a removal the rows below move up and change their background.
    model.remove(0);
    EXPECT_EQ(column(model, LoanListModel::MovieName),
              QStringList({ "due yesterday", "returned", "no date" }));
    // The background follows the row's position, not the loan: the former row 1 is now grey.
    EXPECT_EQ(model.index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));

    // Refilling drops the sort.
    model.headerClicked(LoanListModel::Label);
    model.setRows({});
    // setRows resets the sort, so new rows keep their given order.
    EXPECT_EQ(model.sortColumn(), -1);
}

TEST(TaskListModelTest, StatusShapesTheRowAndMovesKeepIds)
{
    TaskListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // taskStatus(5) comes out as Waiting, as the first check shows.
    model.setTasks({ { 10, "waiting", {}, {}, "https://w.example", taskStatus(5) },
                     { 11, "downloading", {}, {}, {}, TaskStatus::Downloading },
                     { 12, "completed", {}, {}, {}, TaskStatus::Completed } });
    EXPECT_EQ(model.index(0, 0).data(StateRole).toInt(), int(TaskStatus::Waiting));
    EXPECT_FALSE(model.index(0, 1).data(Qt::FontRole).value<QFont>().bold());
    // Only a downloading task is bold; a completed one is italic and green.
    EXPECT_TRUE(model.index(1, 1).data(Qt::FontRole).value<QFont>().bold());
    const QFont completed = model.index(2, 1).data(Qt::FontRole).value<QFont>();
    EXPECT_TRUE(completed.italic());
    EXPECT_FALSE(completed.bold());
    EXPECT_EQ(model.index(2, 1).data(Qt::ForegroundRole).value<QColor>().green(), 128);
    // The first, third, ... rows are grey.
    EXPECT_TRUE(model.index(0, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model.index(1, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.index(2, 2).data(Qt::BackgroundRole).isValid());

    // swapContents exchanges the name, url and the rest between two rows but leaves each row's id
    // in place. Row 0 keeps id 10 and now holds the downloading task's name, and row 1 keeps 11
    // with the waiting task's url.
    model.swapContents(0, 1);
    EXPECT_EQ(model.task(0).id, 10);
    EXPECT_EQ(model.task(0).name, QStringLiteral("downloading"));
    EXPECT_EQ(model.task(1).id, 11);
    EXPECT_EQ(model.task(1).url, QStringLiteral("https://w.example"));
}

TEST(CommandStateTest, LoansWindow)
{
    // Editing or deleting a borrower and the loan list need a borrower; lending needs a borrower
    // and a movie; returning and deleting a loan need a borrower and a loan. No case has a loan
    // without a borrower.
    const struct
    {
        bool borrower, loan, movie;
        bool edit, del, list, lend, ret, delLoan;
    } cases[] = {
        { false, false, false, false, false, false, false, false, false }, // no borrower
        { false, false, true, false, false, false, false, false, false },
        { true, false, false, true, true, true, false, false, false }, // a borrower, no loan
        { true, false, true, true, true, true, true, false, false },
        { true, true, false, true, true, true, false, true, true },
        { true, true, true, true, true, true, true, true, true },
    };
    for (const auto &c : cases) {
        const LoanCommandState s = loanCommandState(c.borrower, c.loan, c.movie);
        EXPECT_EQ(s.editBorrower, c.edit);
        EXPECT_EQ(s.deleteBorrower, c.del);
        EXPECT_EQ(s.loanList, c.list);
        EXPECT_EQ(s.loanMovie, c.lend);
        EXPECT_EQ(s.returnMovie, c.ret);
        EXPECT_EQ(s.deleteLoan, c.delLoan);
    }
}

TEST(CommandStateTest, TaskWindow)
{
    // Edit and remove need a selected task (selected >= 0). Moving up needs one below the first,
    // and moving down one above the last (selected < count - 1). Remove is expected to match edit
    // in every case.
    const struct
    {
        int selected, count;
        bool edit, up, down;
    } cases[] = {
        { -1, 0, false, false, false }, // no task
        { -1, 3, false, false, false }, // none selected
        { 0, 1, true, false, false }, // one task
        { 0, 3, true, false, true }, // the first
        { 1, 3, true, true, true },     { 2, 3, true, true, false }, // the last
    };
    for (const auto &c : cases) {
        const TaskCommandState s = taskCommandState(c.selected, c.count);
        EXPECT_EQ(s.edit, c.edit) << c.selected << "/" << c.count;
        EXPECT_EQ(s.remove, c.edit);
        EXPECT_EQ(s.moveUp, c.up) << c.selected << "/" << c.count;
        EXPECT_EQ(s.moveDown, c.down) << c.selected << "/" << c.count;
    }
}
