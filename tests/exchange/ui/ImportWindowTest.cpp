// The import window: preview, mapping by header clicks, a bad row marked
// with nothing written, and the import of the checked rows.
#include "exchange/ui/ImportWindow.h"

#include "WindowFixture.h"
#include "catalog/CatalogSession.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/Schema.h"
#include "exchange/ImportPreviewModel.h"
#include "exchange/ui/ImportSourcePage.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace exchange;
using namespace exchange::ui;
using namespace catalog;

namespace {

class ImportWindowTest : public exchangeuitest::WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        csv = dir.file(QStringLiteral("movies.csv"));
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Alien;1979;Yes\nHeat;1995;No\nUp;2009;maybe\n\"Fargo; the film\";1996;Yes\n");
    }
    int movies()
    {
        SqlStatement st =
            session.dataModule().Connection().prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
        return st.step() ? int(st.int64(0)) : -1;
    }
    void choose(TImportFrm &w, int field) { w.fieldBox()->setCurrentIndex(w.fieldBox()->findData(field)); }

    QString csv;
};

} // namespace

TEST_F(ImportWindowTest, MappedRowsAreImportedAllOrNothing)
{
    TImportFrm w(session, *settings);
    QAbstractItemModelTester tester(w.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    w.setPage(TImportFrm::Csv);
    FileDialog::setNextResult(csv);
    w.browse();
    ASSERT_EQ(w.model()->rowCount(), 4);
    EXPECT_EQ(w.model()->index(3, 0).data().toString(), QStringLiteral("Fargo; the film"));
    EXPECT_TRUE(w.importButton()->isEnabled());

    // Without a mapping the Csv page imports nothing.
    EXPECT_FALSE(w.importRows());
    EXPECT_EQ(movies(), 0);

    choose(w, fOriginal_Title);
    w.mapColumn(0);
    choose(w, fYear);
    w.mapColumn(1);
    choose(w, fUser1_Seen);
    w.mapColumn(2);
    EXPECT_EQ(w.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), FieldCaption(fYear));

    // "maybe" is no yes/no value: its row is marked and nothing is written.
    EXPECT_FALSE(w.importRows());
    EXPECT_EQ(movies(), 0);
    EXPECT_TRUE(
        w.model()->index(2, 1).data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("Line 3, ")));
    EXPECT_TRUE(w.model()->index(2, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(MessageBox::shownTexts().last().contains(QStringLiteral("Nothing was imported.")));

    // Unchecked, the row stays out and the rest goes in.
    ASSERT_TRUE(w.model()->setData(w.model()->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_TRUE(w.importRows());
    EXPECT_EQ(movies(), 3);
    EXPECT_EQ(MessageBox::shownTexts().last(), QStringLiteral("Import succusfully!"));
}

TEST_F(ImportWindowTest, BrokenWorkbookGivesItsReason)
{
    TImportFrm w(session, *settings);
    w.setPage(TImportFrm::Excel);
    EXPECT_FALSE(w.readFile(csv.left(csv.size() - 4) + QStringLiteral(".xlsx")));
    EXPECT_EQ(w.model()->rowCount(), 0);
    EXPECT_FALSE(w.importButton()->isEnabled());
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("cannot be read")));
}

TEST_F(ImportWindowTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    TImportFrm w(session, *settings);
    w.setPage(TImportFrm::Csv);
    FileDialog::setNextResult(csv);
    w.browse();
    for (const auto &[column, field] :
         { std::pair { 0, fOriginal_Title }, { 1, fYear }, { 2, fUser1_Seen } }) {
        choose(w, field);
        w.mapColumn(column);
    }
    w.importRows(); // marks the bad row
    w.resize(760, 480);
    w.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/import-window.png")));
}

TEST_F(ImportWindowTest, BrowseHandsTheFileToTheSourcePage)
{
    TImportFrm w(session, *settings);
    w.setPage(TImportFrm::Access);
    FileDialog::setNextResult(
        testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb")));
    w.browse();
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << MessageBox::shownTexts().join(u'\n').toStdString();
    EXPECT_FALSE(w.importButton()->isEnabled()); // the page's own editor runs the import
    EXPECT_TRUE(w.fromLabel()->text().contains(QStringLiteral("node-adodb.mdb")));

    // A file that is no database: the page says so, the window goes on.
    FileDialog::setNextResult(csv);
    w.browse();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("Connection not succusfully!")));
    EXPECT_TRUE(w.isEnabled());
    // "Import from" names no file that could not be read.
    EXPECT_FALSE(w.fromLabel()->text().contains(QStringLiteral(".mdb")));
    EXPECT_FALSE(w.fromLabel()->text().contains(QStringLiteral(".csv")));

    // A file the page opens by itself (an import script's PreConnect asks for
    // one) is named as well.
    ASSERT_TRUE(
        w.sourcePage(TImportFrm::Access)
            ->openFile(testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb"))));
    EXPECT_TRUE(w.fromLabel()->text().contains(QStringLiteral("node-adodb.mdb")));
}
