#include "media/MediaReader.h"

#include "media/FolderWalker.h"
#include "media/MediaNames.h"

#include <MediaInfo/MediaInfo.h>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace media {

namespace {

using MediaInfoLib::MediaInfo;
using MediaInfoLib::stream_t;

QString get(MediaInfo &mi, stream_t kind, const wchar_t *parameter)
{
    return QString::fromStdWString(mi.Get(kind, 0, parameter));
}

// The first of the names that gives a text.
QString first(MediaInfo &mi, stream_t kind, std::initializer_list<const wchar_t *> names)
{
    for (const wchar_t *name : names) {
        const QString v = get(mi, kind, name);
        if (!v.isEmpty())
            return v;
    }
    return {};
}

// Feeds the file to the library, following its requests to seek, until it
// has what it needs, or gives up on a file it does not recognise.
bool parse(MediaInfo &mi, QFile &file)
{
    const qint64 size = file.size();
    mi.Open_Buffer_Init(ZenLib::int64u(size), 0);
    std::vector<ZenLib::int8u> buffer(64 * 1024);
    // A bound on the bytes handed over: the library reads headers and a few
    // frames, never the whole of a large file.
    qint64 budget = 64LL * 1024 * 1024;
    while (budget > 0) {
        const qint64 n = file.read(reinterpret_cast<char *>(buffer.data()), qint64(buffer.size()));
        if (n <= 0)
            break;
        budget -= n;
        const size_t status = mi.Open_Buffer_Continue(buffer.data(), size_t(n));
        if (status & 0x08) // finished
            break;
        // Nothing recognised in the first 256 KB: not a media file worth more reading.
        if (!(status & 0x01) && file.pos() >= 256 * 1024)
            break;
        const ZenLib::int64u seekTo = mi.Open_Buffer_Continue_GoTo_Get();
        if (seekTo != ZenLib::int64u(-1)) {
            if (!file.seek(qint64(seekTo)))
                break;
            mi.Open_Buffer_Init(ZenLib::int64u(size), seekTo);
        }
    }
    mi.Open_Buffer_Finalize();
    return true;
}

} // namespace

MediaValues readMediaValues(const QString &path, const std::function<void()> &step,
                            const QByteArray &nativePath)
{
    auto tick = [&] {
        if (step)
            step();
    };
    MediaValues v;
    v.fullPath = path;
    // Regular files only (also behind a link): a pipe or a device would block
    // or never end. Opened by its bytes, so any name opens; the path may be
    // the stored form of a name that is not UTF-8, whose file name shows
    // readably.
    const QByteArray bytes = nativePath.isEmpty() ? nativePathOf(path) : nativePath;
    v.fileName = QFileInfo(nativePath.isEmpty() ? readableName(bytes) : path).fileName();
    struct stat st;
    if (::stat(bytes.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return v;
    const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return v;
    }
    MediaInfo mi;
    tick();
    parse(mi, file);
    tick();
    // The size the system gives, also for a file the library does not recognise.
    v.fileSizeMB = megabytesOf(qint64(st.st_size));
    v.runningTime = first(mi, MediaInfoLib::Stream_General, { L"Duration/String2", L"PlayTime_String2" });
    tick();
    v.videoCodec = first(mi, MediaInfoLib::Stream_Video, { L"Codec_String", L"Format/String", L"Format" });
    tick();
    v.videoBitrate = first(mi, MediaInfoLib::Stream_Video, { L"BitRate/String", L"BitRate_Nominal/String" });
    tick();
    v.resolution =
        get(mi, MediaInfoLib::Stream_Video, L"Width") + u'x' + get(mi, MediaInfoLib::Stream_Video, L"Height");
    tick();
    v.aspectRatio =
        first(mi, MediaInfoLib::Stream_Video, { L"DisplayAspectRatio/String", L"AspectRatio/String" });
    tick();
    v.frameRate = get(mi, MediaInfoLib::Stream_Video, L"FrameRate");
    tick();
    v.audioCodec = first(mi, MediaInfoLib::Stream_Audio, { L"Codec_String", L"Format/String", L"Format" });
    tick();
    v.audioBitrate = first(mi, MediaInfoLib::Stream_Audio, { L"BitRate/String", L"BitRate_Nominal/String" });
    tick();
    v.sampleRate = get(mi, MediaInfoLib::Stream_Audio, L"SamplingRate/String");
    tick();
    v.channels = first(mi, MediaInfoLib::Stream_Audio, { L"Channel(s)", L"Channels" });
    tick();
    mi.Close();
    tick();
    return v;
}

} // namespace media
