// The Access page: the mirror of a Jet database read through an attached
// query, the table and field lists, "Copy", a file that cannot be read, and
// import scripts run as one transaction.
#include "exchange/ui/AccessImportPage.h"

#include "WindowFixture.h"
#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "catalog/jet/JetIsolated.h"
#include "exchange/ui/ImportWindow.h"
#include "scripts/editor/ui/ScriptEditorWidget.h"
#include "scripts/editor/ui/ScriptTextEdit.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace exchange::ui;
using namespace catalog;

namespace {

// Resolves the sample Jet database in the source tree, so the tests read it where it lies.
QString sampleMdb()
{
    return testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb"));
}

class AccessPageTest : public exchangeuitest::WindowFixture
{
protected:
    // Reads the titles straight from ARCHIVE in insertion order (ARCHIVEID), so a test can see
    // what a script wrote or that a rollback left nothing.
    QStringList titles()
    {
        SqlStatement st = session.dataModule().Connection().prepareNative(
            QStringLiteral("SELECT ORIGINAL_TITLE FROM ARCHIVE ORDER BY ARCHIVEID"));
        QStringList out;
        while (st.step())
            out << st.value(0).toString();
        return out;
    }
};

// The import script opens a query on the Access file and appends one movie per Users row, titled
// with the name and the birth year in parentheses. The doubled quotes are Pascal escapes inside
// the SQL text. %1 sits just before the closing end. and takes extra steps, or nothing when filled
// with arg(QString()).
const char *kImport =
    "begin\n"
    "  QBOX.PreConnect;\n"
    "  QBOX.SQL.Text := 'SELECT UserName & '' ('' & Year(UserBirthday) & '')'' AS T "
    "FROM Users ORDER BY UserId';\n"
    "  QBOX.Open;\n"
    "  while not QBOX.EOF do\n"
    "  begin\n"
    "    ARCHIVE.Append;\n"
    "    ARCHIVE.FieldByName('ORIGINAL_TITLE').AsString := QBOX.FieldByName('T').AsString;\n"
    "    ARCHIVE.Post;\n"
    "    QBOX.Next;\n"
    "  end;\n"
    "%1"
    "end.";

} // namespace

TEST(AccessSourceTest, MirrorsEveryTableForAnAttachedQuery)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("c.ovk"));
    createCatalogFile(path);
    SqlConnection db;
    db.open(path);
    QString mirror;
    {
        TAccessSource source;
        // open() builds the mirror of the Jet file; on failure errorString() gives the reason,
        // which is printed with the assertion.
        ASSERT_TRUE(source.open(sampleMdb())) << source.errorString().toStdString();
        EXPECT_EQ(source.tableNames(), QStringList { QStringLiteral("Users") });
        EXPECT_EQ(
            source.fieldNames(QStringLiteral("Users")),
            (QStringList { QStringLiteral("UserId"), QStringLiteral("UserName"), QStringLiteral("UserSex"),
                           QStringLiteral("UserBirthday"), QStringLiteral("UserMarried") }));
        mirror = source.mirrorPath();
        EXPECT_TRUE(QFile::exists(mirror));
        // Attaching makes the mirror's tables visible to the catalog connection.
        source.attach(db);
        // Bare names and the schema name both reach the mirror, in the dialect.
        SqlStatement count =
            db.prepare(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserMarried = True OR "
                                      "UserMarried = False"));
        ASSERT_TRUE(count.step());
        // All three Users rows match, the same three that an import script later turns into
        // movies.
        EXPECT_EQ(count.value(0).toInt(), 3);
        SqlStatement first =
            db.prepare(QStringLiteral("SELECT TOP 1 UserName FROM source.Users ORDER BY UserId"));
        ASSERT_TRUE(first.step());
        EXPECT_FALSE(first.value(0).toString().isEmpty());
        first = db.prepare(QStringLiteral("SELECT 1")); // the mirror's statements end before it is detached
        count = db.prepare(QStringLiteral("SELECT 1"));
        source.detach(db);
        // After detach the bare name no longer resolves, so preparing throws EDatabaseError.
        EXPECT_THROW(db.prepare(QStringLiteral("SELECT * FROM Users")), EDatabaseError);
        // Attached again, so leaving the scope must detach it as part of closing, which the checks
        // below confirm.
        source.attach(db);
    }
    // Closing removes the mirror (detaching it first).
    EXPECT_FALSE(QFile::exists(mirror));
    EXPECT_THROW(db.prepare(QStringLiteral("SELECT * FROM Users")), EDatabaseError);
}

// The file is read by a child process (the command-line program beside the
// tests); a file it cannot read is named with the reason, and the mirror's
// folder goes with the failure.
TEST(AccessSourceTest, AFileThatIsNoJetDatabaseNamesFileAndReason)
{
    // Without the converter program beside the tests every open would fail for that reason alone,
    // and no case would show what it is meant to show.
    ASSERT_FALSE(catalog::jetConverterProgram().isEmpty());
    testsupport::TempDir dir;
    // There are three ways to fail: bytes that are no database, the real file cut off after 50000
    // bytes, and a path that does not exist.
    const QString cases[] = {
        dir.write(QStringLiteral("broken.mdb"), QByteArray(4096, 'x')),
        dir.write(QStringLiteral("cut.mdb"), testsupport::readAll(sampleMdb()).left(50000)),
        dir.file(QStringLiteral("missing.mdb")),
    };
    for (const QString &bad : cases) {
        // Watches the temporary folder for one case; it must be empty at the end, so a failed open
        // leaves no mirror folder behind.
        const testsupport::OwnTempFolder tmp;
        TAccessSource source;
        EXPECT_FALSE(source.open(bad));
        EXPECT_FALSE(source.isOpen());
        EXPECT_TRUE(source.tableNames().isEmpty());
        EXPECT_TRUE(source.errorString().contains(QDir::toNativeSeparators(bad)))
            << source.errorString().toStdString();
        // The message must be more than 20 characters longer than the path, so it carries a reason
        // and not just the file name.
        EXPECT_GT(source.errorString().size(), bad.size() + 20) << source.errorString().toStdString();
        EXPECT_EQ(tmp.entries(), QStringList()) << bad.toStdString();
    }
}

TEST_F(AccessPageTest, ChoosingAFileFillsTheListsAndCopyTakesTheFieldNames)
{
    TAccessImportPage page(session, *settings);
    // With no file open there is nothing to copy or import.
    EXPECT_FALSE(page.copyButton()->isEnabled());
    EXPECT_FALSE(page.canImport());
    // The fixture makes file dialogs non-interactive, so browse() takes this path as the user's
    // choice.
    FileDialog::setNextResult(sampleMdb());
    page.browse();
    EXPECT_EQ(page.tableBox()->count(), 1);
    EXPECT_EQ(page.tableBox()->currentText(), QStringLiteral("Users"));
    EXPECT_EQ(page.fieldBox()->count(), 5);
    // The first table and its first field are chosen as soon as the file is read.
    EXPECT_EQ(page.fieldBox()->currentText(), QStringLiteral("UserId"));
    EXPECT_TRUE(page.copyButton()->isEnabled());
    page.copyButton()->click();
    // Copy puts every field name of the table on the clipboard, one per line, in table order.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("UserId\nUserName\nUserSex\nUserBirthday\nUserMarried"));
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(AccessPageTest, AFileLibmdbCannotReadIsReportedWithItsReason)
{
    TAccessImportPage page(session, *settings);
    // A good file comes first, so the test can see its lists cleared when the next one fails.
    ASSERT_TRUE(page.openFile(sampleMdb()));
    const QString bad = dir.write(QStringLiteral("broken.mdb"), QByteArray(4096, 'x'));
    EXPECT_FALSE(page.openFile(bad));
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    const QString text = MessageBox::shownTexts().first();
    // The message begins with exactly this text, and the file name follows in it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Connection not succusfully!"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("broken.mdb")));
    // The old file's lists are gone with it.
    EXPECT_EQ(page.tableBox()->count(), 0);
    EXPECT_EQ(page.fieldBox()->count(), 0);
    EXPECT_FALSE(page.copyButton()->isEnabled());
}

TEST_F(AccessPageTest, AScriptRunIsOneTransaction)
{
    TAccessImportPage page(session, *settings);
    QList<qint64> announced;
    QObject::connect(&session, &CatalogSession::moviesAdded,
                     [&](const QList<qint64> &ids) { announced << ids; });

    // Without a file PreConnect warns and offers the file chooser (cancelled here): nothing is added.
    page.editor()->Editor()->setText(QString::fromUtf8(kImport).arg(QString()));
    page.editor()->RunScript();
    EXPECT_TRUE(MessageBox::shownTexts().contains(QStringLiteral("Please select a import file")));
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_TRUE(announced.isEmpty());

    // A script that fails after adding rows leaves no movie.
    ASSERT_TRUE(page.openFile(sampleMdb()));
    // The extra steps run after all three rows are appended; the query on an unknown function
    // fails, and the run's rollback must take the appended rows with it.
    page.editor()->Editor()->setText(QString::fromUtf8(kImport).arg(
        QStringLiteral("  QBOX.SQL.Text := 'SELECT NoSuchFunction(1)';\n  QBOX.Open;\n")));
    page.editor()->RunScript();
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_TRUE(announced.isEmpty());
    // The page records no added ids either, so a failed run leaves no trace in the archive, the
    // signal or the page.
    EXPECT_TRUE(page.addedMovies().isEmpty());

    // One that ends well adds every row and announces them once.
    page.editor()->Editor()->setText(QString::fromUtf8(kImport).arg(QString()));
    page.editor()->RunScript();
    const QStringList added = titles();
    // On failure the message boxes and the script session's messages are printed to show why the
    // run stopped.
    ASSERT_EQ(added.size(), 3) << MessageBox::shownTexts().join(u'|').toStdString()
                               << page.editor()->Session().Messages().join(u'\n').toStdString();
    // Each title ends with the closing parenthesis that the script's SQL puts after the birth
    // year.
    EXPECT_TRUE(added.first().endsWith(u')')) << added.first().toStdString();
    // moviesAdded fires once with every id, and these match what the page records.
    EXPECT_EQ(announced, page.addedMovies());
    EXPECT_EQ(announced.size(), 3);
    // The run's transaction has been committed and is no longer open.
    EXPECT_FALSE(session.dataModule().Connection().inTransaction());
}

// Closing the window while a script is paused stops the run (rolled back)
// and closes the window once it has ended, without a second close.
TEST_F(AccessPageTest, ClosingWhileAScriptRunsClosesOnceTheRunHasEnded)
{
    TImportFrm w(session, *settings);
    // The Access page is reached through the import window, so the window's own close handling
    // takes part.
    w.setPage(TImportFrm::Access);
    auto *page = qobject_cast<TAccessImportPage *>(w.sourcePage(TImportFrm::Access));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->openFile(sampleMdb()));
    page->editor()->Editor()->setText(QString::fromUtf8(kImport).arg(QString()));
    page->editor()->Session().SetBreakpoint(10); // QBOX.Next, after a row is written
    // Answering No lets the close go on without saving the typed script.
    page->editor()->askSave = [] {
        return scripts::editor::TFileManager::Answer::No; // the script typed here is not kept
    };
    w.show();
    bool closedWhileRunning = true;
    // When the run stops at the breakpoint, the close is queued with a zero timer, so it runs from
    // the event loop while the script is paused and not inside the signal.
    QObject::connect(&page->editor()->Session(), &scripts::editor::TDebugSession::paused, &w, [&] {
        QTimer::singleShot(0, &w, [&] {
            w.close();
            // Records whether close() hid the window at once; it must not do so while the run is
            // still unwinding.
            closedWhileRunning = !w.isVisible();
        });
    });
    page->editor()->RunScript();
    EXPECT_FALSE(closedWhileRunning);
    QElapsedTimer t;
    t.start();
    // Waits up to two seconds for the window to close by itself once the run has ended.
    while (w.isVisible() && t.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(page->editor()->Running());
    // The row written before the breakpoint was rolled back.
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_FALSE(session.dataModule().Connection().inTransaction());
}

TEST_F(AccessPageTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "ORVIK_SCREENSHOT_DIR is not set";
    TImportFrm w(session, *settings);
    w.setPage(TImportFrm::Access);
    auto *page = qobject_cast<TAccessImportPage *>(w.sourcePage(TImportFrm::Access));
    ASSERT_TRUE(page);
    // A file is opened so the lists and the editor show real content in the picture.
    ASSERT_TRUE(page->openFile(sampleMdb()));
    page->editor()->ShowPage(1);
    page->editor()->Editor()->setText(QString::fromUtf8(kImport).arg(QString()));
    w.resize(900, 560);
    w.show();
    QElapsedTimer t;
    t.start();
    // Events are pumped for 300 ms so layout and painting are done before the grab.
    while (t.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(w.grab().save(folder + QStringLiteral("/import-window-access.png")));
}
