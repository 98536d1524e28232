#pragma once

// Stored filters and the queries behind searches. A filter is a query that
// returns movie ids, kept with its parameter values; running it fills the
// shared id list (IntegerList.h), which the list then shows.
//
// Stored form of a query (EncodeFilter): line breaks removed; when ",DISCS B"
// occurs, "$$" followed by everything after the first ",DISCS B"; otherwise,
// when "ARCHIVE A" occurs, "$" followed by everything after the first
// "ARCHIVE A"; otherwise unchanged. Decoding puts the heads back: the first
// "$$" becomes "SELECT A.ARCHIVEID FROM ARCHIVE A,DISCS B", and only when
// there is no "$$", the first "$" becomes "SELECT A.ARCHIVEID FROM ARCHIVE A".
// Both are exact, case-sensitive replacements. Values are the parameter
// values in parameter order, joined by one tab.

#include "catalog/SqliteDb.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace catalog {

class TIntegerList;

struct TFilter
{
    QString SQL; // encoded; empty for a group
    QString Values; // tab-joined
};

// Owns its filters; deleting one frees it.
class TFilterList
{
public:
    int Add(TFilter filter = {});
    TFilter *Item(int index) { return m_items.at(size_t(index)).get(); }
    int Count() const { return int(m_items.size()); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TFilter>> m_items;
};

inline const QString MovieHead = QStringLiteral("SELECT A.ARCHIVEID FROM ARCHIVE A WHERE ");
inline const QString DiscHead =
    QStringLiteral("SELECT A.ARCHIVEID FROM ARCHIVE A,DISCS B WHERE A.ARCHIVEID = B.ARCHIVEID AND ");

TFilter EncodeFilter(const QString &sql, const QStringList &values);
QString DecodeFilter(const QString &stored);

// Runs a query that returns movie ids in its first column: one read-only
// SELECT (stored filters are outside input: a statement that writes, or a
// second statement, is refused before anything runs). Values go to the
// parameters by position; more values than parameters is an error. Numeric
// criteria (years, ratings, sizes, counts, seen marks) are bound as numbers
// read in `numberLocale` (the typed text stays in Values); the word criterion
// (:FULLTEXT) is bound as its word query. Returns the ids in the order found.
std::vector<qint64> RunIdQuery(SqlConnection &db, const QString &sql, const QStringList &values,
                               const QLocale &numberLocale = QLocale::system());

// RunFilter without the list: the stored filter decoded and run; ids go into
// `ids` (cleared first; an id found twice is held once). Nothing happens for
// a group (empty SQL); returns false then.
bool RunFilter(SqlConnection &db, const TFilter &filter, TIntegerList &ids,
               const QLocale &numberLocale = QLocale::system());

} // namespace catalog
