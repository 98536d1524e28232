/*
 * Holds the open catalog behind one data module and turns every write into signals. Reads go
 * through two long-lived cursors (m_reader for loadMovie, m_writer for saveMovie and addMovies) or
 * through cursors made for one call, so the data module's shared datasets stay where they are.
 * Writes that bypass the shared datasets mark them stale, so they are read again before scripts
 * next get them. The data module's post and delete callbacks, set in the constructor, feed the
 * same announce methods, so changes made through the shared datasets are told like the session's
 * own. Between beginBatch and the matching endBatch, announcements gather in pending lists and
 * flush sends them once.
 */
#include "catalog/CatalogSession.h"

#include "catalog/AutoNumber.h"
#include "catalog/CatalogError.h"
#include "catalog/FieldIds.h"
#include "catalog/FullText.h"
#include "settings/Translation.h"

#include <QSet>
#include <algorithm>

namespace catalog {

CatalogSession::CatalogSession(QObject *parent)
    : QObject(parent)
{
    // Writes through the shared datasets (scripts, dataset code) are told
    // by the data module.
    m_mm.MoviePosted = [this](qint64 id, bool added) {
        // `added` is the ARCHIVE dataset's state taken before its post: an insert is told as
        // added, an edit as changed.
        if (added)
            announceMoviesAdded({ id });
        else
            announceMoviesChanged({ id });
    };
    m_mm.MovieDeleted = [this](qint64 id) {
        announceMoviesRemoved({ id });
    };
    m_mm.LoansChanged = [this] {
        announceLoansChanged();
    };
    m_mm.TasksChanged = [this] {
        announceTasksChanged();
    };
}

// The cursors are dropped before the connection they were made on is closed.
CatalogSession::~CatalogSession()
{
    m_reader.reset();
    m_writer.reset();
    m_mm.CloseDatabase();
}

void CatalogSession::open(const QString &path, bool showProgress, bool readOnly)
{
    // close() first drops the old catalog's cursors and pending announcements, and emits
    // catalogClosed only when a catalog was open.
    close();
    // OpenCatalog throws on failure; the cursors are then never made and catalogOpened is not
    // emitted, so the session stays closed.
    m_mm.OpenCatalog(path, showProgress, readOnly);
    m_reader = std::make_unique<MovieCursor>(m_mm.Connection());
    m_writer = std::make_unique<MovieCursor>(m_mm.Connection());
    Q_EMIT catalogOpened(m_mm.CatalogPath());
}

void CatalogSession::close()
{
    // Taken before closing, since IsOpen is false afterwards; closing with nothing open emits
    // nothing.
    const bool wasOpen = m_mm.IsOpen();
    m_reader.reset();
    m_writer.reset();
    m_mm.CloseDatabase();
    // Pending announcements of the old catalog are dropped unsent; m_batchDepth is kept, so an
    // open batch still ends normally.
    m_pendingChanged.clear();
    m_pendingAdded.clear();
    m_pendingRemoved.clear();
    m_pendingLoans = m_pendingTasks = false;
    if (wasOpen)
        Q_EMIT catalogClosed();
}

bool CatalogSession::loadMovie(qint64 id, TMovie &movie)
{
    // m_reader is null before the first open and after close; a failed moveTo means there is no
    // such id.
    if (!m_reader || !m_reader->moveTo(id))
        return false;
    LoadMovie(m_reader->datasets(), movie);
    return true;
}

std::vector<TMovieRec> CatalogSession::loadRecords(const QList<qint64> &ids)
{
    std::vector<TMovieRec> recs;
    if (!isOpen() || ids.isEmpty())
        return recs;
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    // One range read when the ids lie close together, else one read each.
    std::vector<TMovieRec> found;
    // Example: 10 ids between 1000 and 1030 span 30, under 4*10+64 = 104, so one range read covers
    // 1000..1030 and rows not asked for are dropped below; ids 5 and 90000 span far more, so each
    // is read alone.
    if (*high - *low < 4 * ids.size() + 64) {
        found = LoadMovieRecRange(m_mm.Connection(), *low, *high);
    } else {
        for (qint64 id : ids) {
            std::vector<TMovieRec> one = LoadMovieRecRange(m_mm.Connection(), id, id);
            for (TMovieRec &rec : one)
                found.push_back(std::move(rec));
        }
    }
    // Maps each found ARCHIVEID to its index so the output follows the order of `ids`; an id given
    // twice yields its record twice.
    QHash<qint64, size_t> at;
    for (size_t i = 0; i < found.size(); ++i)
        at.insert(found[i].ARCHIVEID, i);
    recs.reserve(size_t(ids.size()));
    for (qint64 id : ids) {
        const auto it = at.constFind(id);
        if (it != at.constEnd())
            recs.push_back(found[*it]);
    }
    return recs;
}

void CatalogSession::forEachMovie(const QList<qint64> &ids,
                                  const std::function<bool(MovieDatasets &rows)> &visit)
{
    if (!isOpen())
        return;
    // A fresh cursor for this call leaves m_reader and m_writer where they are.
    MovieCursor cursor(m_mm.Connection());
    for (qint64 id : ids) {
        if (!cursor.moveTo(id))
            continue;
        MovieDatasets rows = cursor.datasets();
        if (!visit(rows))
            break;
    }
}

void CatalogSession::forEachMovieWithDiscs(const QList<qint64> &ids,
                                           const std::function<bool(MovieDatasets &rows)> &visit)
{
    if (!isOpen())
        return;
    // The reader is destroyed on return, including the early return when `visit` gives false.
    MovieBatchReader reader(m_mm.Connection(), ids);
    while (reader.next()) {
        MovieDatasets rows = reader.rows();
        if (!visit(rows))
            return;
    }
}

qint64 CatalogSession::saveMovie(TMovie &movie, const MovieSaveParts &parts)
{
    if (!m_writer)
        throw EDatabaseError(Tr("No catalog is open."));
    // An empty field converts to 0, so an empty id and any id of 0 or below mean a new movie.
    const qint64 id = movie.Field(fArchiveID).toLongLong();
    const bool isNew = id <= 0;
    if (isNew)
        m_writer->appendNew();
    else if (!m_writer->moveTo(id))
        throw EDatabaseError(Tr("The movie %1 is no longer in the catalog.").arg(id));
    // On failure the writer cursor is closed before the rethrow, so the next save starts from a
    // closed cursor and nothing is announced.
    try {
        SaveMovie(m_writer->datasets(), movie, parts);
    } catch (...) {
        m_writer->close();
        throw;
    }
    // Read again after SaveMovie, which sets the id of a new movie.
    const qint64 saved = movie.Field(fArchiveID).toLongLong();
    m_writer->close();
    m_mm.MarkSharedStale();
    // m_reader may still hold the old row of this movie; closing it makes the next loadMovie read
    // it afresh.
    if (m_reader && m_reader->id() == saved)
        m_reader->close();
    if (isNew)
        announceMoviesAdded({ saved });
    else
        announceMoviesChanged({ saved });
    return saved;
}

QList<qint64> CatalogSession::addMovies(std::vector<TMovie> &movies,
                                        const std::function<void(int done, int total)> &progress)
{
    if (!m_writer)
        throw EDatabaseError(Tr("No catalog is open."));
    // Kept so a failed insert can give back the auto numbers handed out during it.
    const int readyBefore = AutoNumberState.ReadyNumber;
    QList<qint64> ids;
    try {
        SqlTransaction tx(m_mm.Connection());
        FullTextBulkAdd index(m_mm.Connection());
        ids = InsertNewMovies(m_mm.Connection(), movies, progress);
        // The word index is finished over the range from the first to the last new id; with no
        // ids, over 0..0.
        if (!ids.isEmpty())
            index.finish(ids.first(), ids.last());
        else
            index.finish(0, 0);
        // Commit is reached only when every insert and the index finish succeeded.
        tx.commit();
    } catch (...) {
        // Undoes what the failed attempt left in memory, the auto number counter and the ids set
        // in the movies, so a retry treats them as new again.
        AutoNumberState.ReadyNumber = readyBefore;
        for (TMovie &movie : movies)
            movie.SetField(fArchiveID, QString());
        throw;
    }
    m_mm.MarkSharedStale();
    announceMoviesAdded(ids);
    return ids;
}

int CatalogSession::deleteMovies(const QList<qint64> &ids, const DeleteOptions &options)
{
    if (!isOpen() || ids.isEmpty())
        return 0;
    // m_reader may be on one of these movies; it is closed so it does not hold a deleted row.
    if (m_reader)
        m_reader->close();
    // The ids that are really movies: only they are announced.
    QList<qint64> present;
    {
        // Checked before the delete, while the rows still exist; ids with no ARCHIVE row are kept
        // out of the announcement.
        SqlStatement st =
            m_mm.Connection().prepare(QStringLiteral("SELECT 1 FROM ARCHIVE WHERE ARCHIVEID=:ID"));
        for (qint64 id : ids) {
            st.bind(0, id);
            if (st.step())
                present << id;
            // Reset so the same prepared statement can be bound and stepped again for the next id.
            st.reset();
        }
    }
    // Nothing is announced when the returned count is 0.
    const int deleted = DeleteMoviesById(m_mm, ids, options);
    if (deleted > 0)
        announceMoviesRemoved(present);
    return deleted;
}

void CatalogSession::beginBatch()
{
    ++m_batchDepth;
}

void CatalogSession::endBatch()
{
    // An endBatch at depth 0 is ignored, and only the outermost end flushes: begin, begin, end,
    // end flushes once, on the second end.
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        flush();
}

void CatalogSession::flush()
{
    // Taken first: a listener may write again.
    const QList<qint64> removed = std::exchange(m_pendingRemoved, {});
    const QList<qint64> added = std::exchange(m_pendingAdded, {});
    const QList<qint64> changed = std::exchange(m_pendingChanged, {});
    const bool loans = std::exchange(m_pendingLoans, false);
    const bool tasks = std::exchange(m_pendingTasks, false);
    // Sent as removed, added, changed, then loans and tasks; with the depth back at 0, a listener
    // that writes during them gets its own signals at once.
    if (!removed.isEmpty())
        Q_EMIT moviesRemoved(removed);
    if (!added.isEmpty())
        Q_EMIT moviesAdded(added);
    if (!changed.isEmpty())
        Q_EMIT moviesChanged(changed);
    if (loans)
        Q_EMIT loansChanged();
    if (tasks)
        Q_EMIT tasksChanged();
}

namespace {

// Adds ids not there yet, keeping the order.
void addNew(QList<qint64> &to, const QList<qint64> &ids)
{
    for (qint64 id : ids)
        if (!to.contains(id))
            to << id;
}

} // namespace

void CatalogSession::announceMoviesChanged(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    if (m_batchDepth == 0) {
        Q_EMIT moviesChanged(ids);
        return;
    }
    // A movie added or removed in the same batch is told as that only.
    QList<qint64> rest;
    for (qint64 id : ids)
        if (!m_pendingAdded.contains(id) && !m_pendingRemoved.contains(id))
            rest << id;
    addNew(m_pendingChanged, rest);
}

void CatalogSession::announceMoviesAdded(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    if (m_batchDepth == 0)
        Q_EMIT moviesAdded(ids);
    else
        addNew(m_pendingAdded, ids);
}

void CatalogSession::announceMoviesRemoved(const QList<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    if (m_batchDepth == 0) {
        Q_EMIT moviesRemoved(ids);
        return;
    }
    // Example within one batch: add 7, change 7, remove 7 leaves 7 in none of the three lists,
    // since the change is dropped while 7 is pending as added and the remove then cancels the add.
    for (qint64 id : ids) {
        m_pendingChanged.removeAll(id);
        // Added and removed within the batch: never seen, nothing to tell.
        if (m_pendingAdded.removeAll(id) == 0 && !m_pendingRemoved.contains(id))
            m_pendingRemoved << id;
    }
}

void CatalogSession::announceLoansChanged()
{
    if (m_batchDepth == 0)
        Q_EMIT loansChanged();
    else
        m_pendingLoans = true;
}

void CatalogSession::announceTasksChanged()
{
    if (m_batchDepth == 0)
        Q_EMIT tasksChanged();
    else
        m_pendingTasks = true;
}

// Never batched: sent at once whatever the depth.
void CatalogSession::announceFiltersChanged()
{
    Q_EMIT filtersChanged();
}

} // namespace catalog
