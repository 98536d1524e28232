#pragma once

#include "catalog/DataSet.h"

namespace catalog {

// The rows of one movie: its ARCHIVE row, and the DISCS, EPISODES and
// THUMBNAILS rows that follow it (discs and thumbnails by ARCHIVEID,
// episodes by DISCID).
struct MovieDatasets
{
    TDataSet &archive;
    TDataSet &discs;
    TDataSet &episodes;
    TDataSet &thumbnails;
};

// Sets the tables of the four datasets and makes DISCS and THUMBNAILS follow
// ARCHIVE and EPISODES follow DISCS.
void SetUpMovieDatasets(const MovieDatasets &rows);

// A movie's rows on cursors of their own over the catalog's connection:
// reading or writing through it moves no other window's rows. The ARCHIVE
// cursor holds at most the one movie it was moved to.
class MovieCursor
{
public:
    explicit MovieCursor(SqlConnection &db);
    MovieCursor(const MovieCursor &) = delete;
    MovieCursor &operator=(const MovieCursor &) = delete;

    // Opens the cursors on this movie; false (and empty cursors) when the
    // catalog has no such movie.
    bool moveTo(qint64 id);
    // Opens the cursors with the ARCHIVE cursor in insert state, for a new movie.
    void appendNew();
    // Reads the current movie's rows again (after another cursor wrote them).
    void refresh();
    void close();
    bool isOpen() const { return m_archive.Active(); }
    // The movie the cursors stand on; 0 when none.
    qint64 id() const { return m_id; }

    MovieDatasets datasets() { return { m_archive, m_discs, m_episodes, m_thumbnails }; }

private:
    void open(qint64 id);

    TDataSet m_archive, m_discs, m_episodes, m_thumbnails;
    qint64 m_id = 0;
};

// Counts a new media label when a new ARCHIVE row is posted with automatic
// numbering on; every ARCHIVE cursor that appends movies calls it before posting.
void CountAutoNumberOnInsert(TDataSet &archive);

} // namespace catalog
