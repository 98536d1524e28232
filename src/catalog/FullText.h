#pragma once

// Word search over titles, people and plots: a contentless FTS5 index
// "orvik_fulltext" (columns titles, people, plots; unicode61 without
// diacritics, prefix indexes) kept current by triggers on ARCHIVE. A catalog
// gets it when opened for changes; a catalog opened read-only is searched
// through a temporary index made for that connection.

#include "catalog/SqliteDb.h"

#include <QString>
#include <functional>
#include <vector>

namespace catalog {

inline constexpr const char *FullTextTable = "orvik_fulltext";

// True when the index and its three triggers are all there.
bool hasFullTextIndex(SqlConnection &db);
// Makes the index and its triggers when any part is missing (a rebuild of
// ARCHIVE by an older program drops the triggers) and fills it. Runs outside
// any open transaction.
void ensureFullTextIndex(SqlConnection &db, const std::function<void(const QString &)> &progress = {});

// Many movies added at once are indexed in one statement instead of row by
// row (several times faster): inside the caller's transaction the insert
// trigger is dropped, and finish() indexes the rows added and puts the
// trigger back. A transaction that rolls back restores the trigger by
// itself. Nothing happens on a catalog without the index.
class FullTextBulkAdd
{
public:
    explicit FullTextBulkAdd(SqlConnection &db);
    FullTextBulkAdd(const FullTextBulkAdd &) = delete;
    FullTextBulkAdd &operator=(const FullTextBulkAdd &) = delete;
    // Indexes the movies with ids from `first` to `last` (all of them added
    // since the constructor).
    void finish(qint64 first, qint64 last);

private:
    SqlConnection &m_db;
    bool m_active = false;
};

// The user's words as an FTS5 query: each word a quoted prefix term, a
// "quoted phrase" a phrase, all joined by AND. Operators and punctuation are
// plain words, never query syntax; words without a letter or digit are left
// out. Empty when nothing is left.
QString fullTextQuery(const QString &words);

// The ids of the movies that hold every word, ascending. Uses the file's
// index, or a temporary one on a connection that cannot write.
std::vector<qint64> fullTextSearch(SqlConnection &db, const QString &words);

} // namespace catalog
