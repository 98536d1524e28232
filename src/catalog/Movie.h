#pragma once

#include "catalog/FieldIds.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace catalog {

struct TEpisode
{
    QString TITLE;
    QString PLOT;
};

// One disc or video file of a movie; owns its episodes.
struct TDisc
{
    std::vector<std::unique_ptr<TEpisode>> Episodes;
    QString DISCNAME, VIDEO_FULLPATH, VIDEO_FILENAME;
    qint32 VIDEO_FILESIZE = 0; // megabytes
    QString VIDEO_CODEC, VIDEO_BITRATE, VIDEO_RESOLUTION, VIDEO_ASPECTRATIO, VIDEO_RUNNINGTIME,
        VIDEO_FRAMERATE, AUDIO_CODEC, AUDIO_AVGBITRATE, AUDIO_SAMPLERATE, AUDIO_CHANNELS;

    TEpisode *AddEpisode();
    TEpisode *Episode(int index) const { return Episodes.at(size_t(index)).get(); }
    int EpisodeCount() const { return int(Episodes.size()); }
    void RemoveEpisode(int index);
};

// A screenshot: the file name in the thumbnails folder (or, before it is
// stored, the path of the image it came from) and its key (0 or -1 when new).
struct TThumb
{
    QString INFOTEXT;
    QString PATH;
    qint32 THUMBNAILID = 0;
};

// One movie in memory: every value is text, read and written by field id
// 0..46; it owns its discs and thumbs.
class TMovie
{
public:
    TMovie() { Clear(); }

    // The text of a field id 0..46; false (and `text` untouched) for others.
    bool GetField(int id, QString &text) const;
    QString Field(int id) const;
    // Stores a text, normalising running time (15), ratings (20, 25) and votes
    // (21). A rating that is no number raises EConvertError; other ids are ignored.
    void SetField(int id, const QString &text);
    void Clear();

    TDisc *AddDisc();
    TDisc *Disc(int index) const { return m_discs.at(size_t(index)).get(); }
    int DiscCount() const { return int(m_discs.size()); }
    void RemoveDisc(int index);

    TThumb *AddThumb();
    TThumb *Thumb(int index) const { return m_thumbs.at(size_t(index)).get(); }
    int ThumbCount() const { return int(m_thumbs.size()); }
    void RemoveThumb(int index);

private:
    std::array<QString, LastMovieFieldId + 1> m_fields;
    std::vector<std::unique_ptr<TDisc>> m_discs;
    std::vector<std::unique_ptr<TThumb>> m_thumbs;
};

// Running time as whole minutes ("1.30" gives "90", "95 min" gives "95").
QString NormaliseRunningTime(const QString &text);
// A rating in its shortest comma-decimal form ("7.30" gives "7,3"); EConvertError when no number.
QString NormaliseRating(const QString &text);
// The digits of a count ("12,345" gives "12345"; none gives "0").
QString NormaliseVotes(const QString &text);

// A stored rating as TMovie holds it: two significant digits, one decimal,
// then NormaliseRating (7.25 gives "7,3", 10 gives "10").
QString RatingText(double value);

// The ARCHIVE column of each field id 0..46 (as written in statements,
// reserved words in brackets).
QString MovieColumnOfField(int id);

} // namespace catalog
