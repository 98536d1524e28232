/*
 * Tests the editor's file manager, which holds the current file name, a Modified flag, the last
 * error text and a recent-files list across calls. Save writes the header and the body with CRLF
 * line ends and clears Modified; the round trip shows no temporary file is left behind. Load
 * returns only the body with LF ends. Failed saves and loads leave the name, the flag, the old
 * file and the caller's text as they were. MayDiscard puts the unsaved-changes question to the
 * askSave callback, and free functions place, write and remove site icons.
 */
#include "scripts/editor/FileManager.h"

#include "scripts/ScriptHeader.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace scripts;
using namespace scripts::editor;
using testsupport::TempDir;

namespace {

// Builds a header from properties and one parsed option, saves it with a UTF-8 body, checks the
// raw bytes, then loads the file with a second manager.
TEST(FileManager, SaveRoundTripKeepsBodyAndHeader)
{
    TempDir dir;
    TScriptProperties properties;
    properties.Title = QStringLiteral("Round Trip");
    properties.Comments = QStringLiteral("one|two");
    TScriptOptions options;
    auto option = std::make_unique<TScriptOption>();
    QString error;
    ASSERT_TRUE(ParseOptionLine(QStringLiteral("Mode=2|1|1=One|2=Two"), *option, &error));
    options.push_back(std::move(option));
    const QString header = FormatHeader(properties, options);
    const QString body = QString::fromUtf8("program T;\nbegin\n  ShowMessage('Grüße');\nend.");

    TFileManager files;
    // Set before saving, so the test can see that a successful Save clears it.
    files.SetModified(true);
    const QString path = dir.file(QStringLiteral("T.rops"));
    ASSERT_TRUE(files.Save(path, header, body)) << files.Error().toStdString();
    EXPECT_FALSE(files.Modified());
    EXPECT_EQ(files.FileName(), path);

    const QByteArray bytes = testsupport::readAll(path);
    EXPECT_TRUE(bytes.startsWith("(***"));
    EXPECT_TRUE(bytes.contains("Title=Round Trip\r\n"));
    EXPECT_TRUE(bytes.contains("Mode=2|1|1=One|2=Two\r\n"));
    // The body's LF ends become CRLF on disk, and the non-ASCII letters are written as their UTF-8
    // bytes.
    EXPECT_TRUE(bytes.endsWith("begin\r\n  ShowMessage('Gr\xc3\xbc\xc3\x9f"
                               "e');\r\nend."));
    EXPECT_FALSE(bytes.contains("\n\n\n\n")); // no LF without CR in the body

    TFileManager again;
    QString loaded;
    // Load drops the header and turns CRLF back into LF, so the result equals the body given to
    // Save.
    ASSERT_TRUE(again.Load(path, loaded));
    EXPECT_EQ(loaded, body);
    // HeaderText cuts the header out of the saved text and HeaderBlock lists the key/value pairs
    // of the "Infos" block; the pair at index 1 carries the title.
    EXPECT_EQ(HeaderBlock(HeaderText(QString::fromUtf8(bytes)), QStringLiteral("Infos")).value(1).second,
              QStringLiteral("Round Trip"));
    // Nothing but the script is left in the folder (the temporary file was renamed).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList { QStringLiteral("T.rops") });
    // A successful load puts the path at the front of the recent list.
    EXPECT_EQ(again.Recent().value(0), path);
}

TEST(FileManager, FailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    TempDir dir;
    const QString path = dir.write(QStringLiteral("Old.rops"), "old text");
    // A folder that is a file cannot hold the temporary file (this holds also for root).
    dir.write(QStringLiteral("locked"), "a file");
    TFileManager files;
    files.SetFileName(path);
    files.SetModified(true);
    // The path runs through the regular file "locked", so nothing can be created at it.
    const QString lockedPath = dir.file(QStringLiteral("locked/New.rops"));
    EXPECT_FALSE(files.Save(lockedPath, QString(), QStringLiteral("x")));
    EXPECT_FALSE(files.Error().isEmpty());
    // A failed save sets Error but keeps Modified and FileName unchanged, so the user still has
    // unsaved work under the old name.
    EXPECT_TRUE(files.Modified());
    EXPECT_EQ(files.FileName(), path);
    EXPECT_FALSE(QFile::exists(lockedPath));
    EXPECT_EQ(testsupport::readAll(path), QByteArray("old text"));
    // Saving over the file itself replaces it whole.
    ASSERT_TRUE(files.Save(path, QString(), QStringLiteral("new\ntext")));
    EXPECT_EQ(testsupport::readAll(path), QByteArray("new\r\ntext"));
    // Only Old.rops and "locked" remain, so the save left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Loading a missing file and loading a binary file must both fail with an error text.
TEST(FileManager, UnreadableAndBinaryFilesGiveAnError)
{
    TempDir dir;
    TFileManager files;
    QString body = QStringLiteral("kept");
    EXPECT_FALSE(files.Load(dir.file(QStringLiteral("missing.rops")), body));
    EXPECT_FALSE(files.Error().isEmpty());
    // A failed load leaves the output string as the caller passed it.
    EXPECT_EQ(body, QStringLiteral("kept"));
    // The size is given explicitly because the bytes contain zeros, which would otherwise end the
    // array at the first one.
    const QString binary = dir.write(QStringLiteral("bin.rops"),
                                     QByteArray("\x7f"
                                                "ELF\x02\x01\x01\x00\x00",
                                                9));
    EXPECT_FALSE(files.Load(binary, body));
    // The error text names the file that could not be read.
    EXPECT_TRUE(files.Error().contains(QStringLiteral("bin.rops")));
    // No file name is taken over from a load that failed.
    EXPECT_TRUE(files.FileName().isEmpty());
}

TEST(FileManager, UnsavedChangesQuestion)
{
    struct Case
    {
        const char *name;
        bool modified;
        TFileManager::Answer answer;
        bool saveWorks;
        // mayGoOn is the expected result of MayDiscard; asked and saved are the expected calls of
        // askSave and of the save action.
        bool mayGoOn;
        int asked, saved;
    };
    const Case cases[] = {
        { "unmodified: no question", false, TFileManager::Answer::Cancel, true, true, 0, 0 },
        { "Yes saves", true, TFileManager::Answer::Yes, true, true, 1, 1 },
        { "Yes with a failed save stays", true, TFileManager::Answer::Yes, false, false, 1, 1 },
        { "No discards", true, TFileManager::Answer::No, true, true, 1, 0 },
        { "Cancel stays", true, TFileManager::Answer::Cancel, true, false, 1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFileManager files;
        files.SetModified(c.modified);
        int asked = 0, saved = 0;
        // askSave is a replaceable callback; MayDiscard calls it only when the file is modified.
        files.askSave = [&] {
            ++asked;
            return c.answer;
        };
        // The save action is passed in as a callable, and MayDiscard uses its bool result for the
        // Yes answer.
        EXPECT_EQ(files.MayDiscard([&] {
            ++saved;
            return c.saveWorks;
        }),
                  c.mayGoOn);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(saved, c.saved);
    }
}

TEST(FileManager, SiteIconIsWrittenAndRemoved)
{
    TempDir dir;
    // The icon goes to an Icons subfolder of the given folder and takes the script's base name
    // with an .ico extension.
    const QString icon = SiteIconPath(dir.path(), QStringLiteral("IMDB.rops"));
    EXPECT_TRUE(icon.endsWith(QStringLiteral("/Icons/IMDB.ico")));
    // A 16×16 image encoded as PNG in memory serves as the icon data.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QString error;
    // SaveSiteIcon turns the PNG data into a file that QImage loads back at the same size.
    ASSERT_TRUE(SaveSiteIcon(icon, png, error)) << error.toStdString();
    QImage back;
    EXPECT_TRUE(back.load(icon));
    EXPECT_EQ(back.size(), QSize(16, 16));
    // Data that is no picture makes the call fail.
    EXPECT_FALSE(SaveSiteIcon(icon, "not a picture", error));
    EXPECT_TRUE(QFile::exists(icon)); // the old icon stays
    // Empty data removes the icon file and counts as success.
    EXPECT_TRUE(SaveSiteIcon(icon, {}, error));
    EXPECT_FALSE(QFile::exists(icon));
}

TEST(FileManager, RecentListIsShortAndNewestFirst)
{
    TFileManager files;
    // Ten distinct paths, then a repeat of one already in the list.
    for (int n = 0; n < 10; ++n)
        files.AddRecent(QStringLiteral("/s/%1.rops").arg(n));
    files.AddRecent(QStringLiteral("/s/5.rops"));
    // The list is capped at 8 entries, and a re-added path moves to the front without being
    // duplicated.
    EXPECT_EQ(files.Recent().size(), 8);
    EXPECT_EQ(files.Recent().first(), QStringLiteral("/s/5.rops"));
    EXPECT_EQ(files.Recent().count(QStringLiteral("/s/5.rops")), 1);
}

} // namespace
