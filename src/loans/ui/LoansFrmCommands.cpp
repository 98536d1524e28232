// The borrower and loan commands of the loans window.

#include "catalog/CatalogError.h"
#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "loans/Today.h"
#include "loans/ui/LoansFrm.h"
#include "loans/ui/LoansIcons.h"
#include "mainwindow/MovieListModel.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace loans::ui {
// Borrowers -----------------------------------------------------------------

namespace {

// Copies a borrower into the entry dialog's borrower page; the whole name goes into the first-name
// field.
void fillBorrowerPage(TCustomWin &dialog, const Borrower &b)
{
    dialog.edtFirstName->setText(b.name);
    dialog.edtEmail->setText(b.email);
    dialog.edtPhone->setText(b.phone);
    dialog.MemoExplain->setPlainText(b.explain);
}

// Reads the page back in the order the Borrower initialiser expects; the caller supplies the id (0
// for a new borrower, whose real id comes from the store).
Borrower borrowerFrom(const TCustomWin &dialog, qint64 id)
{
    return { id, dialog.edtFirstName->text(), dialog.edtEmail->text(), dialog.edtPhone->text(),
             dialog.MemoExplain->toPlainText() };
}

} // namespace

void TLoansFrm::addBorrower()
{
    TCustomWin dialog(this, int(editor::EntryPage::Borrower), Tr("Add Borrower"));
    if (!RunEntryDialog(dialog))
        return;
    Borrower b = borrowerFrom(dialog, 0);
    // The store is written first, so after an engine error no row is appended; the id the store
    // returns is set before the row is added.
    if (!write([&] { b.id = m_store.addBorrower(b); }))
        return;
    selectBorrower(m_borrowers->append(b));
    updateActions();
}

void TLoansFrm::editBorrower()
{
    const int row = selectedBorrowerRow();
    if (row < 0)
        return;
    TCustomWin dialog(this, int(editor::EntryPage::Borrower), Tr("Edit Borrower"));
    fillBorrowerPage(dialog, m_borrowers->borrower(row));
    if (!RunEntryDialog(dialog))
        return;
    // The id is taken from the model again because the dialog does not edit it.
    const Borrower b = borrowerFrom(dialog, m_borrowers->borrower(row).id);
    if (!write([&] { m_store.updateBorrower(b); }))
        return;
    m_borrowers->update(row, b);
    // Loan rows carry the borrower's name, so they are reloaded after a rename.
    loadLoans(); // the loan list shows the name
}

void TLoansFrm::deleteBorrower()
{
    const int row = selectedBorrowerRow();
    if (row < 0 || !MessageBox::ConfirmDelete(this))
        return;
    // The model row is removed only after the store delete succeeds.
    if (!write([&] { m_store.deleteBorrower(m_borrowers->borrower(row).id); }))
        return;
    m_borrowers->remove(row);
    // Selects the row that moved up into the gap, or the new last row; for example, deleting row 4
    // of 5 selects row 3. With no borrower left, the loan list is reloaded directly.
    if (m_borrowers->rowCount() > 0)
        selectBorrower(qMin(row, m_borrowers->rowCount() - 1));
    else
        loadLoans();
    updateActions();
}

// Loans ---------------------------------------------------------------------

bool TLoansFrm::runLoanDialog(const QString &caption, Loan &loan, LoanState state)
{
    TCustomWin dialog(this, int(editor::EntryPage::Loan), caption);
    dialog.eLoanLabel->setText(loan.mediaLabel);
    dialog.eLoanMovie->setText(loan.movieName);
    // A loan without valid dates shows today in both date fields.
    dialog.dLentDate->setDate(loan.lentDate.isValid() ? loan.lentDate : today());
    dialog.dReturnDate->setDate(loan.returnDate.isValid() ? loan.returnDate : today());
    dialog.cbReturn->setChecked(loan.returned());
    // The loan's state picture beside the dates.
    if (auto *form = qobject_cast<QFormLayout *>(dialog.dLentDate->parentWidget()->layout())) {
        auto *picture = new QLabel(dialog.dLentDate->parentWidget());
        picture->setObjectName(QStringLiteral("imgLoanState"));
        picture->setPixmap(loanStateIcon(state).pixmap(16, 16));
        form->addRow(picture);
    }
    if (!RunEntryDialog(dialog))
        return false;
    // Only the dates and the returned flag are read back; the label and movie name are shown but
    // never copied back.
    loan.lentDate = dialog.dLentDate->date();
    loan.returnDate = dialog.dReturnDate->date();
    loan.status = int(dialog.cbReturn->isChecked() ? LoanStatus::Returned : LoanStatus::Lent);
    return true;
}

void TLoansFrm::loanMovie()
{
    const int borrower = selectedBorrowerRow();
    const QModelIndex current = VS->currentIndex();
    if (borrower < 0 || !current.isValid())
        return;
    // The movie is looked up by its row in the view; with no record there, nothing happens.
    const catalog::TMovieRec *rec = m_movies->recordAt(current.row());
    if (!rec)
        return;
    bool lent = false;
    // The lent check also runs through write(), so an engine error here is reported and stops the
    // command.
    if (!write([&] { lent = m_store.isLent(rec->ARCHIVEID); }))
        return;
    if (lent) {
        MessageBox::Warning(this, Tr("This movie has been lent"));
        return;
    }
    const Borrower &b = m_borrowers->borrower(borrower);
    Loan loan;
    loan.borrowerId = b.id;
    loan.movieId = rec->ARCHIVEID;
    loan.mediaLabel = rec->MEDIA_LABEL;
    loan.movieName = rec->ORIGINAL_TITLE;
    loan.lentDate = today();
    // The proposed return date is one week after today.
    loan.returnDate = today().addDays(7);
    if (!runLoanDialog(Tr("Add Loan") + QStringLiteral(" - ") + b.name, loan, LoanState::Lent))
        return;
    if (!write([&] { loan.id = m_store.lend(loan); }))
        return;
    selectLoan(m_loans->append({ loan, b.name }));
    updateActions();
}

void TLoansFrm::returnMovie()
{
    const int row = selectedLoanRow();
    if (row < 0)
        return;
    // The loan is edited as a copy, so cancelling the dialog leaves the list unchanged.
    Loan loan = m_loans->row(row).loan;
    if (!runLoanDialog(Tr("Edit Loan"), loan, m_loans->state(row)))
        return;
    if (!write([&] { m_store.updateLoan(loan); }))
        return;
    m_loans->update(row, loan);
    selectLoan(row);
}

void TLoansFrm::deleteLoan()
{
    const int row = selectedLoanRow();
    if (row < 0 || !MessageBox::ConfirmDelete(this))
        return;
    if (!write([&] { m_store.deleteLoan(m_loans->row(row).loan.id); }))
        return;
    m_loans->remove(row);
    updateActions();
}

} // namespace loans::ui
