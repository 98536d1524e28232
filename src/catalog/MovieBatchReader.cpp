/*
 * Hands out movies one at a time from a list of ids, querying ARCHIVE and DISCS only once per
 * chunk of ids. readChunk loads both tables' rows for the next chunk into hashes keyed by movie
 * id. next() then gives each id's rows to the archive and discs datasets as fixed rows, and skips
 * ids that have no ARCHIVE row.
 */
#include "catalog/MovieBatchReader.h"

#include "catalog/CatalogError.h"
#include "settings/Translation.h"

namespace catalog {

namespace {

// A few hundred ids a statement: well below SQLite's limit of bound values.
constexpr int kChunk = 400;

int keyColumn(const QList<ColumnInfo> &columns)
{
    // The key column is found by name, ignoring case, because SELECT * returns the columns in
    // table order.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(QLatin1String("ARCHIVEID"), Qt::CaseInsensitive) == 0)
            return i;
    throw EDatabaseError(Tr("Field '%1' not found").arg(QStringLiteral("ARCHIVEID")),
                         EDatabaseError::Kind::UnknownField);
}

// Rows of `table` whose ARCHIVEID is one of `ids`, by that id, each list in
// rowid order.
QHash<qint64, std::vector<QVariantList>> rowsById(SqlConnection &db, const QString &table, int key,
                                                  const QList<qint64> &ids)
{
    QString marks;
    marks.reserve(ids.size() * 2);
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    // The id list is never empty here: readChunk only runs while ids remain, so the IN list has at
    // least one mark.
    SqlStatement st = db.prepareNative(
        QStringLiteral("SELECT * FROM %1 WHERE ARCHIVEID IN (%2) ORDER BY rowid").arg(table, marks));
    for (qsizetype i = 0; i < ids.size(); ++i)
        st.bind(int(i), ids[i]);
    QHash<qint64, std::vector<QVariantList>> rows;
    rows.reserve(ids.size());
    const int n = st.columnCount();
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row << st.value(i);
        rows[row.at(key).toLongLong()].push_back(std::move(row));
    }
    return rows;
}

} // namespace

MovieBatchReader::MovieBatchReader(SqlConnection &db, QList<qint64> ids)
    : m_db(db)
    , m_ids(std::move(ids))
    , m_archiveColumns(db.columns(QStringLiteral("ARCHIVE")))
    , m_discColumns(db.columns(QStringLiteral("DISCS")))
    , m_archiveKey(keyColumn(m_archiveColumns))
    , m_discKey(keyColumn(m_discColumns))
    , m_archive(db, QStringLiteral("MovieArchive"))
    , m_discs(db, QStringLiteral("MovieDiscs"))
    , m_episodes(db, QStringLiteral("MovieEpisodes"))
    , m_thumbnails(db, QStringLiteral("MovieThumbnails"))
{
}

void MovieBatchReader::readChunk()
{
    // The last chunk may be shorter: 1000 ids are read as 400, 400 and 200.
    const QList<qint64> chunk = m_ids.mid(m_at, kChunk);
    m_chunkEnd = m_at + int(chunk.size());
    // Each chunk replaces the previous hashes, so rows of at most one chunk are held at a time.
    m_movies = rowsById(m_db, QStringLiteral("ARCHIVE"), m_archiveKey, chunk);
    m_movieDiscs = rowsById(m_db, QStringLiteral("DISCS"), m_discKey, chunk);
}

bool MovieBatchReader::next()
{
    while (m_at < m_ids.size()) {
        if (m_at >= m_chunkEnd)
            readChunk();
        const qint64 id = m_ids[m_at++];
        const auto movie = m_movies.constFind(id);
        if (movie == m_movies.constEnd() || movie->empty())
            continue; // deleted meanwhile
        m_archive.SetRows(m_archiveColumns, { movie->front() });
        // value() gives an empty list for a movie without discs, so its discs dataset shows no
        // rows.
        m_discs.SetRows(m_discColumns, m_movieDiscs.value(id));
        return true;
    }
    m_archive.Close();
    m_discs.Close();
    return false;
}

} // namespace catalog
