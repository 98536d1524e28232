// Technical data of media files and what their names tell.

#include "media/FolderWalker.h"
#include "media/MediaNames.h"
#include "media/MediaReader.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace media;

namespace {

// One second of a 440 Hz tone, 16-bit stereo PCM at 44.1 kHz, as a WAV file.
QByteArray toneWav()
{
    // One second at 44.1 kHz gives 44100 frames; with 2 channels of 2 bytes each the data chunk is
    // 44100 × 4 = 176400 bytes.
    const int rate = 44100, channels = 2, samples = rate;
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        // An amplitude of 8000 stays well inside the qint16 range, so the cast never wraps.
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        for (int c = 0; c < channels; ++c) {
            // Each sample is written low byte first, as WAV requires, and repeated for both
            // channels so left and right carry the same tone.
            data.append(char(v & 0xff));
            data.append(char((v >> 8) & 0xff));
        }
    }
    QByteArray wav;
    auto u32 = [&](quint32 x) {
        char b[4];
        qToLittleEndian(x, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 x) {
        char b[2];
        qToLittleEndian(x, b);
        wav.append(b, 2);
    };
    wav.append("RIFF");
    // The RIFF size counts everything after its own 8-byte header: the remaining 36 header bytes
    // plus the data, so 36 + 176400 = 176436.
    u32(quint32(36 + data.size()));
    wav.append("WAVEfmt ");
    // A 16-byte fmt chunk with format tag 1 marks plain PCM, which the reader is expected to
    // report as "PCM".
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    // Byte rate is rate × channels × 2 bytes = 176400, and the block align written next is 4 bytes
    // per frame.
    u32(rate * channels * 2);
    u16(channels * 2);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    return wav + data;
}

} // namespace

TEST(MediaReaderTest, AudioOnlyFileGivesAudioValuesAndEmptyVideo)
{
    testsupport::TempDir dir;
    // A name outside the C locale's characters is read as well.
    const QString path = dir.write(QStringLiteral("Ağaçlı Yol.wav"), toneWav());
    // Counts progress callbacks so the number of steps the reader reports can be checked.
    int steps = 0;
    const MediaValues v = readMediaValues(path, [&] { ++steps; });
    EXPECT_EQ(v.fileName, QStringLiteral("Ağaçlı Yol.wav"));
    EXPECT_EQ(v.fullPath, path);
    EXPECT_EQ(v.audioCodec, QStringLiteral("PCM"));
    EXPECT_EQ(v.channels, QStringLiteral("2"));
    EXPECT_TRUE(v.sampleRate.startsWith(QStringLiteral("44.1"))) << v.sampleRate.toStdString();
    EXPECT_FALSE(v.audioBitrate.isEmpty());
    EXPECT_FALSE(v.runningTime.isEmpty());
    EXPECT_TRUE(v.videoCodec.isEmpty());
    // With no video stream, width and height are both empty, so the joined resolution is just the
    // separator "x".
    EXPECT_EQ(v.resolution, QStringLiteral("x"));
    // The file is 176444 bytes, about 0.17 MB, which rounds to 0.
    EXPECT_EQ(v.fileSizeMB, 0);
    EXPECT_EQ(steps, 13);
}

TEST(MediaReaderTest, BrokenEmptyMissingAndSpecialFilesGiveEmptyValues)
{
    testsupport::TempDir dir;
    // Three megabytes of seeded random bytes: no media header, yet the size must still be reported
    // as 3 MB.
    QByteArray random(3 * 1048576, '\0');
    QRandomGenerator rng(7);
    for (char &c : random)
        c = char(rng.bounded(256));
    const QString fifo = dir.file(QStringLiteral("pipe.avi"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        QString path;
        qint64 megabytes;
    } cases[] = {
        { dir.write(QStringLiteral("random.avi"), random), 3 },
        { dir.write(QStringLiteral("empty.avi"), {}), 0 },
        { dir.write(QStringLiteral("cut.wav"), toneWav().left(30)), 0 },
        { dir.file(QStringLiteral("missing.avi")), 0 },
        { fifo, 0 }, // would block for ever if opened
        { dir.path(), 0 },
    };
    // Every case, whether random, empty, truncated inside the fmt chunk, missing, a pipe or a
    // folder, must return without blocking and leave the video fields empty.
    for (const auto &c : cases) {
        const MediaValues v = readMediaValues(c.path);
        EXPECT_EQ(v.fileSizeMB, c.megabytes) << c.path.toStdString();
        EXPECT_TRUE(v.videoCodec.isEmpty()) << c.path.toStdString();
        EXPECT_EQ(v.resolution, QStringLiteral("x")) << c.path.toStdString();
    }
}

TEST(MediaNamesTest, TitlesReleaseGroupsSizesAndExtensions)
{
    // The first suggestion comes from the folder name with underscores turned into spaces; the
    // second comes from the file's base name with dots turned into spaces.
    EXPECT_EQ(titleSuggestions(QStringLiteral("F:\\Movies\\The_Matrix\\the.matrix.1999.avi")),
              (QStringList { QStringLiteral("The Matrix"), QStringLiteral("the matrix 1999") }));
    EXPECT_EQ(titleSuggestions(QStringLiteral("/films/Metropolis (1927)/metropolis_1927.mkv")),
              (QStringList { QStringLiteral("Metropolis (1927)"), QStringLiteral("metropolis 1927") }));
    // A file directly under a drive root has no folder to name it, so the first suggestion is
    // empty.
    EXPECT_EQ(titleSuggestions(QStringLiteral("F:\\movie.avi")).first(), QString());
    const QStringList groups = { QStringLiteral("FXG"), QStringLiteral("XviD") };
    // A group that does not appear in the path gives an empty string.
    EXPECT_EQ(releaseGroupOf(QStringLiteral("F:\\Movies\\The_Matrix\\the.matrix.1999.avi"),
                             { QStringLiteral("XVID") }),
              QString());
    // The match ignores case: "xvid" in the name is returned in the list's spelling "XviD".
    EXPECT_EQ(releaseGroupOf(QStringLiteral("/m/the.matrix-xvid.avi"), groups), QStringLiteral("XviD"));
    EXPECT_EQ(releaseGroupOf(QStringLiteral("/m/fxg_the.matrix.avi"), groups), QStringLiteral("FXG"));
    // megabytesOf rounds to the nearest megabyte: 1572864 bytes is 1.5 MB and becomes 2, while
    // 500000 bytes is about 0.48 MB and becomes 0.
    EXPECT_EQ(megabytesOf(700LL * 1048576), 700);
    EXPECT_EQ(megabytesOf(1572864), 2);
    EXPECT_EQ(megabytesOf(500000), 0);
    // Extensions are matched without regard to case.
    for (const char *name : { "a.AVI", "b.divx", "c.Mkv", "d.m2ts", "e.webm", "f.ogg" })
        EXPECT_TRUE(isVideoFile(QString::fromLatin1(name))) << name;
    // Only the last suffix counts, so "c.avi.part" is rejected, and ".m" is rejected as well.
    for (const char *name : { "a.txt", "b", "c.avi.part", ".m" })
        EXPECT_FALSE(isVideoFile(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(videoFilePattern().startsWith(QStringLiteral("*.avi;*.vob;")));
}

TEST(FolderWalkerTest, FindsVideosInTheFileManagersOrderOnceEach)
{
    testsupport::TempDir dir;
    const QString root = dir.path();
    QDir(root).mkpath(QStringLiteral("Movie B"));
    QDir(root).mkpath(QStringLiteral("A film"));
    // Trash and lost+found folders hold .avi files, but none of them may be reported.
    QDir(root).mkpath(QStringLiteral(".Trash-1000"));
    QDir(root).mkpath(QStringLiteral("lost+found"));
    for (const char *f : { "Movie B/CD10.avi", "Movie B/CD2.avi", "Movie B/cd1.AVI", "Movie B/notes.txt",
                           "A film/x.mkv", ".Trash-1000/y.avi", "lost+found/z.avi" })
        dir.write(QString::fromLatin1(f), "data");
    // A link to an ancestor, a dangling link, a pipe and a name that is not UTF-8.
    ASSERT_EQ(::symlink(QFile::encodeName(root).constData(),
                        QFile::encodeName(root + QStringLiteral("/Movie B/loop")).constData()),
              0);
    ASSERT_EQ(
        ::symlink("/nowhere/at/all.avi", QFile::encodeName(root + QStringLiteral("/gone.avi")).constData()),
        0);
    // The pipe has a video name but must not be opened or listed; the dangling gone.avi link must
    // not be listed either.
    ASSERT_EQ(mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.avi")).constData(), 0600), 0);
    const QByteArray latin1 = QFile::encodeName(root) + "/Am\xe9lie.avi";
    {
        QFile f;
        const int fd = ::open(latin1.constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, toneWav().constData(), size_t(toneWav().size())), toneWav().size());
        ::close(fd);
    }
    // A deep tree does not overflow anything.
    QString deep = root + QStringLiteral("/deep");
    for (int i = 0; i < 200; ++i)
        deep += QStringLiteral("/d");
    ASSERT_TRUE(QDir().mkpath(deep));
    // The path is made relative to root, because dir.write takes names inside the temporary
    // folder.
    dir.write(deep.mid(root.size() + 1) + QStringLiteral("/bottom.mkv"), "x");

    QStringList found;
    std::vector<FoundFile> files;
    WalkOptions options;
    options.accept = [](const QString &name) {
        return isVideoFile(name);
    };
    options.found = [&](const std::vector<FoundFile> &batch) {
        for (const FoundFile &f : batch) {
            found << f.path.mid(root.size() + 1);
            files.push_back(f);
        }
    };
    const WalkReport report = walkFolder(root, options);
    // Six files are expected: Amélie, x.mkv, bottom.mkv and the three CD files. notes.txt fails
    // the accept test, and the loop link must not list Movie B's files a second time.
    ASSERT_EQ(found.size(), 6) << found.join(u'|').toStdString();
    // Root files come before subfolders: "A film" would otherwise sort before "Amélie", since a
    // space sorts before "m". Folders follow in caseless natural order: "A film", "deep", "Movie
    // B".
    EXPECT_EQ(found.mid(0, 5),
              (QStringList { QStringLiteral("Amélie.avi"), QStringLiteral("A film/x.mkv"), found[2],
                             QStringLiteral("Movie B/cd1.AVI"), QStringLiteral("Movie B/CD2.avi") }));
    EXPECT_TRUE(found[2].endsWith(QStringLiteral("bottom.mkv")));
    // Natural order puts cd1 before CD2 before CD10, where a plain text order would put CD10
    // first.
    EXPECT_EQ(found[5], QStringLiteral("Movie B/CD10.avi"));
    EXPECT_EQ(report.files, 6);
    // The dangling link and the pipe are not counted as unreadable.
    EXPECT_TRUE(report.unreadable.isEmpty());
    // The name that is not UTF-8 opens by its bytes.
    EXPECT_EQ(files[0].nativePath, latin1);
    // The native path is passed as the third argument, so the file is opened by its raw bytes and
    // its PCM audio is still read.
    EXPECT_EQ(readMediaValues(files[0].path, {}, files[0].nativePath).audioCodec, QStringLiteral("PCM"));

    // The flag is already set before the walk starts, so the walk must report that it was
    // cancelled.
    std::atomic_bool stop { true };
    options.cancel = &stop;
    EXPECT_TRUE(walkFolder(root, options).cancelled);
    ::unlink(latin1.constData()); // Qt cannot see it to remove it with the folder
}

TEST(FolderWalkerTest, NaturalOrderAndReadableNames)
{
    EXPECT_LT(compareNatural(QStringLiteral("CD2"), QStringLiteral("cd10")), 0);
    // Digit runs are compared as numbers, so 007 counts as 7 and comes before 8, whatever the case
    // of "part".
    EXPECT_LT(compareNatural(QStringLiteral("part 007"), QStringLiteral("Part 8")), 0);
    // Letters are compared without regard to case, so "b" sorts after "A".
    EXPECT_GT(compareNatural(QStringLiteral("b"), QStringLiteral("A")), 0);
    EXPECT_EQ(readableName(QByteArray("Am\xe9lie")), QStringLiteral("Amélie"));
    EXPECT_EQ(readableName(QByteArray("caf\xc3\xa9 \x80")), QStringLiteral("café €"));
    EXPECT_EQ(readableName(QByteArray("\xfd\xfe")),
              QStringLiteral("ýþ")); // CP1254 bytes shown as Windows-1252
}

// The committed fixtures (tools/make-media-fixtures.sh): each column gets
// its kind of text, also PCM sound (no codec string in the library) and
// files without video or without sound. Bitrates and running times are
// measured by the library and checked by their form only.
TEST(MediaReaderTest, FixturesGiveEveryColumnItsKindOfText)
{
    struct Case
    {
        const char *file;
        // codec, resolution, aspect ratio, frame rate, audio codec, sample rate, channels
        QStringList fixed;
        // Whether each bitrate column is expected to hold a well-formed bitrate or not.
        bool videoBitrate, audioBitrate;
    };
    const Case cases[] = {
        { "tiny.avi", { "MPEG-4 Visual", "160x120", "4:3", "10.000", "PCM", "8 000 Hz", "1" }, true, true },
        { "tiny.mkv", { "AVC", "160x120", "4:3", "10.000", "Vorbis", "44.1 kHz", "2" }, false, true },
        { "video-only.mp4", { "AVC", "160x120", "4:3", "10.000", "", "", "" }, true, false },
        { "audio-only.m4a", { "", "x", "", "", "AAC LC", "44.1 kHz", "1" }, false, true },
    };
    // A bitrate is digits, which may be grouped by spaces or a decimal point, followed by kb/s or
    // Mb/s.
    const QRegularExpression bitrate(QStringLiteral("^[0-9][0-9 .]* [kM]b/s$"));
    for (const Case &c : cases) {
        const QString path =
            testsupport::sourcePath(QStringLiteral("tests/media/data/") + QLatin1String(c.file));
        const MediaValues v = readMediaValues(path);
        SCOPED_TRACE(c.file);
        EXPECT_EQ(v.fullPath, path);
        EXPECT_EQ(v.fileName, QLatin1String(c.file));
        // The fixtures are far below half a megabyte, so their size rounds to 0.
        EXPECT_EQ(v.fileSizeMB, 0);
        EXPECT_TRUE(v.runningTime.startsWith(QLatin1String("1 s"))) << v.runningTime.toStdString();
        // The seven fixed-text columns are compared in one list, so a mismatch shows all of them
        // at once.
        EXPECT_EQ((QStringList { v.videoCodec, v.resolution, v.aspectRatio, v.frameRate, v.audioCodec,
                                 v.sampleRate, v.channels }),
                  c.fixed);
        EXPECT_EQ(bitrate.match(v.videoBitrate).hasMatch(), c.videoBitrate) << v.videoBitrate.toStdString();
        EXPECT_EQ(bitrate.match(v.audioBitrate).hasMatch(), c.audioBitrate) << v.audioBitrate.toStdString();
    }
}
