#pragma once

// The lists of the loans window as table models: the borrowers and the loans
// of the chosen borrower, and which commands the window offers.

#include "loans/Loans.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QLocale>
#include <vector>

namespace loans {

inline constexpr int IdRole = Qt::UserRole + 1; // BORROWID, LOANID or TASKID
inline constexpr int StateRole = Qt::UserRole + 2; // LoanState or TaskStatus as int

// The background of even rows (counting from 0) of the loans and task lists.
QColor evenRowColor();

class BorrowerListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Name, Phone, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setBorrowers(std::vector<Borrower> rows);
    const Borrower &borrower(int row) const { return m_rows[size_t(row)]; }
    int rowOfId(qint64 id) const; // -1 when absent
    int append(const Borrower &b); // its row
    void update(int row, const Borrower &b);
    void remove(int row);
    void setIcon(const QIcon &icon) { m_icon = icon; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Borrower> m_rows;
    QIcon m_icon;
};

// One row of the loan list: the loan and its borrower's name.
struct LoanRow
{
    Loan loan;
    QString borrower;
};

// The loan list. "#" shows the row's position (drawn by the view, so the
// numbers always run from 1 whatever moves); overdue rows are red,
// returned rows green. Clicking a header other than "#" sorts by that
// column (texts without regard to case in the user's locale, dates as
// dates): the same column again reverses, another keeps the direction.
// Refilling shows the rows in the order given, unsorted.
class LoanListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Number, Label, MovieName, LentDate, ReturnDate, BorrowerName, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<LoanRow> rows);
    const LoanRow &row(int r) const { return m_rows[size_t(r)]; }
    LoanState state(int r) const;
    int append(const LoanRow &row); // its row
    void update(int r, const Loan &loan);
    void remove(int r);
    // Icons of the states Lent, Overdue, Returned.
    void setStateIcons(const QList<QIcon> &icons) { m_icons = icons; }
    void setLocale(const QLocale &locale);

    // A click on a header section; false when that column does not sort.
    bool headerClicked(int column);
    int sortColumn() const { return m_sortColumn; } // -1: unsorted
    Qt::SortOrder sortOrder() const { return m_order; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QString dateText(const QDate &date) const;
    std::vector<LoanRow> m_rows;
    QList<QIcon> m_icons;
    QLocale m_locale;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

// What the loans window offers. Everything but "Add Borrower" and "Exit"
// needs a chosen borrower; "Return Movie" and the loan "Delete" also a loan,
// "Loan Movie" a movie of the movie list.
struct LoanCommandState
{
    bool editBorrower = false, deleteBorrower = false, loanList = false, loanMovie = false,
         returnMovie = false, deleteLoan = false;
};
LoanCommandState loanCommandState(bool borrowerSelected, bool loanSelected, bool movieSelected);

} // namespace loans
