/*
 * Times readMediaValues on three kinds of input: a generated ten-second WAV file, two megabytes of
 * random bytes saved under an .avi name, and the AVI and Matroska fixture files. Each benchmark
 * writes or locates its one file outside the timed loop and then reads it repeatedly, keeping only
 * fileSizeMB from the result.
 */
#include "media/MediaReader.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>

using namespace media;

namespace {

// Returns the path even when the file could not be opened, so a failed write shows up later only
// as a read of a missing or empty file.
QString writeFile(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

// Ten seconds of 16-bit stereo PCM at 44.1 kHz.
QByteArray wav()
{
    // 44,100 frames per second × 4 bytes per frame (two channels of two bytes) × 10 seconds =
    // 1,764,000 bytes of samples.
    const quint32 dataSize = 44100 * 4 * 10;
    QByteArray b("RIFF", 4);
    auto u32 = [&](quint32 x) {
        char c[4];
        qToLittleEndian(x, c);
        b.append(c, 4);
    };
    auto u16 = [&](quint16 x) {
        char c[2];
        qToLittleEndian(x, c);
        b.append(c, 2);
    };
    // The RIFF size counts every byte after this field: 36 (the "WAVE" tag, the 8-byte fmt header
    // with its 16 bytes, and the 8-byte data header) plus the samples.
    u32(36 + dataSize);
    b.append("WAVEfmt ", 8);
    // The fmt chunk: 16 bytes long, format 1 (PCM), 2 channels, 44,100 Hz, 176,400 bytes per
    // second, 4 bytes per frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    b.append("data", 4);
    u32(dataSize);
    // The samples are all zero, which is silence.
    return b + QByteArray(int(dataSize), '\0');
}

void BM_MediaRead(benchmark::State &state)
{
    QTemporaryDir dir;
    QByteArray garbage(2 * 1048576, '\0');
    // A fixed seed makes the random bytes the same on every run.
    QRandomGenerator rng(3);
    for (char &c : garbage)
        c = char(rng.bounded(256));
    // Argument 0 reads the WAV file and any other value reads the random bytes; both buffers are
    // built either way, but only one is written.
    const QString path = state.range(0) == 0 ? writeFile(dir, QStringLiteral("tone.wav"), wav())
                                             : writeFile(dir, QStringLiteral("broken.avi"), garbage);
    for (auto _ : state)
        benchmark::DoNotOptimize(readMediaValues(path).fileSizeMB);
    state.SetLabel(state.range(0) == 0 ? "WAV" : "garbage");
}
BENCHMARK(BM_MediaRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The committed fixtures: one second of video and sound in AVI and Matroska.
void BM_MediaReadFixture(benchmark::State &state)
{
    const QString file = state.range(0) == 0 ? QStringLiteral("tiny.avi") : QStringLiteral("tiny.mkv");
    // ORVIK_MEDIA_FIXTURES is a string literal macro joined to "/" at compile time.
    const QString path = QStringLiteral(ORVIK_MEDIA_FIXTURES "/") + file;
    for (auto _ : state)
        benchmark::DoNotOptimize(readMediaValues(path).fileSizeMB);
    state.SetLabel(file.toStdString());
}
BENCHMARK(BM_MediaReadFixture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
