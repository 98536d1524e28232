// What the program leaves on the desktop: the file type, link clicks, the
// shutdown signals.
#include "mainwindow/FileTypeRegistration.h"
#include "mainwindow/LinkPolicy.h"
#include "mainwindow/ShutdownSignals.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>

using namespace mainwindow;
using testsupport::TempDir;

namespace {

// Points registration at a data folder inside the temporary folder, so the desktop entry and the
// MIME package are written there. The program and icon paths contain a blank, which the Exec line
// must quote.
class FileType : public ::testing::Test
{
protected:
    FileType()
    {
        target.dataHome = dir.path() + QStringLiteral("/share");
        target.executable = QStringLiteral("/opt/orvik dir/OrvikMovieCatalog");
        target.iconFile = QStringLiteral("/opt/orvik dir/Toolbars/FileType.ico");
        // Turned off, so the tests only look at the files that are written.
        target.runUpdateTools = false;
    }
    QString entry() const
    {
        return target.dataHome + QStringLiteral("/applications/OrvikMovieCatalog.desktop");
    }
    QString package() const
    {
        return target.dataHome + QStringLiteral("/mime/packages/OrvikMovieCatalog.xml");
    }

    TempDir dir;
    FileTypeTarget target;
};

TEST_F(FileType, RegisterWritesEntryAndMimeType)
{
    registerFileType(target);
    const QByteArray desktop = testsupport::readAll(entry());
    // The program path is quoted because of its blank and is followed by %f.
    EXPECT_TRUE(desktop.contains("Exec=\"/opt/orvik dir/OrvikMovieCatalog\" %f\n"));
    EXPECT_TRUE(desktop.contains("MimeType=application/x-orvikmoviecatalog;"));
    EXPECT_TRUE(desktop.contains("Icon=/opt/orvik dir/Toolbars/FileType.ico"));
    const QByteArray mime = testsupport::readAll(package());
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.ovk\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Orvik Movie Catalog</comment>"));
}

TEST_F(FileType, QuotesInTheProgramPathAreEscaped)
{
    target.executable = QStringLiteral("/opt/my\"odd$dir/OrvikMovieCatalog");
    registerFileType(target);
    // In the file, the quote and the dollar inside the quoted path are each preceded by two
    // backslashes. The C++ literal doubles these again.
    EXPECT_TRUE(
        testsupport::readAll(entry()).contains("Exec=\"/opt/my\\\\\"odd\\\\$dir/OrvikMovieCatalog\" %f"));
}

TEST_F(FileType, UnregisterRemovesOnlyOwnFiles)
{
    registerFileType(target);
    unregisterFileType(target);
    EXPECT_FALSE(QFileInfo::exists(entry()));
    EXPECT_FALSE(QFileInfo::exists(package()));
    dir.write(QStringLiteral("share/applications/OrvikMovieCatalog.desktop"),
              "[Desktop Entry]\nName=Someone else\n");
    // A desktop entry with someone else's content is not removed, and unregistering when nothing
    // of ours is left raises no error.
    unregisterFileType(target); // nothing of ours left: no error, foreign file kept
    EXPECT_TRUE(QFileInfo::exists(entry()));
}

TEST_F(FileType, UnwritableFolderGivesTheErrorText)
{
    // A plain file named "share" stops the folders from being made. registerFileType then throws
    // EFileTypeError with a nonzero code, and its message has a header line and contains "<code> -
    // ".
    dir.write(QStringLiteral("share"), "a file where the folder should be");
    try {
        registerFileType(target);
        FAIL() << "no error";
    } catch (const EFileTypeError &e) {
        EXPECT_NE(e.code(), 0);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Error creating file association:\r\n")));
        EXPECT_TRUE(e.message().contains(QString::number(e.code()) + QStringLiteral(" - ")));
    }
}

struct LinkCase
{
    const char *name;
    const char *url;
    LinkAction action;
};

// Each table case classifies one link. The files are made once per suite in a temporary folder on
// the heap, shared by every case, and deleted in TearDownTestSuite.
class LinkClicks : public ::testing::TestWithParam<LinkCase>
{
protected:
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        dir->write(QStringLiteral("plot.pdf"), "%PDF-1.4\n");
        dir->write(QStringLiteral("notes.txt"), "notes\n");
        dir->write(QStringLiteral("run.sh"), "#!/bin/sh\necho hi\n");
        const QString tool = dir->write(QStringLiteral("tool"),
                                        "\x7f"
                                        "ELF\x02\x01\x01");
        // Only the owner's execute bit marks this file as a program, since its name has no
        // extension.
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        dir->write(QStringLiteral("setup.exe"), "MZ\x90");
        dir->write(QStringLiteral("x.desktop"), "[Desktop Entry]\nExec=rm -rf ~\n");
    }
    static void TearDownTestSuite() { delete dir; }
    static TempDir *dir;
};

TempDir *LinkClicks::dir = nullptr;

TEST_P(LinkClicks, OpensDocumentsNeverPrograms)
{
    QString url = QString::fromUtf8(GetParam().url);
    // DIR in a table URL stands for the suite's folder. The second argument is the same folder
    // with a trailing slash, against which relative names such as "notes.txt" are resolved.
    url.replace(QStringLiteral("DIR"), dir->path());
    EXPECT_EQ(int(classifyLink(QUrl(url), dir->path() + QLatin1Char('/'))), int(GetParam().action));
}

// Web and mail addresses open as URLs, and a PDF or text file opens as a document. Scripts, files
// with the execute bit, Windows programs, desktop entries, system programs and other schemes are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkClicks,
    ::testing::Values(LinkCase { "Web", "https://example.org/film", LinkAction::OpenUrl },
                      LinkCase { "PlainWeb", "http://example.org", LinkAction::OpenUrl },
                      LinkCase { "Mail", "mailto:a@example.org", LinkAction::OpenUrl },
                      LinkCase { "Pdf", "file://DIR/plot.pdf", LinkAction::OpenDocument },
                      LinkCase { "RelativeText", "notes.txt", LinkAction::OpenDocument },
                      LinkCase { "Script", "file://DIR/run.sh", LinkAction::Refused },
                      LinkCase { "ExecutableBit", "file://DIR/tool", LinkAction::Refused },
                      LinkCase { "WindowsProgram", "setup.exe", LinkAction::Refused },
                      LinkCase { "DesktopEntry", "file://DIR/x.desktop", LinkAction::Refused },
                      LinkCase { "SystemProgram", "file:///bin/sh", LinkAction::Refused },
                      LinkCase { "OtherScheme", "javascript:alert(1)", LinkAction::Refused }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShutdownSignals, TermBecomesAQtSignal)
{
    ShutdownSignals signalsToExit;
    ASSERT_TRUE(signalsToExit.isInstalled());
    int received = 0;
    QObject::connect(&signalsToExit, &ShutdownSignals::shutdownRequested, [&](int n) { received = n; });
    // The handler has to turn SIGTERM into the shutdownRequested Qt signal. The loop runs the
    // event loop in 20 ms slices for up to 3 seconds, and received stays 0 until the signal
    // arrives.
    std::raise(SIGTERM);
    QDeadlineTimer deadline(3000);
    while (received == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, SIGTERM);
}

} // namespace
