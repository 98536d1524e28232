#include "mainwindow/MovieListSort.h"

#include "catalog/FieldCatalogue.h"
#include "mainwindow/ListColumns.h"

#include <QHash>

#include <algorithm>

namespace mainwindow {

using namespace catalog;

namespace {

// Eight units of a folded key (from "from"), one byte each, as one number that
// orders like the keys. A unit above 0xFE becomes 0xFF and ends the number
// (the rest stays zero; cut tells), so keys that differ only from there on tie and are
// compared whole.
quint64 textPrefix(const QString &text, int from = 0, bool *cut = nullptr)
{
    quint64 key = 0;
    int used = 0;
    while (used < 8 && from + used < text.size()) {
        const char16_t unit = text.at(from + used).unicode();
        if (unit >= 0xFF && cut)
            *cut = true;
        key = (key << 8) | (unit >= 0xFF ? 0xFF : unit);
        ++used;
        if (unit >= 0xFF)
            break;
    }
    return used < 8 ? key << (8 * (8 - used)) : key;
}

double numberKey(const TMovieRec &r, int fieldId)
{
    switch (fieldId) {
    case fYear: return r.YEAR;
    case fRunning_Time: return r.RUNNING_TIME;
    case fVotes: return r.VOTES;
    case fRating: return double(r.RATING);
    case fPersonel_Rating: return double(r.PERSONEL_RATING);
    case fEntry_Date: return r.ENTRY_DATE;
    default: return 0;
    }
}

QString textOf(const TMovieRec &r, int fieldId)
{
    switch (fieldId) {
    case fMedia_Label: return r.MEDIA_LABEL;
    case fMedia_format: return r.MEDIA_FORMAT;
    case fMedia: return r.MEDIA;
    case fOriginal_Title: return r.ORIGINAL_TITLE;
    case fTranslated_Title: return r.TRANSLATED_TITLE;
    case fDirector: return r.DIRECTOR;
    case fWriter: return r.WRITER;
    case fRelease_Date: return r.RELEASE_DATE;
    case fGenre: return r.GENRE;
    case fCast: return r.CAST.toString();
    case fCountry: return r.COUNTRY;
    case fLanguage: return r.LANGUAGE;
    case fOriginal_Music: return r.ORIGINAL_MUSIC;
    case fCinematography: return r.CINEMATOGRAPHY;
    case fWebsite: return r.WEBSITE;
    case fPicture: return r.PICTURE;
    case fRelease_Group: return r.RELEASE_GROUP;
    case fRelease_Type: return r.RELEASE_TYPE;
    case fSubtitles: return r.SUBTITLES;
    case fDub: return r.DUB;
    case fSource: return r.SOURCE;
    default: return r.TAG;
    }
}

constexpr int kSortHead = 32;

// The first kSortHead units of a text, case-folded. A long memo text is not
// decoded whole.
QString textHead(const TMovieRec &r, int fieldId)
{
    if (fieldId == fCast) {
        // Decode only the bytes of the first kSortHead characters.
        const QByteArray &utf8 = r.CAST.utf8();
        const auto *bytes = reinterpret_cast<const uchar *>(utf8.constData());
        qsizetype n = 0;
        for (int units = 0; n < utf8.size() && units < kSortHead; ++units) {
            const uchar b = bytes[n];
            n += b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        }
        return QString::fromUtf8(utf8.constData(), qMin(n, utf8.size())).left(kSortHead).toCaseFolded();
    }
    const QString text = textOf(r, fieldId);
    return text.size() <= kSortHead ? text.toCaseFolded() : text.left(kSortHead).toCaseFolded();
}

} // namespace

void MovieListSort::sort(const std::vector<TMovieRec> &records, std::vector<int> &list, int column,
                         Qt::SortOrder order)
{
    const ListColumn &c = listColumn(column);
    const bool ascending = order == Qt::AscendingOrder;
    if (c.sort == SortKind::Text) {
        sortTexts(records, list, c.fieldId, ascending);
        return;
    }
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(list.size());
    for (int i : list)
        keyed.emplace_back(numberKey(records[size_t(i)], c.fieldId), i);
    if (ascending)
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    else
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return b.first < a.first; });
    for (size_t k = 0; k < keyed.size(); ++k)
        list[k] = keyed[k].second;
}

void MovieListSort::makeKeys(const std::vector<TMovieRec> &records, int fieldId)
{
    m_heads.assign(records.size(), QString());
    m_prefixes.assign(records.size(), {0, 0});
    // Texts repeated from movie to movie share one copy in the records:
    // fold each copy once, and equal keys then share their data too.
    QHash<const QChar *, QString> foldedCopies;
    const bool sharedTexts =
        !FieldSet{fMedia_Label, fOriginal_Title, fTranslated_Title, fCast, fWebsite, fPicture}.contains(fieldId);
    for (size_t i = 0; i < records.size(); ++i) {
        QString &head = m_heads[i];
        if (!sharedTexts) {
            head = textHead(records[i], fieldId);
        } else {
            const QString text = textOf(records[i], fieldId);
            auto it = foldedCopies.find(text.constData());
            if (it == foldedCopies.end())
                it = foldedCopies.insert(text.constData(), textHead(records[i], fieldId));
            head = it.value();
        }
        // The second eight units count only when the first eight are whole.
        bool cut = false;
        m_prefixes[i].first = textPrefix(head, 0, &cut);
        m_prefixes[i].second = cut ? 0 : textPrefix(head, 8);
    }
    m_keyField = fieldId;
}

void MovieListSort::sortTexts(const std::vector<TMovieRec> &records, std::vector<int> &list, int fieldId,
                              bool ascending)
{
    // Keys: the case-folded head of each text (its first 32 units), and its
    // first sixteen units as two numbers, which settle most comparisons. Two
    // equal heads of long texts compare their whole folded texts.
    struct Keyed
    {
        quint64 prefix, next; // units 0-7 and 8-15
        int index;
    };
    if (m_keyField != fieldId || m_heads.size() != records.size())
        makeKeys(records, fieldId);
    std::vector<Keyed> keyed;
    keyed.reserve(list.size());
    for (int i : list)
        keyed.push_back({m_prefixes[size_t(i)].first, m_prefixes[size_t(i)].second, i});
    std::vector<QString> fullKeys; // whole folded texts, made on first need
    auto full = [&](int i) -> const QString & {
        if (fullKeys.empty())
            fullKeys.resize(records.size());
        QString &key = fullKeys[size_t(i)];
        if (key.isNull())
            key = textOf(records[size_t(i)], fieldId).toCaseFolded();
        return key;
    };
    auto less = [&](const Keyed &a, const Keyed &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.next != b.next)
            return a.next < b.next;
        const QString &ha = m_heads[size_t(a.index)], &hb = m_heads[size_t(b.index)];
        if (ha.constData() == hb.constData())
            return false;
        const int order = ha.compare(hb);
        if (order != 0 || ha.size() < kSortHead)
            return order < 0;
        return full(a.index) < full(b.index);
    };
    if (ascending)
        std::stable_sort(keyed.begin(), keyed.end(), less);
    else
        std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) { return less(b, a); });
    for (size_t k = 0; k < keyed.size(); ++k)
        list[k] = keyed[k].index;
}

void MovieListSort::dropKeys()
{
    m_keyField = -1;
    m_heads = {};
    m_prefixes = {};
}

} // namespace mainwindow
