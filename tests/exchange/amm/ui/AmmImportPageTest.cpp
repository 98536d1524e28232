// The "All MyMovies" page: a file that cannot be read is told and leaves
// Import disabled; tables taken from a file import with a final message.
#include "exchange/ui/AmmImportPage.h"

#include "../AmmFixture.h"
#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace exchange::ui;
using namespace catalog;

namespace {

class AmmImportPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString path = dir.file(QStringLiteral("amm.ovk"));
        createCatalogFile(path);
        session.open(path);
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
    }
    void TearDown() override
    {
        MessageBox::setNonInteractive(false);
        session.close();
    }
    int movies()
    {
        SqlStatement st =
            session.dataModule().Connection().prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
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
    EXPECT_FALSE(page.fileFilter().contains(u'|'));
}

TEST_F(AmmImportPageTest, UnreadableFileIsToldAndImportStaysOff)
{
    TAmmImportPage page(session);
    const QString broken = dir.file(QStringLiteral("broken.amm"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\0'));
    f.close();
    EXPECT_FALSE(page.openFile(broken));
    EXPECT_FALSE(page.canImport());
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QDir::toNativeSeparators(broken)));
    EXPECT_FALSE(page.runImport());
    EXPECT_EQ(movies(), 0);
}

TEST_F(AmmImportPageTest, AnalysedTablesImportAndSaySo)
{
    TAmmImportPage page(session);
    QSignalSpy changed(&page, &ImportSourcePage::changed);
    exchange::amm::AmmSource s = ammtest::emptySource();
    ammtest::addMovie(s,
                      { { "MovieId", 1 }, { "originaltitle", QStringLiteral("Alpha") }, { "rating", 85 } });
    ammtest::addMovie(s, { { "MovieId", 2 }, { "originaltitle", QStringLiteral("Beta") } });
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
    EXPECT_TRUE(told.contains(QStringLiteral("Movie 2 (Beta)"))) << told.toStdString();
    EXPECT_EQ(QDir(session.dataModule().PicturesFolder()).entryList(QDir::Files).size(), 1);
}

TEST_F(AmmImportPageTest, ValueThatCannotBeStoredImportsNothing)
{
    TAmmImportPage page(session);
    exchange::amm::AmmSource s = ammtest::emptySource();
    ammtest::addMovie(s, { { "MovieId", 1 }, { "originaltitle", QStringLiteral("Alpha") } });
    ammtest::addMovie(s,
                      { { "MovieId", 2 },
                        { "originaltitle", QStringLiteral("Beta") },
                        { "year", QStringLiteral("123456789012345678901234") } });
    page.takeSource(dir.file(QStringLiteral("mine.amm")), s);
    EXPECT_FALSE(page.runImport());
    EXPECT_EQ(movies(), 0);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().startsWith(QStringLiteral("Movie 2 (Beta), ")))
        << MessageBox::shownTexts().first().toStdString();
}
