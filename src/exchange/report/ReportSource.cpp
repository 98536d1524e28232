/*
 * Turns the bracketed names of a report template into column keys or fixed captions, and fetches
 * rows of text for those keys, from two sources: chosen movies and all loans. A caller resolves
 * each name first, collects the Column keys it gets, and passes them to fetch(). fetch() returns
 * one string per key per row, in the same order as the keys. Movie keys are catalogue field ids.
 * Loan keys are indices into kLoanColumns, so that table's order, loanColumn() and the switch in
 * LoanReportSource::fetch() must stay in step. The free functions give the designer the movie
 * field ids and their variable and label names.
 */
#include "exchange/report/ReportSource.h"

#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieSQL.h"
#include "loans/Loans.h"
#include "loans/Today.h"
#include "settings/Translation.h"

#include <algorithm>

namespace exchange::report {

namespace {

// Checked case-insensitively, so "LB_", "Lb_" and "lb_" all mark a caption name; its length is
// also what resolve() cuts off before looking up the rest.
const QString kLabelPrefix = QStringLiteral("LB_");

bool isLabel(const QString &name)
{
    return name.startsWith(kLabelPrefix, Qt::CaseInsensitive);
}

// One loan column: the name matched in templates and the caption, marked for translation but kept
// untranslated here so it is translated when asked for.
struct LoanColumn
{
    const char *name;
    const char *caption;
};

// The position in this table is the column key that resolve() hands out and fetch() switches on,
// so entries may only be appended.
constexpr LoanColumn kLoanColumns[] = {
    { "Borrower", TrNoop("Borrower") },
    { "Email", TrNoop("Email") },
    { "Phone", TrNoop("Phone") },
    { "Movie", TrNoop("Movie") },
    { "MediaLabel", TrNoop("Media Label") },
    { "LentDate", TrNoop("Lent Date") },
    { "ReturnDate", TrNoop("Return Date") },
    { "State", TrNoop("State") },
    { "MovieId", TrNoop("Movie Id") },
};
constexpr int kLoanColumnCount = int(std::size(kLoanColumns));

// Linear, case-insensitive search by column name; returns the key (index) or -1, e.g. "mediaLABEL"
// gives 4.
int loanColumn(QStringView name)
{
    for (int i = 0; i < kLoanColumnCount; ++i) {
        if (name.compare(QLatin1String(kLoanColumns[i].name), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Lent is both the explicit case and what any other state falls through to.
QString stateText(const loans::Loan &loan, const QDate &today)
{
    switch (loans::loanState(loan.status, loan.returnDate, today)) {
    case loans::LoanState::Returned:
        return Tr("Returned");
    case loans::LoanState::Overdue:
        return Tr("Overdue");
    case loans::LoanState::Lent:
        break;
    }
    return Tr("Lent");
}

} // namespace

// Builds the list by range test rather than a table: 1..44, 47..60 and 63, which makes 59 ids.
QList<int> MovieVariableFields()
{
    QList<int> ids;
    for (int id = 1; id <= 63; ++id) {
        if (id <= 44 || (id >= 47 && id <= 60) || id == 63)
            ids << id;
    }
    return ids;
}

// Capitalises the first character and every character after "$" or "_", and lowers the rest:
// "$ORIGINAL_TITLE" becomes "$original_title", then "$Original_Title".
QString MovieVariableName(int id)
{
    const QString placeholder = catalog::FieldPlaceholder(id).toLower();
    QString name;
    name.reserve(placeholder.size());
    for (qsizetype i = 0; i < placeholder.size(); ++i) {
        const bool upper = i == 0 || placeholder[i - 1] == u'$' || placeholder[i - 1] == u'_';
        name += upper ? placeholder[i].toUpper() : placeholder[i];
    }
    return name;
}

// Builds on MovieVariableName and drops its leading "$", so "$Original_Title" gives
// "Lb_Original_Title", which resolve() maps back to the field's caption.
QString MovieLabelName(int id)
{
    QString name = MovieVariableName(id);
    if (name.startsWith(u'$'))
        name.remove(0, 1);
    return QStringLiteral("Lb_") + name;
}

MovieReportSource::MovieReportSource(catalog::CatalogSession &session, QList<qint64> ids, QLocale locale)
    : m_session(session)
    , m_ids(std::move(ids))
    , m_locale(std::move(locale))
{
}

// Tries three things in order: an exact field placeholder (any case) first, then a label name,
// then "Picture". Anything else yields a default ResolvedName of kind Unknown.
ResolvedName MovieReportSource::resolve(const QString &name) const
{
    const int id = catalog::FieldIdByPlaceholder(name);
    if (id >= 0)
        return { ResolvedName::Column, id, {} };
    if (isLabel(name)) {
        // Rebuilds the placeholder from a label name: "Lb_Year" becomes "Year", then "$YEAR". The
        // name counts as a constant only when that placeholder is known and its caption is not
        // empty.
        const int labelled =
            catalog::FieldIdByPlaceholder(QString(u'$' + name.mid(kLabelPrefix.size()).toUpper()));
        const QString caption = catalog::FieldCaption(labelled);
        if (labelled >= 0 && !caption.isEmpty())
            return { ResolvedName::Constant, -1, caption };
    }
    if (name.compare(QStringLiteral("Picture"), Qt::CaseInsensitive) == 0)
        return { ResolvedName::Column, catalog::fPicture, {} };
    return {};
}

// Walks the session's movies for m_ids and renders each asked-for field through a TMovieSQL bound
// to this movie's datasets and the report locale. The result is one row per movie visited.
ReportRows MovieReportSource::fetch(const QList<int> &columns)
{
    ReportRows rows;
    rows.reserve(size_t(m_ids.size()));
    const int total = int(m_ids.size());
    int done = 0;
    // The lambda counts this movie before asking progress. It returns true when no progress
    // callback is set, and otherwise returns the callback's answer.
    m_session.forEachMovie(m_ids, [&](catalog::MovieDatasets &datasets) {
        catalog::TMovieSQL sql(m_session.dataModule(), datasets);
        sql.SetLocale(m_locale);
        QStringList values;
        values.reserve(columns.size());
        for (int id : columns) {
            // The picture is its path only when the movie names one.
            if (id == catalog::fPicture &&
                datasets.archive.FieldByName(QStringLiteral("PICTURE")).AsString().isEmpty())
                values << QString();
            else
                values << sql.FieldText(id);
        }
        rows.push_back(std::move(values));
        return !progress || progress(++done, total);
    });
    return rows;
}

LoanReportSource::LoanReportSource(catalog::CatalogSession &session, QLocale locale)
    : m_session(session)
    , m_locale(std::move(locale))
{
}

// Names in table order; the position of each name is its column key.
QStringList LoanReportSource::columnNames()
{
    QStringList names;
    for (const LoanColumn &c : kLoanColumns)
        names << QLatin1String(c.name);
    return names;
}

// Returns an empty string for keys outside 0..8 instead of indexing past the table.
QString LoanReportSource::columnCaption(int column)
{
    return column >= 0 && column < kLoanColumnCount ? Tr(kLoanColumns[column].caption) : QString();
}

// A plain column name gives its key. "LB_" plus a column name gives a constant with that column's
// translated caption, e.g. "LB_Email" gives "Email". Anything else is Unknown.
ResolvedName LoanReportSource::resolve(const QString &name) const
{
    const int column = loanColumn(name);
    if (column >= 0)
        return { ResolvedName::Column, column, {} };
    if (isLabel(name)) {
        const int labelled = loanColumn(QStringView(name).mid(kLabelPrefix.size()));
        if (labelled >= 0)
            return { ResolvedName::Constant, -1, columnCaption(labelled) };
    }
    return {};
}

// Gathers every borrower's loans, orders them, and renders the requested keys for each loan using
// the same switch numbering as kLoanColumns.
ReportRows LoanReportSource::fetch(const QList<int> &columns)
{
    struct Entry
    {
        // Points into the borrowers vector below, which is not changed after it is filled, so the
        // pointers stay valid while entries exist.
        const loans::Borrower *borrower;
        loans::Loan loan;
    };
    loans::LoanStore store(m_session.dataModule().Connection());
    const std::vector<loans::Borrower> borrowers = store.borrowers();
    std::vector<Entry> entries;
    for (const loans::Borrower &b : borrowers) {
        for (loans::Loan &loan : store.loansOf(b.id))
            entries.push_back({ &b, std::move(loan) });
    }
    // Orders by borrower name as the locale compares it, then by borrower id so loans of two
    // people with the same name stay apart, then by lent date. Equal dates keep the order
    // loansOf() gave.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int byName = QString::localeAwareCompare(a.borrower->name, b.borrower->name);
        if (byName != 0)
            return byName < 0;
        if (a.borrower->id != b.borrower->id)
            return a.borrower->id < b.borrower->id;
        return a.loan.lentDate < b.loan.lentDate;
    });
    // Read once so every row's state is judged against the same day.
    const QDate today = loans::today();
    ReportRows rows;
    rows.reserve(entries.size());
    for (const Entry &e : entries) {
        QStringList values;
        for (int column : columns) {
            switch (column) {
            case 0:
                values << e.borrower->name;
                break;
            case 1:
                values << e.borrower->email;
                break;
            case 2:
                values << e.borrower->phone;
                break;
            case 3:
                values << e.loan.movieName;
                break;
            case 4:
                values << e.loan.mediaLabel;
                break;
            case 5:
                values << m_locale.toString(e.loan.lentDate, QLocale::ShortFormat);
                break;
            case 6:
                values << m_locale.toString(e.loan.returnDate, QLocale::ShortFormat);
                break;
            case 7:
                values << stateText(e.loan, today);
                break;
            case 8:
                values << QString::number(e.loan.movieId);
                break;
            // An unknown key still adds an empty cell, so each row has exactly one value per
            // requested key.
            default:
                values << QString();
            }
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

} // namespace exchange::report
