#pragma once

#include "catalog/DataSet.h"
#include "catalog/MovieCursor.h"

#include <QHash>
#include <QList>

namespace catalog {

// Reads movies in a given order a few hundred at a time: each with its
// ARCHIVE row and its DISCS rows (in the order a movie cursor reads them);
// the EPISODES and THUMBNAILS datasets stay closed and nothing can be written
// through the rows. An id without a movie is skipped; an id given twice is
// read twice. For exports and reports over whole catalogs.
class MovieBatchReader
{
public:
    MovieBatchReader(SqlConnection &db, QList<qint64> ids);
    MovieBatchReader(const MovieBatchReader &) = delete;
    MovieBatchReader &operator=(const MovieBatchReader &) = delete;

    // Moves to the next movie; false at the end.
    bool next();
    // The current movie's rows.
    MovieDatasets rows() { return { m_archive, m_discs, m_episodes, m_thumbnails }; }
    // Ids handed out so far (skipped ones included).
    int position() const { return m_at; }

private:
    void readChunk();

    SqlConnection &m_db;
    QList<qint64> m_ids;
    int m_at = 0, m_chunkEnd = 0;
    QList<ColumnInfo> m_archiveColumns, m_discColumns;
    int m_archiveKey = 0, m_discKey = 0;
    QHash<qint64, std::vector<QVariantList>> m_movies, m_movieDiscs;
    TDataSet m_archive, m_discs, m_episodes, m_thumbnails;
};

} // namespace catalog
