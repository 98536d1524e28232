// The "All MyMovies" page: a file that cannot be read is told and leaves
// Import disabled; tables taken from a file import with a final message.
#include "exchange/ui/AmmImportPage.h"

#include "../AmmFixture.h"
#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "exchange/ui/ImportWindow.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace exchange::ui;
using namespace catalog;

namespace {

// Each test gets a fresh temporary folder and a new catalog file opened in session. Message boxes
// are made non-interactive and their recorded texts are cleared, so a test counts only the
// messages its own steps produced.
class AmmImportPageTest : public ::testing::Test
{
protected:
    // The catalog file must exist before session.open can open it.
    void SetUp() override
    {
        const QString path = dir.file(QStringLiteral("amm.ovk"));
        createCatalogFile(path);
        session.open(path);
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
    }
    // The non-interactive switch is static state of MessageBox, so it is turned off before the
    // session closes and later code sees normal message boxes.
    void TearDown() override
    {
        MessageBox::setNonInteractive(false);
        session.close();
    }
    int movies()
    {
        // The count comes from the ARCHIVE table through a native prepared statement.
        SqlStatement st =
            session.dataModule().Connection().prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
        // When no row comes back, the result is -1, so a failed query can be told apart from an
        // empty archive (0).
        return st.step() ? int(st.int64(0)) : -1;
    }

    testsupport::TempDir dir;
    CatalogSession session;
};

} // namespace

TEST_F(AmmImportPageTest, FilterNamesTheFilesOfTheOtherProgram)
{
    TAmmImportPage page(session);
    EXPECT_TRUE(page.fileFilter().contains(QStringLiteral("*.amm"))) << page.fileFilter().toStdString();
    // The filter must contain no '|' character.
    EXPECT_FALSE(page.fileFilter().contains(u'|'));
}

TEST_F(AmmImportPageTest, UnreadableFileIsToldAndImportStaysOff)
{
    TAmmImportPage page(session);
    const QString broken = dir.file(QStringLiteral("broken.amm"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 zero bytes make a file that exists and opens but does not read as a source.
    f.write(QByteArray(4096, '\0'));
    f.close();
    EXPECT_FALSE(page.openFile(broken));
    EXPECT_FALSE(page.canImport());
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    // The single message must name the file in the platform's native path form.
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QDir::toNativeSeparators(broken)));
    EXPECT_FALSE(page.runImport());
    EXPECT_EQ(movies(), 0);
}

TEST_F(AmmImportPageTest, AnalysedTablesImportAndSaySo)
{
    TAmmImportPage page(session);
    // The spy is attached before takeSource, so a changed signal emitted while taking the source
    // is counted.
    QSignalSpy changed(&page, &ImportSourcePage::changed);
    exchange::amm::AmmSource s = ammtest::emptySource();
    ammtest::addMovie(s,
                      { { "MovieId", 1 }, { "originaltitle", QStringLiteral("Alpha") }, { "rating", 85 } });
    ammtest::addMovie(s, { { "MovieId", 2 }, { "originaltitle", QStringLiteral("Beta") } });
    // Movie 1 gets a valid PNG and movie 2 gets bytes that are not an image.
    ammtest::addImage(s, 1, ammtest::png(), true);
    ammtest::addImage(s, 2, QByteArray("garbage"), false);
    page.takeSource(dir.file(QStringLiteral("mine.amm")), s);
    EXPECT_GE(changed.size(), 1);
    ASSERT_TRUE(page.canImport());
    EXPECT_TRUE(
        page.stateLabel()->text().startsWith(QStringLiteral("Now, please click the \"Import\" button")));

    ASSERT_TRUE(page.runImport());
    EXPECT_EQ(movies(), 2);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    const QString told = MessageBox::shownTexts().first();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Import succusfully!"))) << told.toStdString();
    // The final message must name movie 2, whose picture was the bad one.
    EXPECT_TRUE(told.contains(QStringLiteral("Movie 2 (Beta)"))) << told.toStdString();
    // Only the valid picture is written to the pictures folder.
    EXPECT_EQ(QDir(session.dataModule().PicturesFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(AmmImportPageTest, ValueThatCannotBeStoredImportsNothing)
{
    TAmmImportPage page(session);
    exchange::amm::AmmSource s = ammtest::emptySource();
    ammtest::addMovie(s, { { "MovieId", 1 }, { "originaltitle", QStringLiteral("Alpha") } });
    // A 24-digit year cannot be stored. The import fails as a whole, so not even movie 1 is kept.
    ammtest::addMovie(s,
                      { { "MovieId", 2 },
                        { "originaltitle", QStringLiteral("Beta") },
                        { "year", QStringLiteral("123456789012345678901234") } });
    page.takeSource(dir.file(QStringLiteral("mine.amm")), s);
    EXPECT_FALSE(page.runImport());
    EXPECT_EQ(movies(), 0);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    // The single message starts with the label of the movie that failed.
    EXPECT_TRUE(MessageBox::shownTexts().first().startsWith(QStringLiteral("Movie 2 (Beta), ")))
        << MessageBox::shownTexts().first().toStdString();
}

// The page inside the import window, for the documentation; written only
// when ORVIK_SCREENSHOT_DIR names a folder.
TEST_F(AmmImportPageTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    TOrvikMcSettings settings(dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/');
    TImportFrm w(session, settings);
    // The window switches to the All MyMovies page and returns it. qobject_cast yields null if the
    // page has another type, which the ASSERT catches.
    w.setPage(TImportFrm::AllMyMovies);
    auto *page = qobject_cast<TAmmImportPage *>(w.sourcePage(TImportFrm::AllMyMovies));
    ASSERT_TRUE(page);
    exchange::amm::AmmSource s = ammtest::emptySource();
    // Twelve movies are added, nine of them with pictures, so the page has content to show.
    for (int i = 1; i <= 12; ++i)
        ammtest::addMovie(s, { { "MovieId", i }, { "originaltitle", QStringLiteral("Movie %1").arg(i) } });
    for (int i = 1; i <= 9; ++i)
        ammtest::addImage(s, i, ammtest::png(), true);
    page->takeSource(dir.file(QStringLiteral("Collection.amm")), s);
    w.show();
    QElapsedTimer t;
    t.start();
    // Events are processed for about 300 ms so the window can lay out and paint before it is
    // grabbed.
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/import-allmymovies.png")));
}
