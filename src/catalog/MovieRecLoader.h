#pragma once

#include "catalog/MovieRec.h"
#include "catalog/SqliteDb.h"

#include <QString>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace catalog {

// Reads the list records of a catalog file in the background while the list
// already shows its first rows. The movie ids (in ARCHIVEID order) are known
// as soon as it is made; read() fetches a few records at once on a
// connection of the calling thread, take() hands over all of them (waiting
// for the rest only). Destroying it stops the background read.
class TMovieRecLoader
{
public:
    // onDone runs on the background thread when every record is read (or
    // the read failed: then with no records), with the records take() hands
    // over; it may read them (to sort them, say) but not change them.
    using DoneHandler = std::function<void(const std::vector<TMovieRec> &records)>;
    TMovieRecLoader(const QString &path, DoneHandler onDone = {});
    ~TMovieRecLoader();
    TMovieRecLoader(const TMovieRecLoader &) = delete;
    TMovieRecLoader &operator=(const TMovieRecLoader &) = delete;

    const std::vector<qint32> &ids() const { return m_ids; }
    bool done() const { return m_done.load(); }

    // The records of ids()[from] up to ids()[to - 1], in that order; an id
    // whose movie is gone gives a record with only its id.
    std::vector<TMovieRec> read(size_t from, size_t to);

    // Every record, in ids() order (waits for the background read; rethrows
    // its error). Call once.
    std::vector<TMovieRec> take();

private:
    void readAll(const QString &path); // on the background thread

    SqlConnection m_front;
    std::vector<qint32> m_ids;
    std::vector<TMovieRec> m_all;
    std::exception_ptr m_error;
    std::atomic<bool> m_cancel { false }, m_done { false };
    std::thread m_worker;
};

} // namespace catalog
