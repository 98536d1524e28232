// The loans window on a real catalog: lending, returning, the refusals, the
// status bar, quick find, the enabling and the kept settings.

#include "loans/ui/LoansFrm.h"

#include "LoansFixture.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "loans/Today.h"
#include "loans/ui/LoansCommands.h"
#include "loans/ui/TaskManagerFrm.h"
#include "mainwindow/ListColumns.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/FormSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>

using loans::ui::TLoansFrm;

namespace {

// ScopedToday installs this date in the tests that need it, so the proposed dates are fixed: today
// and a week later give 15 and 22 December.
const QDate kToday(2026, 12, 15);

class LoansFrmTest : public loanstest::LoansFixture
{
protected:
    // The entry dialog runner is reset before the fixture's TearDown, so a runner set inside one
    // test cannot answer dialogs in the next.
    void TearDown() override
    {
        SetEntryDialogRunner({});
        LoansFixture::TearDown();
    }
    // Runs the window; `check` works on it while it is shown.
    void run(const std::function<void(TLoansFrm &)> &check)
    {
        // ran records that the runner received the window; if RunDialog never reaches the runner,
        // the check after it fails.
        bool ran = false;
        ScopedDialogRunner runner([&](QDialog &d) {
            ran = true;
            // A reference dynamic_cast throws std::bad_cast if some other dialog reaches this
            // runner, so check never gets the wrong type.
            check(dynamic_cast<TLoansFrm &>(d));
        });
        TLoansFrm window(nullptr, session, *settings);
        RunDialog(window);
        EXPECT_TRUE(ran);
    }
    // Answers the next entry dialog: it checks the dialog opens empty as Add Borrower, fills in
    // the name and a phone number, and accepts. It then triggers the window's own addBorrower.
    static void addBorrower(TLoansFrm &w, const QString &name)
    {
        SetEntryDialogRunner([&](TCustomWin &c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Add Borrower"));
            EXPECT_TRUE(c.edtFirstName->text().isEmpty());
            c.edtFirstName->setText(name);
            c.edtPhone->setText(QStringLiteral("555"));
            return true;
        });
        w.addBorrower();
    }
    // Turns any entry dialog into a test failure, for steps that must be refused before a dialog
    // opens.
    static void noDialog()
    {
        SetEntryDialogRunner([](TCustomWin &c) {
            ADD_FAILURE() << "unexpected dialog " << c.windowTitle().toStdString();
            return false;
        });
    }
};

// Two movies are sorted by original title, so Alien comes before Metropolis. loansChanged is
// counted to see that lending reaches the session. Ann and Bob then walk through lending, a
// refused second loan, returning, a refused reopening, deleting and renaming.
TEST_F(LoansFrmTest, LendingReturningAndTheRefusals)
{
    loans::ScopedToday today(kToday);
    const qint64 metropolis = addMovie(QStringLiteral("DVD-1"), QStringLiteral("Metropolis"), 1927);
    addMovie(QStringLiteral("DVD-2"), QStringLiteral("Alien"), 1979);
    // The sort column is set before the window opens, so Alien is row 0 and Metropolis has to be
    // focused by its id.
    settings->Forms().LoansFrmOption->SetFilesSortColumn(mainwindow::colOriginalTitle);
    int announced = 0;
    QObject::connect(&session, &catalog::CatalogSession::loansChanged, [&] { ++announced; });

    run([&](TLoansFrm &w) {
        // The panels are inside the window.
        EXPECT_EQ(w.LWLoan->window(), &w);
        EXPECT_TRUE(w.VS->isVisible());
        // Sorted by title, the first row focused.
        EXPECT_EQ(w.stRecord->text(), QStringLiteral(" Record 1 / 2"));
        EXPECT_EQ(w.stMovie->text(), QStringLiteral("  Alien (1979)"));
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 0"));
        // No borrower: nothing but Add Borrower and Exit.
        EXPECT_TRUE(w.acAddBorrower->isEnabled());
        EXPECT_TRUE(w.acExit->isEnabled());
        // With no borrower, every borrower and loan action except Add is off, and so is the loan
        // list.
        for (QAction *a :
             { w.acEditBorrower, w.acDeleteBorrower, w.acLoanMovie, w.acReturnMovie, w.acDeleteLoan })
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        EXPECT_FALSE(w.LWLoan->isEnabled());

        addBorrower(w, QStringLiteral("Ann"));
        EXPECT_EQ(w.selectedBorrowerRow(), 0);
        addBorrower(w, QStringLiteral("Bob"));
        EXPECT_EQ(w.selectedBorrowerRow(), 1); // the new row is selected
        // A borrower, no loan.
        EXPECT_TRUE(w.acEditBorrower->isEnabled());
        EXPECT_TRUE(w.acLoanMovie->isEnabled());
        EXPECT_FALSE(w.acReturnMovie->isEnabled());
        EXPECT_FALSE(w.acDeleteLoan->isEnabled());
        EXPECT_TRUE(w.LWLoan->isEnabled());

        // Ann borrows Metropolis: today and a week.
        w.selectBorrower(0);
        // viewRowOfId maps the stored id to its row in the sorted view: row 1 here, since Alien
        // sorts first.
        w.focusMovie(w.movies()->viewRowOfId(metropolis));
        EXPECT_EQ(w.stMovie->text(), QStringLiteral("  Metropolis (1927)"));
        SetEntryDialogRunner([&](TCustomWin &c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Add Loan - Ann"));
            EXPECT_EQ(c.eLoanLabel->text(), QStringLiteral("DVD-1"));
            EXPECT_EQ(c.eLoanMovie->text(), QStringLiteral("Metropolis"));
            EXPECT_EQ(c.dLentDate->date(), kToday);
            EXPECT_EQ(c.dReturnDate->date(), kToday.addDays(7));
            EXPECT_FALSE(c.cbReturn->isChecked());
            return true;
        });
        w.loanMovie();
        ASSERT_EQ(w.loans()->rowCount(), 1);
        EXPECT_EQ(w.loans()->state(0), loans::LoanState::Lent);
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 1"));
        // The test checks only that at least one loansChanged reached the session, not how many.
        EXPECT_GT(announced, 0);

        // Bob cannot have it while Ann does.
        w.selectBorrower(1);
        EXPECT_EQ(w.loans()->rowCount(), 0);
        // Because of noDialog, the refusal has to come before any entry dialog; the
        // non-interactive MessageBox records its text.
        noDialog();
        w.loanMovie();
        EXPECT_TRUE(MessageBox::shownTexts().contains(QStringLiteral("This movie has been lent")));
        EXPECT_EQ(w.loans()->rowCount(), 0);

        // Ann brings it back (the dialog shows the loan's state).
        w.selectBorrower(0);
        w.selectLoan(0);
        EXPECT_TRUE(w.acReturnMovie->isEnabled());
        SetEntryDialogRunner([&](TCustomWin &c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Edit Loan"));
            EXPECT_NE(c.findChild<QLabel *>(QStringLiteral("imgLoanState")), nullptr);
            c.cbReturn->setChecked(true);
            // A return dated 14 December, the day before today, makes the state Returned and drops
            // the lent total to 0.
            c.dReturnDate->setDate(kToday.addDays(-1));
            return true;
        });
        w.returnMovie();
        EXPECT_EQ(w.loans()->state(0), loans::LoanState::Returned);
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 0"));

        // Now Bob can borrow it, and Ann's returned loan cannot be reopened.
        w.selectBorrower(1);
        // Accepting the defaults lends Metropolis to Bob, which is allowed now that Ann's loan is
        // returned.
        SetEntryDialogRunner([](TCustomWin &) { return true; });
        w.loanMovie();
        EXPECT_EQ(w.loans()->rowCount(), 1);
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 1"));
        w.selectBorrower(0);
        w.selectLoan(0);
        MessageBox::clearShownTexts();
        // Unticking Return on Ann's old loan would reopen it while Bob holds the movie. The window
        // shows exactly one message and leaves the loan Returned.
        SetEntryDialogRunner([](TCustomWin &c) {
            c.cbReturn->setChecked(false);
            return true;
        });
        w.returnMovie();
        EXPECT_EQ(MessageBox::shownTexts(), QStringList { QStringLiteral("This movie has been lent") });
        EXPECT_EQ(w.loans()->state(0), loans::LoanState::Returned);

        // Deleting a loan answered No keeps it; deleting Bob takes his open loan.
        MessageBox::setNextAnswer(QMessageBox::No);
        w.deleteLoan();
        EXPECT_EQ(w.loans()->rowCount(), 1);
        w.selectBorrower(1);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        // Bob's open loan goes with him: one borrower is left and selected, the total is 0, and
        // only Ann's returned loan remains in LOANS.
        w.deleteBorrower();
        EXPECT_EQ(w.borrowers()->rowCount(), 1);
        EXPECT_EQ(w.selectedBorrowerRow(), 0);
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 0"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM LOANS")), 1);

        // Editing a borrower shows the new name.
        SetEntryDialogRunner([](TCustomWin &c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Edit Borrower"));
            EXPECT_EQ(c.edtFirstName->text(), QStringLiteral("Ann"));
            c.edtFirstName->setText(QStringLiteral("Anna"));
            return true;
        });
        w.editBorrower();
        // The loan rows carry the borrower's name as well, so the loan list shows Anna after the
        // edit.
        EXPECT_EQ(w.borrowers()->index(0, 0).data().toString(), QStringLiteral("Anna"));
        EXPECT_EQ(w.loans()->row(0).borrower, QStringLiteral("Anna"));
    });
}

// The loan names movie 4711, but this catalog holds no movies, so the row shows only the label and
// name stored on the loan. It was due 20 days before today, so it is Overdue.
TEST_F(LoansFrmTest, ALoanOfADeletedMovieIsListedAsStored)
{
    loans::ScopedToday today(kToday);
    loans::LoanStore store(session.dataModule().Connection());
    const qint64 ann = store.addBorrower({ 0, QStringLiteral("Ann"), {}, {}, {} });
    loans::Loan gone;
    gone.borrowerId = ann;
    gone.movieId = 4711;
    gone.mediaLabel = QStringLiteral("VHS-9");
    gone.movieName = QStringLiteral("Lost Film");
    gone.lentDate = kToday.addDays(-30);
    gone.returnDate = kToday.addDays(-20);
    store.lend(gone);
    run([&](TLoansFrm &w) {
        EXPECT_EQ(w.selectedBorrowerRow(), 0); // the first borrower is chosen
        ASSERT_EQ(w.loans()->rowCount(), 1);
        EXPECT_EQ(w.loans()->index(0, loans::LoanListModel::Label).data().toString(),
                  QStringLiteral("VHS-9"));
        EXPECT_EQ(w.loans()->index(0, loans::LoanListModel::MovieName).data().toString(),
                  QStringLiteral("Lost Film"));
        EXPECT_EQ(w.loans()->state(0), loans::LoanState::Overdue);
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 1"));
        // No movie to pick: Loan Movie waits for one.
        EXPECT_FALSE(w.acLoanMovie->isEnabled());
        EXPECT_EQ(w.stRecord->text(), QStringLiteral(" Record 0 / 0"));
        // A loan written elsewhere and announced counts at once.
        loans::LoanStore other(session.dataModule().Connection(), [&] { session.announceLoansChanged(); });
        // A different movie id keeps the second lend from colliding with the open loan of 4711.
        gone.movieId = 4712;
        other.lend(gone);
        EXPECT_EQ(w.stTotal->text(), QStringLiteral("Total Lent 2"));
        // Header clicks sort the loan list and show the mark; "#" does not sort.
        w.loanMovie(); // nothing focused: nothing happens
        Q_EMIT w.LWLoan->horizontalHeader()->sectionClicked(loans::LoanListModel::Number);
        EXPECT_FALSE(w.LWLoan->horizontalHeader()->isSortIndicatorShown());
        Q_EMIT w.LWLoan->horizontalHeader()->sectionClicked(loans::LoanListModel::MovieName);
        EXPECT_TRUE(w.LWLoan->horizontalHeader()->isSortIndicatorShown());
        EXPECT_EQ(w.LWLoan->horizontalHeader()->sortIndicatorSection(), int(loans::LoanListModel::MovieName));
    });
}

// The stored placement and options are corrected when the window is built. Left -20 becomes -1,
// Top 30 stays, a split of 80 becomes 200, and quick-find field 999 becomes 4.
TEST_F(LoansFrmTest, QuickFindAndTheKeptSettings)
{
    addMovie(QStringLiteral("A1"), QStringLiteral("Metropolis"), 1927);
    addMovie(QStringLiteral("A2"), QStringLiteral("Alien"), 1979);
    addMovie(QStringLiteral("A3"), QStringLiteral("Aliens"), 1986);
    TSettingsForm &form = settings->Forms().Form(FormId::LoansFrm);
    TSettingsLoansFrmOptions &options = *settings->Forms().LoansFrmOption;
    form.SetLeft(-20);
    form.SetTop(30);
    options.SetSplitPosition(80);
    options.SetQuickFindField(999); // no such field: the title
    {
        // The constructor alone applies these corrections; this window is never shown.
        TLoansFrm window(nullptr, session, *settings);
        EXPECT_EQ(form.Left(), -1);
        EXPECT_EQ(form.Top(), 30);
        EXPECT_EQ(options.SplitPosition(), 200);
        EXPECT_EQ(window.cbQuickFindField->currentData().toInt(), 4);
    }
    run([&](TLoansFrm &w) {
        EXPECT_EQ(w.stRecord->text(), QStringLiteral(" Record 1 / 3"));
        // The match on "alien" ignores case, so it finds Alien and Aliens: 2 of 3 rows are
        // visible, with Alien first.
        w.eQuickFind->setText(QStringLiteral("alien"));
        w.quickFind();
        EXPECT_EQ(w.movies()->visibleCount(), 2);
        EXPECT_EQ(w.stRecord->text(), QStringLiteral(" Record 1 / 2"));
        EXPECT_EQ(w.stMovie->text(), QStringLiteral("  Alien (1979)"));
        // Another field: the label.
        w.cbQuickFindField->setCurrentIndex(w.cbQuickFindField->findData(1));
        // QComboBox emits activated only on user interaction, not on setCurrentIndex, so it is
        // emitted by hand here. The search reruns on the label, finds nothing, and Loan Movie
        // turns off.
        Q_EMIT w.cbQuickFindField->activated(w.cbQuickFindField->currentIndex());
        EXPECT_EQ(w.movies()->visibleCount(), 0);
        EXPECT_FALSE(w.acLoanMovie->isEnabled());
        w.showAllMovies();
        EXPECT_EQ(w.movies()->visibleCount(), 3);
        w.VS->horizontalHeader()->setSectionHidden(mainwindow::colDirector, true);
        // After these two clicks on the title header the list runs descending, with Metropolis
        // first, and this order is kept as FilesSortOrder false.
        Q_EMIT w.VS->horizontalHeader()->sectionClicked(mainwindow::colOriginalTitle);
        Q_EMIT w.VS->horizontalHeader()->sectionClicked(mainwindow::colOriginalTitle);
        EXPECT_EQ(w.stMovie->text(), QStringLiteral("  Metropolis (1927)"));
    });
    // These values are written to the settings when the window closes at the end of run.
    EXPECT_EQ(options.QuickFindField(), 1);
    EXPECT_EQ(options.FilesSortColumn(), int(mainwindow::colOriginalTitle));
    EXPECT_FALSE(options.FilesSortOrder());
    // The hidden column stays hidden next time.
    TLoansFrm again(nullptr, session, *settings);
    EXPECT_TRUE(again.VS->horizontalHeader()->isSectionHidden(mainwindow::colDirector));
    EXPECT_FALSE(again.VS->horizontalHeader()->isSectionHidden(mainwindow::colOriginalTitle));
}

// Both actions stay off until the context reports an open catalog. Triggered, they open the loans
// and task windows in that order. The loans window lists the record handed over by the callback,
// not the row stored in ARCHIVE.
TEST_F(LoansFrmTest, TheCommandsWaitForACatalog)
{
    mainwindow::CommandRegistry commands;
    QAction loans, tasks;
    // The movie list takes the records it is handed instead of reading them.
    catalog::TMovieRec held;
    held.ARCHIVEID = 77;
    held.ORIGINAL_TITLE = QStringLiteral("Handed Over");
    held.YEAR = 2001;
    addMovie(QStringLiteral("X"), QStringLiteral("Read From The Catalog"), 1999);
    loans::ui::LoansCommands::install(commands, &loans, &tasks, session, *settings, nullptr,
                                      [&] { return std::vector<catalog::TMovieRec> { held }; });
    // An empty context has catalogOpen unset, so both commands stay disabled.
    commands.updateEnabled({});
    EXPECT_FALSE(loans.isEnabled());
    EXPECT_FALSE(tasks.isEnabled());
    mainwindow::CommandContext open;
    open.catalogOpen = true;
    commands.updateEnabled(open);
    EXPECT_TRUE(loans.isEnabled());
    EXPECT_TRUE(tasks.isEnabled());
    QStringList opened;
    // The runner records each window's title in the order the windows open.
    ScopedDialogRunner runner([&](QDialog &d) {
        opened << d.windowTitle();
        if (auto *w = qobject_cast<TLoansFrm *>(&d)) {
            EXPECT_EQ(w->stMovie->text(), QStringLiteral("  Handed Over (2001)"));
        }
    });
    loans.trigger();
    tasks.trigger();
    EXPECT_EQ(opened, QStringList({ QStringLiteral("Loans Manager"), QStringLiteral("Task Manager") }));
}

} // namespace
