/*
 * Turns ARCHIVE rows into compact TMovieRec list records and searches those records. readRows runs
 * a query straight on the SQLite statement. RecColumns finds the wanted result columns once by
 * name, and fillRec copies each row into a record; repeated short texts share one copy through a
 * StringPool that lives for one read. The textColumns and memoColumns tables map field ids to
 * column names and record members. Loading, FillMovieRec (which reads a dataset row), MovieRecText
 * and QuickFindMovieRecs all go through these tables. Ratings are kept as integers scaled by
 * 10000, and entry dates as day counts.
 */
#include "catalog/MovieRec.h"

#include "catalog/DataSet.h"
#include "catalog/Formats.h"
#include "catalog/Movie.h"
#include "catalog/SqliteDb.h"
#include "catalog/TextCollation.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QVariantList>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace catalog {

namespace {

// One mapping entry: the field id, the column name as it appears in a result, the record member it
// fills, and whether its texts go through the string pool.
struct TextColumn
{
    int fieldId;
    const char *column;
    QString TMovieRec::*member;
    bool shared; // values repeat across movies: keep one copy
};

// This order is the order of the columns in recordColumns. Lookups by field id scan the table from
// the top.
const TextColumn textColumns[] = {
    { fMedia_Label, "MEDIA_LABEL", &TMovieRec::MEDIA_LABEL, false },
    { fMedia_format, "MEDIA_FORMAT", &TMovieRec::MEDIA_FORMAT, true },
    { fMedia, "MEDIA", &TMovieRec::MEDIA, true },
    { fOriginal_Title, "ORIGINAL_TITLE", &TMovieRec::ORIGINAL_TITLE, false },
    { fTranslated_Title, "TRANSLATED_TITLE", &TMovieRec::TRANSLATED_TITLE, false },
    { fDirector, "DIRECTOR", &TMovieRec::DIRECTOR, true },
    { fWriter, "WRITER", &TMovieRec::WRITER, true },
    { fRelease_Date, "RELEASE_DATE", &TMovieRec::RELEASE_DATE, true },
    { fGenre, "GENRE", &TMovieRec::GENRE, true },
    { fCountry, "COUNTRY", &TMovieRec::COUNTRY, true },
    { fLanguage, "LANGUAGE", &TMovieRec::LANGUAGE, true },
    { fOriginal_Music, "ORIGINAL_MUSIC", &TMovieRec::ORIGINAL_MUSIC, true },
    { fCinematography, "CINEMATOGRAPHY", &TMovieRec::CINEMATOGRAPHY, true },
    { fWebsite, "WEBSITE", &TMovieRec::WEBSITE, false },
    { fPicture, "PICTURE", &TMovieRec::PICTURE, false },
    { fRelease_Group, "RELEASE_GROUP", &TMovieRec::RELEASE_GROUP, true },
    { fRelease_Type, "RELEASE_TYPE", &TMovieRec::RELEASE_TYPE, true },
    { fSubtitles, "SUBTITLES", &TMovieRec::SUBTITLES, true },
    { fDub, "DUB", &TMovieRec::DUB, true },
    { fSource, "SOURCE", &TMovieRec::SOURCE, true },
    { fTag, "TAG", &TMovieRec::TAG, true },
};

struct MemoColumn
{
    int fieldId;
    const char *column;
    TMemoText TMovieRec::*member;
};

const MemoColumn memoColumns[] = {
    { fPlot_Original, "PLOT_ORIGINAL", &TMovieRec::PLOT_ORIGINAL },
    { fPlot_Translated, "PLOT_TRANSLATED", &TMovieRec::PLOT_TRANSLATED },
    { fCast, "CAST", &TMovieRec::CAST },
};

// Returns nullptr when the field is not a memo; callers then try another kind of field.
const MemoColumn *memoColumnOf(int fieldId)
{
    for (const MemoColumn &c : memoColumns)
        if (c.fieldId == fieldId)
            return &c;
    return nullptr;
}

const TextColumn *textColumnOf(int fieldId)
{
    for (const TextColumn &c : textColumns)
        if (c.fieldId == fieldId)
            return &c;
    return nullptr;
}

// One shared copy of each repeated text: a small open-addressing table of
// (hash, entry) pairs keyed by the UTF-8 bytes, compact enough to stay in the
// processor's cache; a value seen before costs a hash and one compare.
class StringPool
{
public:
    // Starts with 4096 slots. The count only ever doubles, so it stays a power of two and "& mask"
    // acts as a modulo.
    StringPool()
        : m_slots(4096)
    {
    }

    // Probes linearly from the slot the hash picks. Entries are never removed, so reaching a free
    // slot proves the key is new.
    QString get(const char *utf8, int size)
    {
        const std::string_view key(utf8, size_t(size));
        const quint64 h = hash(key);
        const size_t mask = m_slots.size() - 1;
        for (size_t i = size_t(h) & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.entry == 0)
                break;
            if (slot.hash == h && m_entries[slot.entry - 1].key == key)
                return m_entries[slot.entry - 1].value;
        }
        // A deque keeps earlier entries in place as new ones are added. The returned QString
        // shares its data with the stored one through Qt's implicit sharing.
        m_entries.push_back({ std::string(key), QString::fromUtf8(utf8, size) });
        insert(h, quint32(m_entries.size()));
        // Doubles the table once more than half the slots are used; for example, the 2049th entry
        // in 4096 slots grows the table to 8192. Every entry is reinserted by its stored hash.
        // Staying at most half full leaves a free slot, so every probe loop ends.
        if (m_entries.size() * 2 > m_slots.size()) {
            std::vector<Slot> old(m_slots.size() * 2);
            old.swap(m_slots);
            for (const Slot &slot : old)
                if (slot.entry != 0)
                    insert(slot.hash, slot.entry);
        }
        return m_entries.back().value;
    }

private:
    struct Slot
    {
        quint64 hash = 0;
        quint32 entry = 0; // 1-based index into m_entries; 0 = free
    };
    struct Entry
    {
        std::string key;
        QString value;
    };

    static quint64 hash(std::string_view s)
    {
        // The final xor-shift mixes high bits into the low bits that the mask keeps.
        quint64 h = 1469598103934665603ULL; // FNV-1a
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ULL;
        return h ^ (h >> 29);
    }

    void insert(quint64 h, quint32 entry)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = size_t(h) & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = { h, entry };
    }

    std::vector<Slot> m_slots;
    std::deque<Entry> m_entries;
};

// Fast path: 1 to 8 ASCII digits are read directly, so "105" gives 105. Any other text, such as
// "1:45", "105 min" or an empty one, goes through NormaliseRunningTime, and toInt gives 0 when the
// result is not a number.
int runningMinutes(const char *p, int n)
{
    bool digitsOnly = n > 0 && n < 9;
    int v = 0;
    for (int i = 0; i < n && digitsOnly; ++i) {
        digitsOnly = p[i] >= '0' && p[i] <= '9';
        v = v * 10 + (p[i] - '0');
    }
    if (digitsOnly)
        return v;
    return NormaliseRunningTime(QString::fromUtf8(p, n)).toInt();
}

// Reads "YYYY-MM-DD" at fixed positions and returns the days since OleEpoch, with an optional time
// as a fraction of a day. For example, a date one day after OleEpoch followed by " 06:00:00" gives
// 1.25. The separator characters are not checked.
double oleDateOfText(const char *p, int n)
{
    // Gives -1 when a position is past the end or holds a non-digit, which makes the date invalid
    // or drops the time.
    auto num = [&](int from, int len) {
        int v = 0;
        for (int i = from; i < from + len; ++i) {
            if (i >= n || p[i] < '0' || p[i] > '9')
                return -1;
            v = v * 10 + (p[i] - '0');
        }
        return v;
    };
    if (n < 10)
        return 0;
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    if (!d.isValid())
        return 0;
    double days = double(OleEpoch.daysTo(d));
    // The time is added only when at least 19 bytes are present and all three parts are digits;
    // otherwise the date alone counts.
    if (n >= 19) {
        const int h = num(11, 2), m = num(14, 2), s = num(17, 2);
        if (h >= 0 && m >= 0 && s >= 0)
            days += (h * 3600 + m * 60 + s) / 86400.0;
    }
    return days;
}

// Rounds to the nearest unit of 1/10000; for example, 7.25 gives 72500 and 6.66666 gives 66667.
qint64 scaledRating(double v)
{
    return qint64(std::llround(v * 10000.0));
}

// The columns a record is filled from, for "SELECT * FROM ARCHIVE": the
// engine then hands over only these instead of every column of every row.
QString recordColumns()
{
    QStringList cols = { QStringLiteral("ARCHIVEID"),    QStringLiteral("[YEAR]"),
                         QStringLiteral("RUNNING_TIME"), QStringLiteral("RATING"),
                         QStringLiteral("VOTES"),        QStringLiteral("PERSONEL_RATING"),
                         QStringLiteral("ENTRY_DATE") };
    // Text and memo columns follow, named as MovieColumnOfField gives them.
    for (const TextColumn &c : textColumns)
        cols << MovieColumnOfField(c.fieldId);
    for (const MemoColumn &c : memoColumns)
        cols << MovieColumnOfField(c.fieldId);
    return cols.join(QStringLiteral(", "));
}

} // namespace

namespace {

// Where the record columns stand in a statement's result (-1: absent).
struct RecColumns
{
    // Looks each column up once per statement, ignoring case. Columns the query lacks stay at -1
    // or out of the lists, so the matching record members keep their defaults.
    explicit RecColumns(sqlite3_stmt *h)
    {
        const int n = sqlite3_column_count(h);
        auto find = [&](const char *name) {
            for (int i = 0; i < n; ++i)
                if (qstricmp(sqlite3_column_name(h, i), name) == 0)
                    return i;
            return -1;
        };
        for (const TextColumn &c : textColumns)
            if (const int i = find(c.column); i >= 0)
                texts.emplace_back(i, &c);
        for (const MemoColumn &c : memoColumns)
            if (const int i = find(c.column); i >= 0)
                memos.emplace_back(i, &c);
        id = find("ARCHIVEID"), year = find("YEAR"), run = find("RUNNING_TIME"), rating = find("RATING");
        votes = find("VOTES"), pers = find("PERSONEL_RATING"), entry = find("ENTRY_DATE");
    }
    std::vector<std::pair<int, const TextColumn *>> texts;
    std::vector<std::pair<int, const MemoColumn *>> memos;
    int id, year, run, rating, votes, pers, entry;
};

// Fills a record (left as made by TMovieRec()) from the statement's current row.
void fillRec(sqlite3_stmt *h, const RecColumns &cols, StringPool &pool, TMovieRec &r)
{
    for (const auto &[i, c] : cols.memos) {
        // sqlite3_column_text is called before sqlite3_column_bytes, so the byte count is that of
        // the UTF-8 text just returned.
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(h, i));
        const int len = sqlite3_column_bytes(h, i);
        if (p && len > 0)
            r.*(c->member) = TMemoText::fromUtf8(p, len);
    }
    for (const auto &[i, c] : cols.texts) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(h, i));
        const int len = sqlite3_column_bytes(h, i);
        // A NULL or empty value leaves the member empty, as the TMovieRec() default has it.
        if (!p || len == 0)
            continue;
        // Only shared columns go through the pool. For example, thousands of movies with GENRE
        // "Drama" then hold one string.
        r.*(c->member) = c->shared ? pool.get(p, len) : QString::fromUtf8(p, len);
    }
    if (cols.id >= 0)
        r.ARCHIVEID = sqlite3_column_int(h, cols.id);
    if (cols.year >= 0)
        r.YEAR = sqlite3_column_int(h, cols.year);
    if (cols.votes >= 0)
        r.VOTES = sqlite3_column_int(h, cols.votes);
    if (cols.rating >= 0)
        r.RATING = scaledRating(sqlite3_column_double(h, cols.rating));
    if (cols.pers >= 0)
        r.PERSONEL_RATING = scaledRating(sqlite3_column_double(h, cols.pers));
    // A NULL running time stays 0. Any other value is read in its text form; for example, the
    // integer 95 becomes "95".
    if (cols.run >= 0 && sqlite3_column_type(h, cols.run) != SQLITE_NULL) {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(h, cols.run));
        r.RUNNING_TIME = runningMinutes(p, sqlite3_column_bytes(h, cols.run));
    }
    // A text date is parsed and a numeric one is taken as a day count as it stands; NULL leaves 0.
    if (cols.entry >= 0) {
        const int type = sqlite3_column_type(h, cols.entry);
        if (type == SQLITE_TEXT)
            r.ENTRY_DATE = oleDateOfText(reinterpret_cast<const char *>(sqlite3_column_text(h, cols.entry)),
                                         sqlite3_column_bytes(h, cols.entry));
        else if (type != SQLITE_NULL)
            r.ENTRY_DATE = sqlite3_column_double(h, cols.entry);
    }
}

// Reads the rows of a query into the records place(id) hands out (nullptr:
// the row is skipped); a set cancel flag ends the read early.
template<typename Place>
void readRows(SqlConnection &db, const QString &text, const QVariantList &params, Place place,
              const std::atomic<bool> *cancel)
{
    SqlStatement st = db.prepare(text);
    st.bindAll(params);
    sqlite3_stmt *h = st.handle();
    const RecColumns cols(h);
    // The pool lives for this one read, so texts are shared only among the rows of one call.
    StringPool pool;
    for (size_t rows = 0; st.step(); ++rows) {
        // Checks the flag only on rows 0, 512, 1024 and so on, so most rows skip the atomic load.
        // A cancel keeps the records filled so far.
        if (cancel && (rows & 511) == 0 && cancel->load(std::memory_order_relaxed))
            return;
        // place receives the row's ARCHIVEID, or 0 when the query does not return that column.
        if (TMovieRec *r = place(cols.id >= 0 ? sqlite3_column_int(h, cols.id) : 0))
            fillRec(h, cols, pool, *r);
    }
}

void readRecs(SqlConnection &db, const QString &text, const QVariantList &params, size_t expected,
              std::vector<TMovieRec> &recs, const std::atomic<bool> *cancel = nullptr)
{
    // One allocation for all records: no moves while growing.
    recs.reserve(expected);
    // Rows beyond the expected count still fit, since the vector then grows as usual.
    readRows(
        db, text, params, [&](qint32) { return &recs.emplace_back(); }, cancel);
}

} // namespace

std::vector<TMovieRec> LoadMovieRecRange(SqlConnection &db, qint64 low, qint64 high)
{
    std::vector<TMovieRec> recs;
    const QString sql = QStringLiteral("SELECT ") + recordColumns() +
        QStringLiteral(" FROM ARCHIVE WHERE ARCHIVEID >= :LOW AND ARCHIVEID <= :HIGH ORDER BY ARCHIVEID");
    // The reservation is capped at 4096 and is never negative. For example, low 1 and high 100000
    // reserve 4096, while high below low reserves 0 and the query returns no rows.
    readRecs(db, sql, { low, high }, size_t(std::max<qint64>(0, std::min<qint64>(high - low + 1, 4096))),
             recs);
    return recs;
}

std::vector<TMovieRec> LoadMovieRecs(SqlConnection &db, const QString &sql, const std::atomic<bool> *cancel)
{
    static const QRegularExpression selectAll(
        QStringLiteral("^\\s*SELECT\\s+\\*\\s+FROM\\s+ARCHIVE\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // The count of the whole table serves as the reservation for any query. A filtered query
    // therefore reserves more than it fills.
    qint64 count = 0;
    {
        SqlStatement st = db.prepareNative(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE"));
        if (st.step())
            count = st.int64(0);
    }
    std::vector<TMovieRec> recs;
    // Only the exact text "SELECT * FROM ARCHIVE" is narrowed to the record columns; case, spacing
    // and a trailing semicolon do not matter. Any other query runs as given.
    if (!selectAll.match(sql).hasMatch()) {
        readRecs(db, sql, {}, size_t(count), recs, cancel);
        return recs;
    }
    // The whole table: only the record's columns. (The list reads it with
    // TMovieRecLoader, in slices side by side.)
    readRecs(db, QStringLiteral("SELECT ") + recordColumns() + QStringLiteral(" FROM ARCHIVE"), {},
             size_t(count), recs, cancel);
    return recs;
}

void ReadMovieRecRange(SqlConnection &db, qint64 low, qint64 high,
                       const std::function<TMovieRec *(qint32)> &place, const std::atomic<bool> *cancel)
{
    const QString sql = QStringLiteral("SELECT ") + recordColumns() +
        QStringLiteral(" FROM ARCHIVE WHERE ARCHIVEID >= :LOW AND ARCHIVEID <= :HIGH ORDER BY ARCHIVEID");
    readRows(db, sql, { low, high }, place, cancel);
}

void FillMovieRec(TDataSet &a, TMovieRec &r)
{
    // Resets the record first, so members whose column the dataset lacks keep their defaults.
    r = TMovieRec();
    for (const TextColumn &c : textColumns)
        if (const auto f = a.FindField(QLatin1String(c.column)))
            r.*(c.member) = f->AsString();
    for (const MemoColumn &c : memoColumns)
        if (const auto f = a.FindField(QLatin1String(c.column)))
            r.*(c.member) = TMemoText(f->AsString());
    // A missing, NULL or unconvertible field counts as 0; an EConvertError is caught rather than
    // passed on.
    auto number = [&](const char *col) -> double {
        const auto f = a.FindField(QLatin1String(col));
        if (!f || f->IsNull())
            return 0;
        try {
            return f->AsFloat();
        } catch (const EConvertError &) {
            return 0;
        }
    };
    r.ARCHIVEID = qint32(number("ARCHIVEID"));
    r.YEAR = qint32(number("YEAR"));
    r.VOTES = qint32(number("VOTES"));
    r.RATING = scaledRating(number("RATING"));
    r.PERSONEL_RATING = scaledRating(number("PERSONEL_RATING"));
    if (const auto f = a.FindField(QStringLiteral("RUNNING_TIME")))
        r.RUNNING_TIME = NormaliseRunningTime(f->AsString()).toInt();
    if (const auto f = a.FindField(QStringLiteral("ENTRY_DATE"))) {
        // Parses the stored value as text, as fillRec's text path does. A NULL field gives an
        // empty array, which is shorter than 10 bytes and so gives 0.
        const QByteArray iso = f->IsNull()
            ? QByteArray()
            : a.StoredValue(a.FieldIndex(QStringLiteral("ENTRY_DATE"))).toString().toUtf8();
        r.ENTRY_DATE = oleDateOfText(iso.constData(), int(iso.size()));
    }
}

QString MovieRecText(const TMovieRec &r, int fieldId)
{
    if (const TextColumn *c = textColumnOf(fieldId))
        return r.*(c->member);
    // A memo is decoded from UTF-8 on every call.
    if (const MemoColumn *c = memoColumnOf(fieldId))
        return (r.*(c->member)).toString();
    switch (fieldId) {
    case fArchiveID:
        return QString::number(r.ARCHIVEID);
    case fYear:
        return QString::number(r.YEAR);
    case fRunning_Time:
        return QString::number(r.RUNNING_TIME);
    case fVotes:
        return QString::number(r.VOTES);
    // Undoes the scaling; for example, 72500 gives "7.25".
    case fRating:
        return QString::number(double(r.RATING) / 10000.0);
    case fPersonel_Rating:
        return QString::number(double(r.PERSONEL_RATING) / 10000.0);
    // ENTRY_DATE, IconIndex and any other id give an empty text.
    default:
        return {};
    }
}

namespace {

// Folds one UTF-16 unit on its own; a surrogate pair is not folded as one character.
inline char16_t foldChar(char16_t c)
{
    return char16_t(foldCase(char32_t(c)));
}

} // namespace

namespace {

// Whether the text contains the (already folded) needle, ignoring case.
bool containsFolded(QStringView text, const std::vector<char16_t> &needle)
{
    const qsizetype n = qsizetype(needle.size());
    // An empty needle matches every text. When the text is shorter than the needle, last is
    // negative and the loop does not run.
    if (n == 0)
        return true;
    const char16_t *t = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0, last = text.size() - n; i <= last; ++i) {
        if (foldChar(t[i]) != needle[0])
            continue;
        qsizetype k = 1;
        while (k < n && foldChar(t[i + k]) == needle[size_t(k)])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

// The same test on a memo text's UTF-8 bytes for a needle of ASCII
// characters, without decoding the text: each character is folded where it
// stands (a few beyond ASCII fold to ASCII ones, such as the Kelvin sign).
bool memoContains(const QByteArray &utf8, const std::vector<char16_t> &needle)
{
    const auto *t = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype size = utf8.size(), n = qsizetype(needle.size());
    if (n == 0)
        return true;
    // The Unicode replacement character stands for any undecodable or unsearchable sequence.
    constexpr char32_t NoMatch = 0xFFFD; // never part of an ASCII needle
    // The folded character at p; p moves past it.
    auto next = [&](qsizetype &p) -> char32_t {
        const unsigned char b = t[p];
        if (b < 0x80) {
            ++p;
            return (b >= 'A' && b <= 'Z') ? char32_t(b + 32) : char32_t(b);
        }
        // The lead byte gives the length: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives 4. A
        // stray continuation byte or an invalid lead counts as one byte.
        const int len = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        if (len == 1 || p + len > size) {
            ++p;
            return NoMatch;
        }
        // Keeps the payload bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
        // For example, "é" (C3 A9) gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = b & (0x7F >> len);
        for (int k = 1; k < len; ++k) {
            if ((t[p + k] & 0xC0) != 0x80) {
                ++p;
                return NoMatch;
            }
            cp = (cp << 6) | (t[p + k] & 0x3F);
        }
        p += len;
        // For example, C1 81 decodes to 0x41 and is rejected rather than taken as 'A'.
        if (cp < 0x80 || cp > 0xFFFF) // overlong, or outside the 16-bit units folded one by one
            return NoMatch;
        return foldCase(cp);
    };
    // Each attempt starts at a character boundary. After a failed partial match the next attempt
    // starts one character later, as in containsFolded.
    for (qsizetype i = 0; i < size;) {
        qsizetype p = i;
        const bool first = next(p) == needle[0];
        const qsizetype after = p;
        if (first) {
            qsizetype k = 1;
            while (k < n && p < size && next(p) == needle[size_t(k)])
                ++k;
            if (k == n)
                return true;
        }
        i = after;
    }
    return false;
}

} // namespace

// Folds the needle once. Text members are searched in place. A memo with an all-ASCII needle is
// searched on its UTF-8 bytes without decoding. Any other field is searched in MovieRecText's
// form; for example, "19" on fYear matches YEAR 1999. The indexes come back in ascending order.
std::vector<int> QuickFindMovieRecs(const std::vector<TMovieRec> &recs, int fieldId, const QString &text)
{
    std::vector<int> found;
    std::vector<char16_t> needle;
    needle.reserve(size_t(text.size()));
    for (QChar c : text)
        needle.push_back(foldChar(c.unicode()));
    const TextColumn *c = textColumnOf(fieldId);
    const MemoColumn *memo = memoColumnOf(fieldId);
    const bool asciiNeedle = std::all_of(needle.begin(), needle.end(), [](char16_t u) { return u < 128; });
    for (size_t i = 0; i < recs.size(); ++i) {
        bool hit;
        if (c)
            hit = containsFolded(recs[i].*(c->member), needle);
        else if (memo && asciiNeedle)
            hit = memoContains((recs[i].*(memo->member)).utf8(), needle);
        else
            hit = containsFolded(MovieRecText(recs[i], fieldId), needle);
        if (hit)
            found.push_back(int(i));
    }
    return found;
}

} // namespace catalog
