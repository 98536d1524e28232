#pragma once

// The one numbering of movie fields: list columns, quick find, card and export
// placeholders, import, reports, scripts and tools all name a field by this id.
// Enumerator names are spelled like the constants scripts see.

namespace catalog {

enum FieldId : int {
    fArchiveID = 0,
    fMedia_Label = 1,
    fMedia_format = 2,
    fMedia = 3,
    fOriginal_Title = 4,
    fTranslated_Title = 5,
    fFormattedTitle = 6,
    fDirector = 7,
    fWriter = 8,
    fRelease_Date = 9,
    fYear = 10,
    fGenre = 11,
    fPlot_Original = 12,
    fPlot_Translated = 13,
    fCast = 14,
    fRunning_Time = 15,
    fCountry = 16,
    fLanguage = 17,
    fOriginal_Music = 18,
    fCinematography = 19,
    fRating = 20,
    fVotes = 21,
    fWebsite = 22,
    fPicture = 23,
    fComments = 24,
    fPersonel_Rating = 25,
    fModified_Date = 26,
    fRelease_Group = 27,
    fRelease_Type = 28,
    fSubtitles = 29,
    fUser1_Seen = 30,
    fUser2_Seen = 31,
    fUser3_Seen = 32,
    fUser4_Seen = 33,
    fUser5_Seen = 34,
    fDub = 35,
    fCovers = 36,
    fSource = 37,
    fTag = 38,
    fEntry_Date = 39,
    fUserLookUp1 = 40,
    fUserLookUp2 = 41,
    fUserText1 = 42,
    fUserText2 = 43,
    fProducer = 44,
    fSoundTracks = 45,
    fLinks = 46,
    fDiscName = 47,
    fVideo_FullPath = 48,
    fVideo_Filename = 49,
    fVideo_Filesize = 50,
    fVideo_Codec = 51,
    fVideo_Bitrate = 52,
    fVideo_Resolution = 53,
    fVideo_AspectRatio = 54,
    fVideo_Runningtime = 55,
    fVideo_Framerate = 56,
    fAudio_Codec = 57,
    fAudio_AvgBitrate = 58,
    fAudio_SampleRate = 59,
    fAudio_Channels = 60,
    fInfoText = 61,
    fPath = 62,
    fCdCount = 63,
    fDatabasePath = 64,
    fPicturePath = 65,
    fAppPath = 66,
    fThumbnailPath = 67,
    fUser1 = 68,
    fUser2 = 69,
    fUser3 = 70,
    fUser4 = 71,
    fUser5 = 72,
    fCast_Actor = 73,
    fCast_Character = 74,
    fRating_star5 = 75,
    fRating_star10 = 76,
};

constexpr int FieldIdCount = 77;
constexpr int FirstMovieFieldId = fArchiveID; // 0..46: ARCHIVE columns
constexpr int LastMovieFieldId = fLinks;
constexpr int FirstDiscFieldId = fDiscName; // 47..60: DISCS columns
constexpr int LastDiscFieldId = fAudio_Channels;
constexpr int FirstComputedFieldId = fCdCount; // 63..76: computed, no column

constexpr bool isValidFieldId(int id)
{
    return id >= 0 && id < FieldIdCount;
}

} // namespace catalog
