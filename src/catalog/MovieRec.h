#pragma once

#include "catalog/FieldIds.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

namespace catalog {

class SqlConnection;
class TDataSet;

// A long text of a list record (plots, cast), kept as UTF-8: half the memory
// of UTF-16 for most texts, and no conversion until it is read.
class TMemoText
{
public:
    TMemoText() = default;
    TMemoText(const QString &text)
        : m_utf8(text.toUtf8())
    {
    }
    static TMemoText fromUtf8(const char *data, int size)
    {
        TMemoText t;
        t.m_utf8 = QByteArray(data, size);
        return t;
    }
    QString toString() const { return QString::fromUtf8(m_utf8); }
    operator QString() const { return toString(); }
    bool isEmpty() const { return m_utf8.isEmpty(); }
    const QByteArray &utf8() const { return m_utf8; }

private:
    QByteArray m_utf8;
};

// The record behind one row of the movie list. Texts are QString, except the
// three long ones, which are TMemoText (read them as QString).
struct TMovieRec
{
    qint32 ARCHIVEID = 0;
    QString MEDIA_LABEL, MEDIA_FORMAT, MEDIA, ORIGINAL_TITLE, TRANSLATED_TITLE, DIRECTOR, WRITER,
        RELEASE_DATE;
    qint32 YEAR = 0;
    QString GENRE;
    TMemoText PLOT_ORIGINAL, PLOT_TRANSLATED, CAST;
    qint32 RUNNING_TIME = 0; // minutes
    QString COUNTRY, LANGUAGE, ORIGINAL_MUSIC, CINEMATOGRAPHY;
    qint64 RATING = 0; // value x 10000, rounded
    qint32 VOTES = 0;
    QString WEBSITE, PICTURE;
    qint64 PERSONEL_RATING = 0; // value x 10000, rounded
    double ENTRY_DATE = 0; // days since 30 December 1899
    QString RELEASE_GROUP, RELEASE_TYPE, SUBTITLES, DUB, SOURCE, TAG;
    qint32 IconIndex = -1;
};

// Reads the list records of a query over ARCHIVE (normally "SELECT * FROM
// ARCHIVE") straight from the engine: no per-field cursor, and the texts
// that repeat from movie to movie (media, genre, country, ...) share one copy.
// A set cancel flag ends the read early (the records read so far come back).
std::vector<TMovieRec> LoadMovieRecs(SqlConnection &db,
                                     const QString &sql = QStringLiteral("SELECT * FROM ARCHIVE"),
                                     const std::atomic<bool> *cancel = nullptr);

// The records with low <= ARCHIVEID <= high, in ARCHIVEID order.
std::vector<TMovieRec> LoadMovieRecRange(SqlConnection &db, qint64 low, qint64 high);

// Reads the records with low <= ARCHIVEID <= high, in ARCHIVEID order, each
// into the record place(id) gives for its ARCHIVEID (nullptr skips the row).
// A set cancel flag ends the read early.
void ReadMovieRecRange(SqlConnection &db, qint64 low, qint64 high,
                       const std::function<TMovieRec *(qint32 id)> &place,
                       const std::atomic<bool> *cancel = nullptr);

// Fills one record from a dataset's current ARCHIVE row.
void FillMovieRec(TDataSet &archive, TMovieRec &rec);

// The text of a field id of a record (numbers in decimal); empty for ids the record lacks.
QString MovieRecText(const TMovieRec &rec, int fieldId);

// Indexes of the records whose field contains the text, without regard to case.
std::vector<int> QuickFindMovieRecs(const std::vector<TMovieRec> &recs, int fieldId, const QString &text);

} // namespace catalog
