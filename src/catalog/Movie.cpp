/*
 * Holds one movie as text fields with owned discs, thumbs and episodes, and normalises the few
 * numeric fields as they are stored. SetField sends running time, the two ratings and votes
 * through the Normalise functions and stores the other ids in range as given. Clear returns a
 * movie to its new state, with zeros in the numeric fields and today as entry date, and the
 * constructor runs it. MovieColumnOfField maps the same field ids to ARCHIVE column names through
 * a table indexed by id.
 */
#include "catalog/Movie.h"

#include "catalog/CatalogError.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/Formats.h"
#include "settings/Translation.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace catalog {

namespace {

// Indexed by field id, so its order must match the ids of FieldIds.h; the array size gives one
// name to each id 0..LastMovieFieldId.
const char *const movieColumns[LastMovieFieldId + 1] = { "ARCHIVEID",
                                                         "MEDIA_LABEL",
                                                         "MEDIA_FORMAT",
                                                         "MEDIA",
                                                         "ORIGINAL_TITLE",
                                                         "TRANSLATED_TITLE",
                                                         "FORMATTEDTITLE",
                                                         "DIRECTOR",
                                                         "WRITER",
                                                         "RELEASE_DATE",
                                                         "[YEAR]",
                                                         "GENRE",
                                                         "PLOT_ORIGINAL",
                                                         "PLOT_TRANSLATED",
                                                         "[CAST]",
                                                         "RUNNING_TIME",
                                                         "COUNTRY",
                                                         "[LANGUAGE]",
                                                         "ORIGINAL_MUSIC",
                                                         "CINEMATOGRAPHY",
                                                         "RATING",
                                                         "VOTES",
                                                         "WEBSITE",
                                                         "PICTURE",
                                                         "COMMENTS",
                                                         "PERSONEL_RATING",
                                                         "MODIFIED_DATE",
                                                         "RELEASE_GROUP",
                                                         "RELEASE_TYPE",
                                                         "SUBTITLES",
                                                         "USER1_SEEN",
                                                         "USER2_SEEN",
                                                         "USER3_SEEN",
                                                         "USER4_SEEN",
                                                         "USER5_SEEN",
                                                         "DUB",
                                                         "COVERS",
                                                         "SOURCE",
                                                         "TAG",
                                                         "ENTRY_DATE",
                                                         "USERLOOKUP1",
                                                         "USERLOOKUP2",
                                                         "USERTEXT1",
                                                         "USERTEXT2",
                                                         "PRODUCER",
                                                         "SOUNDTRACKS",
                                                         "LINKS" };

// The number formed by a run of digits; 0 when there is none or it is too big.
qint64 digitsValue(const QString &digits)
{
    bool ok = false;
    // toLongLong fails both on an empty string and on a value beyond the qint64 range, and both
    // cases give 0.
    const qint64 v = digits.toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

QString MovieColumnOfField(int id)
{
    return id >= 0 && id <= LastMovieFieldId ? QString::fromLatin1(movieColumns[id]) : QString();
}

QString NormaliseRunningTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("0");
    // Commas count as the decimal dot and every character but digits and dots is dropped, so "95
    // min" keeps "95" and "1,30" keeps "1.30".
    QString kept;
    for (QChar c : trimmed) {
        if (c == u',')
            c = u'.';
        if ((c >= u'0' && c <= u'9') || c == u'.')
            kept += c;
    }
    // Dots at either end are stripped, so ".45" reads as 45 minutes and "2." as 2 minutes.
    while (kept.startsWith(u'.'))
        kept.remove(0, 1);
    while (kept.endsWith(u'.'))
        kept.chop(1);
    const int dot = int(kept.indexOf(u'.'));
    if (dot < 0)
        return QString::number(digitsValue(kept));
    // The part before the first dot is hours and the part up to the next dot is minutes; anything
    // after a second dot is dropped, so "1.30.15" gives 1 * 60 + 30 = 90.
    const qint64 hours = digitsValue(kept.left(dot));
    const int next = int(kept.indexOf(u'.', dot + 1));
    const qint64 minutes = digitsValue(kept.mid(dot + 1, next < 0 ? -1 : next - dot - 1));
    return QString::number(hours * 60 + minutes);
}

QString NormaliseRating(const QString &text)
{
    // Digits of any script count as digits, and the Arabic decimal sign as the decimal separator.
    QString t;
    // Each digit of another script maps to its ASCII digit through digitValue; the separator code
    // points tested below are dropped like spaces.
    for (QChar c : text.trimmed()) {
        if (c.isDigit() && c.unicode() >= 0x80)
            c = QChar(u'0' + c.digitValue());
        else if (c == QChar(0x066B))
            c = u',';
        else if (c == QChar(0x066C) || c == QChar(0x00A0) || c == QChar(0x202F))
            continue;
        t += c;
    }
    t.remove(u' ');
    t.replace(u'.', u',');
    if (t.isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const double v = QString(t).replace(u',', u'.').toDouble(&ok);
    // A text with two separators, such as "1.234,5" turned into "1,234,5", is refused, and so is a
    // value that is not finite; the message quotes the text as it was given.
    if (!ok || t.count(u',') > 1 || !std::isfinite(v))
        throw EConvertError(Tr("'%1' is not a valid floating point value").arg(text));
    // Shortest round-trip digits drop trailing zeros: "7.30" parses to 7.3 and is stored as "7,3".
    return QString::number(v, 'g', QLocale::FloatingPointShortest).replace(u'.', u',');
}

QString NormaliseVotes(const QString &text)
{
    QString digits;
    for (QChar c : text.trimmed())
        if (c >= u'0' && c <= u'9')
            digits += c;
    // A count too long for qint64 gives "0", the same as a count with no digits.
    return QString::number(digitsValue(digits));
}

QString RatingText(double value)
{
    // The stored form never follows the desktop's locale.
    return NormaliseRating(FormatRating(value, QLocale::c()));
}

bool TMovie::GetField(int id, QString &text) const
{
    if (id < 0 || id > LastMovieFieldId)
        return false;
    text = m_fields[size_t(id)];
    return true;
}

QString TMovie::Field(int id) const
{
    QString t;
    // For an id out of range GetField leaves t untouched, so the result is an empty string.
    GetField(id, t);
    return t;
}

void TMovie::SetField(int id, const QString &text)
{
    if (id < 0 || id > LastMovieFieldId)
        return;
    switch (id) {
    case fRunning_Time:
        m_fields[size_t(id)] = NormaliseRunningTime(text);
        break;
    case fRating:
    case fPersonel_Rating:
        // NormaliseRating runs before the assignment, so a rating it refuses leaves the field's
        // old value in place while EConvertError propagates.
        m_fields[size_t(id)] = NormaliseRating(text);
        break;
    case fVotes:
        m_fields[size_t(id)] = NormaliseVotes(text);
        break;
    default:
        m_fields[size_t(id)] = text;
    }
}

namespace {

// Today as a new movie's entry date. Asking the clock for the local date
// reads the time zone each time; an import clears many thousand movies a
// second, so the text is made again only when the second or the format
// changes.
QString todayText()
{
    // Each thread keeps its own cached second, format and text.
    thread_local qint64 second = -1;
    thread_local QString format, text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QString current = userShortDateFormat();
    // A change of the user's short date format also rebuilds the text, so a setting changed within
    // the same second shows at once.
    if (now != second || current != format) {
        second = now;
        format = current;
        text = formatShortDate(QDate::currentDate());
    }
    return text;
}

} // namespace

void TMovie::Clear()
{
    for (QString &f : m_fields)
        f.clear();
    // Running time is not among the fields set to "0"; it stays empty until SetField stores it.
    for (int id : { fArchiveID, fYear, fRating, fVotes, fPersonel_Rating, fUser1_Seen, fUser2_Seen,
                    fUser3_Seen, fUser4_Seen, fUser5_Seen })
        m_fields[size_t(id)] = QStringLiteral("0");
    m_fields[fEntry_Date] = todayText();
    // Releasing the owned discs and thumbs invalidates every pointer that AddDisc or AddThumb
    // handed out.
    m_discs.clear();
    m_thumbs.clear();
}

TDisc *TMovie::AddDisc()
{
    m_discs.push_back(std::make_unique<TDisc>());
    // The movie keeps ownership; the pointer stays valid until that disc is removed or the movie
    // is cleared.
    return m_discs.back().get();
}

void TMovie::RemoveDisc(int index)
{
    // An index out of range is ignored; the discs after the removed one each move down by one
    // index.
    if (index >= 0 && index < DiscCount())
        m_discs.erase(m_discs.begin() + index);
}

TThumb *TMovie::AddThumb()
{
    m_thumbs.push_back(std::make_unique<TThumb>());
    return m_thumbs.back().get();
}

void TMovie::RemoveThumb(int index)
{
    if (index >= 0 && index < ThumbCount())
        m_thumbs.erase(m_thumbs.begin() + index);
}

TEpisode *TDisc::AddEpisode()
{
    Episodes.push_back(std::make_unique<TEpisode>());
    return Episodes.back().get();
}

void TDisc::RemoveEpisode(int index)
{
    if (index >= 0 && index < EpisodeCount())
        Episodes.erase(Episodes.begin() + index);
}

} // namespace catalog
