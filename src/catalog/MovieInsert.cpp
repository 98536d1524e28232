// Many new movies at once (an import): one prepared statement a table,
// writing the same rows a movie cursor's save writes for a new movie.
#include "catalog/AutoNumber.h"
#include "catalog/CatalogError.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieStore.h"
#include "settings/Translation.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace catalog {

namespace {

// Removes one pair of enclosing square brackets, so a field's column as written for a query
// matches the plain name the connection reports. For example, "[YEAR]" becomes "YEAR", while
// "YEAR" and "[YEAR" come back unchanged.
QString bare(QString name)
{
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Matches names without regard to case. A missing column throws before any statement is prepared,
// so a schema without one of the columns stops the import before any row is written.
const ColumnInfo &columnNamed(const QList<ColumnInfo> &columns, const QString &name)
{
    for (const ColumnInfo &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw EDatabaseError(Tr("Field '%1' not found").arg(name), EDatabaseError::Kind::UnknownField);
}

// Gives one positional "?" per column, in the order given, so binding index k must be the k-th
// column. For example, ("EPISODES", {DISCID, TITLE, PLOT}) gives INSERT INTO "EPISODES"
// ("DISCID","TITLE","PLOT") VALUES (?,?,?).
QString insertInto(const QString &table, const QStringList &columns)
{
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << u'"' + c + u'"';
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
        .arg(table, quoted.join(u','), marks.join(u','));
}

// Whether a column stores any text as it stands (no conversion, no check).
bool takesTextAsItIs(const ColumnInfo &c)
{
    return c.kind == FieldKind::Text || c.kind == FieldKind::Memo || c.kind == FieldKind::Other;
}

// Binds a text without copying it: it must live until the statement runs.
void bindText(SqlStatement &st, int index, const QString &text)
{
    // An empty QString may carry a null data pointer, and SQLite binds a null pointer as NULL. The
    // static empty literal makes the column receive an empty text instead.
    static const char16_t empty[] = u"";
    const void *data = text.isEmpty() ? static_cast<const void *>(empty) : text.constData();
    // The statement's parameters count from 1 while callers count from 0. The length is in bytes,
    // two per QChar. SQLITE_STATIC tells SQLite to read the caller's buffer without copying it.
    if (sqlite3_bind_text16(st.handle(), index + 1, data, int(text.size() * sizeof(QChar)), SQLITE_STATIC) !=
        SQLITE_OK)
        throw EDatabaseError(Tr("Cannot bind parameter %1: %2")
                                 .arg(index + 1)
                                 .arg(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st.handle())))));
}

// A column's stored value for a text. Reading a date text is slow, and an
// import repeats the same dates many times: those are remembered.
class StoredValues
{
public:
    // Only non-empty date texts are remembered. Every other column, and every empty text, is
    // converted on each call.
    QVariant operator()(const ColumnInfo &column, const QString &text)
    {
        if (column.kind != FieldKind::DateTime || text.isEmpty())
            return storedValueFor(column, text);
        const auto known = m_dates.constFind(text);
        if (known != m_dates.cend())
            return *known;
        // Bounds the memory: once 65536 distinct date texts are held, the cache starts over empty.
        if (m_dates.size() >= 65536)
            m_dates.clear();
        const QVariant value = storedValueFor(column, text);
        m_dates.insert(text, value);
        return value;
    }

private:
    QHash<QString, QVariant> m_dates;
};

} // namespace

// For each movie in turn, writes its ARCHIVE row, then one DISCS row per disc followed by that
// disc's EPISODES rows, then its THUMBNAILS rows. Each child row takes the id SQLite assigned to
// its parent just before. Returns the new ARCHIVEIDs in the order of the input movies.
QList<qint64> InsertNewMovies(SqlConnection &db, std::vector<TMovie> &movies,
                              const std::function<void(int done, int total)> &progress)
{
    // Every movie column a save writes, and the modification date.
    const QList<ColumnInfo> archiveColumns = db.columns(QStringLiteral("ARCHIVE"));
    // These four lists run in parallel: entry k of each describes the movie statement's k-th
    // parameter.
    QList<int> ids;
    QList<ColumnInfo> infos;
    QList<bool> plain; // columns bound as their text
    QStringList names;
    // Covers every field id from 1 to LastMovieFieldId except the modification date, which is
    // bound separately after them.
    for (int id = 1; id <= LastMovieFieldId; ++id) {
        if (id == fModified_Date)
            continue;
        const ColumnInfo &c = columnNamed(archiveColumns, bare(MovieColumnOfField(id)));
        ids << id;
        infos << c;
        plain << takesTextAsItIs(c);
        names << c.name;
    }
    // The modification date takes the last parameter, index ids.size(). Its value is today's date,
    // converted to its stored form once for the whole import.
    const ColumnInfo modified = columnNamed(archiveColumns, QStringLiteral("MODIFIED_DATE"));
    names << modified.name;
    const QVariant today = storedValueFor(modified, QDate::currentDate());

    const QList<ColumnInfo> discColumns = db.columns(QStringLiteral("DISCS"));
    const QStringList discNames { QStringLiteral("ARCHIVEID"),         QStringLiteral("DISCNAME"),
                                  QStringLiteral("VIDEO_FULLPATH"),    QStringLiteral("VIDEO_FILENAME"),
                                  QStringLiteral("VIDEO_FILESIZE"),    QStringLiteral("VIDEO_CODEC"),
                                  QStringLiteral("VIDEO_BITRATE"),     QStringLiteral("VIDEO_RESOLUTION"),
                                  QStringLiteral("VIDEO_ASPECTRATIO"), QStringLiteral("VIDEO_RUNNINGTIME"),
                                  QStringLiteral("VIDEO_FRAMERATE"),   QStringLiteral("AUDIO_CODEC"),
                                  QStringLiteral("AUDIO_AVGBITRATE"),  QStringLiteral("AUDIO_SAMPLERATE"),
                                  QStringLiteral("AUDIO_CHANNELS") };
    // Follows discNames index by index, as the values list built for each disc does.
    QList<ColumnInfo> discInfos;
    for (const QString &n : discNames)
        discInfos << columnNamed(discColumns, n);

    SqlStatement movie = db.prepareNative(insertInto(QStringLiteral("ARCHIVE"), names));
    SqlStatement disc = db.prepareNative(insertInto(QStringLiteral("DISCS"), discNames));
    SqlStatement episode = db.prepareNative(
        insertInto(QStringLiteral("EPISODES"),
                   { QStringLiteral("DISCID"), QStringLiteral("TITLE"), QStringLiteral("PLOT") }));
    SqlStatement thumb = db.prepareNative(
        insertInto(QStringLiteral("THUMBNAILS"),
                   { QStringLiteral("ARCHIVEID"), QStringLiteral("INFOTEXT"), QStringLiteral("PATH") }));

    const SqlLargerCache cache(db);
    StoredValues stored;
    // bindText does not copy, so each bound text must stay alive and unchanged until execute. Slot
    // k is overwritten only for the next movie, after the previous statement has run.
    std::vector<QString> held(size_t(ids.size())); // the texts bound to `movie`
    QList<qint64> added;
    added.reserve(qsizetype(movies.size()));
    const int total = int(movies.size());
    for (int i = 0; i < total; ++i) {
        TMovie &m = movies[size_t(i)];
        try {
            for (int k = 0; k < ids.size(); ++k) {
                QString &text = held[size_t(k)];
                text = m.Field(ids[k]);
                if (plain[k])
                    bindText(movie, k, text);
                else
                    movie.bind(k, stored(infos[k], text));
            }
            movie.bind(int(ids.size()), today);
            // Counts a new media label for each movie written while automatic numbering is on and
            // not suspended, as an ARCHIVE cursor does through CountAutoNumberOnInsert before
            // posting.
            if (AutoNumberState.AutoNumber && !AutoNumberState.Suspended)
                ++AutoNumberState.ReadyNumber;
            movie.execute();
            // Read straight after the movie's execute and before any other insert, this is the new
            // movie's ARCHIVEID. Its discs and thumbnails refer to it.
            const qint64 archiveId = db.lastInsertId();
            for (int d = 0; d < m.DiscCount(); ++d) {
                const TDisc &x = *m.Disc(d);
                const QVariantList values { archiveId,           x.DISCNAME,         x.VIDEO_FULLPATH,
                                            x.VIDEO_FILENAME,    x.VIDEO_FILESIZE,   x.VIDEO_CODEC,
                                            x.VIDEO_BITRATE,     x.VIDEO_RESOLUTION, x.VIDEO_ASPECTRATIO,
                                            x.VIDEO_RUNNINGTIME, x.VIDEO_FRAMERATE,  x.AUDIO_CODEC,
                                            x.AUDIO_AVGBITRATE,  x.AUDIO_SAMPLERATE, x.AUDIO_CHANNELS };
                // Converts each disc value to the stored form of its column, in the same order as
                // discNames.
                for (int k = 0; k < values.size(); ++k)
                    disc.bind(k, storedValueFor(discInfos[k], values[k]));
                disc.execute();
                const qint64 discId = db.lastInsertId();
                for (int e = 0; e < x.EpisodeCount(); ++e) {
                    episode.bindAll({ discId, x.Episode(e)->TITLE, x.Episode(e)->PLOT });
                    episode.execute();
                }
            }
            for (int t = 0; t < m.ThumbCount(); ++t) {
                TThumb *shot = m.Thumb(t);
                // Only the file name of PATH is stored; for example, "/a/b/shot1.jpg" is written
                // as "shot1.jpg".
                thumb.bindAll({ archiveId, shot->INFOTEXT, QFileInfo(shot->PATH).fileName() });
                thumb.execute();
                // Writes the new id back into the caller's thumbnail.
                shot->THUMBNAILID = qint32(db.lastInsertId());
            }
            // Gives the caller's movie its new ARCHIVEID.
            m.SetField(fArchiveID, QString::number(archiveId));
            added << archiveId;
        } catch (const std::exception &e) {
            throw EDatabaseError(
                Tr("Movie %1 cannot be written: %2").arg(i + 1).arg(QString::fromUtf8(e.what())));
        }
        // Reports after each movie, for example (1, 250) up to (250, 250); nothing is reported
        // when no function is given.
        if (progress)
            progress(i + 1, total);
    }
    return added;
}

} // namespace catalog
