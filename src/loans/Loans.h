#pragma once

// Borrowers and their loans (tables BORROWER and LOANS). A movie is out on
// at most one loan at a time, across all borrowers. Dates are stored as the
// date part in the catalog's stored form and compared as dates.

#include "catalog/SqliteDb.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace loans {

enum class LoanStatus { Lent = 1, Returned = 2 };
enum class LoanState { Lent, Overdue, Returned };

// The one overdue rule (the loans window and the loans report use it): a
// loan not returned (status other than 2) is overdue when today is after its
// return date; a loan without a readable return date is overdue.
LoanState loanState(int status, const QDate &returnDate, const QDate &today);

struct Borrower
{
    qint64 id = 0;
    QString name, email, phone, explain;
};

struct Loan
{
    qint64 id = 0, borrowerId = 0, movieId = 0;
    QString mediaLabel, movieName;
    QDate lentDate, returnDate;
    int status = int(LoanStatus::Lent);
    bool returned() const { return status == int(LoanStatus::Returned); }
};

// Raised when a movie would be out twice; the text is "This movie has been lent".
class EMovieLent : public catalog::EDatabaseError
{
public:
    EMovieLent();
};

class LoanStore
{
public:
    // `changed` is told after every loan written or deleted (the count of
    // lent media changes with it).
    explicit LoanStore(catalog::SqlConnection &db, std::function<void()> changed = {});

    std::vector<Borrower> borrowers(); // table order
    qint64 addBorrower(const Borrower &b); // the new id
    void updateBorrower(const Borrower &b);
    void deleteBorrower(qint64 id); // its loans go with it

    std::vector<Loan> loansOf(qint64 borrowerId); // table order
    bool isLent(qint64 movieId, qint64 exceptLoan = 0);
    // Refused with EMovieLent while the movie is out (any borrower).
    qint64 lend(const Loan &loan);
    // Refused with EMovieLent when it would reopen a returned loan while the
    // movie is out on another one.
    void updateLoan(const Loan &loan);
    void deleteLoan(qint64 id);
    int totalLent(); // loans out, over all borrowers

private:
    void announce();
    catalog::SqlConnection &m_db;
    std::function<void()> m_changed;
};

} // namespace loans
