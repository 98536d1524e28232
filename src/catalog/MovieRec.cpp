#include "catalog/MovieRec.h"

#include "catalog/DataSet.h"
#include "catalog/Movie.h"
#include "catalog/SqliteDb.h"

#include <QDate>
#include <QStringMatcher>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

namespace catalog {

namespace {

struct TextColumn
{
    int fieldId;
    const char *column;
    QString TMovieRec::*member;
    bool shared; // values repeat across movies: keep one copy
};

const TextColumn textColumns[] = {
    {fMedia_Label, "MEDIA_LABEL", &TMovieRec::MEDIA_LABEL, false},
    {fMedia_format, "MEDIA_FORMAT", &TMovieRec::MEDIA_FORMAT, true},
    {fMedia, "MEDIA", &TMovieRec::MEDIA, true},
    {fOriginal_Title, "ORIGINAL_TITLE", &TMovieRec::ORIGINAL_TITLE, false},
    {fTranslated_Title, "TRANSLATED_TITLE", &TMovieRec::TRANSLATED_TITLE, false},
    {fDirector, "DIRECTOR", &TMovieRec::DIRECTOR, true},
    {fWriter, "WRITER", &TMovieRec::WRITER, true},
    {fRelease_Date, "RELEASE_DATE", &TMovieRec::RELEASE_DATE, true},
    {fGenre, "GENRE", &TMovieRec::GENRE, true},
    {fPlot_Original, "PLOT_ORIGINAL", &TMovieRec::PLOT_ORIGINAL, false},
    {fPlot_Translated, "PLOT_TRANSLATED", &TMovieRec::PLOT_TRANSLATED, false},
    {fCast, "CAST", &TMovieRec::CAST, false},
    {fCountry, "COUNTRY", &TMovieRec::COUNTRY, true},
    {fLanguage, "LANGUAGE", &TMovieRec::LANGUAGE, true},
    {fOriginal_Music, "ORIGINAL_MUSIC", &TMovieRec::ORIGINAL_MUSIC, true},
    {fCinematography, "CINEMATOGRAPHY", &TMovieRec::CINEMATOGRAPHY, true},
    {fWebsite, "WEBSITE", &TMovieRec::WEBSITE, false},
    {fPicture, "PICTURE", &TMovieRec::PICTURE, false},
    {fRelease_Group, "RELEASE_GROUP", &TMovieRec::RELEASE_GROUP, true},
    {fRelease_Type, "RELEASE_TYPE", &TMovieRec::RELEASE_TYPE, true},
    {fSubtitles, "SUBTITLES", &TMovieRec::SUBTITLES, true},
    {fDub, "DUB", &TMovieRec::DUB, true},
    {fSource, "SOURCE", &TMovieRec::SOURCE, true},
    {fTag, "TAG", &TMovieRec::TAG, true},
};

const TextColumn *textColumnOf(int fieldId)
{
    for (const TextColumn &c : textColumns)
        if (c.fieldId == fieldId)
            return &c;
    return nullptr;
}

struct ViewHash
{
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
struct ViewEq
{
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

// One shared copy of each repeated text.
class StringPool
{
public:
    QString get(const char *utf8, int size)
    {
        const std::string_view key(utf8, size_t(size));
        const auto it = m_map.find(key);
        if (it != m_map.end())
            return it->second;
        QString s = QString::fromUtf8(utf8, size);
        s.squeeze();
        m_map.emplace(std::string(key), s);
        return s;
    }

private:
    std::unordered_map<std::string, QString, ViewHash, ViewEq> m_map;
};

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

double oleDateOfText(const char *p, int n)
{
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
    double days = double(QDate(1899, 12, 30).daysTo(d));
    if (n >= 19) {
        const int h = num(11, 2), m = num(14, 2), s = num(17, 2);
        if (h >= 0 && m >= 0 && s >= 0)
            days += (h * 3600 + m * 60 + s) / 86400.0;
    }
    return days;
}

qint64 scaledRating(double v) { return qint64(std::llround(v * 10000.0)); }

} // namespace

std::vector<TMovieRec> LoadMovieRecs(SqlConnection &db, const QString &sql)
{
    SqlStatement st = db.prepare(sql);
    sqlite3_stmt *h = st.handle();
    const int n = st.columnCount();
    auto find = [&](const char *name) {
        for (int i = 0; i < n; ++i)
            if (qstricmp(sqlite3_column_name(h, i), name) == 0)
                return i;
        return -1;
    };
    std::vector<std::pair<int, const TextColumn *>> texts;
    for (const TextColumn &c : textColumns)
        if (const int i = find(c.column); i >= 0)
            texts.emplace_back(i, &c);
    const int cId = find("ARCHIVEID"), cYear = find("YEAR"), cRun = find("RUNNING_TIME"), cRating = find("RATING"),
              cVotes = find("VOTES"), cPers = find("PERSONEL_RATING"), cEntry = find("ENTRY_DATE");
    StringPool pool;
    std::vector<TMovieRec> recs;
    while (st.step()) {
        TMovieRec &r = recs.emplace_back();
        for (const auto &[i, c] : texts) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(h, i));
            const int len = sqlite3_column_bytes(h, i);
            if (!p || len == 0)
                continue;
            r.*(c->member) = c->shared ? pool.get(p, len) : QString::fromUtf8(p, len);
        }
        if (cId >= 0)
            r.ARCHIVEID = sqlite3_column_int(h, cId);
        if (cYear >= 0)
            r.YEAR = sqlite3_column_int(h, cYear);
        if (cVotes >= 0)
            r.VOTES = sqlite3_column_int(h, cVotes);
        if (cRating >= 0)
            r.RATING = scaledRating(sqlite3_column_double(h, cRating));
        if (cPers >= 0)
            r.PERSONEL_RATING = scaledRating(sqlite3_column_double(h, cPers));
        if (cRun >= 0 && sqlite3_column_type(h, cRun) != SQLITE_NULL) {
            const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(h, cRun));
            r.RUNNING_TIME = runningMinutes(p, sqlite3_column_bytes(h, cRun));
        }
        if (cEntry >= 0) {
            const int type = sqlite3_column_type(h, cEntry);
            if (type == SQLITE_TEXT)
                r.ENTRY_DATE = oleDateOfText(reinterpret_cast<const char *>(sqlite3_column_text(h, cEntry)),
                                             sqlite3_column_bytes(h, cEntry));
            else if (type != SQLITE_NULL)
                r.ENTRY_DATE = sqlite3_column_double(h, cEntry);
        }
    }
    recs.shrink_to_fit();
    return recs;
}

void FillMovieRec(TDataSet &a, TMovieRec &r)
{
    r = TMovieRec();
    for (const TextColumn &c : textColumns)
        if (const auto f = a.FindField(QLatin1String(c.column)))
            r.*(c.member) = f->AsString();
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
        const QByteArray iso = f->IsNull() ? QByteArray() : a.StoredValue(a.FieldIndex(QStringLiteral("ENTRY_DATE"))).toString().toUtf8();
        r.ENTRY_DATE = oleDateOfText(iso.constData(), int(iso.size()));
    }
}

QString MovieRecText(const TMovieRec &r, int fieldId)
{
    if (const TextColumn *c = textColumnOf(fieldId))
        return r.*(c->member);
    switch (fieldId) {
    case fArchiveID:
        return QString::number(r.ARCHIVEID);
    case fYear:
        return QString::number(r.YEAR);
    case fRunning_Time:
        return QString::number(r.RUNNING_TIME);
    case fVotes:
        return QString::number(r.VOTES);
    case fRating:
        return QString::number(double(r.RATING) / 10000.0);
    case fPersonel_Rating:
        return QString::number(double(r.PERSONEL_RATING) / 10000.0);
    default:
        return {};
    }
}

void SortMovieRecs(std::vector<const TMovieRec *> &recs, int fieldId, bool ascending)
{
    if (const TextColumn *c = textColumnOf(fieldId)) {
        // Case-folded keys once, then plain comparisons: much cheaper than
        // folding inside every comparison.
        std::vector<std::pair<QString, const TMovieRec *>> keyed;
        keyed.reserve(recs.size());
        for (const TMovieRec *r : recs)
            keyed.emplace_back((r->*(c->member)).toCaseFolded(), r);
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            return ascending ? a.first < b.first : b.first < a.first;
        });
        for (size_t i = 0; i < recs.size(); ++i)
            recs[i] = keyed[i].second;
        return;
    }
    auto key = [fieldId](const TMovieRec *r) -> double {
        switch (fieldId) {
        case fYear:
            return r->YEAR;
        case fRunning_Time:
            return r->RUNNING_TIME;
        case fRating:
            return double(r->RATING);
        case fVotes:
            return r->VOTES;
        case fPersonel_Rating:
            return double(r->PERSONEL_RATING);
        case fEntry_Date:
            return r->ENTRY_DATE;
        default:
            return r->ARCHIVEID;
        }
    };
    std::stable_sort(recs.begin(), recs.end(), [&](const TMovieRec *a, const TMovieRec *b) {
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}

std::vector<int> QuickFindMovieRecs(const std::vector<TMovieRec> &recs, int fieldId, const QString &text)
{
    std::vector<int> found;
    const QStringMatcher matcher(text, Qt::CaseInsensitive);
    const TextColumn *c = textColumnOf(fieldId);
    for (size_t i = 0; i < recs.size(); ++i) {
        if (c) {
            if (matcher.indexIn(recs[i].*(c->member)) >= 0)
                found.push_back(int(i));
        } else if (matcher.indexIn(MovieRecText(recs[i], fieldId)) >= 0) {
            found.push_back(int(i));
        }
    }
    return found;
}

} // namespace catalog
