#include "catalog/MovieRecLoader.h"

#include <algorithm>

namespace catalog {

namespace {

// Pages mapped instead of copied by read calls: the loader reads the whole table.
constexpr const char *kReaderMap = "PRAGMA mmap_size=1073741824";

// Puts records read in ARCHIVEID order into the places of their ids.
std::vector<TMovieRec> inIdOrder(const std::vector<qint32> &ids, size_t from, size_t to, std::vector<TMovieRec> read)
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

TMovieRecLoader::TMovieRecLoader(const QString &path, std::function<void()> onDone)
{
    m_front.open(path);
    m_front.executeNative(QString::fromLatin1(kReaderMap));
    {
        SqlStatement st = m_front.prepareNative(QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ARCHIVEID"));
        while (st.step())
            m_ids.push_back(qint32(st.int64(0)));
    }
    m_worker = std::thread([this, path, onDone = std::move(onDone)] {
        try {
            SqlConnection db;
            db.open(path);
            db.executeNative(QString::fromLatin1(kReaderMap));
            std::vector<TMovieRec> recs = LoadMovieRecs(db, QStringLiteral("SELECT * FROM ARCHIVE"), &m_cancel);
            auto byId = [](const TMovieRec &a, const TMovieRec &b) { return a.ARCHIVEID < b.ARCHIVEID; };
            if (!std::is_sorted(recs.begin(), recs.end(), byId))
                std::sort(recs.begin(), recs.end(), byId);
            if (!m_cancel.load())
                m_all = inIdOrder(m_ids, 0, m_ids.size(), std::move(recs));
        } catch (...) {
            m_error = std::current_exception();
        }
        m_done.store(true);
        if (onDone && !m_cancel.load())
            onDone();
    });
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
