/*
 * Holds the fixed catalogue of fields, each identified by its index in one table that gives its
 * translatable caption, database column, template placeholder and script constant. Lookups run
 * both ways: by id, with empty results for ids outside the table, and by column or placeholder
 * name, ignoring case. FieldSet is a bitset over those ids, and the named groups such as the
 * movie, disc, sorting and exchange fields are built from it. The file also maps declared SQL
 * column types to short type words and formats ratings, file sizes and star images for display.
 */
#include "catalog/FieldCatalogue.h"

#include "settings/Translation.h"

#include <array>
#include <cmath>

namespace catalog {

namespace {

// Indexed by field id. Column 67 is spelled THUMBNAILSPATH while its
// placeholder is $THUMBNAILPATH, and the columns of 75 and 76 hold a blank:
// stored templates and settings rely on these spellings.
constexpr std::array<FieldInfo, kFieldCount> kFields { {
    { TrNoop("ArchiveID"), "ARCHIVEID", "$ARCHIVEID", "fArchiveID" },
    { TrNoop("Media Label"), "MEDIA_LABEL", "$MEDIA_LABEL", "fMedia_Label" },
    { TrNoop("Media Format"), "MEDIA_FORMAT", "$MEDIA_FORMAT", "fMedia_format" },
    { TrNoop("Media"), "MEDIA", "$MEDIA", "fMedia" },
    { TrNoop("Original Title"), "ORIGINAL_TITLE", "$ORIGINAL_TITLE", "fOriginal_Title" },
    { TrNoop("Translated Title"), "TRANSLATED_TITLE", "$TRANSLATED_TITLE", "fTranslated_Title" },
    { TrNoop("Formatted Title"), "FORMATTEDTITLE", "$FORMATTEDTITLE", "fFormattedTitle" },
    { TrNoop("Director"), "DIRECTOR", "$DIRECTOR", "fDirector" },
    { TrNoop("Writer"), "WRITER", "$WRITER", "fWriter" },
    { TrNoop("Release Date"), "RELEASE_DATE", "$RELEASE_DATE", "fRelease_Date" },
    { TrNoop("Year"), "YEAR", "$YEAR", "fYear" },
    { TrNoop("Genre"), "GENRE", "$GENRE", "fGenre" },
    { TrNoop("Plot Original"), "PLOT_ORIGINAL", "$PLOT_ORIGINAL", "fPlot_Original" },
    { TrNoop("Plot Translated"), "PLOT_TRANSLATED", "$PLOT_TRANSLATED", "fPlot_Translated" },
    { TrNoop("Cast"), "CAST", "$CAST", "fCast" },
    { TrNoop("Running Time"), "RUNNING_TIME", "$RUNNING_TIME", "fRunning_Time" },
    { TrNoop("Country"), "COUNTRY", "$COUNTRY", "fCountry" },
    { TrNoop("Language"), "LANGUAGE", "$LANGUAGE", "fLanguage" },
    { TrNoop("Original Music"), "ORIGINAL_MUSIC", "$ORIGINAL_MUSIC", "fOriginal_Music" },
    { TrNoop("Cinematography"), "CINEMATOGRAPHY", "$CINEMATOGRAPHY", "fCinematography" },
    { TrNoop("Rating"), "RATING", "$RATING", "fRating" },
    { TrNoop("Votes"), "VOTES", "$VOTES", "fVotes" },
    { TrNoop("Website"), "WEBSITE", "$WEBSITE", "fWebsite" },
    { TrNoop("Picture"), "PICTURE", "$PICTURE", "fPicture" },
    { TrNoop("Comments"), "COMMENTS", "$COMMENTS", "fComments" },
    { TrNoop("Personel Rating"), "PERSONEL_RATING", "$PERSONEL_RATING", "fPersonel_Rating" },
    { TrNoop("Modified Date"), "MODIFIED_DATE", "$MODIFIED_DATE", "fModified_Date" },
    { TrNoop("Release Group"), "RELEASE_GROUP", "$RELEASE_GROUP", "fRelease_Group" },
    { TrNoop("Release Type"), "RELEASE_TYPE", "$RELEASE_TYPE", "fRelease_Type" },
    { TrNoop("Subtitles"), "SUBTITLES", "$SUBTITLES", "fSubtitles" },
    { TrNoop("User1 Seen"), "USER1_SEEN", "$USER1_SEEN", "fUser1_Seen" },
    { TrNoop("User2 Seen"), "USER2_SEEN", "$USER2_SEEN", "fUser2_Seen" },
    { TrNoop("User3 Seen"), "USER3_SEEN", "$USER3_SEEN", "fUser3_Seen" },
    { TrNoop("User4 Seen"), "USER4_SEEN", "$USER4_SEEN", "fUser4_Seen" },
    { TrNoop("User5 Seen"), "USER5_SEEN", "$USER5_SEEN", "fUser5_Seen" },
    { TrNoop("Dub"), "DUB", "$DUB", "fDub" },
    { TrNoop("Covers"), "COVERS", "$COVERS", "fCovers" },
    { TrNoop("Source"), "SOURCE", "$SOURCE", "fSource" },
    { TrNoop("Tag"), "TAG", "$TAG", "fTag" },
    { TrNoop("Entry Date"), "ENTRY_DATE", "$ENTRY_DATE", "fEntry_Date" },
    { TrNoop("UserLookUp 1"), "USERLOOKUP1", "$USERLOOKUP1", "fUserLookUp1" },
    { TrNoop("UserLookUp 2"), "USERLOOKUP2", "$USERLOOKUP2", "fUserLookUp2" },
    { TrNoop("UserText 1"), "USERTEXT1", "$USERTEXT1", "fUserText1" },
    { TrNoop("UserText 2"), "USERTEXT2", "$USERTEXT2", "fUserText2" },
    { TrNoop("Producer"), "PRODUCER", "$PRODUCER", "fProducer" },
    { TrNoop("Sound Tracks"), "SOUNDTRACKS", "$SOUNDTRACKS", "fSoundTracks" },
    { TrNoop("Links"), "LINKS", "$LINKS", "fLinks" },
    { TrNoop("Disc Name"), "DISCNAME", "$DISCNAME", "fDiscName" },
    { TrNoop("FullPath"), "VIDEO_FULLPATH", "$VIDEO_FULLPATH", "fVideo_FullPath" },
    { TrNoop("Filename"), "VIDEO_FILENAME", "$VIDEO_FILENAME", "fVideo_Filename" },
    { TrNoop("Filesize"), "VIDEO_FILESIZE", "$VIDEO_FILESIZE", "fVideo_Filesize" },
    { TrNoop("Video Codec"), "VIDEO_CODEC", "$VIDEO_CODEC", "fVideo_Codec" },
    { TrNoop("Bitrate"), "VIDEO_BITRATE", "$VIDEO_BITRATE", "fVideo_Bitrate" },
    { TrNoop("Resolution"), "VIDEO_RESOLUTION", "$VIDEO_RESOLUTION", "fVideo_Resolution" },
    { TrNoop("Display Aspect ratio"), "VIDEO_ASPECTRATIO", "$VIDEO_ASPECTRATIO", "fVideo_AspectRatio" },
    { TrNoop("Runningtime"), "VIDEO_RUNNINGTIME", "$VIDEO_RUNNINGTIME", "fVideo_Runningtime" },
    { TrNoop("Framerate"), "VIDEO_FRAMERATE", "$VIDEO_FRAMERATE", "fVideo_Framerate" },
    { TrNoop("Audio Codec"), "AUDIO_CODEC", "$AUDIO_CODEC", "fAudio_Codec" },
    { TrNoop("AvgBitrate"), "AUDIO_AVGBITRATE", "$AUDIO_AVGBITRATE", "fAudio_AvgBitrate" },
    { TrNoop("SampleRate"), "AUDIO_SAMPLERATE", "$AUDIO_SAMPLERATE", "fAudio_SampleRate" },
    { TrNoop("Channels"), "AUDIO_CHANNELS", "$AUDIO_CHANNELS", "fAudio_Channels" },
    { TrNoop("Info Text"), "INFOTEXT", "$THUMB_INFOTEXT", "fInfoText" },
    { TrNoop("Path"), "PATH", "$THUMB_PATH", "fPath" },
    { TrNoop("Cd Count"), "CDCOUNT", "$CDCOUNT", "fCdCount" },
    { TrNoop("Database Path"), "DATABASEPATH", "$DATABASEPATH", "fDatabasePath" },
    { TrNoop("Picture Path"), "PICTUREPATH", "$PICTUREPATH", "fPicturePath" },
    { TrNoop("Application Path"), "APPPATH", "$APPPATH", "fAppPath" },
    { TrNoop("Thumbnail Path"), "THUMBNAILSPATH", "$THUMBNAILPATH", "fThumbnailPath" },
    { TrNoop("User 1"), "USER1", "$USER1", "fUser1" },
    { TrNoop("User 2"), "USER2", "$USER2", "fUser2" },
    { TrNoop("User 3"), "USER3", "$USER3", "fUser3" },
    { TrNoop("User 4"), "USER4", "$USER4", "fUser4" },
    { TrNoop("User 5"), "USER5", "$USER5", "fUser5" },
    { TrNoop("Cast Actor"), "CAST_ACTOR", "$CAST_ACTOR", "fCast_Actor" },
    { TrNoop("Cast Character"), "CAST_CHARACTER", "$CAST_CHARACTER", "fCast_Character" },
    { TrNoop("Rating Star5"), "RATING STAR5", "$RATING_STAR5", "fRating_star5" },
    { TrNoop("Rating Star10"), "RATING STAR10", "$RATING_STAR10", "fRating_star10" },
} };

// Returned for ids outside the table, so the lookups below yield empty strings instead of reading
// past the array.
const FieldInfo kNoField { "", "", "", "" };

// Linear scan over one chosen string of each entry, ignoring case; the first id whose string
// matches is returned, and -1 when none does.
int findByName(QStringView name, const char *FieldInfo::*member)
{
    for (int id = 0; id < kFieldCount; ++id) {
        if (name.compare(QLatin1String(kFields[static_cast<size_t>(id)].*member), Qt::CaseInsensitive) == 0)
            return id;
    }
    return -1;
}

// Rounds halves to the even neighbour, as the star rules ask.
double roundHalfEven(double v)
{
    // std::nearbyint follows the current floating-point rounding mode, which rounds to
    // nearest-even by default: 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

} // namespace

bool isValidField(int id)
{
    return id >= 0 && id < kFieldCount;
}

const FieldInfo &fieldInfo(int id)
{
    return isValidField(id) ? kFields[static_cast<size_t>(id)] : kNoField;
}

QString FieldCaption(int id)
{
    // Captions are kept untranslated in the table and passed through Tr on each call; an invalid
    // id gives an empty string.
    return isValidField(id) ? Tr(fieldInfo(id).caption) : QString();
}
QString FieldColumn(int id)
{
    return QString::fromLatin1(fieldInfo(id).column);
}
QString FieldPlaceholder(int id)
{
    return QString::fromLatin1(fieldInfo(id).placeholder);
}
QString FieldScriptConstant(int id)
{
    return QString::fromLatin1(fieldInfo(id).scriptConstant);
}

// Matches the whole column name, ignoring case: "year" gives 10, while "YEAR " with a trailing
// space gives -1.
int FieldIdByColumn(QStringView column)
{
    return findByName(column, &FieldInfo::column);
}
// The placeholder includes its leading $, so "$YEAR" gives 10 and "YEAR" gives -1.
int FieldIdByPlaceholder(QStringView placeholder)
{
    return findByName(placeholder, &FieldInfo::placeholder);
}

FieldSet::FieldSet(std::initializer_list<int> ids)
{
    for (int id : ids) {
        // Ids outside the table are skipped rather than rejected.
        if (id >= 0 && id < kFieldCount)
            m_bits.set(static_cast<size_t>(id));
    }
}

FieldSet FieldSet::range(int first, int last)
{
    FieldSet s;
    // Clamps to the table: a negative first starts at 0, a last past the end stops at the final
    // id, and first greater than last gives an empty set.
    for (int id = std::max(first, 0); id <= last && id < kFieldCount; ++id)
        s.m_bits.set(static_cast<size_t>(id));
    return s;
}

FieldSet FieldSet::operator|(const FieldSet &other) const
{
    FieldSet s;
    s.m_bits = m_bits | other.m_bits;
    return s;
}

std::vector<int> FieldSet::ids() const
{
    std::vector<int> out;
    // Ids come out in ascending order.
    for (int id = 0; id < kFieldCount; ++id) {
        if (contains(id))
            out.push_back(id);
    }
    return out;
}

// Every id in the table, 0 through 76.
const FieldSet ALL_FIELDS = FieldSet::range(0, 76);
// Media Label (1) through Producer (44), which leaves out ArchiveID and every id from Sound Tracks
// on.
const FieldSet MOVIE_FIELDS = FieldSet::range(1, 44);
// Disc Name (47) through audio Channels (60).
const FieldSet DISC_FIELDS = FieldSet::range(47, 60);
const FieldSet THUMB_FIELDS { 61, 62 };
// Cd Count (63) through Rating Star10 (76), the entries after the two thumbnail fields.
const FieldSet COMPUTED_FIELDS = FieldSet::range(63, 76);
const FieldSet QUICKFIND_FIELDS { 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 14, 15, 37, 38 };
const FieldSet SORT_FIELDS { 1, 2, 3, 4, 5, 7, 9, 10, 11, 15, 16, 17, 20, 25, 27, 28 };
// The movie and disc groups plus Cd Count; Sound Tracks, Links, the thumbnail fields and the other
// computed fields are left out.
const FieldSet EXCHANGE_FIELDS = FieldSet::range(1, 44) | FieldSet::range(47, 60) | FieldSet { 63 };
// Original Title through Comments, then Producer, Sound Tracks and Links.
const FieldSet SCRIPT_FIELDS = FieldSet::range(4, 24) | FieldSet { 44, 45, 46 };
// Original and Translated Title, plus the four path fields from Database Path through Thumbnail
// Path.
const FieldSet TOOL_FIELDS { 4, 5, 64, 65, 66, 67 };

// Compares the whole declared type against the list, ignoring case, so a type with a length such
// as "VARCHAR(255)" finds no match and gives an empty string.
QString SqlTypeName(QStringView declaredType)
{
    struct Map
    {
        const char *declared;
        const char *word;
    };
    static constexpr Map kMap[] = {
        { "VARCHAR", "TEXT" },      { "TEXT", "TEXT" },
        { "SMALLINT", "SMALLINT" }, { "INTEGER", "INT" },
        { "INT", "INT" },           { "WORD", "WORD" },
        { "BIT", "BOOL" },          { "FLOAT", "FLOAT" },
        { "DOUBLE", "FLOAT" },      { "CURRENCY", "CURRENCY" },
        { "DATETIME", "DATE" },     { "DATE", "DATE" },
        { "COUNTER", "COUNTER" },   { "LONGBINARY", "LONGBINARY" },
        { "LONGCHAR", "LONGCHAR" }, { "MEMO", "LONGCHAR" },
    };
    for (const Map &m : kMap) {
        if (declaredType.compare(QLatin1String(m.declared), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.word);
    }
    return QString();
}

QString FormatRating(double value, const QLocale &locale)
{
    // Two significant digits (halves away from zero on the decimal value, so
    // 7.25 gives 7.3), then written with one decimal (10 gives 10.0).
    long double v = value;
    if (v != 0) {
        // The decimal exponent sets the rounding step: 12.5 gives exponent 1 and scale 1, so it
        // rounds to 13 and reads 13.0; 0.734 gives exponent -1 and scale 100, so it rounds to 0.73
        // and reads 0.7. Zero is skipped because its logarithm is not finite.
        const int magnitude = int(std::floor(std::log10(std::fabs(value))));
        const long double scale = std::pow(10.0L, 1 - magnitude);
        v = std::round(v * scale) / scale;
    }
    return locale.toString(double(v), 'f', 1);
}

QString FormatFileSizeMB(qint64 megabytes, const QLocale &locale)
{
    // Sizes from 1024 MB up are shown in GB with two decimals (1536 gives 1.50 GB, with the
    // locale's separator); smaller sizes are shown as whole MB, so 700 gives 700 MB.
    if (megabytes >= 1024)
        return locale.toString(double(megabytes) / 1024.0, 'f', 2) + QStringLiteral(" GB");
    return locale.toString(double(megabytes), 'f', 0) + QStringLiteral(" MB");
}

QString RatingStars(double rating, int scale)
{
    // A scale other than 5 draws ten stars. For five stars the rating is rounded to a whole number
    // and then halved, so 7 gives 3.5 and 6.5 gives 3. For ten stars it is rounded to the nearest
    // half, so 7.3 gives 7.5.
    const int count = scale == 5 ? 5 : 10;
    const double v = count == 5 ? roundHalfEven(rating) / 2.0 : roundHalfEven(rating / 0.5) * 0.5;
    QString html;
    // Stars below the value are lit, the star whose half-point equals the value is drawn half, and
    // the rest are gray: 3.5 on five stars draws three lit, one half and one gray.
    for (int i = 0; i < count; ++i) {
        if (v == i + 0.5)
            html += QStringLiteral("<img src=\"star_half.png\" border=\"0\">");
        else if (i >= v)
            html += QStringLiteral("<img src=\"star_gray.png\" border=\"0\">");
        else
            html += QStringLiteral("<img src=\"star_light.png\" border=\"0\">");
    }
    return html;
}

} // namespace catalog
