/*
 * Copies the ticked fields of a script's results into one movie record and then saves that record
 * once. Each text field goes through the movie's setter, and each written id also marks which save
 * parts (cast, plots, soundtracks, links) the save has to touch. The picture is written last, as a
 * file, through a PictureFileWrites batch. That batch is committed after a successful save and
 * rolled back when the save throws.
 */
#include "scripts/multiupdate/ResultWriter.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "media/PictureSave.h"
#include "scripts/ScriptResults.h"
#include "settings/Translation.h"

namespace scripts {

TWriteOutcome WriteResults(catalog::CatalogSession &session, catalog::TMovie &movie,
                           const TScriptResults &results, const catalog::FieldSet &fields)
{
    using namespace catalog;
    TWriteOutcome outcome;
    MovieSaveParts parts;
    bool picture = false;
    // The Picture id is only noted in this loop, so the file is written after every text field has
    // converted. A conversion failure then returns before any picture file exists.
    for (int id : fields.ids()) {
        if (id == fPicture) {
            // Only a picture the results hold is written; none leaves the old one.
            picture = !results.Picture.isNull();
            continue;
        }
        const QString value = results.NewValues.Field(id);
        try {
            movie.SetField(id, value);
        } catch (const EConvertError &) {
            outcome.Reason = Tr("%1: \"%2\" is not a number").arg(FieldCaption(id), value);
            return outcome;
        }
        outcome.Written << id;
        parts.Cast = parts.Cast || id == fCast;
        // Comments shares the plots part with both plot fields, so ticking Comments alone still
        // has that part saved.
        parts.Plots = parts.Plots || id == fPlot_Original || id == fPlot_Translated || id == fComments;
        parts.SoundTracks = parts.SoundTracks || id == fSoundTracks;
        parts.Links = parts.Links || id == fLinks;
    }
    media::PictureFileWrites writes;
    if (picture) {
        const QString folder = session.dataModule().PicturesFolder();
        media::PictureNaming naming;
        naming.title = movie.Field(fOriginal_Title);
        naming.number = movie.Field(fArchiveID).toLongLong();
        QString name, error;
        if (folder.isEmpty() ||
            !media::WriteCover(results.Picture, folder, movie.Field(fPicture), media::kDefaultJpegQuality,
                               naming, writes, name, &error)) {
            outcome.Reason = error.isEmpty() ? Tr("The picture folder is not known.") : error;
            // The ids written so far are dropped, so a caller never sees ids for a movie whose
            // save did not happen, even though those values were already set in memory.
            outcome.Written.clear();
            return outcome;
        }
        movie.SetField(fPicture, name);
        parts.Picture = true;
        outcome.Written << fPicture;
        // The picture id was appended after the loop, so the list is sorted again to keep Written
        // ascending.
        std::sort(outcome.Written.begin(), outcome.Written.end());
    }
    // The list is empty only when the field set was empty, or when it held just Picture and the
    // results had no picture.
    if (outcome.Written.isEmpty()) {
        outcome.Nothing = true;
        outcome.Reason = Tr("There was nothing to write.");
        return outcome;
    }
    try {
        session.saveMovie(movie, parts);
    } catch (const std::exception &e) {
        // Committing only after saveMovie returns, and rolling back here, leaves the picture
        // folder as it was when the database save fails.
        writes.Rollback();
        outcome.Reason = QString::fromUtf8(e.what());
        outcome.Written.clear();
        return outcome;
    }
    writes.Commit();
    outcome.Ok = true;
    return outcome;
}

} // namespace scripts
