/*
 * Provides the two table models of the loans window, one listing borrowers by name and phone and
 * one listing loans, each with a light-grey background on even rows. Both keep their rows in a
 * vector, and append, update and remove emit the matching Qt model signals; after a removal the
 * rows below are reported as changed because their stripe colour flips. LoanListModel works out
 * each row's state from today's date to choose its icon and text colour. It also sorts in place on
 * header clicks, remembering the column and direction, and moves persistent indexes so selections
 * follow their rows. loanCommandState turns the three selection flags into the set of enabled
 * commands.
 */
#include "loans/LoanModels.h"

#include "loans/Today.h"
#include "settings/Translation.h"

#include <QCollator>
#include <QColor>
#include <algorithm>
#include <limits>

namespace loans {

QColor evenRowColor()
{
    // Used for even rows (0, 2, 4 and so on); odd rows return no background, so the view's default
    // shows through.
    return QColor(240, 240, 240);
}

// Borrowers -------------------------------------------------------------

void BorrowerListModel::setBorrowers(std::vector<Borrower> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int BorrowerListModel::rowOfId(qint64 id) const
{
    // A linear scan that returns -1 when no borrower has this id.
    for (size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].id == id)
            return int(r);
    return -1;
}

int BorrowerListModel::append(const Borrower &b)
{
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    m_rows.push_back(b);
    endInsertRows();
    return r;
}

void BorrowerListModel::update(int row, const Borrower &b)
{
    // row must be within 0 to rowCount - 1; every column of that row is reported as changed.
    m_rows[size_t(row)] = b;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void BorrowerListModel::remove(int row)
{
    // Example: removing row 2 of 5 moves the old rows 3 and 4 up to 2 and 3, so dataChanged covers
    // rows 2 to 3; removing the last row emits nothing more.
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // Rows below change their background.
    if (row < int(m_rows.size()))
        Q_EMIT dataChanged(index(row, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

int BorrowerListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BorrowerListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BorrowerListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index yields an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Borrower &b = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        // Every column other than Name shows the phone number.
        return index.column() == Name ? b.name : b.phone;
    case Qt::DecorationRole:
        // The icon appears only in the Name column, and only once one has been set.
        return index.column() == Name && !m_icon.isNull() ? QVariant(m_icon) : QVariant();
    case Qt::BackgroundRole:
        return index.row() % 2 == 0 ? QVariant(evenRowColor()) : QVariant();
    case IdRole:
        return b.id;
    default:
        return {};
    }
}

QVariant BorrowerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == Name ? Tr("Borrower") : Tr("Phone");
}

// Loans -----------------------------------------------------------------

void LoanListModel::setRows(std::vector<LoanRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Setting the sort column to -1 means the next header click sorts by its column in the current
    // m_order instead of flipping the direction.
    m_sortColumn = -1;
    endResetModel();
}

LoanState LoanListModel::state(int r) const
{
    const Loan &l = m_rows[size_t(r)].loan;
    // The state is worked out on every call from the status, return date and today's date, so a
    // loan can become overdue without any update call.
    return loanState(l.status, l.returnDate, today());
}

int LoanListModel::append(const LoanRow &row)
{
    const int r = int(m_rows.size());
    beginInsertRows({}, r, r);
    m_rows.push_back(row);
    endInsertRows();
    return r;
}

void LoanListModel::update(int r, const Loan &loan)
{
    m_rows[size_t(r)].loan = loan;
    // Only the loan part of the row is replaced; the borrower text stays.
    Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

void LoanListModel::remove(int r)
{
    beginRemoveRows({}, r, r);
    m_rows.erase(m_rows.begin() + r);
    endRemoveRows();
    // The positions and backgrounds below move up.
    if (r < int(m_rows.size()))
        Q_EMIT dataChanged(index(r, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

void LoanListModel::setLocale(const QLocale &locale)
{
    m_locale = locale;
    // Dates are redrawn in the new locale, and the next sort compares text with this locale's
    // collation.
    if (!m_rows.empty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

QString LoanListModel::dateText(const QDate &date) const
{
    return date.isValid() ? m_locale.toString(date, QLocale::ShortFormat) : QString();
}

bool LoanListModel::headerClicked(int column)
{
    // The Number column and columns out of range cannot be sorted; false tells the caller that
    // nothing happened.
    if (column <= Number || column >= ColumnCount)
        return false;
    // A second click on the sorted column flips the direction, while a different column keeps the
    // last one: Label ascending, then Label gives descending, then Borrower gives Borrower
    // descending.
    Qt::SortOrder order = m_order;
    if (column == m_sortColumn)
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort(column, order);
    return true;
}

void LoanListModel::sort(int column, Qt::SortOrder order)
{
    if (column <= Number || column >= ColumnCount)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes' rows are recorded before anything moves, so they can be mapped to
    // their new rows afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldRows;
    oldRows.reserve(size_t(before.size()));
    for (const QModelIndex &i : before)
        oldRows.push_back(i.row());

    // Row numbers are sorted instead of the rows themselves, so each old row's new position is
    // known.
    std::vector<int> order_(m_rows.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = int(i);
    QCollator collator(m_locale);
    // Text columns compare case-insensitively, using the model locale's collation.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto text = [&](const LoanRow &r) -> const QString & {
        // Label and MovieName use their own fields; any other text column uses the borrower.
        return column == Label ? r.loan.mediaLabel : (column == MovieName ? r.loan.movieName : r.borrower);
    };
    const auto date = [&](const LoanRow &r) {
        // An empty date sorts before every date.
        const QDate d = column == LentDate ? r.loan.lentDate : r.loan.returnDate;
        return d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min();
    };
    const auto less = [&](int a, int b) {
        const LoanRow &x = m_rows[size_t(a)], &y = m_rows[size_t(b)];
        if (column == LentDate || column == ReturnDate)
            return date(x) < date(y);
        return collator.compare(text(x), text(y)) < 0;
    };
    // stable_sort keeps rows with equal keys in their current order in both directions, because
    // descending only swaps the arguments of less.
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), less);
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });

    std::vector<LoanRow> sorted;
    sorted.reserve(m_rows.size());
    // Maps each old row to its new row: order_ [2, 0, 1] gives newRowOf [1, 2, 0].
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.push_back(std::move(m_rows[size_t(order_[i])]));
        newRowOf[size_t(order_[i])] = int(i);
    }
    m_rows = std::move(sorted);
    m_sortColumn = column;
    m_order = order;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(newRowOf[size_t(oldRows[size_t(i)])], before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int LoanListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LoanListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoanListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const LoanRow &row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Number:
            return {}; // the view draws the position
        case Label:
            return row.loan.mediaLabel;
        case MovieName:
            return row.loan.movieName;
        case LentDate:
            return dateText(row.loan.lentDate);
        case ReturnDate:
            return dateText(row.loan.returnDate);
        default:
            return row.borrower;
        }
    case Qt::DecorationRole: {
        const int s = int(state(index.row()));
        // The icon list is indexed by the state's value; it is shown only in the Number column,
        // and only when the list has an entry for that state.
        return index.column() == Number && s < m_icons.size() ? QVariant(m_icons.at(s)) : QVariant();
    }
    case Qt::ForegroundRole:
        switch (state(index.row())) {
        case LoanState::Overdue:
            // Overdue loans are drawn in red and returned ones in green; other states use the
            // view's default colour.
            return QColor(Qt::red);
        case LoanState::Returned:
            return QColor(0, 128, 0);
        default:
            return {};
        }
    case Qt::BackgroundRole:
        return index.row() % 2 == 0 ? QVariant(evenRowColor()) : QVariant();
    case IdRole:
        return row.loan.id;
    case StateRole:
        return int(state(index.row()));
    default:
        return {};
    }
}

QVariant LoanListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // TrNoop only marks the captions for translation; Tr translates them when the header is asked
    // for, and "#" is never translated.
    static const char *const captions[] = { "#",
                                            TrNoop("Label"),
                                            TrNoop("Movie Name"),
                                            TrNoop("Lent Date"),
                                            TrNoop("Return Date"),
                                            TrNoop("Borrower") };
    if (section < 0 || section >= ColumnCount)
        return {};
    return section == Number ? QStringLiteral("#") : Tr(captions[section]);
}

LoanCommandState loanCommandState(bool borrowerSelected, bool loanSelected, bool movieSelected)
{
    LoanCommandState s;
    // The borrower commands need only a borrower; lending also needs a movie, and returning or
    // deleting a loan needs a loan. With a borrower and a movie selected but no loan, return and
    // delete loan stay disabled.
    s.editBorrower = s.deleteBorrower = s.loanList = borrowerSelected;
    s.loanMovie = borrowerSelected && movieSelected;
    s.returnMovie = s.deleteLoan = borrowerSelected && loanSelected;
    return s;
}

} // namespace loans
