#pragma once

// Technical data of a video file, read with libmediainfo, as the display
// texts the DISCS columns keep. The file is opened by us and handed to the
// library as a byte stream (its own path conversion follows the process
// locale and misses names outside it); only regular files are read (a FIFO
// would block for ever). A file that cannot be read, or has no such stream,
// gives empty texts (size 0, resolution "x"); a read never fails.
//
// Each column gets the same kind of text whatever the library's version
// calls it:
//   size           the file's size (as the library's FileSize), whole megabytes (halves upward)
//   running time   general Duration/String2 ("1 h 32 min"), else PlayTime_String2
//   video codec    video Codec_String, else Format/String, else Format
//   video bitrate  video BitRate/String, else BitRate_Nominal/String
//   resolution     video Width + "x" + Height
//   aspect ratio   video DisplayAspectRatio/String, else AspectRatio/String
//   frame rate     video FrameRate (a number text)
//   audio codec    audio Codec_String, else Format/String, else Format (PCM
//                  has no codec string)
//   audio bitrate  audio BitRate/String
//   sample rate    audio SamplingRate/String
//   channels       audio Channel(s) (a number text)

#include <QString>
#include <functional>

namespace media {

struct MediaValues
{
    QString fullPath, fileName;
    qint64 fileSizeMB = 0;
    QString runningTime;
    QString videoCodec, videoBitrate, resolution = QStringLiteral("x"), aspectRatio, frameRate;
    QString audioCodec, audioBitrate, sampleRate, channels;
};

// `step` is told after each stage of the read (for a progress window).
// `nativePath`, when given, holds the bytes the system knows the file by (a
// name that is not UTF-8, found by the folder walker); `path` is then only
// what the disc shows.
MediaValues readMediaValues(const QString &path, const std::function<void()> &step = {},
                            const QByteArray &nativePath = {});

} // namespace media
