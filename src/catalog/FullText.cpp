/*
 * Keeps a word index of each movie's titles, people and plots in an SQLite FTS5 table and searches
 * it. ensureFullTextIndex builds the table, fills it from ARCHIVE and adds three triggers that
 * keep it in step with inserts, deletes and updates. hasFullTextIndex requires the table and all
 * three triggers before the index is trusted. FullTextBulkAdd drops the insert trigger while many
 * rows are added in one transaction, then indexes their id range in one statement at finish, under
 * raised FTS5 memory and cache settings. fullTextQuery turns typed words into an FTS5 query, and
 * fullTextSearch runs it, on a temporary index of the connection when the catalog has none.
 */
#include "catalog/FullText.h"

#include "settings/Translation.h"

#include <sqlite3.h>

namespace catalog {

namespace {

// %1 is the column prefix: empty when filling from ARCHIVE, "OLD." or "NEW." inside the triggers.
// coalesce keeps one NULL column from making the whole concatenation NULL.
const QString titlesExpr =
    QStringLiteral("coalesce(%1ORIGINAL_TITLE,'') || ' ' || coalesce(%1TRANSLATED_TITLE,'')");
const QString peopleExpr = QStringLiteral(
    "coalesce(%1DIRECTOR,'') || ' ' || coalesce(%1WRITER,'') || ' ' || coalesce(%1PRODUCER,'') || ' ' || "
    "coalesce(%1[CAST],'') || ' ' || coalesce(%1ORIGINAL_MUSIC,'') || ' ' || coalesce(%1CINEMATOGRAPHY,'')");
const QString plotsExpr =
    QStringLiteral("coalesce(%1PLOT_ORIGINAL,'') || ' ' || coalesce(%1PLOT_TRANSLATED,'')");

QString columnsOf(const QString &prefix)
{
    return titlesExpr.arg(prefix) + QStringLiteral(", ") + peopleExpr.arg(prefix) + QStringLiteral(", ") +
        plotsExpr.arg(prefix);
}

QString createIndex(const QString &schema)
{
    // content='' makes the index contentless: it keeps no copy of the text, so removing a row
    // needs the old values again, and the delete trigger supplies them. prefix='2 3' keeps extra
    // indexes for two- and three-character prefixes, which serve the "*" terms that fullTextQuery
    // builds.
    return QStringLiteral("CREATE VIRTUAL TABLE %1%2 USING fts5(titles, people, plots, content='', "
                          "tokenize='unicode61 remove_diacritics 2', prefix='2 3')")
        .arg(schema, QLatin1String(FullTextTable));
}

// rowid is the movie's ARCHIVEID, so search results come back as movie ids.
QString fillIndex(const QString &schema)
{
    return QStringLiteral("INSERT INTO %1%2(rowid, titles, people, plots) SELECT ARCHIVEID, %3 FROM ARCHIVE")
        .arg(schema, QLatin1String(FullTextTable), columnsOf(QString()));
}

const char *const triggerNames[] = { "orvik_fulltext_ai", "orvik_fulltext_ad", "orvik_fulltext_au" };

QStringList triggerStatements()
{
    const QString t = QLatin1String(FullTextTable);
    // The 'delete' command of a contentless FTS5 table needs the rowid together with the values
    // that were indexed, and these are taken from OLD.
    const QString remove =
        QStringLiteral(
            "INSERT INTO %1(%1, rowid, titles, people, plots) VALUES('delete', OLD.ARCHIVEID, %2);")
            .arg(t, columnsOf(QStringLiteral("OLD.")));
    const QString add =
        QStringLiteral("INSERT INTO %1(rowid, titles, people, plots) VALUES(NEW.ARCHIVEID, %2);")
            .arg(t, columnsOf(QStringLiteral("NEW.")));
    // A save that writes every column reindexes only when a searched one changed.
    const QStringList searched = { QStringLiteral("ARCHIVEID"),        QStringLiteral("ORIGINAL_TITLE"),
                                   QStringLiteral("TRANSLATED_TITLE"), QStringLiteral("DIRECTOR"),
                                   QStringLiteral("WRITER"),           QStringLiteral("PRODUCER"),
                                   QStringLiteral("[CAST]"),           QStringLiteral("ORIGINAL_MUSIC"),
                                   QStringLiteral("CINEMATOGRAPHY"),   QStringLiteral("PLOT_ORIGINAL"),
                                   QStringLiteral("PLOT_TRANSLATED") };
    QStringList differs;
    // IS NOT treats two NULLs as equal and NULL against a value as different. != would give NULL
    // in those cases, and the reindex would be skipped.
    for (const QString &c : searched)
        differs << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(c);
    const QString changed = differs.join(QStringLiteral(" OR "));
    // The insert trigger has to stay first in this list, because FullTextBulkAdd::finish recreates
    // only the first statement.
    return {
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON ARCHIVE BEGIN %2 END")
            .arg(QLatin1String(triggerNames[0]), add),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON ARCHIVE BEGIN %2 END")
            .arg(QLatin1String(triggerNames[1]), remove),
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %4 ON ARCHIVE WHEN %5 BEGIN %2 %3 END")
            .arg(QLatin1String(triggerNames[2]), remove, add, searched.join(QStringLiteral(", ")), changed),
    };
}

// Each name gets its own prepared statement, and the result is how many of the names exist in the
// schema.
int countObjects(SqlConnection &db, const QString &sql, const QStringList &names)
{
    int n = 0;
    for (const QString &name : names) {
        SqlStatement st = db.prepareNative(sql);
        st.bind(0, name);
        n += st.step() ? 1 : 0;
    }
    return n;
}

bool hasWordCharacter(const QString &s)
{
    for (QChar c : s)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

QString quoted(const QString &term)
{
    QString s = term;
    s.replace(u'"', QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

} // namespace

bool hasFullTextIndex(SqlConnection &db)
{
    const QString sql = QStringLiteral("SELECT 1 FROM sqlite_master WHERE name=?");
    return countObjects(db, sql, { QLatin1String(FullTextTable) }) == 1 &&
        countObjects(db, sql,
                     { QLatin1String(triggerNames[0]), QLatin1String(triggerNames[1]),
                       QLatin1String(triggerNames[2]) }) == 3;
}

void ensureFullTextIndex(SqlConnection &db, const std::function<void(const QString &)> &progress)
{
    if (hasFullTextIndex(db))
        return;
    if (progress)
        progress(Tr("Building the word index..."));
    // The old triggers and table are dropped and rebuilt in one transaction, so a partial set left
    // by an earlier run is replaced as a whole.
    SqlTransaction tx(db);
    for (const char *trigger : triggerNames)
        db.executeNative(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    db.executeNative(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(FullTextTable)));
    db.executeNative(createIndex(QString()));
    db.executeNative(fillIndex(QString()));
    for (const QString &st : triggerStatements())
        db.executeNative(st);
    tx.commit();
}

FullTextBulkAdd::FullTextBulkAdd(SqlConnection &db)
    : m_db(db)
    , m_active(db.inTransaction() && hasFullTextIndex(db))
{
    // Without the insert trigger, the rows added next are not indexed one by one; finish indexes
    // them together.
    if (m_active)
        m_db.executeNative(QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(triggerNames[0])));
}

namespace {

// While many rows are indexed at once: a large in-memory hash of terms, so
// the index writes its segments far less often, and a larger page cache.
// Both are put back afterwards (the hash size is stored in the index's
// configuration: a stored value returns, a default one leaves no row).
class BulkIndexSettings
{
public:
    explicit BulkIndexSettings(SqlConnection &db)
        : m_db(db)
        , m_cache(db)
    {
        // Only a stored hash size is remembered. When the config table has no such row, the engine
        // default was in use.
        SqlStatement hash =
            db.prepareNative(QStringLiteral("SELECT v FROM %1_config WHERE k='hashsize'").arg(table()));
        if (hash.step())
            m_storedHashSize = hash.value(0);
        // 64 << 20 bytes is 64 MiB.
        setHashSize(qint64(64) << 20);
    }
    BulkIndexSettings(const BulkIndexSettings &) = delete;
    BulkIndexSettings &operator=(const BulkIndexSettings &) = delete;
    ~BulkIndexSettings()
    {
        try {
            if (m_storedHashSize.isValid()) {
                setHashSize(m_storedHashSize);
            } else {
                setHashSize(qint64(kDefaultHashSize));
                m_db.executeNative(QStringLiteral("DELETE FROM %1_config WHERE k='hashsize'").arg(table()));
            }
        } catch (const std::exception &) {
            // A failed fill rolls the transaction back, and the setting with it.
        }
    }

private:
    static constexpr int kDefaultHashSize = 1024 * 1024; // the engine's own
    static QString table() { return QLatin1String(FullTextTable); }
    void setHashSize(const QVariant &bytes)
    {
        SqlStatement set =
            m_db.prepareNative(QStringLiteral("INSERT INTO %1(%1, rank) VALUES('hashsize', ?)").arg(table()));
        set.bind(0, bytes);
        set.execute();
    }

    SqlConnection &m_db;
    SqlLargerCache m_cache;
    QVariant m_storedHashSize;
};

} // namespace

void FullTextBulkAdd::finish(qint64 first, qint64 last)
{
    if (!m_active)
        return;
    // m_active is cleared first, so a second finish does nothing and the trigger is not created
    // twice.
    m_active = false;
    // A range with first below 1, or with last before first, indexes nothing, but the insert
    // trigger still comes back.
    if (first > 0 && last >= first) {
        BulkIndexSettings settings(m_db);
        // Example: rows with ids 101 to 150 added in bulk are indexed by one INSERT ... SELECT
        // over ARCHIVEID BETWEEN 101 AND 150. The settings object restores its values when it
        // leaves scope after the fill.
        SqlStatement fill =
            m_db.prepareNative(fillIndex(QString()) + QStringLiteral(" WHERE ARCHIVEID BETWEEN ? AND ?"));
        fill.bind(0, first);
        fill.bind(1, last);
        fill.execute();
    }
    m_db.executeNative(triggerStatements().first());
}

// Example: `star "new hope" -` gives `"star" * AND "new hope"`. The bare word becomes a quoted
// prefix term, the quoted phrase stays a phrase without "*", and "-" has no letter or digit, so it
// is dropped.
QString fullTextQuery(const QString &words)
{
    QStringList terms;
    const QString text = words.simplified();
    qsizetype i = 0;
    while (i < text.size()) {
        // simplified() has already turned every run of whitespace into one blank and trimmed the
        // ends, so only single blanks are skipped here.
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        if (text[i] == u'"') {
            // An opening quote with no closing one takes the rest of the text as the phrase.
            const qsizetype end = text.indexOf(u'"', i + 1);
            const QString phrase = text.mid(i + 1, end < 0 ? -1 : end - i - 1).trimmed();
            if (hasWordCharacter(phrase))
                terms << quoted(phrase);
            i = end < 0 ? text.size() : end + 1;
            continue;
        }
        qsizetype end = text.indexOf(u' ', i);
        if (end < 0)
            end = text.size();
        const QString word = text.mid(i, end - i);
        // quoted doubles any double quote inside the word, so the term stays one FTS5 string.
        if (hasWordCharacter(word))
            terms << quoted(word) + QStringLiteral(" *");
        i = end;
    }
    return terms.join(QStringLiteral(" AND "));
}

std::vector<qint64> fullTextSearch(SqlConnection &db, const QString &words)
{
    const QString query = fullTextQuery(words);
    std::vector<qint64> ids;
    // Input without any letter or digit gives an empty query, and no ids are returned without
    // touching the database.
    if (query.isEmpty())
        return ids;
    QString table = QLatin1String(FullTextTable);
    if (!hasFullTextIndex(db)) {
        // A catalog opened read-only (or by an older program) is searched
        // through an index of this connection's own.
        SqlStatement temp = db.prepareNative(QStringLiteral("SELECT 1 FROM temp.sqlite_master WHERE name=?"));
        temp.bind(0, table);
        // The temporary index is built and filled once per connection, and later searches reuse
        // it.
        if (!temp.step()) {
            db.executeNative(createIndex(QStringLiteral("temp.")));
            db.executeNative(fillIndex(QStringLiteral("temp.")));
        }
        table = QStringLiteral("temp.") + table;
    }
    // In MATCH, the table's bare name stands for the whole table, so all three columns are
    // searched; results come in ascending id order.
    SqlStatement st = db.prepareNative(QStringLiteral("SELECT rowid FROM %1 WHERE %2 MATCH ? ORDER BY rowid")
                                           .arg(table, QLatin1String(FullTextTable)));
    st.bind(0, query);
    while (st.step())
        ids.push_back(st.int64(0));
    return ids;
}

} // namespace catalog
