// Borrowers, loans and their overdue rule, and the task list.

#include "loans/Loans.h"

#include "../catalog/CatalogFixture.h"
#include "loans/Tasks.h"

#include <gtest/gtest.h>

using namespace loans;

// Today is fixed at 15 December. Status 2 with a past date gives Returned. Status 1 and the
// unknown status 7 become Overdue once the return date is before today or missing, and stay Lent
// when it is today or later.
TEST(LoanStateTest, OverdueOnFixedDates)
{
    const QDate today(2026, 12, 15);
    const struct
    {
        int status;
        QDate returnDate;
        LoanState state;
    } cases[] = {
        { 1, today, LoanState::Lent }, // due today
        { 1, today.addDays(-1), LoanState::Overdue }, // due yesterday
        { 2, today.addDays(-1), LoanState::Returned }, // returned yesterday
        { 1, QDate(), LoanState::Overdue }, // no return date
        { 7, today.addDays(-3), LoanState::Overdue }, // an unknown status past due
        { 1, today.addDays(7), LoanState::Lent },
    };
    // The streamed status and date appear only when a case fails, and they name the row that
    // broke.
    for (const auto &c : cases)
        EXPECT_EQ(loanState(c.status, c.returnDate, today), c.state)
            << c.status << " " << c.returnDate.toString().toStdString();
}

TEST(LoanStoreTest, AMovieIsOutOnOneLoanAtATime)
{
    catalogtest::OpenedCatalog c;
    int announced = 0;
    // The lambda counts each change the store announces; the test checks only that the first lend
    // raises it to 1.
    LoanStore store(c.mm.Connection(), [&] { ++announced; });
    const qint64 ann = store.addBorrower({ 0, QStringLiteral("Ann"), {}, QStringLiteral("555"), {} });
    const qint64 bob = store.addBorrower({ 0, QStringLiteral("Bob"), {}, {}, {} });
    ASSERT_EQ(store.borrowers().size(), 2u);

    Loan loan;
    loan.borrowerId = ann;
    loan.movieId = 42;
    // This label is read back below and must come back unshortened.
    loan.mediaLabel = QStringLiteral("DVD-0042 with a label longer than its column");
    loan.movieName = QStringLiteral("Metropolis");
    loan.lentDate = QDate(2026, 12, 1);
    loan.returnDate = QDate(2026, 12, 8);
    const qint64 first = store.lend(loan);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(store.totalLent(), 1);

    Loan again = loan;
    again.borrowerId = bob;
    // Bob's copy still names movie 42, so it collides with Ann's open loan, and totalLent stays at
    // 1.
    EXPECT_THROW(store.lend(again), EMovieLent);
    EXPECT_EQ(store.totalLent(), 1);

    // Returned, it can go out again; reopening the old loan is then refused.
    std::vector<Loan> anns = store.loansOf(ann);
    ASSERT_EQ(anns.size(), 1u);
    EXPECT_EQ(anns[0].returnDate, QDate(2026, 12, 8));
    EXPECT_EQ(anns[0].mediaLabel, loan.mediaLabel); // kept whole
    // Saving Ann's loan as Returned frees movie 42, so the next lend to Bob succeeds.
    anns[0].status = int(LoanStatus::Returned);
    store.updateLoan(anns[0]);
    const qint64 second = store.lend(again);
    anns[0].status = int(LoanStatus::Lent);
    // Setting the old loan back to Lent while Bob holds the movie would make two open loans, so
    // updateLoan throws and the stored row keeps Returned.
    EXPECT_THROW(store.updateLoan(anns[0]), EMovieLent);
    EXPECT_EQ(store.loansOf(ann)[0].status, int(LoanStatus::Returned));

    // Deleting a borrower removes their loans; the count drops by their open ones.
    EXPECT_EQ(store.totalLent(), 1);
    // Bob's only loan is the open one with id second, so deleting him drops totalLent from 1 to 0
    // and removes that LOANS row.
    store.deleteBorrower(bob);
    EXPECT_EQ(store.totalLent(), 0);
    EXPECT_TRUE(store.loansOf(bob).empty());
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM LOANS WHERE LOANID = ") + QString::number(second)),
              0);
    // Ann's returned loan is removed by its id, which leaves her with no loans.
    store.deleteLoan(first);
    EXPECT_TRUE(store.loansOf(ann).empty());
}

// Tasks A and B exchange contents but keep their ids. A trigger then aborts updates of b, and the
// swap must throw with both rows unchanged.
TEST(TaskStoreTest, MovesKeepTheirIdsAndFailNeverHalfWay)
{
    catalogtest::OpenedCatalog c;
    TaskStore store(c.mm.Connection());
    const qint64 a = store.add({ 0,
                                 QStringLiteral("A"),
                                 QStringLiteral("first"),
                                 {},
                                 QStringLiteral("https://a.example"),
                                 TaskStatus::Waiting });
    const qint64 b = store.add({ 0, QStringLiteral("B"), {}, {}, {}, TaskStatus::Completed });
    // Every field but the id moves: afterwards row a holds B's name and status, and row b holds
    // A's name and URL.
    store.swapContents(a, b);
    {
        // A second store on the same connection reads what was written, not anything the first
        // store holds.
        TaskStore reopened(c.mm.Connection());
        const std::vector<Task> tasks = reopened.tasks();
        ASSERT_EQ(tasks.size(), 2u);
        EXPECT_EQ(tasks[0].id, a);
        EXPECT_EQ(tasks[0].name, QStringLiteral("B"));
        EXPECT_EQ(tasks[0].status, TaskStatus::Completed);
        EXPECT_EQ(tasks[1].name, QStringLiteral("A"));
        EXPECT_EQ(tasks[1].url, QStringLiteral("https://a.example"));
    }
    // The second write fails: both rows stay as they were.
    c.mm.Connection().executeNative(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON TASKS WHEN NEW.TASKID = %1 BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END")
            .arg(b));
    // The trigger refuses only updates of row b; the names read after the throw show that neither
    // row changed.
    EXPECT_THROW(store.swapContents(a, b), catalog::EDatabaseError);
    EXPECT_EQ(store.tasks()[0].name, QStringLiteral("B"));
    EXPECT_EQ(store.tasks()[1].name, QStringLiteral("A"));

    // A status written straight to the table, with a value the other tests call unknown, is read
    // back as Waiting.
    c.mm.Connection().execute(QStringLiteral("UPDATE TASKS SET STATUS = 5 WHERE TASKID = :ID"), { a });
    EXPECT_EQ(store.tasks()[0].status, TaskStatus::Waiting);
    store.remove(a);
    EXPECT_EQ(store.tasks().size(), 1u);
}
