// The main window on a temporary copy of the sample catalog: start-up, the
// list and its keys, catalog commands, Add and Edit, and the settings written at exit.
#include "mainwindow/ui/MainWindow.h"

#include "SampleAppFixture.h"
#include "catalog/DataModule.h"
#include "catalog/FullText.h"
#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"
#include "editor/ui/MovieInfoFrm.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "mainwindow/ui/widgets/ColumnChooser.h"
#include "mainwindow/ui/widgets/FieldsFrame.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/ui/DialogRunner.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mainwindow;
using namespace testsupport;

namespace {

class MainWindowTest : public SampleAppTest
{
};

TEST_F(MainWindowTest, StartsOnTheCatalogShowsTheCardAndWritesSettings)
{
    {
        TOrvikMainFrm window(*settings, catalogPath);
        window.show();
        ASSERT_TRUE(window.startUp());
        MovieListModel *model = window.list()->model();
        EXPECT_EQ(model->totalCount(), 13);
        // The shipped drop-down values give every sample movie its media icon.
        for (int row = 0; row < model->visibleCount(); ++row)
            EXPECT_FALSE(model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>().isNull())
                << row;
        ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
        const QString title = model->recordAt(window.list()->selectedRow())->ORIGINAL_TITLE;
        EXPECT_TRUE(window.card()->toPlainText().contains(title));
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("[ ") + title + QStringLiteral(" ]")));
        EXPECT_EQ(window.statusText(4).toStdString(), " Total 13");
        EXPECT_EQ(window.statusText(2).toStdString(), " List 1 / 13");
        EXPECT_EQ(window.statusText(3), catalogPath);

        window.list()->setSort(6, true); // by year: the oldest film first
        window.list()->selectMovie(-1);
        ASSERT_TRUE(
            waitFor([&] { return window.windowTitle().contains(QStringLiteral("Le Voyage dans la Lune")); }));
        EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Georges Melies")));

        window.QuickFind(QStringLiteral("keaton"), QuickFindMode::Text); // no title has it
        EXPECT_EQ(model->visibleCount(), 0);
        window.QuickFind(QString(), QuickFindMode::Text);
        EXPECT_EQ(model->visibleCount(), 13);

        if (const QByteArray shot = qgetenv("ORVIK_SCREENSHOT"); !shot.isEmpty()) {
            MovieEditorLink editor(window, *settings); // Add and Edit enabled as in the program
            editor.install();
            window.resize(1100, 620);
            window.showNormal();
            waitFor([] { return false; }, 400);
            window.list()->view()->horizontalScrollBar()->setValue(0); // the icon column in sight
            window.grab().save(QString::fromLocal8Bit(shot));
            window.movieEditor = nullptr;
        }
        window.close();
    }
    settings->Save();
    TOrvikMcSettings reread(settingsPath, appFolder);
    EXPECT_EQ(reread.Folders().Path(FolderId::CurDatabase), catalogPath);
    EXPECT_EQ(reread.Forms().Main->FilesSortColumn(), 6);
    EXPECT_TRUE(reread.Forms().Main->FilesSortOrder());
    EXPECT_EQ(reread.LastValues().MRU->Items().Load().value(0), catalogPath);
    int columns = 0;
    for (pugi::xml_node n : reread.Forms().Main->FilesListColumns->Element().children("Column"))
        columns += n ? 1 : 0;
    EXPECT_EQ(columns, 29);
    EXPECT_TRUE(reread.Forms().Main->Toolbars->Element().child("MainWindow").attribute("State"));
    EXPECT_TRUE(
        reread.Folders().Path(FolderId::MovieHtmlTemp).endsWith(QStringLiteral("Default/Default.htm")));
}

// A catalog that does not open at start leaves the window open without a
// catalog, File > Open and New at hand; it is not remembered, so the next
// start opens the catalog that opened last.
TEST_F(MainWindowTest, CatalogThatFailsAtStartIsNotRemembered)
{
    settings->Folders().SetPath(FolderId::CurDatabase, catalogPath);
    const QString text = dir.write(QStringLiteral("notes.ovk"), "just some notes\n");
    const QString missing = dir.path() + QStringLiteral("/nothing.ovk");
    for (const QString &start : { text, missing }) {
        SCOPED_TRACE(start.toStdString());
        MessageBox::clearShownTexts();
        MessageBox::setNextAnswer(QMessageBox::No); // no new catalog for the missing one
        {
            TOrvikMainFrm window(*settings, start);
            EXPECT_TRUE(window.startUp());
            EXPECT_FALSE(window.catalogOpen());
            window.updateActions();
            EXPECT_TRUE(window.actions().fileOpen->isEnabled());
            EXPECT_TRUE(window.actions().fileNew->isEnabled());
            EXPECT_FALSE(window.actions().add->isEnabled());
            EXPECT_EQ(window.list()->model()->totalCount(), 0);
            ASSERT_FALSE(MessageBox::shownTexts().isEmpty());
            if (start == missing) {
                EXPECT_TRUE(
                    MessageBox::shownTexts().first().startsWith(QStringLiteral("Filename not found!!")));
            }
            window.close();
        }
        settings->Save();
        TOrvikMcSettings reread(settingsPath, appFolder);
        EXPECT_EQ(reread.Folders().Path(FolderId::CurDatabase), catalogPath);
        EXPECT_FALSE(reread.LastValues().MRU->Items().Load().contains(start));
    }
    EXPECT_EQ(testsupport::readAll(text), QByteArray("just some notes\n"));
    // The next start without an argument opens the remembered catalog.
    TOrvikMainFrm window(*settings, QString());
    ASSERT_TRUE(window.startUp());
    EXPECT_TRUE(window.catalogOpen());
    EXPECT_EQ(window.currentCatalogPath(), catalogPath);
}

// Settings and drop-down value files with a typing error are kept aside as
// ".bad" and named once at start, instead of being replaced by defaults
// without a word at exit.
TEST_F(MainWindowTest, UnreadableSettingsFilesAreKeptAndNamedOnce)
{
    const QByteArray brokenSettings = "<OrvikMc><Folders CurDatabase=\"x\"></Foldrs></OrvikMc>";
    const QByteArray brokenDrop = "<OrvikMc><DropValues><Genre Value=\"Drama\"></DropValues></OrvikMc>";
    settings.reset();
    dir.write(QStringLiteral("app/OrvikMovieCatalog.xml"), brokenSettings);
    dir.write(QStringLiteral("app/DropFields.xml"), brokenDrop);
    settings = std::make_unique<TOrvikMcSettings>(settingsPath, appFolder);
    {
        TOrvikMainFrm window(*settings, catalogPath);
        ASSERT_TRUE(window.startUp());
        EXPECT_TRUE(window.catalogOpen());
        ASSERT_EQ(MessageBox::shownTexts().size(), 2) << MessageBox::shownTexts().join(u'|').toStdString();
        EXPECT_TRUE(MessageBox::shownTexts().at(0).contains(settingsPath + QStringLiteral(".bad")));
        EXPECT_TRUE(
            MessageBox::shownTexts().at(1).contains(appFolder + QStringLiteral("DropFields.xml.bad")));
        window.close();
    }
    settings->Save();
    EXPECT_EQ(testsupport::readAll(settingsPath + QStringLiteral(".bad")), brokenSettings);
    EXPECT_EQ(testsupport::readAll(appFolder + QStringLiteral("DropFields.xml.bad")), brokenDrop);
    MessageBox::clearShownTexts();
    TOrvikMcSettings again(settingsPath, appFolder);
    TOrvikMainFrm window(again, catalogPath);
    ASSERT_TRUE(window.startUp());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << MessageBox::shownTexts().join(u'|').toStdString();
}

TEST_F(MainWindowTest, OldFormatCatalogIsConvertedOnlyWhenTheUserAgrees)
{
    const QByteArray jet = testsupport::readAll(
        testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb")));
    const QString old = dir.write(QStringLiteral("data/Old.ovk"), jet);
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());

    MessageBox::clearShownTexts();
    MessageBox::setNextAnswer(QMessageBox::No);
    EXPECT_FALSE(window.OpenCatalog(old, true, false));
    EXPECT_EQ(testsupport::readAll(old), jet);
    ASSERT_FALSE(MessageBox::shownTexts().isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("older version")));

    // This Jet file holds no movie catalog: the conversion refuses it and
    // leaves it as it was.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_FALSE(window.OpenCatalog(old, true, false));
    EXPECT_EQ(testsupport::readAll(old), jet);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/data/Old-jet4-backup.ovk")));
    EXPECT_TRUE(MessageBox::shownTexts().last().contains(QStringLiteral("not a catalog")))
        << MessageBox::shownTexts().last().toStdString();
}

TEST_F(MainWindowTest, HandoffOpensTheOtherCatalog)
{
    const QString other = dir.path() + QStringLiteral("/data/Other.ovk");
    ASSERT_TRUE(QFile::copy(catalogPath, other));
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.receiveHandoff(other);
    EXPECT_EQ(window.currentCatalogPath(), other);
    EXPECT_EQ(window.reopenItems().value(0), other);
    EXPECT_EQ(window.reopenItems().value(1), catalogPath);
    window.receiveHandoff(QString()); // only to the front
    EXPECT_EQ(window.currentCatalogPath(), other);
}

// A hand-off naming something that is no catalog leaves the open catalog and
// its selected movie as they were, and the file untouched.
TEST_F(MainWindowTest, HandoffOfNoCatalogKeepsTheOpenCatalog)
{
    const QString text = dir.write(QStringLiteral("data/list.ovk"), "Title;Year\n");
    const QString empty = dir.write(QStringLiteral("data/empty.ovk"), QByteArray());
    const QString folder = dir.path() + QStringLiteral("/data/folder.ovk");
    QDir().mkpath(folder);
    const QString fifo = dir.path() + QStringLiteral("/data/pipe.ovk");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString foreign = dir.path() + QStringLiteral("/data/foreign.ovk");
    {
        catalog::SqlConnection db;
        db.open(foreign, catalog::SqlConnection::OpenMode::Create);
        db.executeNative(QStringLiteral("CREATE TABLE NOTES (TEXT VARCHAR(10));"));
    }
    const QString missing = dir.path() + QStringLiteral("/data/missing.ovk");

    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    const qint64 chosen = model->idAt(4);
    window.SelectMovie(chosen);
    for (const QString &path : { text, empty, folder, fifo, foreign, missing }) {
        SCOPED_TRACE(path.toStdString());
        MessageBox::clearShownTexts();
        MessageBox::setNextAnswer(QMessageBox::No); // no new catalog for the missing one
        window.receiveHandoff(path);
        EXPECT_TRUE(window.catalogOpen());
        EXPECT_EQ(window.currentCatalogPath(), catalogPath);
        EXPECT_EQ(model->totalCount(), 13);
        EXPECT_EQ(window.list()->selectedId(), chosen);
        EXPECT_EQ(MessageBox::shownTexts().size(), 1);
        EXPECT_FALSE(window.reopenItems().contains(path));
    }
    EXPECT_EQ(testsupport::readAll(text), QByteArray("Title;Year\n"));
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(MainWindowTest, DeleteCheckedMoviesAfterConfirmation)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    const qint64 a = model->idAt(2), b = model->idAt(5);
    model->setCheckedIds({ a, b });
    window.updateActions();
    MessageBox::setNextAnswer(QMessageBox::No);
    window.actions().del->trigger();
    EXPECT_EQ(model->totalCount(), 13);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    window.actions().del->trigger();
    EXPECT_EQ(model->totalCount(), 11);
    EXPECT_LT(model->viewRowOfId(a), 0);
    EXPECT_TRUE(MessageBox::shownTexts().last().contains(QStringLiteral("( 2 )")));
    window.actions().refresh->trigger(); // reread from the file
    EXPECT_EQ(model->totalCount(), 11);
}

TEST_F(MainWindowTest, CompactAndRepairReopensAndStaysDisabled)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.updateActions();
    ASSERT_TRUE(window.actions().compact->isEnabled());
    window.actions().compact->trigger();
    EXPECT_TRUE(window.catalogOpen());
    EXPECT_EQ(window.list()->model()->totalCount(), 13);
    window.updateActions();
    EXPECT_FALSE(window.actions().compact->isEnabled());
}

TEST_F(MainWindowTest, LaterWindowsStayDisabled)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.updateActions();
    for (QAction *a : window.actions().later)
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(window.actions().add->isEnabled()); // no movie editor yet
    window.movieEditor = [](EditorMode, qint64) -> qint64 {
        return 0;
    };
    window.updateActions();
    EXPECT_TRUE(window.actions().add->isEnabled());
}

TEST_F(MainWindowTest, ColumnChooserShowsTheChosenColumnsInOrder)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    std::vector<ColumnState> columns = window.list()->columnStates();
    columns[5].visible = false;
    window.list()->applyColumns(columns);
    ColumnChooser chooser(window.list()->columnStates(), settings->Forms().Form(FormId::CustomListCol),
                          &window);
    FieldLists lists = chooser.frame()->lists();
    ASSERT_EQ(lists.available.size(), 1);
    EXPECT_EQ(lists.available.first().tag, 5);
    EXPECT_EQ(lists.selected.size(), 27);
    // Keep only Year and Original Title, in that order.
    lists.removeAll();
    lists.selected = { FieldItem { QStringLiteral("Year"), 6 },
                       FieldItem { QStringLiteral("Original Title"), 4 } };
    chooser.frame()->setLists(lists);
    window.list()->applyColumns(chooser.result());
    QHeaderView *header = window.list()->view()->horizontalHeader();
    EXPECT_EQ(header->logicalIndex(0), 0);
    EXPECT_EQ(header->logicalIndex(1), 6);
    EXPECT_EQ(header->logicalIndex(2), 4);
    int shown = 0;
    for (int c = 0; c < header->count(); ++c)
        shown += header->isSectionHidden(c) ? 0 : 1;
    EXPECT_EQ(shown, 3);
}

// Add chooses the added item in the selected list (it chose the one before,
// the list's size being read before the item arrived), by button and by key.
TEST(FieldsFrameTest, AddChoosesTheAddedItem)
{
    FieldsFrame frame;
    FieldLists lists;
    lists.available = { { QStringLiteral("A"), 1 }, { QStringLiteral("B"), 2 }, { QStringLiteral("C"), 3 } };
    lists.selected = { { QStringLiteral("X"), 9 } };
    frame.setLists(lists);
    frame.availableList()->setCurrentRow(1);
    QList<QToolButton *> buttons = frame.findChildren<QToolButton *>();
    ASSERT_FALSE(buttons.isEmpty());
    buttons.first()->click(); // Add
    ASSERT_EQ(frame.selectedList()->count(), 2);
    EXPECT_EQ(frame.selectedList()->currentRow(), 1);
    EXPECT_EQ(frame.selectedList()->currentItem()->text(), QStringLiteral("B"));
    EXPECT_EQ(frame.availableList()->currentItem()->text(), QStringLiteral("C"));
    QKeyEvent plus(QEvent::KeyRelease, Qt::Key_Plus, Qt::KeypadModifier);
    QApplication::sendEvent(frame.availableList(), &plus);
    ASSERT_EQ(frame.selectedList()->count(), 3);
    EXPECT_EQ(frame.selectedList()->currentItem()->text(), QStringLiteral("C"));
}

TEST_F(MainWindowTest, DroppedFilesGoToTheEditorAtMost150)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    int editorRuns = 0;
    QStringList handed;
    window.movieEditor = [&](EditorMode mode, qint64) -> qint64 {
        EXPECT_EQ(mode, EditorMode::Add);
        ++editorRuns;
        handed = window.droppedFiles();
        return 0;
    };
    window.updateActions();
    QStringList files;
    for (int i = 0; i < 160; ++i)
        files << QStringLiteral("/videos/movie%1.avi").arg(i);
    window.dropPaths(files);
    EXPECT_EQ(handed.size(), 150);
    EXPECT_EQ(handed.last().toStdString(), "/videos/movie149.avi");
    EXPECT_EQ(editorRuns, 1);
    // They belonged to that Add: the next one starts without files.
    EXPECT_TRUE(window.droppedFiles().isEmpty());
    window.actions().add->trigger();
    EXPECT_EQ(editorRuns, 2);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().contains(QStringLiteral("Sorry, Maximum 150 Files!")));

    QString scanned;
    window.driveScan = [&](const QString &folder) {
        scanned = folder;
    };
    window.dropPaths({ dir.path(), QStringLiteral("/videos/a.avi") });
    EXPECT_EQ(scanned, dir.path());
    EXPECT_EQ(editorRuns, 2);
}

TEST_F(MainWindowTest, EmptyCatalogHasNoRowsAndNoRowCommands)
{
    const QString empty = dir.path() + QStringLiteral("/data/Empty.ovk");
    catalog::createCatalogFile(empty);
    TOrvikMainFrm window(*settings, empty);
    ASSERT_TRUE(window.startUp());
    waitFor([] { return false; }, 150); // let the selection settle
    window.updateActions();
    EXPECT_EQ(window.list()->model()->rowCount(), 0);
    EXPECT_FALSE(window.actions().del->isEnabled());
    EXPECT_FALSE(window.actions().edit->isEnabled());
    EXPECT_FALSE(window.actions().checkAll->isEnabled());
    EXPECT_TRUE(window.actions().fileSaveAs->isEnabled());
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("[  ]")));
    EXPECT_TRUE(window.card()->toPlainText().isEmpty());
}

} // namespace

// Add and Edit run the movie editor window; OK stores the movie, Cancel leaves
// the catalog as it was.
TEST_F(MainWindowTest, AddAndEditGoThroughTheMovieEditor)
{
    TOrvikMainFrm window(*settings, catalogPath);
    MovieEditorLink link(window, *settings);
    link.install();
    ASSERT_TRUE(window.startUp());
    window.updateActions(); // the window's idle timer does this in the program
    MovieListModel *model = window.list()->model();
    ASSERT_TRUE(window.actions().add->isEnabled());

    auto answerEditor = [](bool ok) {
        SetDialogRunner([ok](QDialog &dialog) {
            SetDialogRunner({}); // this showing only
            auto *editorWindow = qobject_cast<TMovieInfoFrm *>(&dialog);
            ASSERT_NE(editorWindow, nullptr);
            if (ok)
                editorWindow->Ok();
        });
    };

    answerEditor(false);
    window.actions().add->trigger();
    EXPECT_EQ(model->totalCount(), 13);

    answerEditor(true);
    window.actions().add->trigger();
    EXPECT_EQ(model->totalCount(), 14);

    // Editing without changes keeps the movie's values.
    const qint64 id = model->idAt(0);
    const QString title = model->recordAt(0)->ORIGINAL_TITLE;
    window.list()->selectMovie(id);
    answerEditor(true);
    window.actions().edit->trigger();
    EXPECT_EQ(model->totalCount(), 14);
    EXPECT_EQ(model->recordAt(model->viewRowOfId(id))->ORIGINAL_TITLE, title);
}

namespace {

// A movie editor stand-in: stores the movie (a new one for Add) with this
// title through the session and answers OK, or answers Cancel.
std::function<qint64(EditorMode, qint64)> titleEditor(TOrvikMainFrm &window, const QString &title,
                                                      bool ok = true)
{
    return [&window, title, ok](EditorMode mode, qint64 id) -> qint64 {
        if (!ok)
            return 0;
        catalog::TMovie movie;
        if (mode == EditorMode::Edit && !window.session().loadMovie(id, movie))
            return 0;
        movie.SetField(catalog::fOriginal_Title, title);
        return window.session().saveMovie(movie, catalog::MovieSaveParts::all());
    };
}

// Add keeps the list as it was (check marks, sort order) and selects the new
// movie at its place; Cancel goes back to the movie selected before.
TEST_F(MainWindowTest, AddedMovieIsSelectedAtItsSortedPlace)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    window.list()->setSort(4, true); // by original title
    const qint64 checked = model->idAt(3), selected = model->idAt(5);
    model->setCheckedIds({ checked });
    window.list()->selectMovie(selected);

    window.movieEditor = titleEditor(window, QStringLiteral("AAA First Of All"), false);
    window.updateActions();
    window.actions().add->trigger();
    EXPECT_EQ(window.list()->selectedId(), selected);
    EXPECT_EQ(model->totalCount(), 13);

    window.movieEditor = titleEditor(window, QStringLiteral("AAA First Of All"));
    window.actions().add->trigger();
    EXPECT_EQ(model->totalCount(), 14);
    const qint64 added = idOfTitle(model, QStringLiteral("AAA First Of All"));
    ASSERT_GT(added, 0);
    EXPECT_EQ(model->viewRowOfId(added), 0);
    EXPECT_EQ(window.list()->selectedId(), added);
    EXPECT_EQ(model->checkedIds(), QList<qint64> { checked });
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("AAA First Of All")); }));
    EXPECT_EQ(window.statusText(4).toStdString(), " Total 14");
}

// Edit in a sorted list: the movie moves to its new place and stays selected.
TEST_F(MainWindowTest, EditedMovieStaysSelectedInASortedList)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    window.list()->setSort(4, true);
    const qint64 id = model->idAt(0);
    window.list()->selectMovie(id);
    window.movieEditor = titleEditor(window, QStringLiteral("ZZZ Last Of All"));
    window.updateActions();
    window.actions().edit->trigger();
    EXPECT_EQ(model->viewRowOfId(id), 12);
    EXPECT_EQ(window.list()->selectedId(), id);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("ZZZ Last Of All")); }));
    EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("ZZZ Last Of All")));
}

// The list's own keys work while it has the focus, and only then.
TEST_F(MainWindowTest, ListKeysCheckEditAndDelete)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    MovieListModel *model = window.list()->model();
    QList<int> editorModes;
    window.movieEditor = [&](EditorMode mode, qint64) -> qint64 {
        editorModes << int(mode);
        return 0;
    };
    window.updateActions();
    MovieTableView *view = window.list()->view();
    view->setFocus();
    ASSERT_TRUE(waitFor([&] { return view->hasFocus(); }));

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->checkedCount(), 13);
    QTest::keyClick(view, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(model->checkedCount(), 0);
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(editorModes, QList<int>({ 1, 1, 0 }));
    MessageBox::clearShownTexts();
    MessageBox::setNextAnswer(QMessageBox::No);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);

    // In the quick-find box the keys are the box's own.
    QLineEdit *search = window.actions().searchText;
    search->setFocus();
    ASSERT_TRUE(waitFor([&] { return search->hasFocus(); }));
    search->setText(QStringLiteral("abc"));
    QTest::keyClick(search, Qt::Key_Home);
    QTest::keyClick(search, Qt::Key_Delete);
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(search->text().toStdString(), "bc");
    EXPECT_EQ(model->checkedCount(), 0);
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_EQ(model->totalCount(), 13);
}

// Without a catalog the View, Option and Tools menus are disabled; the card's
// template entry needs a movie.
TEST_F(MainWindowTest, MenusFollowTheOpenCatalogAndTheSelection)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    waitFor([] { return false; }, 100);
    window.updateActions();
    const MainActions &a = window.actions();
    for (QMenu *menu : { a.viewMenu, a.optionMenu, a.toolsMenu })
        EXPECT_TRUE(menu->menuAction()->isEnabled());
    EXPECT_TRUE(a.cardTemplatesMenu->menuAction()->isEnabled());
    // Both template menus offer the same items.
    Q_EMIT a.cardTemplatesMenu->aboutToShow();
    auto items = [](QMenu *menu) {
        QList<QAction *> list = menu->actions();
        list.removeIf([](QAction *x) { return x->isSeparator(); });
        return list;
    };
    EXPECT_EQ(items(a.cardTemplatesMenu), items(a.templatesMenu));
    EXPECT_EQ(items(a.templatesMenu).size(), 2); // Default and "Open Template Path..."

    window.QuickFind(QStringLiteral("no title has this"), QuickFindMode::Text);
    waitFor([] { return false; }, 100);
    window.updateActions();
    EXPECT_FALSE(a.cardTemplatesMenu->menuAction()->isEnabled());
    EXPECT_TRUE(a.templatesMenu->menuAction()->isEnabled()) << "the View menu's entry stays";

    MessageBox::setNextAnswer(QMessageBox::No);
    EXPECT_FALSE(window.OpenCatalog(dir.path() + QStringLiteral("/gone.ovk"), true, false));
    window.updateActions();
    for (QMenu *menu : { a.viewMenu, a.optionMenu, a.toolsMenu })
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
    EXPECT_TRUE(a.fileOpen->isEnabled());
    EXPECT_TRUE(a.fileNew->isEnabled());
    EXPECT_FALSE(a.fileSaveAs->isEnabled());
}

// New with a name typed without its extension asks before an existing
// catalog of that name is replaced.
TEST_F(MainWindowTest, NewAsksBeforeReplacingAnExistingCatalog)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    const QString other = dir.path() + QStringLiteral("/data/Other.ovk");
    ASSERT_TRUE(QFile::copy(catalogPath, other));
    const QByteArray before = testsupport::readAll(other);

    MessageBox::clearShownTexts();
    FileDialog::setNextResult(dir.path() + QStringLiteral("/data/Other"));
    MessageBox::setNextAnswer(QMessageBox::No);
    EXPECT_FALSE(window.NewCatalog());
    EXPECT_EQ(testsupport::readAll(other), before);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("exists")));
    EXPECT_TRUE(window.catalogOpen());
    EXPECT_EQ(window.currentCatalogPath(), catalogPath);

    FileDialog::setNextResult(dir.path() + QStringLiteral("/data/Other"));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_TRUE(window.NewCatalog());
    EXPECT_EQ(window.currentCatalogPath(), other);
    EXPECT_EQ(window.list()->model()->totalCount(), 0);

    // A new name creates the catalog without a question.
    MessageBox::clearShownTexts();
    FileDialog::setNextResult(dir.path() + QStringLiteral("/data/Fresh"));
    EXPECT_TRUE(window.NewCatalog());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_EQ(window.currentCatalogPath(), dir.path() + QStringLiteral("/data/Fresh.ovk"));
}

} // namespace
// The status bar's catalog panel and the card panel's docked size.

namespace {

TEST_F(MainWindowTest, CatalogPanelShowsAFolderIconAndOpensTheFolder)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    auto *panel = window.findChild<QLabel *>(QStringLiteral("StatusPanel3"));
    ASSERT_TRUE(panel);
    auto *icon = panel->findChild<QLabel *>(QStringLiteral("StatusPanel3Icon"));
    ASSERT_TRUE(icon);
    settle(50);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(panel->text(), catalogPath);
    EXPECT_EQ(panel->toolTip().toStdString(), "Open directory");
    // The path starts after the icon.
    EXPECT_LE(icon->geometry().right(), panel->indent());

    // A double-click on the icon is the panel's: it opens the catalog's folder.
    const QPoint onIcon = icon->geometry().center();
    EXPECT_EQ(panel->childAt(onIcon), nullptr);
    QStringList opened;
    SetShellInterceptor([&](const ShellRequest &r) {
        opened.append(r.target);
        return true;
    });
    const QPointF global = panel->mapToGlobal(QPointF(onIcon));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(onIcon), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(panel, &twice);
    SetShellInterceptor({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().contains(QFileInfo(catalogPath).absolutePath()))
        << opened.first().toStdString();
}

// While the list shows, the card keeps at least 100 pixels and leaves the list
// 120 pixels of the window beside the filter panel, also when the window
// narrows under a wide card.
// A second start brings a minimised window back as it was: a maximised one
// stays maximised (and so is stored, not the small normal placement).
TEST_F(MainWindowTest, HandoffRestoresAMinimisedWindowAsItWas)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    window.showMaximized();
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    window.receiveHandoff(QString());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    window.close();
    EXPECT_EQ(settings->Forms().Form(FormId::Main).State(), 2);
}

// The card panel closed and shown again through the View menu comes back at
// the width it had, not at the dock's default.
TEST_F(MainWindowTest, CardPanelShownAgainKeepsItsWidth)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    window.showNormal();
    window.resize(790, 560);
    settle(50);
    auto *card = window.findChild<QDockWidget *>(QStringLiteral("dockMovieInfo"));
    ASSERT_TRUE(card);
    window.resizeDocks({ card }, { 480 }, Qt::Horizontal);
    settle(50);
    const int before = card->width();
    ASSERT_GT(before, 400);
    window.actions().viewCard->setChecked(false);
    window.actions().viewCard->triggered(false);
    settle(50);
    ASSERT_FALSE(card->isVisible());
    window.actions().viewCard->setChecked(true);
    window.actions().viewCard->triggered(true);
    settle(100);
    ASSERT_TRUE(card->isVisible());
    EXPECT_NEAR(card->width(), before, 8);
}

// Small things of the window: the filter panel can be shown, message boxes
// carry the program's title, panel 2 shows its whole text for big lists, and
// the catalog filter names its pattern once.
TEST_F(MainWindowTest, FilterPanelTitlesAndPanelTwo)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    window.updateActions();
    EXPECT_TRUE(window.actions().viewFilter->isEnabled());

    MessageBox::clearShownTexts();
    MessageBox::Warning(&window, QStringLiteral("x"));
    EXPECT_EQ(MessageBox::shownTitles().value(0), QStringLiteral("ORVIK Movie Catalog"));

    // Panel 2 grows to its text: at 100,000 movies it read "List 1077 / 10(".
    auto *panel = window.findChild<QLabel *>(QStringLiteral("StatusPanel2"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->width(), 90);
    std::vector<catalog::TMovieRec> many(100000);
    for (int i = 0; i < 100000; ++i)
        many[size_t(i)].ARCHIVEID = i + 1;
    window.list()->model()->setRecords(std::move(many));
    window.list()->selectMovie(99999);
    window.ShowCurrentMovie();
    EXPECT_EQ(panel->text(), QStringLiteral(" List 99999 / 100000"));
    EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()));

    FileDialog::clearRequests();
    window.actions().fileOpen->trigger();
    ASSERT_FALSE(FileDialog::requests().isEmpty());
    EXPECT_EQ(FileDialog::requestFilters().last(), QStringLiteral("Orvik Movie Catalog Files(*.ovk)"));
}

TEST_F(MainWindowTest, CardDockLeavesTheListRoom)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    window.showNormal(); // the first start's placement is maximised
    auto *card = window.findChild<QDockWidget *>(QStringLiteral("dockMovieInfo"));
    auto *list = window.findChild<QDockWidget *>(QStringLiteral("dockMovieList"));
    auto *filter = window.findChild<QDockWidget *>(QStringLiteral("dockFilter"));
    ASSERT_TRUE(card && list && filter);
    ASSERT_EQ(window.dockWidgetArea(card), Qt::RightDockWidgetArea);

    // A wide card in a window of 790 (the offscreen screen is 800 pixels
    // wide), then the window narrows.
    const struct
    {
        const char *name;
        bool filterShown;
        int windowWidth;
    } cases[] = { { "window narrowed", false, 560 },
                  { "beside the filter", true, 600 },
                  { "filter, wide window", true, 790 } };
    for (const auto &c : cases) {
        window.resize(790, 560);
        filter->setVisible(c.filterShown);
        settle(50);
        window.resizeDocks({ card }, { 760 }, Qt::Horizontal);
        settle(50);
        window.resize(c.windowWidth, 560);
        settle(50);
        ASSERT_EQ(window.width(), c.windowWidth) << c.name;
        const int filterWidth = c.filterShown ? filter->width() : 0;
        if (c.filterShown) {
            ASSERT_GE(filterWidth, 100) << c.name;
        }
        EXPECT_LE(card->width(), c.windowWidth - filterWidth - 120) << c.name;
        EXPECT_GE(card->width(), 100) << c.name;
        EXPECT_GE(list->width(), 100) << c.name;
    }

    // Without the list the card may take the window.
    filter->hide();
    window.resize(760, 560);
    list->hide();
    settle(50);
    window.resizeDocks({ card }, { 740 }, Qt::Horizontal);
    settle(50);
    EXPECT_GT(card->width(), 640);
}

} // namespace

// "Full text" in the quick-find bar: the words are looked up in titles,
// people and plots; the list shows those movies, or none; the choice is kept.
TEST_F(MainWindowTest, FullTextQuickFindShowsTheMoviesWithTheWords)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    const QString title = model->recordAt(0)->ORIGINAL_TITLE;
    const QString word = title.split(QLatin1Char(' '), Qt::SkipEmptyParts).first();
    const std::vector<qint64> expected = catalog::fullTextSearch(window.dataModule().Connection(), word);
    ASSERT_FALSE(expected.empty());

    QComboBox *field = window.actions().searchField;
    const int fullText = field->findData(kFullTextQuickFind);
    ASSERT_GE(fullText, 0);
    EXPECT_EQ(fullText, field->count() - 1) << "the last entry";
    field->setCurrentIndex(fullText);
    Q_EMIT field->activated(fullText);
    window.actions().searchText->setText(word);
    window.actions().findNow->trigger();
    EXPECT_EQ(model->visibleCount(), int(expected.size()));
    for (int row = 0; row < model->visibleCount(); ++row)
        EXPECT_NE(std::find(expected.begin(), expected.end(), model->idAt(row)), expected.end());

    window.actions().searchText->setText(QStringLiteral("zzqxnotaword"));
    window.actions().findNow->trigger();
    EXPECT_EQ(model->visibleCount(), 0);
    window.actions().searchText->clear();
    window.actions().findNow->trigger();
    EXPECT_EQ(model->visibleCount(), model->totalCount());

    window.SaveMainSettings();
    EXPECT_EQ(settings->Forms().Main->QuickFindField(), kFullTextQuickFind);
}
