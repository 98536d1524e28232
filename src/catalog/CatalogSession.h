#pragma once

#include "catalog/DataModule.h"
#include "catalog/Movie.h"
#include "catalog/MovieBatchReader.h"
#include "catalog/MovieCursor.h"
#include "catalog/MovieRec.h"
#include "catalog/MovieStore.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace catalog {

// The open catalog of the running program, and the one place that announces
// its changes. Windows read movies by id on cursors of their own (the shared
// datasets of the data module stay where they are), write them through
// saveMovie and deleteMovies, and listen to the signals instead of being
// called by name. Writes made elsewhere (scripts through the shared datasets,
// imports, loans and tasks) are announced through it as well: the shared
// datasets report their posts here by themselves.
class CatalogSession : public QObject
{
    Q_OBJECT
public:
    explicit CatalogSession(QObject *parent = nullptr);
    ~CatalogSession() override;

    // The data module: the connection and the shared datasets (for dataset
    // code and scripts).
    TMM &dataModule() { return m_mm; }

    bool isOpen() const { return m_mm.IsOpen(); }
    bool isReadOnly() const { return m_mm.IsReadOnly(); }
    const QString &path() const { return m_mm.CatalogPath(); }

    // Opens a catalog (closing the one open before): EDatabaseError with a
    // clear text on any failure, and then no catalog is open.
    void open(const QString &path, bool showProgress = false, bool readOnly = false);
    void close();

    // Reads one movie with its discs, episodes and screenshots; false when
    // the catalog has no such movie.
    bool loadMovie(qint64 id, TMovie &movie);
    // The list records of these movies, in the order given; an id without a
    // movie is left out.
    std::vector<TMovieRec> loadRecords(const QList<qint64> &ids);
    // Walks these movies in the order given, each on a cursor of its own
    // (ARCHIVE row, discs, episodes, screenshots); a movie that is gone is
    // skipped. `visit` returns false to stop.
    void forEachMovie(const QList<qint64> &ids, const std::function<bool(MovieDatasets &rows)> &visit);
    // The same walk for many movies: reads them a few hundred at a time, each
    // with its ARCHIVE row and its DISCS rows (in the order the cursors read
    // them); the EPISODES and THUMBNAILS datasets stay closed and nothing can
    // be written through the rows. For exports and reports over whole catalogs.
    void forEachMovieWithDiscs(const QList<qint64> &ids,
                               const std::function<bool(MovieDatasets &rows)> &visit);

    // Stores the movie: a new one when its ARCHIVEID field is empty or 0 (the
    // id is then set), else the movie with that id. Raises EDatabaseError
    // when it cannot be written (nothing of it is then stored, and nothing
    // announced); gives the movie's id.
    qint64 saveMovie(TMovie &movie, const MovieSaveParts &parts);
    // Adds these movies (every one new, whatever its ARCHIVEID) in one
    // transaction and announces them once; gives their ids in order. Raises
    // EDatabaseError naming the movie (from 1) that could not be written, and
    // then nothing is stored or announced. `progress` hears (done, total).
    QList<qint64> addMovies(std::vector<TMovie> &movies,
                            const std::function<void(int done, int total)> &progress = {});
    // Deletes the movies with their rows and files; gives how many were deleted.
    int deleteMovies(const QList<qint64> &ids, const DeleteOptions &options = {});

    // Gathers the announcements of many writes (an import, a multi update)
    // into one of each kind, sent when the last batch ends.
    void beginBatch();
    void endBatch();

    // For writes made outside the methods above.
    void announceMoviesChanged(const QList<qint64> &ids);
    void announceMoviesAdded(const QList<qint64> &ids);
    void announceMoviesRemoved(const QList<qint64> &ids);
    void announceLoansChanged();
    void announceTasksChanged();
    void announceFiltersChanged();

Q_SIGNALS:
    void catalogOpened(const QString &path);
    void catalogClosed();
    void moviesChanged(const QList<qint64> &ids);
    void moviesAdded(const QList<qint64> &ids);
    void moviesRemoved(const QList<qint64> &ids);
    void loansChanged();
    void tasksChanged();
    void filtersChanged();

private:
    void flush();

    TMM m_mm;
    std::unique_ptr<MovieCursor> m_reader, m_writer;
    int m_batchDepth = 0;
    QList<qint64> m_pendingChanged, m_pendingAdded, m_pendingRemoved;
    bool m_pendingLoans = false, m_pendingTasks = false;
};

// Keeps a batch open for its lifetime.
class SessionBatch
{
public:
    explicit SessionBatch(CatalogSession &session)
        : m_session(session)
    {
        m_session.beginBatch();
    }
    ~SessionBatch() { m_session.endBatch(); }
    SessionBatch(const SessionBatch &) = delete;
    SessionBatch &operator=(const SessionBatch &) = delete;

private:
    CatalogSession &m_session;
};

} // namespace catalog
