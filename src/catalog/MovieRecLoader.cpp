#include "catalog/MovieRecLoader.h"

#include <algorithm>

namespace catalog {

namespace {

// Pages mapped instead of copied by read calls: the loader reads the whole table.
constexpr const char *kReaderMap = "PRAGMA mmap_size=1073741824";

// Puts records read in ARCHIVEID order into the places of their ids.
std::vector<TMovieRec> inIdOrder(const std::vector<qint32> &ids, size_t from, size_t to,
                                 std::vector<TMovieRec> read)
{
    std::vector<TMovieRec> out(to - from);
    size_t k = 0;
    for (size_t i = from; i < to; ++i) {
        while (k < read.size() && read[k].ARCHIVEID < ids[i])
            ++k;
        if (k < read.size() && read[k].ARCHIVEID == ids[i])
            out[i - from] = std::move(read[k++]);
        else
            out[i - from].ARCHIVEID = ids[i];
    }
    return out;
}

} // namespace

TMovieRecLoader::TMovieRecLoader(const QString &path, DoneHandler onDone)
{
    m_front.open(path);
    m_front.executeNative(QString::fromLatin1(kReaderMap));
    {
        SqlStatement st =
            m_front.prepareNative(QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ARCHIVEID"));
        while (st.step())
            m_ids.push_back(qint32(st.int64(0)));
    }
    m_worker = std::thread([this, path, onDone = std::move(onDone)] {
        try {
            readAll(path);
        } catch (...) {
            m_error = std::current_exception();
        }
        m_done.store(true);
        if (onDone && !m_cancel.load())
            onDone(m_all);
    });
}

void TMovieRecLoader::readAll(const QString &path)
{
    // The records go straight to their places: slices of the ids, one per
    // core, each read on a connection of its own into its own range of the
    // result, so nothing is held beside the finished set. A movie gone since
    // the ids were read keeps a record with only its id.
    const size_t n = m_ids.size();
    std::vector<TMovieRec> all(n);
    for (size_t i = 0; i < n; ++i)
        all[i].ARCHIVEID = m_ids[i];
    const size_t slices = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::exception_ptr> errors(slices);
    std::vector<std::thread> readers;
    for (size_t s = 0; s < slices; ++s) {
        const size_t from = n * s / slices, to = n * (s + 1) / slices;
        if (from == to)
            continue;
        readers.emplace_back([&, s, from, to] {
            try {
                SqlConnection db;
                db.open(path);
                db.executeNative(QString::fromLatin1(kReaderMap));
                size_t k = from;
                ReadMovieRecRange(
                    db, m_ids[from], m_ids[to - 1],
                    [&](qint32 id) -> TMovieRec * {
                        while (k < to && m_ids[k] < id)
                            ++k;
                        return k < to && m_ids[k] == id ? &all[k++] : nullptr;
                    },
                    &m_cancel);
            } catch (...) {
                errors[s] = std::current_exception();
            }
        });
    }
    for (std::thread &r : readers)
        r.join();
    for (const std::exception_ptr &e : errors)
        if (e)
            std::rethrow_exception(e);
    if (!m_cancel.load())
        m_all = std::move(all);
}

TMovieRecLoader::~TMovieRecLoader()
{
    m_cancel.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

std::vector<TMovieRec> TMovieRecLoader::read(size_t from, size_t to)
{
    to = std::min(to, m_ids.size());
    if (from >= to)
        return {};
    return inIdOrder(m_ids, from, to, LoadMovieRecRange(m_front, m_ids[from], m_ids[to - 1]));
}

std::vector<TMovieRec> TMovieRecLoader::take()
{
    if (m_worker.joinable())
        m_worker.join();
    if (m_error)
        std::rethrow_exception(m_error);
    return std::move(m_all);
}

} // namespace catalog
