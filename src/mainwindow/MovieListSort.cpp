#include "mainwindow/MovieListSort.h"

#include "catalog/FieldIds.h"
#include "catalog/TextCollation.h"
#include "mainwindow/ListColumns.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <thread>

namespace mainwindow {

using namespace catalog;

namespace {

constexpr int kKeyBytes = MovieListSort::kKeyWords * 8;
// From this many records on, keys are made and sorted on two threads.
constexpr size_t kParallelFrom = 20000;
constexpr size_t kKeptFields = 4;

inline int foldAscii(int u)
{
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

// Hands out the second unit of a folded character outside the 16-bit range.
class SurrogateSplit
{
public:
    bool pending() const { return m_pending != 0; } // the second unit of a pair comes next

protected:
    int split(char32_t folded)
    {
        if (folded <= 0xFFFF)
            return int(folded);
        m_pending = QChar::lowSurrogate(folded);
        return QChar::highSurrogate(folded);
    }
    bool takePending(int &unit)
    {
        if (!m_pending)
            return false;
        unit = m_pending;
        m_pending = 0;
        return true;
    }

private:
    int m_pending = 0;
};

// The sort units of a text, one at a time (-1 at the end): the folded base
// letter of each code point (catalog::baseLetter: letter case and accents
// ignored, combining marks skipped), so the list sorts as the catalog's SQL
// collation does.
class Utf16Units : public SurrogateSplit
{
public:
    // from: the unit to start at (a code point's first unit).
    explicit Utf16Units(QStringView s, qsizetype from = 0)
        : m_begin(s.utf16())
        , m_p(s.utf16() + std::min(from, s.size()))
        , m_end(s.utf16() + s.size())
    {
    }
    bool bad() const { return false; }
    qsizetype pos() const { return m_p - m_begin; } // where the next code point starts
    int next()
    {
        if (int u; takePending(u))
            return u;
        for (;;) {
            if (m_p == m_end)
                return -1;
            const char16_t u = *m_p++;
            if (u < 0x80)
                return foldAscii(u);
            char32_t cp = u;
            if (QChar::isHighSurrogate(u) && m_p != m_end && QChar::isLowSurrogate(*m_p))
                cp = QChar::surrogateToUcs4(u, *m_p++);
            if (const char32_t base = catalog::baseLetter(cp))
                return split(base);
            // A combining mark weighs nothing: on to the next code point.
        }
    }

private:
    const char16_t *m_begin, *m_p, *m_end;
};

// The same over UTF-8 bytes (memo texts), decoded as QString::fromUtf8 does
// for valid text (a leading byte order mark is skipped). bad(): the bytes are
// not valid UTF-8 (the units end there); the caller then decodes them with
// QString::fromUtf8, which replaces what it cannot read.
class Utf8Units : public SurrogateSplit
{
public:
    // from: the byte to start at (a code point's first byte; 0: the start).
    explicit Utf8Units(const QByteArray &utf8, qsizetype from = 0)
        : m_begin(reinterpret_cast<const uchar *>(utf8.constData()))
        , m_p(m_begin + std::min(from, utf8.size()))
        , m_end(m_begin + utf8.size())
    {
        if (from == 0 && m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
            m_p += 3;
    }
    bool bad() const { return m_bad; }
    qsizetype pos() const { return m_p - m_begin; }
    int next()
    {
        if (int u; takePending(u))
            return u;
        int u;
        while ((u = nextCodePoint()) == kMark) { }
        return u;
    }

private:
    static constexpr int kMark = -2;
    // The unit of the next code point; kMark for a combining mark.
    int nextCodePoint()
    {
        if (m_p == m_end)
            return -1;
        const uchar b = *m_p;
        if (b < 0x80) {
            ++m_p;
            return foldAscii(b);
        }
        int len;
        char32_t cp, least;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, least = 0x10000;
        } else {
            return fail();
        }
        if (m_end - m_p < len)
            return fail();
        for (int k = 1; k < len; ++k) {
            if ((m_p[k] & 0xC0) != 0x80)
                return fail();
            cp = (cp << 6) | (m_p[k] & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))
            return fail();
        m_p += len;
        const char32_t base = catalog::baseLetter(cp);
        return base ? split(base) : kMark;
    }

    int fail()
    {
        m_bad = true;
        m_p = m_end;
        return -1;
    }
    const uchar *m_begin, *m_p, *m_end;
    bool m_bad = false;
};

// Units written in one (below 0x80), two (below 0x800) or three bytes, as
// UTF-8 writes code points: byte order then follows unit order, and a key cut
// anywhere still orders like its texts or ties with them. The key also tells
// where in the text the first code point not wholly in it starts: two texts
// with equal keys have the same folded units up to there.
template<typename Units> MovieListSort::TextKey keyOf(Units &units)
{
    uchar bytes[kKeyBytes] = {};
    int n = 0;
    MovieListSort::TextKey key;
    qsizetype codePoint = units.pos();
    for (;;) {
        if (!units.pending())
            codePoint = units.pos();
        const int u = units.next();
        if (u < 0)
            break;
        uchar unit[3];
        int size = 0;
        if (u < 0x80) {
            unit[size++] = uchar(u);
        } else if (u < 0x800) {
            unit[size++] = uchar(0xC0 | (u >> 6));
            unit[size++] = uchar(0x80 | (u & 0x3F));
        } else {
            unit[size++] = uchar(0xE0 | (u >> 12));
            unit[size++] = uchar(0x80 | ((u >> 6) & 0x3F));
            unit[size++] = uchar(0x80 | (u & 0x3F));
        }
        const bool fits = n + size <= kKeyBytes && u != 0; // a zero unit reads as the padding
        for (int k = 0; k < size && n < kKeyBytes; ++k) // leading bytes that fit still order
            bytes[n++] = unit[k];
        if (!fits) {
            key.complete = false;
            break;
        }
    }
    key.resume = quint32(codePoint);
    for (int w = 0; w < MovieListSort::kKeyWords; ++w) {
        quint64 v = 0;
        for (int b = 0; b < 8; ++b)
            v = (v << 8) | bytes[w * 8 + b];
        key.words[size_t(w)] = v;
    }
    return key;
}

template<typename A, typename B> int compareUnits(A &a, B &b)
{
    for (;;) {
        const int x = a.next(), y = b.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            return 0;
    }
}

// Where a text field lives in a record; none for numbers and dates.
struct TextSource
{
    QString TMovieRec::*text = nullptr;
    TMemoText TMovieRec::*memo = nullptr;
    explicit operator bool() const { return text || memo; }
};

TextSource textSource(int fieldId)
{
    switch (fieldId) {
    case fMedia_Label:
        return { &TMovieRec::MEDIA_LABEL };
    case fMedia_format:
        return { &TMovieRec::MEDIA_FORMAT };
    case fMedia:
        return { &TMovieRec::MEDIA };
    case fOriginal_Title:
        return { &TMovieRec::ORIGINAL_TITLE };
    case fTranslated_Title:
        return { &TMovieRec::TRANSLATED_TITLE };
    case fDirector:
        return { &TMovieRec::DIRECTOR };
    case fWriter:
        return { &TMovieRec::WRITER };
    case fRelease_Date:
        return { &TMovieRec::RELEASE_DATE };
    case fGenre:
        return { &TMovieRec::GENRE };
    case fCountry:
        return { &TMovieRec::COUNTRY };
    case fLanguage:
        return { &TMovieRec::LANGUAGE };
    case fOriginal_Music:
        return { &TMovieRec::ORIGINAL_MUSIC };
    case fCinematography:
        return { &TMovieRec::CINEMATOGRAPHY };
    case fWebsite:
        return { &TMovieRec::WEBSITE };
    case fPicture:
        return { &TMovieRec::PICTURE };
    case fRelease_Group:
        return { &TMovieRec::RELEASE_GROUP };
    case fRelease_Type:
        return { &TMovieRec::RELEASE_TYPE };
    case fSubtitles:
        return { &TMovieRec::SUBTITLES };
    case fDub:
        return { &TMovieRec::DUB };
    case fSource:
        return { &TMovieRec::SOURCE };
    case fTag:
        return { &TMovieRec::TAG };
    case fPlot_Original:
        return { nullptr, &TMovieRec::PLOT_ORIGINAL };
    case fPlot_Translated:
        return { nullptr, &TMovieRec::PLOT_TRANSLATED };
    case fCast:
        return { nullptr, &TMovieRec::CAST };
    default:
        return {};
    }
}

double numberKey(const TMovieRec &r, int fieldId)
{
    switch (fieldId) {
    case fYear:
        return r.YEAR;
    case fRunning_Time:
        return r.RUNNING_TIME;
    case fVotes:
        return r.VOTES;
    case fRating:
        return double(r.RATING);
    case fPersonel_Rating:
        return double(r.PERSONEL_RATING);
    case fEntry_Date:
        return r.ENTRY_DATE;
    default:
        return 0;
    }
}

bool twoThreads(size_t n)
{
    return n >= kParallelFrom && std::thread::hardware_concurrency() >= 2;
}

// Runs first on another thread and second on this one, and waits for both.
template<typename First, typename Second> void sideBySide(First first, Second second)
{
    std::exception_ptr error;
    std::thread other([&] {
        try {
            first();
        } catch (...) {
            error = std::current_exception();
        }
    });
    try {
        second();
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (error)
        std::rethrow_exception(error);
}

// Runs work(from, to) over 0..n, in two halves side by side on big inputs.
template<typename Work> void inHalves(size_t n, Work work)
{
    if (!twoThreads(n))
        work(size_t(0), n);
    else
        sideBySide([&] { work(size_t(0), n / 2); }, [&] { work(n / 2, n); });
}

// A stable sort; on big inputs the halves are sorted side by side and merged
// (a merge takes the first half's element of two equal ones: still stable).
template<typename T, typename Less> void stableSort(std::vector<T> &v, Less less)
{
    if (!twoThreads(v.size())) {
        std::stable_sort(v.begin(), v.end(), less);
        return;
    }
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    sideBySide([&] { std::stable_sort(v.begin(), mid, less); },
               [&] { std::stable_sort(mid, v.end(), less); });
    std::vector<T> merged;
    merged.reserve(v.size());
    std::merge(v.begin(), mid, mid, v.end(), std::back_inserter(merged), less);
    v.swap(merged);
}

} // namespace

MovieListSort::TextKey MovieListSort::textKey(QStringView text)
{
    Utf16Units units(text);
    return keyOf(units);
}

MovieListSort::TextKey MovieListSort::textKey(const QByteArray &utf8)
{
    // Bytes that are not UTF-8 inside the key: the key of the text as shown.
    // Beyond it the key is incomplete and the full compare deals with them.
    Utf8Units units(utf8);
    const TextKey key = keyOf(units);
    if (!units.bad())
        return key;
    TextKey shown = textKey(QString::fromUtf8(utf8));
    shown.resume = 0; // places in the decoded text, not in the bytes: compare from the start
    return shown;
}

int MovieListSort::compareFolded(QStringView a, QStringView b)
{
    Utf16Units x(a), y(b);
    return compareUnits(x, y);
}

int MovieListSort::compareFolded(const QByteArray &a, const QByteArray &b)
{
    return compareFoldedFrom(a, 0, b, 0);
}

int MovieListSort::compareFoldedFrom(QStringView a, qsizetype fromA, QStringView b, qsizetype fromB)
{
    Utf16Units x(a, fromA), y(b, fromB);
    return compareUnits(x, y);
}

int MovieListSort::compareFoldedFrom(const QByteArray &a, qsizetype fromA, const QByteArray &b,
                                     qsizetype fromB)
{
    Utf8Units x(a, fromA), y(b, fromB);
    const int order = compareUnits(x, y);
    if (!x.bad() && !y.bad())
        return order;
    return compareFolded(QString::fromUtf8(a), QString::fromUtf8(b));
}

void MovieListSort::sort(const std::vector<TMovieRec> &records, std::vector<int> &list, int column,
                         Qt::SortOrder order)
{
    sortByField(records, list, listColumn(column).fieldId, order);
}

void MovieListSort::sortByField(const std::vector<TMovieRec> &records, std::vector<int> &list, int fieldId,
                                Qt::SortOrder order)
{
    if (textSource(fieldId))
        sortTexts(records, list, fieldId, order == Qt::AscendingOrder);
    else
        sortNumbers(records, list, fieldId, order == Qt::AscendingOrder);
}

void MovieListSort::sortNumbers(const std::vector<TMovieRec> &records, std::vector<int> &list, int fieldId,
                                bool ascending)
{
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(list.size());
    for (int i : list)
        keyed.emplace_back(numberKey(records[size_t(i)], fieldId), i);
    if (ascending)
        stableSort(keyed, [](const auto &a, const auto &b) { return a.first < b.first; });
    else
        stableSort(keyed, [](const auto &a, const auto &b) { return b.first < a.first; });
    for (size_t k = 0; k < keyed.size(); ++k)
        list[k] = keyed[k].second;
}

const MovieListSort::Keys &MovieListSort::keysFor(const std::vector<TMovieRec> &records, int fieldId)
{
    for (const Keys &k : m_kept)
        if (k.fieldId == fieldId && k.keys.size() == records.size())
            return k;
    if (m_kept.size() >= kKeptFields)
        m_kept.erase(m_kept.begin());
    Keys made;
    made.fieldId = fieldId;
    made.keys.resize(records.size());
    const TextSource source = textSource(fieldId);
    // The texts lie anywhere on the heap: each is asked for a few records
    // ahead, so that waiting for memory overlaps.
    constexpr size_t Ahead = 8;
    inHalves(records.size(), [&](size_t from, size_t to) {
        if (source.text) {
            for (size_t i = from; i < to; ++i) {
                if (i + Ahead < to)
                    __builtin_prefetch((records[i + Ahead].*(source.text)).constData());
                made.keys[i] = textKey(QStringView(records[i].*(source.text)));
            }
        } else {
            for (size_t i = from; i < to; ++i) {
                if (i + Ahead < to)
                    __builtin_prefetch((records[i + Ahead].*(source.memo)).utf8().constData());
                made.keys[i] = textKey((records[i].*(source.memo)).utf8());
            }
        }
    });
    m_kept.push_back(std::move(made));
    return m_kept.back();
}

void MovieListSort::sortTexts(const std::vector<TMovieRec> &records, std::vector<int> &list, int fieldId,
                              bool ascending)
{
    const std::vector<TextKey> &keys = keysFor(records, fieldId).keys;
    struct Keyed
    {
        std::array<quint64, kKeyWords> words;
        int index;
        bool complete;
    };
    std::vector<Keyed> keyed(list.size());
    for (size_t k = 0; k < list.size(); ++k) {
        const TextKey &key = keys[size_t(list[k])];
        keyed[k] = { key.words, list[k], key.complete };
    }
    const TextSource source = textSource(fieldId);
    // Keys that tie and do not hold both texts whole: the texts decide, read
    // from where their keys end (from the start when a key cannot tell).
    auto full = [&](int a, int b) {
        const TextKey &ka = keys[size_t(a)], &kb = keys[size_t(b)];
        const bool resume = ka.resume != 0 && kb.resume != 0;
        const qsizetype fromA = resume ? ka.resume : 0, fromB = resume ? kb.resume : 0;
        if (source.text) {
            const QString &x = records[size_t(a)].*(source.text), &y = records[size_t(b)].*(source.text);
            return x.constData() == y.constData() && x.size() == y.size()
                ? 0
                : compareFoldedFrom(x, fromA, y, fromB);
        }
        const QByteArray &x = (records[size_t(a)].*(source.memo)).utf8();
        const QByteArray &y = (records[size_t(b)].*(source.memo)).utf8();
        return x.constData() == y.constData() && x.size() == y.size() ? 0
                                                                      : compareFoldedFrom(x, fromA, y, fromB);
    };
    auto less = [&](const Keyed &a, const Keyed &b) {
        for (int w = 0; w < kKeyWords; ++w)
            if (a.words[size_t(w)] != b.words[size_t(w)])
                return a.words[size_t(w)] < b.words[size_t(w)];
        if (a.complete && b.complete)
            return false;
        return full(a.index, b.index) < 0;
    };
    if (ascending)
        stableSort(keyed, less);
    else
        stableSort(keyed, [&](const Keyed &a, const Keyed &b) { return less(b, a); });
    for (size_t k = 0; k < keyed.size(); ++k)
        list[k] = keyed[k].index;
}

void MovieListSort::dropKeys()
{
    m_kept.clear();
}

MovieListSort::TextKey MovieListSort::recordKey(const TMovieRec &record, int fieldId)
{
    const TextSource source = textSource(fieldId);
    if (source.text)
        return textKey(QStringView(record.*(source.text)));
    return textKey((record.*(source.memo)).utf8());
}

size_t MovieListSort::insertPosition(const std::vector<TMovieRec> &records, const std::vector<int> &list,
                                     int recordIndex, int column, Qt::SortOrder order) const
{
    const int fieldId = listColumn(column).fieldId;
    const TextSource source = textSource(fieldId);
    const TMovieRec &item = records[size_t(recordIndex)];
    // Negative when a orders before b, ascending.
    auto compare = [&](const TMovieRec &a, const TMovieRec &b) -> int {
        if (source.text)
            return compareFolded(QStringView(a.*(source.text)), QStringView(b.*(source.text)));
        if (source.memo)
            return compareFolded((a.*(source.memo)).utf8(), (b.*(source.memo)).utf8());
        const double x = numberKey(a, fieldId), y = numberKey(b, fieldId);
        return x < y ? -1 : (y < x ? 1 : 0);
    };
    const bool ascending = order == Qt::AscendingOrder;
    // The first place whose record orders after the item.
    const auto at = std::upper_bound(list.begin(), list.end(), recordIndex, [&](int, int other) {
        const int c = compare(item, records[size_t(other)]);
        return ascending ? c < 0 : c > 0;
    });
    return size_t(at - list.begin());
}

void MovieListSort::recordAppended(const std::vector<TMovieRec> &records)
{
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->keys.size() + 1 != records.size()) {
            it = m_kept.erase(it);
            continue;
        }
        it->keys.push_back(recordKey(records.back(), it->fieldId));
        ++it;
    }
}

void MovieListSort::recordChanged(const std::vector<TMovieRec> &records, int recordIndex)
{
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->keys.size() != records.size()) {
            it = m_kept.erase(it);
            continue;
        }
        it->keys[size_t(recordIndex)] = recordKey(records[size_t(recordIndex)], it->fieldId);
        ++it;
    }
}

void MovieListSort::recordsRemoved(const std::vector<int> &newIndex, size_t newCount)
{
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        if (it->keys.size() != newIndex.size()) {
            it = m_kept.erase(it);
            continue;
        }
        for (size_t i = 0; i < newIndex.size(); ++i)
            if (newIndex[i] >= 0 && size_t(newIndex[i]) != i)
                it->keys[size_t(newIndex[i])] = it->keys[i];
        it->keys.resize(newCount);
        ++it;
    }
}

} // namespace mainwindow
