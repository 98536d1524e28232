#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace catalog {
class CatalogSession;
}

namespace exchange::report {

// What a bracketed name of a template stands for. A data source answers
// first: a value of each row (a column) or a text that is the same on every
// row (a constant, such as a translated caption). Names it does not know are
// the engine's ([PAGE#], [TOTALPAGES], [DATE], [TIME], [LINE#],
// [GROUPCOUNT]); any other name is empty text.
struct ResolvedName
{
    enum Kind { Unknown, Column, Constant };
    Kind kind = Unknown;
    int column = -1; // the source's own key for the value
    QString constant;
};

// The rows of a report, one text per column asked for.
using ReportRows = std::vector<QStringList>;

class ReportSource
{
public:
    virtual ~ReportSource() = default;
    virtual ResolvedName resolve(const QString &name) const = 0;
    // The rows in the order of the source, with the values of these column
    // keys (as resolve() gave them), in that order.
    virtual ReportRows fetch(const QList<int> &columns) = 0;
};

// "Movies": the chosen movies in the order given; names are the field
// placeholders in any case ([$Original_Title], [$original_title]), "LB_" and
// a placeholder name without "$" for the translated caption ([Lb_Year] ->
// "Year"), and [Picture] for the path of the movie's picture.
class MovieReportSource : public ReportSource
{
public:
    MovieReportSource(catalog::CatalogSession &session, QList<qint64> ids, QLocale locale = QLocale());
    ResolvedName resolve(const QString &name) const override;
    ReportRows fetch(const QList<int> &columns) override;
    // Called after each movie; false stops the walk (the rows so far are laid out).
    std::function<bool(int done, int total)> progress;

private:
    catalog::CatalogSession &m_session;
    QList<qint64> m_ids;
    QLocale m_locale;
};

// The variables the designer offers for movies: the field ids 1-44, 47-60
// and 63; their names as "Movie Fields" ("$ORIGINAL_TITLE" -> "$Original_Title")
// and as "Movie Field Labels" ("Lb_Original_Title").
QList<int> MovieVariableFields();
QString MovieVariableName(int id);
QString MovieLabelName(int id);

// "Loans": every loan with its borrower, by borrower name and lent date.
// Names: Borrower, Email, Phone, Movie, MediaLabel, LentDate, ReturnDate,
// State ("Lent", "Overdue" or "Returned", translated), MovieId; "LB_" and one
// of them for its translated caption.
class LoanReportSource : public ReportSource
{
public:
    explicit LoanReportSource(catalog::CatalogSession &session, QLocale locale = QLocale());
    ResolvedName resolve(const QString &name) const override;
    ReportRows fetch(const QList<int> &columns) override;
    static QStringList columnNames(); // for the designer
    static QString columnCaption(int column); // translated

private:
    catalog::CatalogSession &m_session;
    QLocale m_locale;
};

} // namespace exchange::report
