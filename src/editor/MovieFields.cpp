/*
 * Holds the editor's static tab and binding tables, and moves field values between a
 * catalog::TMovie and a map of texts keyed by field id. The binding list is the one table the rest
 * walks. EditedFieldIds filters it, and reading, writing and RefusedField all follow that filtered
 * order. Column widths are read from the schema script once, on first use, and cut texts on write.
 * RefusedField tries values on a scratch movie, and TakesPartInExchange narrows the bound ids
 * further for script runs.
 */
#include "editor/MovieFields.h"

#include "catalog/CatalogError.h"
#include "catalog/Movie.h"
#include "catalog/Schema.h"
#include "settings/Translation.h"

#include <QHash>

using namespace catalog;

namespace editor {

const QList<TMovieTabInfo> &MovieTabs()
{
    // Built on the first call. The reference, and any pointer into the list, stay valid for the
    // rest of the program.
    static const QList<TMovieTabInfo> tabs {
        { MovieTab::MovieInfo, "tsMovieInfo", TrNoop("Movie Info") },
        { MovieTab::Cast, "tsCast", TrNoop("Cast") },
        { MovieTab::Pilot, "tsPilot", TrNoop("Pilot && Comments") },
        { MovieTab::DiscAvi, "tsDiscAvi", TrNoop("Disc && Avi") },
        { MovieTab::Soundtrack, "tsSoundtrack", TrNoop("SoundTrack") },
        { MovieTab::Personel, "tsPersonel", TrNoop("Personel && Infos") },
        { MovieTab::Thumbnails, "tsThumbnails", TrNoop("Thumbnails") },
        { MovieTab::Links, "tsLinks", TrNoop("Links") },
    };
    return tabs;
}

const QList<TFieldBinding> &MovieFieldBindings()
{
    using K = FieldControl;
    using T = MovieTab;
    // Row order is tab order, and it is also the order in which fields are read, written and
    // checked. DiscAvi and Thumbnails have no rows, and List is given only for the drop-down
    // kinds.
    static const QList<TFieldBinding> bindings {
        { fMedia_Label, T::MovieInfo, "eMediaLabel", K::Text },
        { fMedia_format, T::MovieInfo, "cFormat", K::PictureBox, DropList::MediaFormat },
        { fMedia, T::MovieInfo, "cMedia", K::PictureBox, DropList::Media },
        { fOriginal_Title, T::MovieInfo, "eMovieTitle", K::TitleBox },
        { fTranslated_Title, T::MovieInfo, "eTranslatedTitle", K::Text },
        { fFormattedTitle, T::MovieInfo, "eFormattedTitle", K::Text },
        { fDirector, T::MovieInfo, "eDirector", K::Text },
        { fWriter, T::MovieInfo, "eWriter", K::Text },
        { fRelease_Date, T::MovieInfo, "dReleaseDate", K::Text },
        { fYear, T::MovieInfo, "lbYear", K::Display },
        { fGenre, T::MovieInfo, "cGenre", K::DropBox, DropList::Genre },
        { fRunning_Time, T::MovieInfo, "eRunningTime", K::Text },
        { fOriginal_Music, T::MovieInfo, "eOriginalMusic", K::Text },
        { fCinematography, T::MovieInfo, "eCinematography", K::Text },
        { fSubtitles, T::MovieInfo, "cSubtitles", K::DropBox, DropList::Subtitle },
        { fWebsite, T::MovieInfo, "eWebsite", K::Text },
        { fRating, T::MovieInfo, "eRating", K::Number },
        { fVotes, T::MovieInfo, "eVotes", K::Integer },
        { fPicture, T::MovieInfo, "imgPicture", K::Picture },
        { fModified_Date, T::MovieInfo, "lb_LastModified", K::Display },
        { fCast, T::Cast, "ListView1", K::CastList },
        { fPlot_Original, T::Pilot, "mPlotOriginal", K::Memo },
        { fPlot_Translated, T::Pilot, "mPlotTranslated", K::Memo },
        { fComments, T::Pilot, "mUserComment", K::Memo },
        { fSoundTracks, T::Soundtrack, "LWSoundTrack", K::SoundList },
        { fPersonel_Rating, T::Personel, "ePersonelRating", K::Number },
        { fRelease_Group, T::Personel, "cReleaseGroup", K::DropBox, DropList::ReleaseGroup },
        { fRelease_Type, T::Personel, "cReleaseType", K::DropBox, DropList::ReleaseType },
        { fDub, T::Personel, "cDub", K::DropBox, DropList::Dub },
        { fCovers, T::Personel, "cCover", K::DropBox, DropList::Cover },
        { fCountry, T::Personel, "cCountry", K::DropBox, DropList::Country },
        { fLanguage, T::Personel, "cLanguage", K::DropBox, DropList::Language },
        { fSource, T::Personel, "cSource", K::DropBox, DropList::Source },
        { fTag, T::Personel, "cTag", K::DropBox, DropList::Tag },
        { fEntry_Date, T::Personel, "dEntryDate", K::Date },
        { fProducer, T::Personel, "eProducer", K::Text },
        { fUser1_Seen, T::Personel, "CheckBox1", K::Check },
        { fUser2_Seen, T::Personel, "CheckBox2", K::Check },
        { fUser3_Seen, T::Personel, "CheckBox3", K::Check },
        { fUser4_Seen, T::Personel, "CheckBox4", K::Check },
        { fUser5_Seen, T::Personel, "CheckBox5", K::Check },
        { fUserText1, T::Personel, "cUserText1", K::Text },
        { fUserText2, T::Personel, "cUserText2", K::Text },
        { fUserLookUp1, T::Personel, "cUserLookup1", K::DropBox, DropList::Lookup1 },
        { fUserLookUp2, T::Personel, "cUserLookup2", K::DropBox, DropList::Lookup2 },
        { fLinks, T::Links, "ListView2", K::LinkList },
    };
    return bindings;
}

const TFieldBinding *FieldBinding(int id)
{
    // A linear search over the 46 rows. An id listed twice would give its first row.
    for (const TFieldBinding &b : MovieFieldBindings())
        if (b.Id == id)
            return &b;
    return nullptr;
}

namespace {

// Column name (as statements write it) -> declared width of the ARCHIVE
// columns, read once from the schema script.
const QHash<QString, int> &ArchiveWidths()
{
    // The lambda runs once, at the first call, so the schema script is read at most once per
    // process.
    static const QHash<QString, int> widths = [] {
        QHash<QString, int> result;
        const SchemaInfo schema = ReadSchemaScript();
        const int archive = int(schema.tables.indexOf(QStringLiteral("ARCHIVE")));
        for (const SchemaColumn &c : schema.columns) {
            if (c.table != archive)
                continue;
            // A descriptor is read as name-type-size, so "NAME-VARCHAR-50" stores NAME -> 50.
            // Another type, a missing or non-numeric size, or a size of 0 or less leaves the
            // column out, and its width then reads as 0.
            const QStringList parts = c.descriptor.split(u'-');
            bool ok = false;
            const int size =
                parts.size() >= 3 && parts.at(1) == QLatin1String("VARCHAR") ? parts.at(2).toInt(&ok) : 0;
            if (ok && size > 0)
                result.insert(parts.at(0), size);
        }
        return result;
    }();
    return widths;
}

} // namespace

int FieldMaxLength(int id)
{
    // Ids outside the ARCHIVE field range have no column. The name is upper-cased for the lookup,
    // so only upper-case schema names are found, and a name not found gives 0, meaning no limit.
    if (id < fArchiveID || id > fLinks)
        return 0;
    return ArchiveWidths().value(MovieColumnOfField(id).toUpper(), 0);
}

QList<int> EditedFieldIds()
{
    QList<int> ids;
    // fYear is a Display control too but is kept, because only the picture kind and the
    // modification date are left out.
    for (const TFieldBinding &b : MovieFieldBindings())
        if (b.Kind != FieldControl::Picture && b.Id != fModified_Date)
            ids << b.Id;
    return ids;
}

TFieldValues ReadMovieFields(const TMovie &movie)
{
    TFieldValues values;
    for (int id : EditedFieldIds())
        values.insert(id, movie.Field(id));
    return values;
}

QList<int> WriteMovieFields(TMovie &movie, const TFieldValues &values)
{
    QList<int> refused;
    // Fields absent from values are left untouched. A refused field does not stop the loop, so
    // every refused id is collected and the later fields are still written.
    for (int id : EditedFieldIds()) {
        const auto it = values.constFind(id);
        if (it == values.constEnd())
            continue;
        const int width = FieldMaxLength(id);
        try {
            // With width 10, a 14-character text is stored as its first 10 characters. Width 0
            // means no cut.
            movie.SetField(id, width > 0 ? it->left(width) : *it);
        } catch (const EConvertError &) {
            refused << id;
        }
    }
    return refused;
}

int RefusedField(const TFieldValues &values, QString *reason)
{
    // A scratch movie takes the values, so no real movie changes. Unlike WriteMovieFields, texts
    // are not cut to width first.
    TMovie probe;
    for (int id : EditedFieldIds()) {
        const auto it = values.constFind(id);
        if (it == values.constEnd())
            continue;
        try {
            probe.SetField(id, *it);
        } catch (const EConvertError &e) {
            if (reason)
                *reason = e.message();
            // Only the first refusal, in edited-field order, is reported.
            return id;
        }
    }
    return 0;
}

bool TakesPartInExchange(int id, Exchange direction)
{
    // The archive id itself, ids past fLinks and ids without a control are never exchanged.
    if (id <= fArchiveID || id > fLinks || !FieldBinding(id))
        return false;
    if (id == fModified_Date || id == fEntry_Date || (id >= fUser1_Seen && id <= fUser5_Seen))
        return false;
    // The picture goes from movie to controls (Set) but is never read back (Get).
    return !(direction == Exchange::Get && id == fPicture);
}

} // namespace editor
