/*
 * Reads and writes borrowers and loans through one catalog connection, and decides the state of a
 * loan. A write that could put a movie out first checks for another open loan of that movie,
 * inside the same transaction as the write. Every loan written or deleted, and every borrower
 * delete, ends by calling the change callback given to the store. Dates are stored as ISO date
 * text with a midnight time appended, and dateOf reads them back.
 */
#include "loans/Loans.h"

#include "settings/Translation.h"

namespace loans {

using catalog::SqlStatement;

namespace {

QString dateText(const QDate &d)
{
    // A valid date becomes its ISO date followed by a midnight time. An invalid date becomes an
    // empty string.
    return d.isValid() ? d.toString(Qt::ISODate) + QStringLiteral("T00:00:00") : QString();
}

// Reads `count` decimal digits starting at `from`. Any non-digit gives -1, which QDate then
// rejects as an invalid part. Example: the text "0512" with from 0 and count 2 gives 5.
int digits(QStringView text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The stored "yyyy-MM-dd..." read straight (a list of thousands of loans
// reads it for every row); anything else as the catalog reads dates.
QDate dateOf(SqlStatement &st, int column)
{
    const QVariant value = st.value(column);
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // The length and both dashes are checked first, so positions 0 to 9 exist. A part that
        // fails to parse yields -1 and an invalid QDate, and the value then goes to the catalog's
        // general reader.
        if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
            const QDate d(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
            if (d.isValid())
                return d;
        }
    }
    return catalog::dateTimeFromStorage(value).date();
}

} // namespace

LoanState loanState(int status, const QDate &returnDate, const QDate &today)
{
    // Returned is checked first, so a returned loan is never overdue, however late it came back.
    if (status == int(LoanStatus::Returned))
        return LoanState::Returned;
    // Only a day strictly after the return date is overdue. On the return date itself the loan is
    // still Lent.
    if (!returnDate.isValid() || today > returnDate)
        return LoanState::Overdue;
    return LoanState::Lent;
}

EMovieLent::EMovieLent()
    : catalog::EDatabaseError(Tr("This movie has been lent"))
{
}

LoanStore::LoanStore(catalog::SqlConnection &db, std::function<void()> changed)
    : m_db(db)
    , m_changed(std::move(changed))
{
}

void LoanStore::announce()
{
    // The callback is optional; an empty one is skipped.
    if (m_changed)
        m_changed();
}

std::vector<Borrower> LoanStore::borrowers()
{
    SqlStatement st = m_db.prepare(
        QStringLiteral("SELECT BORROWID, NAME, EMAIL, PHONE, EXPLAIN FROM BORROWER ORDER BY BORROWID"));
    std::vector<Borrower> out;
    while (st.step())
        out.push_back({ st.int64(0), st.text(1), st.text(2), st.text(3), st.text(4) });
    return out;
}

qint64 LoanStore::addBorrower(const Borrower &b)
{
    m_db.execute(QStringLiteral("INSERT INTO BORROWER (NAME, EMAIL, PHONE, EXPLAIN) VALUES (:N, :E, :P, :X)"),
                 { b.name, b.email, b.phone, b.explain });
    return m_db.lastInsertId();
}

void LoanStore::updateBorrower(const Borrower &b)
{
    m_db.execute(
        QStringLiteral(
            "UPDATE BORROWER SET NAME = :N, EMAIL = :E, PHONE = :P, EXPLAIN = :X WHERE BORROWID = :ID"),
        { b.name, b.email, b.phone, b.explain, b.id });
}

void LoanStore::deleteBorrower(qint64 id)
{
    // Both deletes commit together. A failure leaves before commit is reached.
    catalog::SqlTransaction tx(m_db);
    // The key cascades too; saying it keeps catalogs without the key right.
    m_db.execute(QStringLiteral("DELETE FROM LOANS WHERE BORROWID = :ID"), { id });
    m_db.execute(QStringLiteral("DELETE FROM BORROWER WHERE BORROWID = :ID"), { id });
    tx.commit();
    // Announced because the borrower's loans went with it, which changes the count of lent media.
    announce();
}

std::vector<Loan> LoanStore::loansOf(qint64 borrowerId)
{
    SqlStatement st = m_db.prepare(QStringLiteral(
        "SELECT LOANID, BORROWID, MOVIEID, MEDIALABEL, MOVIENAME, LENTDATE, RETURNDATE, STATUS FROM LOANS "
        "WHERE BORROWID = :ID ORDER BY LOANID"));
    st.bind(0, borrowerId);
    std::vector<Loan> out;
    while (st.step())
        out.push_back({ st.int64(0), st.int64(1), st.int64(2), st.text(3), st.text(4), dateOf(st, 5),
                        dateOf(st, 6), int(st.int64(7)) });
    return out;
}

bool LoanStore::isLent(qint64 movieId, qint64 exceptLoan)
{
    SqlStatement st = m_db.prepare(
        QStringLiteral("SELECT LOANID FROM LOANS WHERE MOVIEID=:MOVIEID AND STATUS=1 AND LOANID <> :EXCEPT"));
    st.bind(0, movieId);
    st.bind(1, exceptLoan);
    // True as soon as any matching row exists.
    return st.step();
}

qint64 LoanStore::lend(const Loan &loan)
{
    catalog::SqlTransaction tx(m_db);
    // A loan created as already returned skips the check. The check and the insert share one
    // transaction, so no other write can slip between them. The throw leaves before commit.
    if (!loan.returned() && isLent(loan.movieId))
        throw EMovieLent();
    m_db.execute(
        QStringLiteral(
            "INSERT INTO LOANS (BORROWID, MOVIEID, MEDIALABEL, MOVIENAME, LENTDATE, RETURNDATE, STATUS) "
            "VALUES (:B, :M, :L, :N, :LD, :RD, :S)"),
        { loan.borrowerId, loan.movieId, loan.mediaLabel, loan.movieName, dateText(loan.lentDate),
          dateText(loan.returnDate), loan.status });
    const qint64 id = m_db.lastInsertId();
    tx.commit();
    announce();
    return id;
}

void LoanStore::updateLoan(const Loan &loan)
{
    catalog::SqlTransaction tx(m_db);
    // The loan's own id is excluded, so re-saving a loan that is still out is not refused because
    // of itself.
    if (!loan.returned() && isLent(loan.movieId, loan.id))
        throw EMovieLent();
    m_db.execute(
        QStringLiteral("UPDATE LOANS SET MEDIALABEL = :L, MOVIENAME = :N, LENTDATE = :LD, RETURNDATE = :RD, "
                       "STATUS = :S WHERE LOANID = :ID"),
        { loan.mediaLabel, loan.movieName, dateText(loan.lentDate), dateText(loan.returnDate), loan.status,
          loan.id });
    tx.commit();
    announce();
}

void LoanStore::deleteLoan(qint64 id)
{
    // A single statement with no transaction and no existence check. A missing id deletes nothing
    // but still announces.
    m_db.execute(QStringLiteral("DELETE FROM LOANS WHERE LOANID = :ID"), { id });
    announce();
}

int LoanStore::totalLent()
{
    SqlStatement st = m_db.prepare(QStringLiteral("SELECT COUNT(*) FROM LOANS WHERE STATUS=1"));
    // When no row comes back, the count is 0.
    return st.step() ? int(st.int64(0)) : 0;
}

} // namespace loans
