// The main window on a temporary copy of the sample catalog: start-up, the
// list and the card, catalog commands, and the settings written at exit.
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/MovieEditorLink.h"
#include "editor/ui/MovieInfoFrm.h"
#include "settings/AppInfo.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace mainwindow;

namespace {

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

template<class Pred> bool waitFor(Pred pred, int ms = 3000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        FileDialog::setNonInteractive(true);
        appFolder = dir.path() + QStringLiteral("/app/");
        SetAppFolder(appFolder);
        copyTree(testsupport::binPath(QStringLiteral("Templates/Movie/Default")),
                 appFolder + QStringLiteral("Templates/Movie/Default"));
        copyTree(testsupport::binPath(QStringLiteral("Data")), dir.path() + QStringLiteral("/data"));
        // The drop-down values a first start gets, with the row icons.
        QFile::copy(testsupport::binPath(QStringLiteral("DropFields.xml")), appFolder + QStringLiteral("DropFields.xml"));
        catalogPath = dir.path() + QStringLiteral("/data/Sample.ovk");
        ASSERT_TRUE(QFileInfo::exists(catalogPath)) << "the sample catalog is built with the program";
        settingsPath = appFolder + QStringLiteral("OrvikMovieCatalog.xml");
        settings = std::make_unique<TOrvikMcSettings>(settingsPath, appFolder);
    }

    void TearDown() override { SetAppFolder(QString()); }

    testsupport::TempDir dir;
    QString appFolder, catalogPath, settingsPath;
    std::unique_ptr<TOrvikMcSettings> settings;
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
            EXPECT_FALSE(model->data(model->index(row, 0), Qt::DecorationRole).value<QIcon>().isNull()) << row;
        ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
        const QString title = model->recordAt(window.list()->selectedRow())->ORIGINAL_TITLE;
        EXPECT_TRUE(window.card()->toPlainText().contains(title));
        EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("[ ") + title + QStringLiteral(" ]")));
        EXPECT_EQ(window.statusText(4).toStdString(), " Total 13");
        EXPECT_EQ(window.statusText(2).toStdString(), " List 1 / 13");
        EXPECT_EQ(window.statusText(3), catalogPath);

        window.list()->setSort(6, true); // by year: the oldest film first
        window.list()->selectMovie(-1);
        ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("Le Voyage dans la Lune")); }));
        EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Georges Melies")));

        window.QuickFind(QStringLiteral("keaton"), 0); // no title has it
        EXPECT_EQ(model->visibleCount(), 0);
        window.QuickFind(QString(), 0);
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
    EXPECT_TRUE(reread.Folders().Path(FolderId::MovieHtmlTemp).endsWith(QStringLiteral("Default/Default.htm")));
}

TEST_F(MainWindowTest, MissingCatalogAndNoNewOneEndsStartUp)
{
    MessageBox::setNextAnswer(QMessageBox::No);
    TOrvikMainFrm window(*settings, dir.path() + QStringLiteral("/nothing.ovk"));
    EXPECT_FALSE(window.startUp());
    EXPECT_FALSE(window.catalogOpen());
    ASSERT_FALSE(MessageBox::shownTexts().isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().first().startsWith(QStringLiteral("Filename not found!!")));
}

TEST_F(MainWindowTest, OldFormatCatalogIsConvertedOnlyWhenTheUserAgrees)
{
    const QByteArray jet =
        testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb")));
    const QString old = dir.write(QStringLiteral("data/Old.ovk"), jet);
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());

    MessageBox::clearShownTexts();
    MessageBox::setNextAnswer(QMessageBox::No);
    EXPECT_FALSE(window.OpenCatalog(old, true, false));
    EXPECT_EQ(testsupport::readAll(old), jet);
    ASSERT_FALSE(MessageBox::shownTexts().isEmpty());
    EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("older version")));

    // This Jet file holds no movie catalog: it is converted, then refused as no catalog.
    MessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_FALSE(window.OpenCatalog(old, true, false));
    EXPECT_EQ(testsupport::readAll(dir.path() + QStringLiteral("/data/Old-jet4-backup.ovk")), jet);
    EXPECT_NE(testsupport::readAll(old), jet);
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

TEST_F(MainWindowTest, DeleteCheckedMoviesAfterConfirmation)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    const qint64 a = model->idAt(2), b = model->idAt(5);
    model->setCheckedIds({a, b});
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
    window.movieEditor = [](int) { return false; };
    window.updateActions();
    EXPECT_TRUE(window.actions().add->isEnabled());
}

} // namespace

#include "mainwindow/ui/ColumnChooser.h"
#include "mainwindow/ui/FieldsFrame.h"

namespace {

TEST_F(MainWindowTest, ColumnChooserShowsTheChosenColumnsInOrder)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    std::vector<ColumnState> columns = window.list()->columnStates();
    columns[5].visible = false;
    window.list()->applyColumns(columns);
    ColumnChooser chooser(window.list()->columnStates(), settings->Forms().Form(FormId::CustomListCol), &window);
    FieldLists lists = chooser.frame()->lists();
    ASSERT_EQ(lists.available.size(), 1);
    EXPECT_EQ(lists.available.first().tag, 5);
    EXPECT_EQ(lists.selected.size(), 27);
    // Keep only Year and Original Title, in that order.
    lists.removeAll();
    lists.selected = {FieldItem{QStringLiteral("Year"), 6}, FieldItem{QStringLiteral("Original Title"), 4}};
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

} // namespace

namespace {

TEST_F(MainWindowTest, DroppedFilesGoToTheEditorAtMost150)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    int editorRuns = 0;
    QStringList handed;
    window.movieEditor = [&](int mode) {
        EXPECT_EQ(mode, 0);
        ++editorRuns;
        handed = window.droppedFiles();
        return false;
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
    window.driveScan = [&](const QString &folder) { scanned = folder; };
    window.dropPaths({dir.path(), QStringLiteral("/videos/a.avi")});
    EXPECT_EQ(scanned, dir.path());
    EXPECT_EQ(editorRuns, 2);
}

} // namespace

#include "catalog/Schema.h"

namespace {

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
        QTimer::singleShot(0, [ok] {
            auto *editorWindow = qobject_cast<TMovieInfoFrm *>(QApplication::activeModalWidget());
            ASSERT_NE(editorWindow, nullptr);
            if (ok)
                editorWindow->Ok();
            else
                editorWindow->reject();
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

#include "mainwindow/FlagStrip.h"
#include "mainwindow/ToolbarLook.h"
#include "mainwindow/ui/IconStrips.h"
#include "mainwindow/ui/MainActions.h"
#include "settings/OptionSettings.h"

#include <QBuffer>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QToolBar>

namespace {

// Hints of menu items and toolbar buttons land in panel 1, not in the status
// bar's message area (which would hide the panels).
TEST_F(MainWindowTest, HintsOfMenuAndToolbarItemsGoToPanelOne)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    const MainActions &a = window.actions();
    QWidget *button = a.navigation->widgetForAction(toolbarAction(a.navigation, a.del));
    ASSERT_NE(button, nullptr);
    QStatusTipEvent enter(button->statusTip());
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(window.statusText(1), QLatin1Char(' ') + a.del->statusTip());
    EXPECT_FALSE(a.del->statusTip().isEmpty());
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("StatusPanel2"))->isVisible());

    a.fileOpen->showStatusText(window.menuBar()); // a menu item under the mouse
    EXPECT_EQ(window.statusText(1), QLatin1Char(' ') + a.fileOpen->statusTip());
    a.copyCard->showStatusText(a.cardMenu); // an item of a context menu
    EXPECT_EQ(window.statusText(1), QLatin1Char(' ') + a.copyCard->statusTip());
    EXPECT_FALSE(a.reopenMenu->menuAction()->statusTip().isEmpty());
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(button, &leave);
    EXPECT_TRUE(window.statusText(1).isEmpty());
}

TEST_F(MainWindowTest, TypeAheadTextsInPanelOne)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieTableView *view = window.list()->view();
    view->keyboardSearch(QStringLiteral("t"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Search: t");
    view->keyboardSearch(QStringLiteral("h"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Searching for: th");
    view->keyboardSearch(QStringLiteral("e"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Searching for: the");
    ASSERT_TRUE(waitFor([&] { return window.statusText(1).isEmpty(); })); // type-ahead ended
    view->keyboardSearch(QStringLiteral("d"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Search: d");
}

// Unknown themes are replaced and stored, "?" as icon set is stored empty,
// and the colour type gives the toolbar buttons their derived icons.
TEST_F(MainWindowTest, DisplayOptionsGiveTheToolbarsTheirLook)
{
    TSettingsDisplay &display = *settings->Options().Display;
    display.SetToolbarTheme(QStringLiteral("Luna"));
    display.SetToolbarIconSet(QStringLiteral("?"));
    display.SetToolbarColorType(1);
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    EXPECT_EQ(display.ToolbarTheme(), QStringLiteral("OfficeXP"));
    EXPECT_TRUE(display.ToolbarIconSet().isEmpty());
    const MainActions &a = window.actions();
    EXPECT_EQ(a.navigation->styleSheet(), toolbarThemeStyleSheet(QStringLiteral("OfficeXP")));
    EXPECT_EQ(window.menuBar()->styleSheet(), toolbarThemeStyleSheet(QStringLiteral("OfficeXP")));
    const QImage normal = toolbarAction(a.navigation, a.add)->icon().pixmap(24, 24).toImage().convertToFormat(
        QImage::Format_ARGB32);
    bool coloured = false;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const QRgb p = normal.pixel(x, y);
            coloured = coloured || (qAlpha(p) == 255 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)));
        }
    EXPECT_FALSE(coloured) << "grey toolbar icons";

    display.SetToolbarTheme(QStringLiteral("Default"));
    display.SetToolbarColorType(0);
    window.ApplyDisplayOptions();
    EXPECT_TRUE(a.navigation->styleSheet().isEmpty());
    setToolbarIconSet(QString(), QString());
}

// Counts the images the card asks for while it reports its progress.
class CountingCard : public CardView
{
public:
    int loads = 0;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource)
            ++loads;
        return CardView::loadResource(type, name);
    }
};

QByteArray pngPicture(QColor colour)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(CardProgressTest, RisesWithEachImageAndEndsAtHundred)
{
    testsupport::TempDir dir;
    for (const char *name : {"a.png", "b.png", "c.png"})
        dir.write(QString::fromLatin1(name), pngPicture(Qt::red));
    CountingCard card;
    card.setTemplateFolder(dir.path());
    QList<int> steps;
    int loadsAtEnd = -1;
    QObject::connect(&card, &CardView::renderProgress, [&](int percent) {
        steps.append(percent);
        if (percent == 100)
            loadsAtEnd = card.loads;
    });
    const QString page = QStringLiteral("<p><img src=\"a.png\"><img src=\"b.png\"> <img src=\"a.png\">"
                                        "<table><tr><td><img src=\"c.png\"></td></tr></table>"
                                        "<img src=\"missing.png\"></p>");
    card.showPage(page);
    EXPECT_EQ(card.imageSources(),
              QStringList({QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                           QStringLiteral("missing.png")}));
    ASSERT_EQ(steps.size(), 6) << "start, page parsed, three images between, end";
    EXPECT_EQ(steps.first(), 0);
    EXPECT_EQ(steps.last(), 100);
    for (int i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps.at(i - 1), steps.at(i));
    EXPECT_GE(loadsAtEnd, 4) << "every image was asked for before the end";

    // Pictures are read anew for every card.
    const int before = card.loads;
    card.showPage(page);
    EXPECT_GE(card.loads, before + 4);

    steps.clear();
    card.showPage(QStringLiteral("<p>no pictures</p>"));
    EXPECT_EQ(steps, QList<int>({0, 10, 100}));
    steps.clear();
    card.showPage(QString());
    EXPECT_EQ(steps, QList<int>({0, 100}));
}

TEST_F(MainWindowTest, CardProgressBarIsHiddenOnceTheCardIsShown)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("CardProgress"));
    ASSERT_NE(bar, nullptr);
    QList<bool> shown;
    QObject::connect(window.card(), &CardView::renderProgress, [&](int) { shown.append(bar->isVisible()); });
    window.list()->selectMovie(window.list()->model()->idAt(3));
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty() && !bar->isVisible(); }));
    EXPECT_GE(shown.size(), 3);
    EXPECT_TRUE(shown.contains(true)) << "shown while the card is built";
    EXPECT_EQ(bar->value(), 100);
}

// Where on the card's viewport an image of that source is drawn.
QPoint imagePoint(CardView *card, const QString &source)
{
    for (QTextBlock block = card->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()
                && it.fragment().charFormat().toImageFormat().name() == source) {
                QTextCursor cursor(card->document());
                cursor.setPosition(it.fragment().position());
                const QRect r = card->cursorRect(cursor);
                return QPoint(r.left() + 4, r.center().y());
            }
    return {-1, -1};
}

void click(QWidget *target, QPoint pos)
{
    const QPointF global = target->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(MainWindowTest, CoverPictureClickGoesToThePreviewAndNowhereElse)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    int row = 0;
    while (row < model->visibleCount() && model->recordAt(row)->PICTURE.isEmpty())
        ++row;
    ASSERT_LT(row, model->visibleCount()) << "a sample movie with a picture";
    const catalog::TMovieRec rec = *model->recordAt(row);
    window.list()->selectMovie(model->idAt(row));
    CardView *card = window.card();
    ASSERT_TRUE(waitFor([&] { return card->toPlainText().contains(rec.ORIGINAL_TITLE); }));
    const QString picture = window.dataModule().PicturesFolder() + rec.PICTURE;
    ASSERT_TRUE(card->imageSources().contains(picture)) << picture.toStdString();
    const QPoint at = imagePoint(card, picture);
    ASSERT_GE(at.x(), 0);
    const QString page = card->toHtml();

    QList<QUrl> opened;
    card->onOpenLink = [&](const QUrl &url, LinkAction action) {
        EXPECT_NE(action, LinkAction::Refused);
        opened.append(url);
    };
    // Without a preview window the template's own link around the picture
    // opens the picture as a document.
    click(card->viewport(), at);
    EXPECT_EQ(opened.size(), 1);

    QStringList previews;
    window.picturePreview = [&](const QString &path, const QString &caption) { previews << path << caption; };
    opened.clear();
    click(card->viewport(), at);
    ASSERT_TRUE(waitFor([&] { return !previews.isEmpty(); }));
    const QString caption = rec.YEAR > 0 ? QStringLiteral("%1 (%2)").arg(rec.ORIGINAL_TITLE).arg(rec.YEAR)
                                         : rec.ORIGINAL_TITLE;
    EXPECT_EQ(previews, QStringList({picture, caption}));
    EXPECT_TRUE(opened.isEmpty()) << "the link around the cover is not followed";
    EXPECT_EQ(card->toHtml(), page) << "the card stays where it was";

    // Other pictures (the rating stars) open no preview.
    previews.clear();
    for (const QString &source : card->imageSources())
        if (source != picture) {
            const QPoint star = imagePoint(card, source);
            if (star.x() >= 0)
                click(card->viewport(), star);
        }
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(previews.isEmpty());
}

} // namespace

#include "catalog/DataModule.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// A movie editor stand-in: sets the current ARCHIVE row's title (a new row
// for Add) and answers OK, or answers Cancel.
std::function<bool(int)> titleEditor(TOrvikMainFrm &window, const QString &title, bool ok = true)
{
    return [&window, title, ok](int mode) {
        catalog::TDataSet &archive = window.dataModule().QArchive;
        if (mode == 0)
            archive.Append();
        if (!ok) {
            archive.Cancel();
            return false;
        }
        if (mode == 1)
            archive.Edit();
        archive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).SetValue(title);
        archive.Post();
        return true;
    };
}

qint64 idOfTitle(MovieListModel *model, const QString &title)
{
    for (int row = 0; row < model->visibleCount(); ++row)
        if (model->recordAt(row)->ORIGINAL_TITLE == title)
            return model->idAt(row);
    return -1;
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
    model->setCheckedIds({checked});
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
    EXPECT_EQ(model->checkedIds(), QList<qint64>{checked});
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
    window.movieEditor = [&](int mode) {
        editorModes << mode;
        return false;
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
    EXPECT_EQ(editorModes, QList<int>({1, 1, 0}));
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
    for (QMenu *menu : {a.viewMenu, a.optionMenu, a.toolsMenu})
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

    window.QuickFind(QStringLiteral("no title has this"), 0);
    waitFor([] { return false; }, 100);
    window.updateActions();
    EXPECT_FALSE(a.cardTemplatesMenu->menuAction()->isEnabled());
    EXPECT_TRUE(a.templatesMenu->menuAction()->isEnabled()) << "the View menu's entry stays";

    MessageBox::setNextAnswer(QMessageBox::No);
    EXPECT_FALSE(window.OpenCatalog(dir.path() + QStringLiteral("/gone.ovk"), true, false));
    window.updateActions();
    for (QMenu *menu : {a.viewMenu, a.optionMenu, a.toolsMenu})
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

#include <QClipboard>
#include <QTextCursor>

namespace {

// Copy on the card: the selected text as plain lines, else the movie's title.
TEST_F(MainWindowTest, CardCopyGivesPlainLinesOrTheTitle)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
    window.updateActions();
    const QString title = window.list()->model()->recordAt(window.list()->selectedRow())->ORIGINAL_TITLE;
    window.actions().copyCard->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), title);

    window.card()->selectAll();
    window.actions().copyCard->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(title));
    EXPECT_TRUE(copied.contains(QLatin1Char('\n')));
    EXPECT_FALSE(copied.contains(QChar::ParagraphSeparator));
}

} // namespace

#include <QDialog>

namespace {

// A catalog handed over while a dialog runs is opened after the dialog has
// closed, not under it.
TEST_F(MainWindowTest, HandoffWaitsForTheOpenDialog)
{
    const QString other = dir.path() + QStringLiteral("/data/Other.ovk");
    ASSERT_TRUE(QFile::copy(catalogPath, other));
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    QDialog dialog(&window);
    bool checked = false;
    QTimer::singleShot(0, &dialog, [&] {
        window.receiveHandoff(other);
        window.receiveHandoff(QString()); // a later start without a catalog keeps it
        waitFor([] { return false; }, 400);
        EXPECT_EQ(window.currentCatalogPath(), catalogPath);
        EXPECT_TRUE(window.catalogOpen());
        checked = true;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(checked);
    ASSERT_TRUE(waitFor([&] { return window.currentCatalogPath() == other; }));
    EXPECT_TRUE(window.catalogOpen());
}

// Resizing the title column with the list follows the display option both ways.
TEST_F(MainWindowTest, TitleColumnStretchFollowsTheOption)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    QHeaderView *header = window.list()->view()->horizontalHeader();
    for (bool on : {true, false, true}) {
        settings->Options().Display->SetResizeColsFiles(on);
        window.ApplyDisplayOptions();
        EXPECT_EQ(header->sectionResizeMode(4), on ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
}

} // namespace

#include "catalog/SqliteDb.h"
#include "mainwindow/ui/SaveAsWindow.h"
#include "settings/DropFieldSettings.h"
#include "settings/ShellHelpers.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Save As with the configuration: the copy holds this run's changes (a movie
// deleted, a drop-down value added) and the program's settings file, and the
// open catalog stays the same.
TEST_F(MainWindowTest, SaveAsCopiesThisRunsChanges)
{
    settings->Save();
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.list()->selectMovie(-1);
    window.updateActions();
    MessageBox::setNextAnswer(QMessageBox::Yes);
    window.actions().del->trigger();
    ASSERT_EQ(window.list()->model()->totalCount(), 12);
    window.dropFields().DropValues().List(DropList::Country).SaveFrom({QStringLiteral("Atlantis")});

    const QString folder = dir.path() + QStringLiteral("/backup/");
    QDir().mkpath(folder);
    FileDialog::setNextResult(folder + QStringLiteral("Copy.ovk"));
    QStringList opened;
    SetShellInterceptor([&](const ShellRequest &r) {
        opened << r.target;
        return true;
    });
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto *saveAs = qobject_cast<SaveAsWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(saveAs, nullptr);
        for (QCheckBox *box : saveAs->findChildren<QCheckBox *>())
            box->setChecked(box->text() == QStringLiteral("Save Config Files"));
        for (QPushButton *button : saveAs->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Save"))
                button->click();
        answered = true;
    });
    window.actions().fileSaveAs->trigger();
    SetShellInterceptor({});
    ASSERT_TRUE(answered);
    EXPECT_EQ(opened.size(), 1);

    catalog::SqlConnection copy;
    copy.open(folder + QStringLiteral("Copy.ovk"));
    catalog::SqlStatement count = copy.prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.int64(0), 12);
    EXPECT_TRUE(testsupport::readAll(folder + QStringLiteral("DropFields.xml")).contains("Atlantis"));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("OrvikMovieCatalog.xml")));
    EXPECT_EQ(window.currentCatalogPath(), catalogPath);
    EXPECT_TRUE(window.catalogOpen());
}

} // namespace

namespace {

// Reopen lists the catalogs as they are named, "&" included.
TEST_F(MainWindowTest, ReopenShowsPathsAsNamed)
{
    const QString other = dir.path() + QStringLiteral("/data/Tom & Jerry.ovk");
    ASSERT_TRUE(QFile::copy(catalogPath, other));
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(window.OpenCatalog(other, true, false));
    QMenu *reopen = window.actions().reopenMenu;
    Q_EMIT reopen->aboutToShow();
    const QList<QAction *> items = reopen->actions();
    ASSERT_GE(items.size(), 4); // two catalogs, a separator, "Clear All"
    // The text without mnemonics, as the menu shows it.
    EXPECT_EQ(items[0]->iconText(), QDir::toNativeSeparators(other));
    items[1]->trigger();
    EXPECT_EQ(window.currentCatalogPath(), catalogPath);
    EXPECT_EQ(window.reopenItems().value(0), catalogPath);
    Q_EMIT reopen->aboutToShow();
    reopen->actions().last()->trigger(); // Clear All
    EXPECT_TRUE(window.reopenItems().isEmpty());
    Q_EMIT reopen->aboutToShow();
    EXPECT_FALSE(reopen->actions().last()->isEnabled());
}

} // namespace

namespace {

// A link to a place on the card scrolls the card; it opens nothing.
TEST_F(MainWindowTest, CardLinkToAnAnchorScrollsTheCard)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.resize(900, 500);
    window.show();
    ASSERT_TRUE(window.startUp());
    CardView *card = window.card();
    ASSERT_TRUE(waitFor([&] { return !card->toPlainText().isEmpty(); })); // the movie's card first
    QString page = QStringLiteral("<p><a href=\"#end\">down</a></p>");
    for (int i = 0; i < 200; ++i)
        page += QStringLiteral("<p>line %1</p>").arg(i);
    page += QStringLiteral("<p><a name=\"end\"></a>the end</p>");
    card->showPage(page);
    QList<QUrl> opened;
    card->onOpenLink = [&](const QUrl &url, LinkAction) { opened << url; };
    ASSERT_EQ(card->verticalScrollBar()->value(), 0);
    Q_EMIT card->anchorClicked(QUrl(QStringLiteral("#end")));
    EXPECT_GT(card->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(opened.isEmpty());
    Q_EMIT card->anchorClicked(QUrl(QStringLiteral("notes.txt")));
    EXPECT_EQ(opened.size(), 1);
}

} // namespace

namespace {

// Save As to a name typed without its extension asks before it replaces a
// file of that name; No keeps the file and the window.
TEST_F(MainWindowTest, SaveAsAsksBeforeReplacingAFileNamedWithoutExtension)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    window.updateActions();
    const QString other = dir.write(QStringLiteral("backup/Movies.ovk"), "another catalog");
    SetShellInterceptor([](const ShellRequest &) { return true; });
    for (const bool replace : {false, true}) {
        MessageBox::clearShownTexts();
        FileDialog::setNextResult(dir.path() + QStringLiteral("/backup/Movies"));
        MessageBox::setNextAnswer(replace ? QMessageBox::Yes : QMessageBox::No);
        bool stillOpen = false;
        QTimer::singleShot(0, [&] {
            auto *saveAs = qobject_cast<SaveAsWindow *>(QApplication::activeModalWidget());
            ASSERT_NE(saveAs, nullptr);
            for (QPushButton *button : saveAs->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Save"))
                    button->click();
            stillOpen = saveAs->isVisible();
            saveAs->reject();
        });
        window.actions().fileSaveAs->trigger();
        ASSERT_EQ(MessageBox::shownTexts().size(), 1);
        EXPECT_TRUE(MessageBox::shownTexts().first().contains(QStringLiteral("exists")));
        EXPECT_EQ(stillOpen, !replace);
        EXPECT_EQ(testsupport::readAll(other) == "another catalog", !replace);
    }
    SetShellInterceptor({});
}

} // namespace

namespace {

// Refresh shows what the catalog holds now, also rows written past the
// window: the list and the card of a changed and of a new movie.
TEST_F(MainWindowTest, RefreshShowsRowsWrittenElsewhere)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
    const qint64 id = window.list()->selectedId();
    {
        catalog::SqlConnection other;
        other.open(catalogPath);
        catalog::SqlStatement update =
            other.prepareNative(QStringLiteral("UPDATE ARCHIVE SET ORIGINAL_TITLE = 'Changed Elsewhere' WHERE ARCHIVEID = ?"));
        update.bind(0, id);
        update.execute();
        other.executeNative(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Added Elsewhere')"));
    }
    window.updateActions();
    window.actions().refresh->trigger();
    MovieListModel *model = window.list()->model();
    EXPECT_EQ(model->totalCount(), 14);
    EXPECT_EQ(window.list()->selectedId(), id);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("Changed Elsewhere")); }));
    EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Changed Elsewhere")));

    const qint64 added = idOfTitle(model, QStringLiteral("Added Elsewhere"));
    ASSERT_GT(added, 0);
    window.SelectMovie(added);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("Added Elsewhere")); }));
    EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Added Elsewhere")));
}

} // namespace

namespace {

// A list row the card's rows do not know yet is looked up afresh; a row whose
// movie is gone shows no other movie's card.
TEST_F(MainWindowTest, CardOfARowWrittenElsewhereOrGone)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
    MovieListModel *model = window.list()->model();
    const qint64 gone = model->idAt(3);
    const QString goneTitle = model->recordAt(3)->ORIGINAL_TITLE;
    qint64 addedId = -1;
    {
        catalog::SqlConnection other;
        other.open(catalogPath);
        other.executeNative(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Added Elsewhere')"));
        addedId = other.lastInsertId();
        catalog::SqlStatement del = other.prepareNative(QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID = ?"));
        del.bind(0, gone);
        del.execute();
    }
    std::vector<catalog::TMovieRec> records;
    for (int row = 0; row < model->visibleCount(); ++row)
        records.push_back(*model->recordAt(row));
    catalog::TMovieRec added;
    added.ARCHIVEID = qint32(addedId);
    added.ORIGINAL_TITLE = QStringLiteral("Added Elsewhere");
    records.push_back(added);
    model->setRecords(records); // as a list read after those writes

    window.SelectMovie(added.ARCHIVEID);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("Added Elsewhere")); }));
    EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Added Elsewhere")));

    window.SelectMovie(gone);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(goneTitle); }));
    EXPECT_TRUE(window.card()->toPlainText().isEmpty());
}

} // namespace
