/*
 * Answers field queries for the movie on which three datasets stand. datasetOf picks the dataset
 * by the field catalogue's id sets: ARCHIVE for movie fields and fArchiveID, DISCS for disc
 * fields, THUMBNAILS for thumbnail fields. Types come from that dataset's column info, and values
 * from FormatColumnValue, which turns booleans, floats and dates into display text. FieldText adds
 * folder prefixes and file-size formatting, and sends ids outside the three sets to
 * computedFieldText, which draws on the data module, the setters and the public cast members. The
 * list-row methods read only the MovieListRows given to SetListRows, and give nothing while none
 * is set.
 */
#include "catalog/MovieSQL.h"

#include "catalog/CatalogError.h"
#include "catalog/DataModule.h"
#include "catalog/Formats.h"
#include "settings/Translation.h"

namespace catalog {

// The datasets are held by reference, so they must outlive this object.
TMovieSQL::TMovieSQL(TMM &mm)
    : TMovieSQL(mm, mm.movieDatasets())
{
}

TMovieSQL::TMovieSQL(TMM &mm, const MovieDatasets &rows)
    : m_mm(mm)
    , m_archive(rows.archive)
    , m_discs(rows.discs)
    , m_thumbnails(rows.thumbnails)
{
}

TDataSet *TMovieSQL::datasetOf(int id) const
{
    // fArchiveID is tested on its own so that it maps to ARCHIVE as well; an id in none of the
    // sets gives nullptr, which callers have to rule out first.
    if (MOVIE_FIELDS.contains(id) || id == fArchiveID)
        return &m_archive;
    if (DISC_FIELDS.contains(id))
        return &m_discs;
    if (THUMB_FIELDS.contains(id))
        return &m_thumbnails;
    return nullptr;
}

FieldKind TMovieSQL::FieldDataType(int id) const
{
    // fCdCount is a count of DISCS rows with no column behind it, so it is reported as Integer.
    if (id == fCdCount)
        return FieldKind::Integer;
    // fArchiveID and ids outside all three sets are settled here, so the dataset lookup below is
    // never null; a column the dataset lacks gives Other too.
    if (id == fArchiveID ||
        !(MOVIE_FIELDS.contains(id) || DISC_FIELDS.contains(id) || THUMB_FIELDS.contains(id)))
        return FieldKind::Other;
    const TDataSet *ds = datasetOf(id);
    const int index = ds->FieldIndex(FieldColumn(id));
    return index < 0 ? FieldKind::Other : ds->Columns().at(index).kind;
}

QString TMovieSQL::FieldSqlType(int id) const
{
    // Unlike FieldDataType, fArchiveID gets its column's type here; the word comes from
    // catalog::SqlTypeName on the column's typeWord, not from the member SqlTypeName of a kind.
    if (id == fCdCount)
        return QStringLiteral("INT");
    const TDataSet *ds = datasetOf(id);
    if (!ds)
        return QString();
    const int index = ds->FieldIndex(FieldColumn(id));
    return index < 0 ? QString() : catalog::SqlTypeName(ds->Columns().at(index).typeWord);
}

QString TMovieSQL::SqlTypeName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Text:
        return QStringLiteral("TEXT");
    case FieldKind::Memo:
        return QStringLiteral("LONGCHAR");
    case FieldKind::Integer:
        return QStringLiteral("INT");
    case FieldKind::Float:
        return QStringLiteral("FLOAT");
    case FieldKind::DateTime:
        return QStringLiteral("DATE");
    case FieldKind::Boolean:
        return QStringLiteral("BOOL");
    case FieldKind::Counter:
        return QStringLiteral("COUNTER");
    case FieldKind::Binary:
        return QStringLiteral("LONGBINARY");
    case FieldKind::Other:
        // Other, and any value outside the enum, falls through to an empty string.
        break;
    }
    return QString();
}

QString TMovieSQL::FormatColumnValue(TDataSet &dataset, const QString &column) const
{
    const TField field = dataset.FieldByName(column);
    switch (field.Info().kind) {
    case FieldKind::Boolean:
        return field.AsBoolean() ? QStringLiteral("Yes") : QStringLiteral("No");
    case FieldKind::Float:
        // A null float is formatted as rating 0 rather than left empty, so a missing rating and a
        // zero rating read alike.
        return field.IsNull() ? FormatRating(0, m_locale) : FormatRating(field.AsFloat(), m_locale);
    case FieldKind::DateTime: {
        const QDateTime dt = field.AsDateTime();
        // Dates use a fixed year-month-day form, not m_locale; an invalid date gives an empty
        // text.
        return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    }
    default:
        return field.AsString();
    }
}

int TMovieSQL::discCount() const
{
    // With DISCS closed the count is 0, whatever RecordCount would report.
    return m_discs.Active() ? m_discs.RecordCount() : 0;
}

QVariant TMovieSQL::FieldValue(int id)
{
    // fCdCount gives an int QVariant, catalogue fields their display text as a string, and any
    // other id an invalid QVariant.
    if (id == fCdCount)
        return discCount();
    if (MOVIE_FIELDS.contains(id) || DISC_FIELDS.contains(id) || THUMB_FIELDS.contains(id))
        return FormatColumnValue(*datasetOf(id), FieldColumn(id));
    return QVariant();
}

qint64 TMovieSQL::FieldIntegerValue(int id)
{
    if (id == fCdCount)
        return discCount();
    if (!(MOVIE_FIELDS.contains(id) || DISC_FIELDS.contains(id) || THUMB_FIELDS.contains(id)))
        return 0;
    // The number is parsed back from the display text, so a Boolean field ("Yes"/"No"), a date or
    // a float whose text is not a whole number throws EConvertError; ids outside the sets give 0
    // without error.
    const QString text = FormatColumnValue(*datasetOf(id), FieldColumn(id));
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        throw EConvertError(Tr("'%1' is not a valid integer value").arg(text));
    return value;
}

QString TMovieSQL::FieldText(int id)
{
    if (MOVIE_FIELDS.contains(id)) {
        const QString text = FormatColumnValue(m_archive, FieldColumn(id));
        // The pictures folder is prepended by plain concatenation with no separator added; an
        // empty picture name yields the folder alone.
        return id == fPicture ? m_mm.PicturesFolder() + text : text;
    }
    if (DISC_FIELDS.contains(id)) {
        if (id == fVideo_Filesize) {
            const TField f = m_discs.FieldByName(FieldColumn(id));
            bool ok = false;
            // The stored size is taken as whole megabytes; a text that is no integer counts as 0
            // MB.
            const qint64 mb = f.AsString().toLongLong(&ok);
            return FormatFileSizeMB(ok ? mb : 0, m_locale);
        }
        return FormatColumnValue(m_discs, FieldColumn(id));
    }
    if (THUMB_FIELDS.contains(id)) {
        const QString text = FormatColumnValue(m_thumbnails, FieldColumn(id));
        return id == fPath ? m_mm.ThumbnailsFolder() + text : text;
    }
    // Checked last, so an id found in a column set gets its column text even if COMPUTED_FIELDS
    // holds it as well.
    if (COMPUTED_FIELDS.contains(id))
        return computedFieldText(id);
    return QString();
}

QString TMovieSQL::computedFieldText(int id)
{
    switch (id) {
    case fCdCount:
        return QString::number(discCount());
    case fDatabasePath:
        return m_mm.CatalogPath();
    case fPicturePath:
        return m_mm.PicturesFolder();
    case fAppPath:
        return m_appFolder;
    case fThumbnailPath:
        return m_mm.ThumbnailsFolder();
    case fUser1:
    case fUser2:
    case fUser3:
    case fUser4:
    case fUser5:
        // fUser1 to fUser5 index m_userNames from 0; QStringList::value gives an empty string when
        // fewer names were set.
        return m_userNames.value(id - fUser1);
    case fCast_Actor:
        // Cast texts come from the public members the caller sets for each cast entry, not from a
        // dataset.
        return CastActor;
    case fCast_Character:
        return CastCharacter;
    case fRating_star5:
    case fRating_star10: {
        // RATING is read straight from ARCHIVE; a null rating gives the stars of 0, on a scale of
        // 5 or 10 chosen by the id.
        const TField rating = m_archive.FieldByName(QStringLiteral("RATING"));
        return RatingStars(rating.IsNull() ? 0.0 : rating.AsFloat(), id == fRating_star5 ? 5 : 10);
    }
    default:
        return QString();
    }
}

QString TMovieSQL::FieldTextByColumn(const QString &column)
{
    const int id = FieldIdByColumn(column);
    // A negative id means the column is unknown and gives an empty text.
    return id < 0 ? QString() : FieldText(id);
}

QString TMovieSQL::FieldTextByPlaceholder(const QString &placeholder)
{
    const int id = FieldIdByPlaceholder(placeholder);
    // A negative id means the placeholder is unknown and gives an empty text.
    return id < 0 ? QString() : FieldText(id);
}

void TMovieSQL::CollectMovieIds(MovieChoice choice, QList<qint64> &ids) const
{
    ids.clear();
    if (!m_list)
        return;
    // Rows are tested once each and kept in list order: with rows 0 to 3 and rows 1 and 3
    // selected, Selected yields the ids of row 1 and then row 3.
    for (int row = 0, n = m_list->rowCount(); row < n; ++row) {
        bool take = false;
        switch (choice) {
        case MovieChoice::All:
            take = true;
            break;
        case MovieChoice::Selected:
            take = m_list->rowSelected(row);
            break;
        case MovieChoice::Checked:
            take = m_list->rowChecked(row);
            break;
        case MovieChoice::Visible:
            take = m_list->rowVisible(row);
            break;
        }
        if (take)
            ids << m_list->rowMovieId(row);
    }
}

ListRowCounts TMovieSQL::CountListRows() const
{
    ListRowCounts c;
    if (!m_list)
        return c;
    c.total = m_list->rowCount();
    for (int row = 0; row < c.total; ++row) {
        // Each bool adds 0 or 1, so one pass fills all three counts; total is rowCount even when
        // the others stay 0.
        c.selected += m_list->rowSelected(row);
        c.checked += m_list->rowChecked(row);
        c.visible += m_list->rowVisible(row);
    }
    return c;
}

QString TMovieSQL::FormatShortDate(const QDate &date) const
{
    // The pattern is the short-date form that shortDateFormatOf gives for m_locale.
    return date.isValid() ? m_locale.toString(date, shortDateFormatOf(m_locale)) : QString();
}

} // namespace catalog
