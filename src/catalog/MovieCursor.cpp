/*
 * Ties the four movie datasets into a master-detail chain and moves them together over one movie
 * at a time. The archive dataset is filtered on ARCHIVEID; discs and thumbnails follow it and
 * episodes follow discs, so changing or refreshing the archive's filter brings in the whole
 * movie's rows. m_id tracks the movie shown and is 0 when there is none.
 */
#include "catalog/MovieCursor.h"

#include "catalog/AutoNumber.h"

namespace catalog {

void CountAutoNumberOnInsert(TDataSet &archive)
{
    // Counts only rows posted while inserting, and only while auto-numbering is on and not
    // suspended.
    if (archive.GetState() == TDataSet::State::Insert && AutoNumberState.AutoNumber &&
        !AutoNumberState.Suspended)
        ++AutoNumberState.ReadyNumber;
}

void SetUpMovieDatasets(const MovieDatasets &rows)
{
    rows.archive.SetTableName(QStringLiteral("ARCHIVE"));
    rows.discs.SetTableName(QStringLiteral("DISCS"));
    rows.episodes.SetTableName(QStringLiteral("EPISODES"));
    rows.thumbnails.SetTableName(QStringLiteral("THUMBNAILS"));
    rows.discs.SetMaster(&rows.archive, QStringLiteral("ARCHIVEID"), QStringLiteral("ARCHIVEID"));
    rows.episodes.SetMaster(&rows.discs, QStringLiteral("DISCID"), QStringLiteral("DISCID"));
    rows.thumbnails.SetMaster(&rows.archive, QStringLiteral("ARCHIVEID"), QStringLiteral("ARCHIVEID"));
}

MovieCursor::MovieCursor(SqlConnection &db)
    : m_archive(db, QStringLiteral("MovieArchive"))
    , m_discs(db, QStringLiteral("MovieDiscs"))
    , m_episodes(db, QStringLiteral("MovieEpisodes"))
    , m_thumbnails(db, QStringLiteral("MovieThumbnails"))
{
    SetUpMovieDatasets(datasets());
    m_archive.BeforePost = CountAutoNumberOnInsert;
    m_archive.AfterPost = [this](TDataSet &a) {
        // A new movie: the cursor now stands on it.
        m_id = a.CurrentKey();
        a.SetKeyFilter(QStringLiteral("ARCHIVEID"), m_id);
    };
}

void MovieCursor::open(qint64 id)
{
    close();
    m_id = id;
    // Id 0 matches no movie: the cursor opens empty, ready to append.
    m_archive.SetKeyFilter(QStringLiteral("ARCHIVEID"), id);
    // The master opens before its details, and close() shuts them in the reverse order.
    m_archive.Open();
    m_discs.Open();
    m_episodes.Open();
    m_thumbnails.Open();
}

bool MovieCursor::moveTo(qint64 id)
{
    // When the cursor is closed or not in browse state, it reopens fully instead of refreshing.
    if (m_archive.Active() && m_archive.GetState() == TDataSet::State::Browse) {
        // Already open: the same cursors read the other movie's rows.
        m_id = id;
        m_archive.SetKeyFilter(QStringLiteral("ARCHIVEID"), id);
        m_archive.Refresh();
    } else {
        open(id);
    }
    // An id with no movie sets m_id to 0 and returns false.
    if (m_archive.IsEmpty()) {
        m_id = 0;
        return false;
    }
    return true;
}

void MovieCursor::appendNew()
{
    open(0);
    m_archive.Append();
}

void MovieCursor::refresh()
{
    if (m_archive.Active())
        m_archive.Refresh();
}

void MovieCursor::close()
{
    m_thumbnails.Close();
    m_episodes.Close();
    m_discs.Close();
    m_archive.Close();
    m_id = 0;
}

} // namespace catalog
