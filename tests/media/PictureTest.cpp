// Cover and screenshot files: names, reading, writing, and the save of one
// editor showing; the media read run off the user-interface thread.

#include "media/MediaNames.h"
#include "media/MediaReadRun.h"
#include "media/PictureFiles.h"
#include "media/PictureSave.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <gtest/gtest.h>

using namespace media;

namespace {

QByteArray jpegBytes(int w, int h, QImageIOHandler::Transformation turn = QImageIOHandler::TransformationNone)
{
    // The image content does not matter; only its size and format are used.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // The transformation is stored in the file as orientation metadata, not applied to the pixels,
    // so a loader that honours it returns the sides swapped.
    writer.setTransformation(turn);
    writer.write(image);
    return buffer.data();
}

QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return buffer.data();
}

// A 4-bit BMP of 2 × 2 pixels with a 16-colour palette, made by hand.
QByteArray bmp4()
{
    QByteArray b;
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
    // The pixel data starts after a 14-byte file header, a 40-byte info header and 16 four-byte
    // palette entries: offset 118. Each row's single byte of two 4-bit pixels is padded to 4
    // bytes, so 2 rows take 8 bytes.
    const quint32 palette = 16 * 4, rows = 2 * 4, offset = 14 + 40 + palette;
    b.append("BM");
    u32(offset + rows);
    u32(0);
    u32(offset);
    // Info header: size 40, width 2, height 2, one plane, 4 bits per pixel, no compression, image
    // size 8, then horizontal and vertical resolution, then 16 colours used.
    u32(40);
    u32(2);
    u32(2);
    u16(1);
    u16(4);
    u32(0);
    u32(rows);
    u32(2835);
    u32(2835);
    u32(16);
    u32(0);
    // Palette entries i × 0x101010 give a grey ramp from black to 0xF0F0F0.
    for (int i = 0; i < 16; ++i)
        u32(quint32(i * 0x101010));
    for (int r = 0; r < 2; ++r)
        u32(0x12000000);
    return b;
}

struct FixedClock
{
    // Both functions return constants, so every name made with this clock sees the same moment.
    PictureNameClock clock { [] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)); },
                             [] {
                                 return 42;
                             } };
};

} // namespace

TEST(PictureNamesTest, CleanFileTitleTable)
{
    const struct
    {
        QString title, clean;
    } cases[] = {
        { QStringLiteral("Ağaçlı Yol: Dönüş"), QStringLiteral("Agacli.Yol.Donus") },
        { QStringLiteral("...And Justice for All"), QStringLiteral("And.Justice.for.All") },
        { QStringLiteral("İstanbul  Şehri   Çok"), QStringLiteral("Istanbul.Sehri.Cok") },
        { QStringLiteral("?!*** ###"), QString() },
        { QStringLiteral("Ocean's 11 . . ."), QStringLiteral("Oceans.11") },
        { QStringLiteral("../../etc/passwd"), QStringLiteral("etcpasswd") },
    };
    // Letters are reduced to ASCII, punctuation and path separators are dropped, runs of spaces
    // become one dot, and leading or trailing dots are trimmed; a title with nothing left becomes
    // empty.
    for (const auto &c : cases)
        EXPECT_EQ(CleanFileTitle(c.title), c.clean) << c.title.toStdString();
}

TEST(PictureNamesTest, OnlyPlainNamesNameFiles)
{
    const struct
    {
        QString name;
        bool plain;
    } cases[] = {
        { QStringLiteral("cover.jpg"), true },     { QStringLiteral("-1.abc.jpg"), true },
        { QStringLiteral("../cover.jpg"), false }, { QStringLiteral(".."), false },
        { QStringLiteral("/etc/passwd"), false },  { QStringLiteral("sub\\x.jpg"), false },
        { QStringLiteral("C:boot.ini"), false },   { QStringLiteral("  "), false },
        { QStringLiteral("a/b.jpg"), false },      { QString(), false },
    };
    for (const auto &c : cases) {
        // Names with either slash, a drive prefix, "..", only blanks, or nothing at all are
        // refused. FileInFolder gives an empty path exactly for those names.
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name.toStdString();
        EXPECT_EQ(FileInFolder(QStringLiteral("/p"), c.name).isEmpty(), !c.plain);
    }
}

TEST(PictureNamesTest, UniqueNamesDifferWithinOneMillisecondAndKeepLongTitles)
{
    testsupport::TempDir dir;
    const QString folder = dir.file(QStringLiteral("Pictures"));
    FixedClock fixed;
    // A 90-character title, which must be shortened so the whole name fits in 64 characters.
    const QString title = QString(90, u'x');
    QSet<QString> names;
    for (int i = 0; i < 10; ++i) {
        // The file is created at once, so each later call with the same frozen clock has to pick
        // another candidate.
        const QString path = UniquePictureFileName(folder, QString(), title, 7, nullptr, &fixed.clock);
        ASSERT_FALSE(path.isEmpty());
        const QString name = QFileInfo(path).fileName();
        EXPECT_LE(name.size(), 64);
        EXPECT_TRUE(name.endsWith(QLatin1String(".jpg")));
        EXPECT_TRUE(name.startsWith(QLatin1String("xxxxxxxxxx")));
        EXPECT_TRUE(name.contains(QLatin1String("-7.")));
        EXPECT_TRUE(QFileInfo(path).isFile()); // created exclusively
        names.insert(name);
    }
    // Ten calls at the same instant still give ten distinct names.
    EXPECT_EQ(names.size(), 10);
    // The clock never moves: the eleventh has no candidate left.
    QString error;
    EXPECT_TRUE(UniquePictureFileName(folder, QString(), title, 7, &error, &fixed.clock).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    // An existing wanted name is reused; a hostile one is not.
    const QString existing = *names.begin();
    // A wanted name that already exists in the folder is returned unchanged.
    EXPECT_EQ(UniquePictureFileName(folder, existing, title, 7), QDir(folder).filePath(existing));
    dir.write(QStringLiteral("outside.jpg"), "x");
    // A wanted name with a path part is ignored. The new name is built from the empty title and
    // the number 0, so it begins "-0." and lies inside the folder.
    const QString fresh = UniquePictureFileName(folder, QStringLiteral("../outside.jpg"), QString(), 0);
    EXPECT_EQ(QFileInfo(fresh).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(fresh).fileName().startsWith(QLatin1String("-0.")));
}

TEST(PictureInfoTest, DepthFormatAndSizeFromTheHeader)
{
    testsupport::TempDir dir;
    const struct
    {
        QString name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        { QStringLiteral("a.jpg"), jpegBytes(640, 480), QStringLiteral("640x480x16b jpeg") },
        { QStringLiteral("b.bmp"), bmp4(), QStringLiteral("2x2x16 bmp") },
        { QStringLiteral("c.png"), pngBytes(3, 2), QStringLiteral("3x2x16b png") },
    };
    for (const auto &c : cases) {
        const PictureInfo info = ReadPictureInfo(dir.write(c.name, c.bytes));
        EXPECT_TRUE(info.valid);
        EXPECT_EQ(PictureInfoText(info), c.text);
        // The size is that of the bytes written; a missing file reports -1 rather than 0.
        EXPECT_EQ(info.fileSize, c.bytes.size());
    }
    EXPECT_EQ(ReadPictureInfo(dir.file(QStringLiteral("missing.jpg"))).fileSize, -1);
    EXPECT_EQ(FileSizeText(1023), QStringLiteral("1023 bytes"));
    // Sizes under 1024 are shown in bytes; 4096 bytes is shown as 4 KB.
    EXPECT_EQ(FileSizeText(4096), QStringLiteral("4 KB"));
    EXPECT_EQ(ColourDepthName(8), QStringLiteral("256"));
    // A depth names its number of colours, 2^8 = 256 and 2^16 = 65,536; a depth with no entry,
    // such as 12, gives "Unknown".
    EXPECT_EQ(ColourDepthName(16), QStringLiteral("65,536"));
    EXPECT_EQ(ColourDepthName(12), QStringLiteral("Unknown"));
}

TEST(PictureLoadTest, TurnedByExifAndRefusedOrScaledWhenHuge)
{
    testsupport::TempDir dir;
    const QImage turned = LoadPicture(
        dir.write(QStringLiteral("t.jpg"), jpegBytes(40, 20, QImageIOHandler::TransformationRotate90)));
    EXPECT_EQ(turned.size(), QSize(20, 40));

    QString error;
    // A file whose bytes are not a picture yields a null image and a message.
    EXPECT_TRUE(LoadPicture(dir.write(QStringLiteral("fake.jpg"), "not a picture at all"), &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(LoadPicture(dir.file(QStringLiteral("none.jpg")), &error).isNull());

    // Over the reader's memory limit: a JPEG is read scaled, a PNG refused.
    const int limit = QImageReader::allocationLimit();
    // The limit is in megabytes. A 6000 × 400 RGB32 image needs 9.6 MB, which is over 8 MB.
    QImageReader::setAllocationLimit(8);
    const QImage big = LoadPicture(dir.write(QStringLiteral("wide.jpg"), jpegBytes(6000, 400)));
    error.clear();
    const QImage refused = LoadPicture(dir.write(QStringLiteral("wide.png"), pngBytes(6000, 400)), &error);
    // The old limit is restored before any check can fail, so the rest of the suite is unaffected.
    QImageReader::setAllocationLimit(limit);
    // The JPEG is decoded scaled down so that its width equals kHugePictureSide; the PNG is
    // refused with its size in the message.
    EXPECT_EQ(big.width(), kHugePictureSide);
    EXPECT_TRUE(refused.isNull());
    EXPECT_TRUE(error.contains(QLatin1String("6000 x 400"))) << error.toStdString();
}

TEST(PictureWritesTest, CommitRollbackReplaceAndLinks)
{
    testsupport::TempDir dir;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.file(QStringLiteral("new.jpg"));
    const QString old = dir.write(QStringLiteral("old.jpg"), "old");
    {
        PictureFileWrites writes;
        ASSERT_TRUE(writes.WriteJpeg(image, path, 80, nullptr));
        // The removal is only queued here and happens at commit.
        writes.RemoveAtCommit(old);
        EXPECT_TRUE(QFileInfo::exists(old)); // only at commit
        writes.Commit();
    }
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(LoadPicture(path).isNull());
    // After commit, only new.jpg is left: old.jpg is gone and no temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left

    // A replaced file comes back when the rows are not stored.
    const QByteArray before = testsupport::readAll(path);
    {
        PictureFileWrites writes;
        QImage other(4, 4, QImage::Format_RGB32);
        other.fill(Qt::blue);
        ASSERT_TRUE(writes.WriteJpeg(other, path, 80, nullptr));
        EXPECT_NE(testsupport::readAll(path), before);
        const QString added = dir.file(QStringLiteral("added.jpg"));
        ASSERT_TRUE(writes.WriteJpeg(other, added, 80, nullptr));
        // Rollback removes the file that was added and puts the overwritten new.jpg back as it
        // was.
        writes.Rollback();
        EXPECT_FALSE(QFileInfo::exists(added));
    }
    EXPECT_EQ(testsupport::readAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A link in the folder is replaced, never written through.
    const QString target = dir.write(QStringLiteral("target.txt"), "keep me");
    const QString link = dir.file(QStringLiteral("link.jpg"));
    ASSERT_TRUE(QFile::link(target, link));
    {
        PictureFileWrites writes;
        ASSERT_TRUE(writes.WriteJpeg(image, link, 80, nullptr));
        writes.Commit();
    }
    EXPECT_EQ(testsupport::readAll(target), QByteArray("keep me"));
    // The link itself is replaced by a regular file, and its target keeps its text.
    EXPECT_FALSE(QFileInfo(link).isSymLink());

    // A folder that cannot be written: a message naming the file, nothing left.
    const QString locked = dir.file(QStringLiteral("locked"));
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // The check only runs when the folder really refuses writes; a user who can write anyway skips
    // it.
    if (!QFileInfo(locked).isWritable()) {
        PictureFileWrites writes;
        QString error;
        EXPECT_FALSE(writes.WriteJpeg(image, locked + QStringLiteral("/x.jpg"), 80, &error));
        EXPECT_TRUE(error.contains(QLatin1String("x.jpg")));
    }
    // Write permission is restored so the temporary folder can be removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(PictureSaveTest, ScreenshotsTwoNewOneDeletedAndTheCover)
{
    testsupport::TempDir dir;
    const QString thumbs = dir.file(QStringLiteral("Thumbnails"));
    QDir().mkpath(thumbs);
    const QString kept = dir.write(QStringLiteral("Thumbnails/kept.jpg"), jpegBytes(10, 10));
    const QString gone = dir.write(QStringLiteral("Thumbnails/gone.jpg"), jpegBytes(10, 10));
    const QString a = dir.write(QStringLiteral("a.png"), pngBytes(30, 20));
    const QString b = dir.write(QStringLiteral("b.jpg"), jpegBytes(30, 20));
    const QString broken = dir.write(QStringLiteral("broken.jpg"), "garbage");
    // The number after each item's text is its stored id. 11 matches a stored row; 0 and -1 mark
    // new pictures. The last path is not a readable file.
    const QList<ThumbItem> items {
        { a, QStringLiteral("first"), 0 },
        { kept, QStringLiteral("kept"), 11 },
        { broken, QString(), 0 },
        { b, QStringLiteral("last"), -1 },
        { QStringLiteral("/v/movie.avi::100"), QString(), 0 },
    };
    // Row 12 has no item, so its file is removed at commit. Row 13's name is not plain, so nothing
    // outside the folder is touched.
    const QList<StoredThumb> stored { { 11, QStringLiteral("kept.jpg") },
                                      { 12, QStringLiteral("gone.jpg") },
                                      { 13, QStringLiteral("../outside.jpg") } };
    const QString outside = dir.write(QStringLiteral("outside.jpg"), "mine");
    PictureFileWrites writes;
    int steps = 0;
    const ThumbWriteResult r =
        WriteThumbs(items, stored, thumbs, { QStringLiteral("Film"), 5 }, writes, [&](int done, int total) {
            ++steps;
            EXPECT_EQ(total, 5);
            EXPECT_EQ(done, steps);
        });
    // Five items give three rows: the broken picture and the movie reference are listed as
    // skipped. The rows keep the items' order.
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[0].text, QStringLiteral("first"));
    EXPECT_EQ(r.rows[1].fileName, QStringLiteral("kept.jpg"));
    EXPECT_EQ(r.rows[2].text, QStringLiteral("last"));
    // New files are named from the title and number given, "Film" and 5.
    EXPECT_TRUE(r.rows[0].fileName.startsWith(QLatin1String("Film-5.")));
    EXPECT_EQ(r.skipped, (QStringList { broken, QStringLiteral("/v/movie.avi::100") }));
    // gone.jpg stays until commit, so a rollback could still keep it.
    EXPECT_TRUE(QFileInfo::exists(gone));
    writes.Commit();
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(QFileInfo::exists(outside));
    // kept.jpg plus the two new files.
    EXPECT_EQ(QDir(thumbs).entryList(QDir::Files | QDir::Hidden).size(), 3);
    for (const ThumbRow &row : r.rows)
        EXPECT_FALSE(LoadPicture(QDir(thumbs).filePath(row.fileName)).isNull());

    // The cover: written under the same name, then removed.
    const QString pictures = dir.file(QStringLiteral("Pictures"));
    QImage cover(12, 18, QImage::Format_RGB32);
    cover.fill(Qt::green);
    QString name;
    {
        PictureFileWrites w;
        ASSERT_TRUE(
            WriteCover(cover, pictures, QString(), 70, { QStringLiteral("Film"), 5 }, w, name, nullptr));
        w.Commit();
    }
    const QString first = name;
    {
        PictureFileWrites w;
        // Passing the current name back writes over the same file instead of picking a new one.
        ASSERT_TRUE(WriteCover(cover, pictures, first, 70, { QStringLiteral("Film"), 5 }, w, name, nullptr));
        w.Commit();
    }
    EXPECT_EQ(name, first);
    {
        PictureFileWrites w;
        // A null image means no cover. The old file is kept until commit, then removed, and the
        // name is cleared.
        ASSERT_TRUE(WriteCover(QImage(), pictures, first, 70, {}, w, name, nullptr));
        EXPECT_TRUE(QFileInfo::exists(QDir(pictures).filePath(first)));
        w.Commit();
    }
    EXPECT_TRUE(name.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(pictures).filePath(first)));
}

TEST(MediaNamesTest, DiscSizeTextUsesTheUsersSeparator)
{
    const QLocale english(QLocale::English), german(QLocale::German);
    // Sizes under 1024 MB are shown whole in MB; from there on they are divided by 1024, so 1536
    // MB is 1.50 GB, with two decimals and the locale's decimal mark.
    EXPECT_EQ(discSizeText(1023, english), QStringLiteral("1023 MB"));
    EXPECT_EQ(discSizeText(1536, english), QStringLiteral("1.50 GB"));
    EXPECT_EQ(discSizeText(1536, german), QStringLiteral("1,50 GB"));
    // 2097152 MB is 2048 GB, shown with no group separator.
    EXPECT_EQ(discSizeText(2048 * 1024, german), QStringLiteral("2048,00 GB"));
}

TEST(MediaReadRunTest, ResultsInOrderAndCancelAfterTheCurrentFile)
{
    const QStringList paths { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    auto waitFor = [](MediaReadRun &run) {
        QElapsedTimer t;
        t.start();
        // The event loop is run so that the run's signals reach the handlers below; the 10-second
        // cap stops a hung run from stalling the suite.
        while (run.IsRunning() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    {
        MediaReadRun run;
        run.SetReader([](const QString &p) {
            MediaValues v;
            v.fullPath = p;
            return v;
        });
        QStringList read;
        QList<std::pair<int, int>> reading;
        int finished = 0;
        bool wasCancelled = true;
        QObject::connect(&run, &MediaReadRun::FileRead,
                         [&](int, const MediaValues &v) { read << v.fullPath; });
        QObject::connect(&run, &MediaReadRun::Reading, [&](int i, int n) { reading << std::pair { i, n }; });
        QObject::connect(&run, &MediaReadRun::Finished, [&](bool c) {
            ++finished;
            wasCancelled = c;
        });
        ASSERT_TRUE(run.Start(paths));
        // A second Start while the first run is still busy is refused.
        EXPECT_FALSE(run.Start(paths));
        waitFor(run);
        EXPECT_EQ(read, paths);
        EXPECT_EQ(reading.size(), 3);
        // Reading reports a zero-based index and the total, so the third file is (2, 3).
        EXPECT_EQ(reading.last(), (std::pair { 2, 3 }));
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(wasCancelled);
    }
    {
        MediaReadRun run;
        std::atomic_int calls { 0 };
        run.SetReader([&](const QString &p) {
            // Cancel is asked for during the first read, so that file is still reported and the
            // rest are not read.
            if (++calls == 1)
                run.Cancel(); // the user presses Cancel while the first file is read
            MediaValues v;
            v.fullPath = p;
            return v;
        });
        QStringList read;
        bool wasCancelled = false;
        QObject::connect(&run, &MediaReadRun::FileRead,
                         [&](int, const MediaValues &v) { read << v.fullPath; });
        QObject::connect(&run, &MediaReadRun::Finished, [&](bool c) { wasCancelled = c; });
        run.Start(paths);
        waitFor(run);
        EXPECT_EQ(read, QStringList { QStringLiteral("a") });
        EXPECT_TRUE(wasCancelled);
    }
    // Destroyed while running: waits for the file, reports nothing afterwards.
    auto run = std::make_unique<MediaReadRun>();
    run->SetReader([](const QString &) {
        QThread::msleep(20);
        return MediaValues {};
    });
    run->Start(paths);
    // Destroying the run while a read sleeps must wait for that file; the event loop is then run
    // once to show that nothing is delivered afterwards.
    run.reset();
    QCoreApplication::processEvents();
}
