/*
 * Moves a movie between the data module's datasets and a TMovie, and deletes movies by id.
 * LoadMovie turns each ARCHIVE column into text by its field id, then walks DISCS (with EPISODES
 * for each disc) and THUMBNAILS, and leaves those cursors on their first rows. SaveMovie writes
 * the ARCHIVE row, rewrites the discs and, when asked, the thumbnail rows inside one transaction.
 * When that fails it puts back the cursors and the auto-number state. DeleteMoviesById gathers
 * picture and screenshot names, deletes the rows in one transaction, and removes files lying
 * inside their folders only after the commit. The TMM overloads pass the data module's
 * movieDatasets on.
 */
#include "catalog/MovieStore.h"

#include "catalog/AutoNumber.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/Formats.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace catalog {

namespace {

// The movie columns written on every save: every ARCHIVE column of the field
// catalogue but those written only when their editor page changed (picture,
// cast, plots and comments) and the modification date (set by the save).
const std::vector<int> &alwaysWritten()
{
    // Built once, on first use, from MOVIE_FIELDS in its own order; a function-local static is
    // initialised only once even with several threads.
    static const std::vector<int> ids = [] {
        std::vector<int> out;
        for (int id : MOVIE_FIELDS.ids())
            if (id != fPicture && id != fCast && id != fPlot_Original && id != fPlot_Translated &&
                id != fComments && id != fModified_Date)
                out.push_back(id);
        return out;
    }();
    return ids;
}

void setColumn(TDataSet &ds, int id, const QString &text)
{
    // Every column is written from the movie's text for that field, found by the movie-column name
    // of the field id.
    ds.FieldByName(MovieColumnOfField(id)).SetValue(text);
}

void writeArchiveRow(TDataSet &a, const TMovie &m, const MovieSaveParts &parts)
{
    for (int id : alwaysWritten())
        setColumn(a, id, m.Field(id));
    // MODIFIED_DATE is set to today on every save, whatever the movie holds for it.
    a.FieldByName(QStringLiteral("MODIFIED_DATE")).SetValue(QDate::currentDate());
    if (parts.Picture)
        setColumn(a, fPicture, m.Field(fPicture));
    if (parts.Cast)
        setColumn(a, fCast, m.Field(fCast));
    // One flag covers three columns: both plots and the comments are written together.
    if (parts.Plots)
        for (int id : { fPlot_Original, fPlot_Translated, fComments })
            setColumn(a, id, m.Field(id));
    if (parts.SoundTracks)
        setColumn(a, fSoundTracks, m.Field(fSoundTracks));
    if (parts.Links)
        setColumn(a, fLinks, m.Field(fLinks));
}

void saveThumbRows(const MovieDatasets &rows, TMovie &movie)
{
    // Every thumbnail row of the current ARCHIVE row is deleted by its key before the thumbs are
    // written again in movie order.
    rows.archive.Connection().execute(QStringLiteral("DELETE * FROM THUMBNAILS WHERE ARCHIVEID=:ARCHIVEID"),
                                      { rows.archive.CurrentKey() });
    TDataSet &t = rows.thumbnails;
    // Refreshed so the cursor no longer shows the deleted rows before new ones are appended.
    t.Refresh();
    for (int i = 0; i < movie.ThumbCount(); ++i) {
        TThumb *thumb = movie.Thumb(i);
        t.Append();
        t.FieldByName(QStringLiteral("INFOTEXT")).SetValue(thumb->INFOTEXT);
        // Only the file name is stored: a thumb PATH of /a/b/x.jpg is saved as x.jpg.
        t.FieldByName(QStringLiteral("PATH")).SetValue(QFileInfo(thumb->PATH).fileName());
        t.Post();
        // The key is read after Post, so each thumb receives the id of the row just written.
        thumb->THUMBNAILID = qint32(t.CurrentKey());
    }
}

// The file inside `folder` named by a stored name, or empty when the name is
// empty or leads outside the folder.
QString fileInside(const QString &folder, const QString &name)
{
    // A blank name or an unset folder gives nothing, and callers skip an empty path.
    if (name.trimmed().isEmpty() || folder.isEmpty())
        return {};
    const QString base = QDir::cleanPath(folder);
    // cleanPath folds ".." segments: folder /p with name ../x.jpg resolves to /x.jpg and fails the
    // test below. An absolute name such as /etc/x becomes /p/etc/x and stays inside.
    const QString path = QDir::cleanPath(base + u'/' + name);
    // Comparing against base plus a slash keeps a sibling such as /pics2 from matching the folder
    // /pics.
    return path.startsWith(base + u'/') ? path : QString();
}

} // namespace

void LoadMovieFromArchive(TMM &mm, TMovie &movie)
{
    LoadMovie(mm.movieDatasets(), movie);
}

void LoadMovie(const MovieDatasets &rows, TMovie &movie)
{
    // Cleared first so that discs and thumbs from an earlier load do not stay behind.
    movie.Clear();
    TDataSet &a = rows.archive;
    // Each field id from 0 to LastMovieFieldId is read from the ARCHIVE column its id maps to.
    for (int id = 0; id <= LastMovieFieldId; ++id) {
        const TField f = a.FieldByName(MovieColumnOfField(id));
        QString text;
        switch (id) {
        case fArchiveID:
            text = QString::number(f.AsInteger());
            break;
        case fYear:
        case fVotes:
            try {
                // A null year stays empty while null votes become "0"; a value that cannot be
                // converted takes the same fallback.
                text = f.IsNull() ? (id == fYear ? QString() : QStringLiteral("0"))
                                  : QString::number(f.AsInteger());
            } catch (const EConvertError &) {
                text = id == fYear ? QString() : QStringLiteral("0");
            }
            break;
        case fRating:
        case fPersonel_Rating:
            try {
                // A rating that cannot be converted reads as "0".
                text = RatingText(f.AsFloat());
            } catch (const EConvertError &) {
                text = QStringLiteral("0");
            }
            break;
        case fModified_Date:
        case fEntry_Date:
            // Dates are kept as text in the form formatShortDate gives.
            text = formatShortDate(f.AsDateTime().date());
            break;
        case fUser1_Seen:
        case fUser2_Seen:
        case fUser3_Seen:
        case fUser4_Seen:
        case fUser5_Seen:
            // Seen flags are kept as "-1" for true and "0" for false.
            text = f.AsBoolean() ? QStringLiteral("-1") : QStringLiteral("0");
            break;
        default:
            text = f.AsString();
        }
        movie.SetField(id, text);
    }
    TDataSet &d = rows.discs;
    // Every row the DISCS cursor holds becomes a disc, in cursor order.
    for (d.First(); !d.Eof(); d.Next()) {
        TDisc *disc = movie.AddDisc();
        auto s = [&](const char *col) {
            return d.FieldByName(QLatin1String(col)).AsString();
        };
        disc->DISCNAME = s("DISCNAME");
        disc->VIDEO_FULLPATH = s("VIDEO_FULLPATH");
        disc->VIDEO_FILENAME = s("VIDEO_FILENAME");
        try {
            // A size that cannot be read as an integer is stored as 0, and the disc still loads.
            disc->VIDEO_FILESIZE = qint32(d.FieldByName(QStringLiteral("VIDEO_FILESIZE")).AsInteger());
        } catch (const EConvertError &) {
            disc->VIDEO_FILESIZE = 0;
        }
        disc->VIDEO_CODEC = s("VIDEO_CODEC");
        disc->VIDEO_BITRATE = s("VIDEO_BITRATE");
        disc->VIDEO_RESOLUTION = s("VIDEO_RESOLUTION");
        disc->VIDEO_ASPECTRATIO = s("VIDEO_ASPECTRATIO");
        disc->VIDEO_RUNNINGTIME = s("VIDEO_RUNNINGTIME");
        disc->VIDEO_FRAMERATE = s("VIDEO_FRAMERATE");
        disc->AUDIO_CODEC = s("AUDIO_CODEC");
        disc->AUDIO_AVGBITRATE = s("AUDIO_AVGBITRATE");
        disc->AUDIO_SAMPLERATE = s("AUDIO_SAMPLERATE");
        disc->AUDIO_CHANNELS = s("AUDIO_CHANNELS");
        TDataSet &e = rows.episodes;
        // For each disc the EPISODES cursor is read from its first row, as it stands at that
        // moment.
        for (e.First(); !e.Eof(); e.Next()) {
            TEpisode *ep = disc->AddEpisode();
            ep->TITLE = e.FieldByName(QStringLiteral("TITLE")).AsString();
            ep->PLOT = e.FieldByName(QStringLiteral("PLOT")).AsString();
        }
    }
    // The cursors are put back on their first rows so that later readers start from the top.
    d.First();
    TDataSet &t = rows.thumbnails;
    for (t.First(); !t.Eof(); t.Next()) {
        TThumb *thumb = movie.AddThumb();
        thumb->INFOTEXT = t.FieldByName(QStringLiteral("INFOTEXT")).AsString();
        thumb->PATH = t.FieldByName(QStringLiteral("PATH")).AsString();
        // The thumb keeps its row key so that a save can write it back.
        thumb->THUMBNAILID = qint32(t.CurrentKey());
    }
    t.First();
}

void SaveMovieDiscs(TMM &mm, TMovie &movie)
{
    SaveMovieDiscs(mm.movieDatasets(), movie);
}

void SaveMovieDiscs(const MovieDatasets &rows, TMovie &movie)
{
    SqlConnection &db = rows.archive.Connection();
    SqlTransaction tx(db);
    // All disc rows of the current movie are deleted and written anew, so disc keys change on
    // every save.
    db.execute(QStringLiteral("DELETE FROM DISCS WHERE ARCHIVEID=:ARCHIVEID"), { rows.archive.CurrentKey() });
    TDataSet &d = rows.discs;
    // Refreshed so the cursor drops the deleted rows before any are appended.
    d.Refresh();
    for (int i = 0; i < movie.DiscCount(); ++i) {
        const TDisc *disc = movie.Disc(i);
        d.Append();
        auto s = [&](const char *col, const QString &v) {
            d.FieldByName(QLatin1String(col)).SetValue(v);
        };
        s("DISCNAME", disc->DISCNAME);
        s("VIDEO_FULLPATH", disc->VIDEO_FULLPATH);
        s("VIDEO_FILENAME", disc->VIDEO_FILENAME);
        // The size is set as a number, unlike the other disc columns, which are set from text.
        d.FieldByName(QStringLiteral("VIDEO_FILESIZE")).SetValue(disc->VIDEO_FILESIZE);
        s("VIDEO_CODEC", disc->VIDEO_CODEC);
        s("VIDEO_BITRATE", disc->VIDEO_BITRATE);
        s("VIDEO_RESOLUTION", disc->VIDEO_RESOLUTION);
        s("VIDEO_ASPECTRATIO", disc->VIDEO_ASPECTRATIO);
        s("VIDEO_RUNNINGTIME", disc->VIDEO_RUNNINGTIME);
        s("VIDEO_FRAMERATE", disc->VIDEO_FRAMERATE);
        s("AUDIO_CODEC", disc->AUDIO_CODEC);
        s("AUDIO_AVGBITRATE", disc->AUDIO_AVGBITRATE);
        s("AUDIO_SAMPLERATE", disc->AUDIO_SAMPLERATE);
        s("AUDIO_CHANNELS", disc->AUDIO_CHANNELS);
        // The disc row is posted before its episodes are appended, so it exists when they are
        // written.
        d.Post();
        TDataSet &e = rows.episodes;
        for (int k = 0; k < disc->EpisodeCount(); ++k) {
            e.Append();
            e.FieldByName(QStringLiteral("TITLE")).SetValue(disc->Episode(k)->TITLE);
            e.FieldByName(QStringLiteral("PLOT")).SetValue(disc->Episode(k)->PLOT);
            e.Post();
        }
    }
    tx.commit();
}

void SaveMovie(TMM &mm, TMovie &movie, const MovieSaveParts &parts)
{
    SaveMovie(mm.movieDatasets(), movie, parts);
}

void SaveMovie(const MovieDatasets &rows, TMovie &movie, const MovieSaveParts &parts)
{
    TDataSet &a = rows.archive;
    // Insert state marks a new movie; an existing one must be put into Edit before its columns are
    // written.
    const bool isNew = a.GetState() == TDataSet::State::Insert;
    // Taken before the attempt, so that a failed save leaves the ready number as it was.
    const int readyBefore = AutoNumberState.ReadyNumber;
    try {
        SqlTransaction tx(a.Connection());
        if (!isNew)
            a.Edit();
        writeArchiveRow(a, movie, parts);
        a.Post();
        // Discs are rewritten on every save, thumbnail rows only when their page changed.
        SaveMovieDiscs(rows, movie);
        if (parts.Thumbs)
            saveThumbRows(rows, movie);
        tx.commit();
    } catch (...) {
        // The transaction has rolled back: put the datasets back on the rows
        // that exist, and a new movie back into its unsaved state.
        AutoNumberState.ReadyNumber = readyBefore;
        // The detail datasets are cancelled before ARCHIVE; Refresh then reloads what the
        // rolled-back transaction left.
        for (TDataSet *ds : { &rows.episodes, &rows.discs, &rows.thumbnails, &a })
            ds->Cancel();
        a.Refresh();
        if (isNew)
            a.Append();
        throw;
    }
    // Read after Post, so a new movie gets the key just assigned; an existing movie's key is
    // unchanged.
    movie.SetField(fArchiveID, QString::number(a.CurrentKey()));
}

int DeleteMoviesById(TMM &mm, const QList<qint64> &ids, const DeleteOptions &options)
{
    SqlConnection &db = mm.Connection();
    QStringList pictures, thumbs;
    int deleted = 0;
    {
        SqlTransaction tx(db);
        // The three statements are prepared once and reused for each id: bind, step, reset.
        SqlStatement picture =
            db.prepare(QStringLiteral("SELECT PICTURE FROM ARCHIVE WHERE ARCHIVEID=:ARCHIVEID"));
        SqlStatement shots =
            db.prepare(QStringLiteral("SELECT PATH FROM THUMBNAILS WHERE ARCHIVEID=:ARCHIVEID"));
        SqlStatement remove = db.prepare(QStringLiteral("DELETE * FROM ARCHIVE WHERE ARCHIVEID=:ARCHIVEID"));
        for (int i = 0; i < ids.size(); ++i) {
            const qint64 id = ids[i];
            picture.bind(0, id);
            // At most one picture name per movie; an id with no ARCHIVE row adds nothing.
            if (picture.step())
                pictures << picture.text(0);
            picture.reset();
            shots.bind(0, id);
            // All screenshot names of the movie are gathered before its row is deleted.
            while (shots.step())
                thumbs << shots.text(0);
            shots.reset();
            remove.bind(0, id);
            // execute's result is added as the number of rows removed, so an id with no movie adds
            // 0 and a repeated id is counted once.
            deleted += remove.execute();
            // Called inside the transaction after each id: three ids give (1,3), (2,3), (3,3).
            if (options.progress)
                options.progress(i + 1, int(ids.size()));
        }
        tx.commit();
    }
    if (deleted > 0) {
        // A pending insert or edit on the shared ARCHIVE cursor may stand on a deleted movie, so
        // it is dropped and the shared data marked stale.
        if (mm.QArchive.GetState() == TDataSet::State::Insert ||
            mm.QArchive.GetState() == TDataSet::State::Edit)
            mm.QArchive.Cancel();
        mm.MarkSharedStale();
    }
    // The rows are gone for good; now their files. A file that cannot be
    // removed is skipped.
    for (const QString &name : pictures) {
        const QString path = fileInside(mm.PicturesFolder(), name);
        if (!path.isEmpty())
            QFile::remove(path);
    }
    // Each name is checked against the thumbnails folder at this moment; the pause follows every
    // name, including one whose path was rejected.
    for (const QString &name : thumbs) {
        const QString path = fileInside(mm.ThumbnailsFolder(), name);
        if (!path.isEmpty())
            QFile::remove(path);
        if (options.thumbPauseMs > 0)
            QThread::msleep(ulong(options.thumbPauseMs));
    }
    // Only rows removed from ARCHIVE are counted, not detail rows or files.
    return deleted;
}

} // namespace catalog
