// The movie card beside the list: progress, pictures, links, copy and rows
// written elsewhere; hints and type-ahead texts in the status bar.
#include "SampleAppFixture.h"
#include "mainwindow/CardImages.h"
#include "mainwindow/FlagStrip.h"
#include "mainwindow/MovieListModel.h"
#include "mainwindow/ToolbarLook.h"
#include "mainwindow/ui/CardView.h"
#include "mainwindow/ui/ListController.h"
#include "mainwindow/ui/MainActions.h"
#include "mainwindow/ui/MainWindow.h"
#include "mainwindow/ui/widgets/IconStrips.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace mainwindow;
using namespace testsupport;

namespace {
// Built on SampleAppTest, which supplies the settings and catalogPath used to open each window
// below.
class MainWindowCardTest : public SampleAppTest
{
};

// Hints of menu items and toolbar buttons land in panel 1, not in the status
// bar's message area (which would hide the panels).
TEST_F(MainWindowCardTest, HintsOfMenuAndToolbarItemsGoToPanelOne)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    const MainActions &a = window.actions();
    // The button that the navigation toolbar shows for the delete action.
    QWidget *button = a.navigation->widgetForAction(toolbarAction(a.navigation, a.del));
    ASSERT_NE(button, nullptr);
    // A status-tip event carrying the button's tip, as Qt sends when the mouse enters it.
    QStatusTipEvent enter(button->statusTip());
    QApplication::sendEvent(button, &enter);
    // Panel 1 shows the tip after a leading space.
    EXPECT_EQ(window.statusText(1), QLatin1Char(' ') + a.del->statusTip());
    EXPECT_FALSE(a.del->statusTip().isEmpty());
    EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("StatusPanel2"))->isVisible());

    // showStatusText with the menu bar as the widget stands for the mouse resting on a menu item.
    a.fileOpen->showStatusText(window.menuBar()); // a menu item under the mouse
    EXPECT_EQ(window.statusText(1), QLatin1Char(' ') + a.fileOpen->statusTip());
    a.copyCard->showStatusText(a.cardMenu); // an item of a context menu
    EXPECT_EQ(window.statusText(1), QLatin1Char(' ') + a.copyCard->statusTip());
    EXPECT_FALSE(a.reopenMenu->menuAction()->statusTip().isEmpty());
    // An empty tip, as sent when the mouse leaves, clears panel 1.
    QStatusTipEvent leave { QString() };
    QApplication::sendEvent(button, &leave);
    EXPECT_TRUE(window.statusText(1).isEmpty());
}

TEST_F(MainWindowCardTest, TypeAheadTextsInPanelOne)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieTableView *view = window.list()->view();
    // The first key shows "Search:"; further keys within the type-ahead show "Searching for:" with
    // all the letters typed so far.
    view->keyboardSearch(QStringLiteral("t"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Search: t");
    view->keyboardSearch(QStringLiteral("h"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Searching for: th");
    view->keyboardSearch(QStringLiteral("e"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Searching for: the");
    // Once the type-ahead times out, panel 1 empties and the next key starts a new search.
    ASSERT_TRUE(waitFor([&] { return window.statusText(1).isEmpty(); })); // type-ahead ended
    view->keyboardSearch(QStringLiteral("d"));
    EXPECT_EQ(window.statusText(1).toStdString(), "Search: d");
}

// Unknown themes are replaced and stored, "?" as icon set is stored empty,
// and the colour type gives the toolbar buttons their derived icons.
TEST_F(MainWindowCardTest, DisplayOptionsGiveTheToolbarsTheirLook)
{
    TSettingsDisplay &display = *settings->Options().Display;
    // An unknown theme name, an icon set of "?" and colour type 1 are set before the window
    // starts.
    display.SetToolbarTheme(QStringLiteral("Luna"));
    display.SetToolbarIconSet(QStringLiteral("?"));
    display.SetToolbarColorType(1);
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    // The unknown theme is replaced and the replacement is written back to the settings.
    EXPECT_EQ(display.ToolbarTheme(), QStringLiteral("OfficeXP"));
    EXPECT_TRUE(display.ToolbarIconSet().isEmpty());
    const MainActions &a = window.actions();
    EXPECT_EQ(a.navigation->styleSheet(), toolbarThemeStyleSheet(QStringLiteral("OfficeXP")));
    EXPECT_EQ(window.menuBar()->styleSheet(), toolbarThemeStyleSheet(QStringLiteral("OfficeXP")));
    // The add button's icon is drawn at 24 by 24 in ARGB32 so each pixel's channels can be read.
    const QImage normal = toolbarAction(a.navigation, a.add)
                              ->icon()
                              .pixmap(24, 24)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    bool coloured = false;
    // A fully opaque pixel whose red, green and blue differ counts as coloured; colour type 1 must
    // leave none.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const QRgb p = normal.pixel(x, y);
            coloured = coloured || (qAlpha(p) == 255 && (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)));
        }
    EXPECT_FALSE(coloured) << "grey toolbar icons";

    // Back to the default theme and colour type 0: reapplying the options clears the toolbar's
    // style sheet.
    display.SetToolbarTheme(QStringLiteral("Default"));
    display.SetToolbarColorType(0);
    window.ApplyDisplayOptions();
    EXPECT_TRUE(a.navigation->styleSheet().isEmpty());
    // Resets the icon set, which these calls treat as shared state, so later tests start from the
    // default.
    setToolbarIconSet(QString(), QString());
}

// Counts the images the card asks for while it reports its progress.
class CountingCard : public CardView
{
public:
    int loads = 0;

protected:
    // Counts image requests only; style sheet and other requests pass through uncounted.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource)
            ++loads;
        return CardView::loadResource(type, name);
    }
};

// A 20 by 10 single-colour PNG, encoded in memory.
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
    for (const char *name : { "a.png", "b.png", "c.png" })
        dir.write(QString::fromLatin1(name), pngPicture(Qt::red));
    CountingCard card;
    // Relative image sources are resolved against this folder.
    card.setTemplateFolder(dir.path());
    QList<int> steps;
    int loadsAtEnd = -1;
    // Records every progress value, and how many images had been requested when 100 arrived.
    QObject::connect(&card, &CardView::renderProgress, [&](int percent) {
        steps.append(percent);
        if (percent == 100)
            loadsAtEnd = card.loads;
    });
    // "a.png" appears twice, "c.png" sits inside a table, and "missing.png" is not on disk.
    const QString page = QStringLiteral("<p><img src=\"a.png\"><img src=\"b.png\"> <img src=\"a.png\">"
                                        "<table><tr><td><img src=\"c.png\"></td></tr></table>"
                                        "<img src=\"missing.png\"></p>");
    card.showPage(page);
    // Each source is listed once, in the order first seen, including the missing one.
    EXPECT_EQ(card.imageSources(),
              QStringList({ QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png"),
                            QStringLiteral("missing.png") }));
    ASSERT_EQ(steps.size(), 6) << "start, page parsed, three images between, end";
    EXPECT_EQ(steps.first(), 0);
    EXPECT_EQ(steps.last(), 100);
    // The steps rise strictly, with no repeated value.
    for (int i = 1; i < steps.size(); ++i)
        EXPECT_LT(steps.at(i - 1), steps.at(i));
    // All four distinct sources, even the missing one, were requested before progress reached 100.
    EXPECT_GE(loadsAtEnd, 4) << "every image was asked for before the end";

    // Pictures are read anew for every card.
    const int before = card.loads;
    card.showPage(page);
    EXPECT_GE(card.loads, before + 4);

    steps.clear();
    card.showPage(QStringLiteral("<p>no pictures</p>"));
    // A page with no images reports 0, 10 and 100; an empty page skips the parse step and reports
    // 0 and 100.
    EXPECT_EQ(steps, QList<int>({ 0, 10, 100 }));
    steps.clear();
    card.showPage(QString());
    EXPECT_EQ(steps, QList<int>({ 0, 100 }));
}

// What the card loads is named by templates and movie values: only regular
// files within the size cap are read. Devices, FIFOs and huge files give
// nothing (they used to be read without end or waited on for ever); small
// pictures of other formats and style sheets are read.
TEST(CardResourcesTest, OnlyRegularFilesWithinTheCapAreRead)
{
    testsupport::TempDir dir;
    // A valid PNG, a small PPM, a style sheet, two FIFOs, a sparse file one byte over
    // kMaxCardFileBytes and a folder with a picture's name.
    dir.write(QStringLiteral("ok.png"), pngPicture(Qt::blue));
    {
        QImage dot(3, 2, QImage::Format_RGB32);
        dot.fill(Qt::red);
        ASSERT_TRUE(dot.save(dir.file(QStringLiteral("dot.ppm")), "PPM"));
    }
    dir.write(QStringLiteral("card.css"), "p { color: red }");
    for (const char *fifo : { "pipe.png", "pipe.css" })
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.file(QString::fromLatin1(fifo))).constData(), 0600), 0);
    {
        QFile big(dir.write(QStringLiteral("big.png"), pngPicture(Qt::green)));
        ASSERT_TRUE(big.resize(card::kMaxCardFileBytes + 1)); // sparse: costs no disk
    }
    QDir().mkpath(dir.file(QStringLiteral("folder.png")));

    CardView card;
    card.setTemplateFolder(dir.path());
    card.showPage(
        QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"/dev/zero\">"
                       "<link rel=\"stylesheet\" href=\"pipe.css\"><link rel=\"stylesheet\" "
                       "href=\"card.css\"></head><body><p><img src=\"/dev/zero\"><img src=\"pipe.png\">"
                       "<img src=\"big.png\"><img src=\"folder.png\"><img src=\"/dev/urandom\">"
                       "<img src=\"ok.png\"><img src=\"dot.ppm\"></p></body></html>"));
    // Looks an image up among the document's resources; a refused source gives a null image.
    auto image = [&](const char *name) {
        return card.document()
            ->resource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(name)))
            .value<QImage>();
    };
    for (const char *refused : { "/dev/zero", "pipe.png", "big.png", "folder.png", "/dev/urandom" })
        EXPECT_TRUE(image(refused).isNull()) << refused;
    // The readable pictures keep their sizes: 20 by 10 for the PNG, 3 by 2 for the PPM.
    EXPECT_EQ(image("ok.png").size(), QSize(20, 10));
    EXPECT_EQ(image("dot.ppm").size(), QSize(3, 2));
    EXPECT_EQ(card.document()
                  ->resource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("card.css")))
                  .toString(),
              QStringLiteral("p { color: red }"));
    // The style sheet behind a FIFO gives empty text instead of blocking.
    EXPECT_TRUE(card.document()
                    ->resource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("pipe.css")))
                    .toString()
                    .isEmpty());
}

TEST_F(MainWindowCardTest, CardProgressBarIsHiddenOnceTheCardIsShown)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.show();
    ASSERT_TRUE(window.startUp());
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("CardProgress"));
    ASSERT_NE(bar, nullptr);
    QList<bool> shown;
    // Notes whether the bar is visible at each progress signal.
    QObject::connect(window.card(), &CardView::renderProgress, [&](int) { shown.append(bar->isVisible()); });
    window.list()->selectMovie(window.list()->model()->idAt(3));
    // Waits until progress has arrived and the bar has been hidden again.
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty() && !bar->isVisible(); }));
    EXPECT_GE(shown.size(), 3);
    EXPECT_TRUE(shown.contains(true)) << "shown while the card is built";
    // The bar keeps its last value of 100 after hiding.
    EXPECT_EQ(bar->value(), 100);
}

// Where on the card's viewport an image of that source is drawn.
QPoint imagePoint(CardView *card, const QString &source)
{
    // Walks every block and fragment for the first image fragment with that name, then returns a
    // point 4 pixels inside the left edge of the cursor rectangle at its position, vertically
    // centred; {-1, -1} when no such image exists.
    for (QTextBlock block = card->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat() &&
                it.fragment().charFormat().toImageFormat().name() == source) {
                QTextCursor cursor(card->document());
                cursor.setPosition(it.fragment().position());
                const QRect r = card->cursorRect(cursor);
                return QPoint(r.left() + 4, r.center().y());
            }
    return { -1, -1 };
}

TEST_F(MainWindowCardTest, CoverPictureClickGoesToThePreviewAndNowhereElse)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.resize(1100, 700);
    window.show();
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    int row = 0;
    // Finds the first row whose movie has a picture.
    while (row < model->visibleCount() && model->recordAt(row)->PICTURE.isEmpty())
        ++row;
    ASSERT_LT(row, model->visibleCount()) << "a sample movie with a picture";
    const catalog::TMovieRec rec = *model->recordAt(row);
    window.list()->selectMovie(model->idAt(row));
    CardView *card = window.card();
    ASSERT_TRUE(waitFor([&] { return card->toPlainText().contains(rec.ORIGINAL_TITLE); }));
    // The card's image source is the pictures folder joined with the record's PICTURE value.
    const QString picture = window.dataModule().PicturesFolder() + rec.PICTURE;
    ASSERT_TRUE(card->imageSources().contains(picture)) << picture.toStdString();
    const QPoint at = imagePoint(card, picture);
    ASSERT_GE(at.x(), 0);
    const QString page = card->toHtml();

    QList<QUrl> opened;
    // Collects every link the card tries to open; none may be reported as refused.
    card->onOpenLink = [&](const QUrl &url, LinkAction action) {
        EXPECT_NE(action, LinkAction::Refused);
        opened.append(url);
    };
    // Without a preview window the template's own link around the picture
    // opens the picture as a document.
    click(card->viewport(), at);
    EXPECT_EQ(opened.size(), 1);

    QStringList previews;
    // Once picturePreview is set, a click on the cover goes there with the path and a caption.
    window.picturePreview = [&](const QString &path, const QString &caption) {
        previews << path << caption;
    };
    opened.clear();
    click(card->viewport(), at);
    ASSERT_TRUE(waitFor([&] { return !previews.isEmpty(); }));
    // The caption adds the year only when it is positive: a title "Alpha" with year 1999 gives
    // "Alpha (1999)", and with year 0 just "Alpha".
    const QString caption =
        rec.YEAR > 0 ? QStringLiteral("%1 (%2)").arg(rec.ORIGINAL_TITLE).arg(rec.YEAR) : rec.ORIGINAL_TITLE;
    EXPECT_EQ(previews, QStringList({ picture, caption }));
    EXPECT_TRUE(opened.isEmpty()) << "the link around the cover is not followed";
    // The page HTML is unchanged, so the click did not move the card to another page.
    EXPECT_EQ(card->toHtml(), page) << "the card stays where it was";

    // Other pictures (the rating stars) open no preview.
    previews.clear();
    for (const QString &source : card->imageSources())
        if (source != picture) {
            const QPoint star = imagePoint(card, source);
            if (star.x() >= 0)
                click(card->viewport(), star);
        }
    // The predicate never holds, so this only lets pending events run for the given time before
    // checking.
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(previews.isEmpty());
}

// Copy on the card: the selected text as plain lines, else the movie's title.
TEST_F(MainWindowCardTest, CardCopyGivesPlainLinesOrTheTitle)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
    window.updateActions();
    const QString title = window.list()->model()->recordAt(window.list()->selectedRow())->ORIGINAL_TITLE;
    window.actions().copyCard->trigger();
    // With nothing selected on the card, copy puts the selected row's original title on the
    // clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), title);

    window.card()->selectAll();
    window.actions().copyCard->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(title));
    EXPECT_TRUE(copied.contains(QLatin1Char('\n')));
    // Selected rich text separates paragraphs with U+2029; copy turns those into newlines.
    EXPECT_FALSE(copied.contains(QChar::ParagraphSeparator));
}

// A link to a place on the card scrolls the card; it opens nothing.
TEST_F(MainWindowCardTest, CardLinkToAnAnchorScrollsTheCard)
{
    TOrvikMainFrm window(*settings, catalogPath);
    window.resize(900, 500);
    window.show();
    ASSERT_TRUE(window.startUp());
    CardView *card = window.card();
    ASSERT_TRUE(waitFor([&] { return !card->toPlainText().isEmpty(); })); // the movie's card first
    // Two hundred lines between the link and its anchor give the card a scroll range.
    QString page = QStringLiteral("<p><a href=\"#end\">down</a></p>");
    for (int i = 0; i < 200; ++i)
        page += QStringLiteral("<p>line %1</p>").arg(i);
    page += QStringLiteral("<p><a name=\"end\"></a>the end</p>");
    card->showPage(page);
    QList<QUrl> opened;
    card->onOpenLink = [&](const QUrl &url, LinkAction) {
        opened << url;
    };
    ASSERT_EQ(card->verticalScrollBar()->value(), 0);
    // Emits the signal directly, as a click on the link would.
    Q_EMIT card->anchorClicked(QUrl(QStringLiteral("#end")));
    EXPECT_GT(card->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(opened.isEmpty());
    // A link that is not an anchor on the card goes to onOpenLink.
    Q_EMIT card->anchorClicked(QUrl(QStringLiteral("notes.txt")));
    EXPECT_EQ(opened.size(), 1);
}

// Refresh shows what the catalog holds now, also rows written past the
// window: the list and the card of a changed and of a new movie.
TEST_F(MainWindowCardTest, RefreshShowsRowsWrittenElsewhere)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
    const qint64 id = window.list()->selectedId();
    {
        // A second connection renames the selected movie and inserts a new one behind the window's
        // back.
        catalog::SqlConnection other;
        other.open(catalogPath);
        catalog::SqlStatement update = other.prepareNative(
            QStringLiteral("UPDATE ARCHIVE SET ORIGINAL_TITLE = 'Changed Elsewhere' WHERE ARCHIVEID = ?"));
        update.bind(0, id);
        update.execute();
        other.executeNative(
            QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Added Elsewhere')"));
    }
    window.updateActions();
    window.actions().refresh->trigger();
    MovieListModel *model = window.list()->model();
    EXPECT_EQ(model->totalCount(), 14);
    // Refresh rereads the catalog, and the selection stays on the same id.
    EXPECT_EQ(window.list()->selectedId(), id);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("Changed Elsewhere")); }));
    EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Changed Elsewhere")));

    const qint64 added = idOfTitle(model, QStringLiteral("Added Elsewhere"));
    ASSERT_GT(added, 0);
    window.SelectMovie(added);
    ASSERT_TRUE(waitFor([&] { return window.windowTitle().contains(QStringLiteral("Added Elsewhere")); }));
    EXPECT_TRUE(window.card()->toPlainText().contains(QStringLiteral("Added Elsewhere")));
}

// A list row the card's rows do not know yet is looked up afresh; a row whose
// movie is gone shows no other movie's card.
TEST_F(MainWindowCardTest, CardOfARowWrittenElsewhereOrGone)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    ASSERT_TRUE(waitFor([&] { return !window.card()->toPlainText().isEmpty(); }));
    MovieListModel *model = window.list()->model();
    // Row 3's movie is deleted through a second connection, and a new movie is inserted there.
    const qint64 gone = model->idAt(3);
    const QString goneTitle = model->recordAt(3)->ORIGINAL_TITLE;
    qint64 addedId = -1;
    {
        catalog::SqlConnection other;
        other.open(catalogPath);
        other.executeNative(
            QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('Added Elsewhere')"));
        addedId = other.lastInsertId();
        catalog::SqlStatement del =
            other.prepareNative(QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID = ?"));
        del.bind(0, gone);
        del.execute();
    }
    std::vector<catalog::TMovieRec> records;
    // The list is rebuilt from its current rows plus the new one, so it still holds the deleted
    // movie.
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
    // The window title still shows the deleted row's title from the list, but the card stays empty
    // instead of showing another movie.
    EXPECT_TRUE(window.card()->toPlainText().isEmpty());
}

} // namespace

// Another window walks and reads movies, and a script moves the shared
// datasets, while the card shows one movie: the card stays on its movie;
// a change to that movie made elsewhere reaches the row and the card.
TEST_F(MainWindowCardTest, ReadsElsewhereLeaveTheCardOnItsMovie)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    const qint64 shown = model->idAt(2);
    window.list()->selectMovie(shown);
    const QString title = model->recordAt(2)->ORIGINAL_TITLE;
    ASSERT_TRUE(waitFor([&] { return window.card()->toPlainText().contains(title); }));

    catalog::CatalogSession &session = window.session();
    QList<qint64> all;
    // Collects every id in view order.
    for (int row = 0; row < model->rowCount(); ++row)
        all << model->idAt(row);
    int walked = 0;
    // The callback always returns true, so the walk goes on through every movie.
    session.forEachMovie(all, [&](catalog::MovieDatasets &) { return ++walked > 0; });
    EXPECT_EQ(walked, all.size());
    catalog::TMovie other;
    ASSERT_TRUE(session.loadMovie(model->idAt(5), other));
    catalog::TDataSet *archive = session.dataModule().DatasetByScriptName(QStringLiteral("ARCHIVE"));
    // Moves the shared ARCHIVE dataset to its last record, as a script might.
    archive->Last();
    // Rendering again has to show the selected movie, not the dataset's current record.
    window.RenderMovieCard();
    EXPECT_TRUE(window.card()->toPlainText().contains(title));
    EXPECT_EQ(window.list()->selectedId(), shown);

    // Another window stores the shown movie: the row and the card follow.
    catalog::TMovie movie;
    ASSERT_TRUE(session.loadMovie(shown, movie));
    movie.SetField(catalog::fOriginal_Title, QStringLiteral("Renamed Elsewhere"));
    // Saving through the session updates the list row at once; the card catches up later, hence
    // the wait below.
    session.saveMovie(movie, catalog::MovieSaveParts::all());
    EXPECT_EQ(model->recordAt(model->viewRowOfId(shown))->ORIGINAL_TITLE,
              QStringLiteral("Renamed Elsewhere"));
    ASSERT_TRUE(
        waitFor([&] { return window.card()->toPlainText().contains(QStringLiteral("Renamed Elsewhere")); }));
}

// In a panel narrower than a page's minimum the card keeps whole lines and
// scrolls sideways; wider, it follows the panel.
TEST(CardViewWidthTest, ANarrowPanelKeepsThePageReadable)
{
    CardView card;
    // The first cell has a fixed width of 190 pixels, so the page needs a minimum width.
    card.showPage(
        QStringLiteral("<table width=\"100%\"><tr><td width=\"190\">picture</td><td>Director: Clyde "
                       "Bruckman, Buster Keaton</td></tr></table>"));
    // At 120 pixels the document keeps at least kMinimumPageWidth, so the card scrolls sideways
    // instead of squeezing the lines.
    card.resize(120, 300);
    card.show();
    QApplication::processEvents();
    EXPECT_GE(card.document()->textWidth(), CardView::kMinimumPageWidth);
    card.resize(700, 300);
    QApplication::processEvents();
    // Wide enough, the text wraps at the widget width and grows past the minimum.
    EXPECT_EQ(card.lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_GT(card.document()->textWidth(), CardView::kMinimumPageWidth);
}

// Many movies announced at once (an import) reach the list by one new read
// instead of row by row; a few join at their places.
TEST_F(MainWindowCardTest, ABigImportReachesTheListWhole)
{
    TOrvikMainFrm window(*settings, catalogPath);
    ASSERT_TRUE(window.startUp());
    MovieListModel *model = window.list()->model();
    const int before = model->totalCount();
    catalog::SqlConnection &db = window.dataModule().Connection();
    QList<qint64> ids;
    // All 2500 rows go in within one transaction.
    db.executeNative(QStringLiteral("BEGIN"));
    for (int i = 0; i < 2500; ++i) {
        db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES (:T)"),
                   { QStringLiteral("Imported %1").arg(i) });
        ids << db.lastInsertId();
    }
    db.executeNative(QStringLiteral("COMMIT"));
    // Announcing two movies adds them to the list at once; announcing all 2500 starts a fresh
    // read, which waitForRecords awaits, and the total shows the first two were not counted twice.
    window.session().announceMoviesAdded(ids.mid(0, 2));
    EXPECT_EQ(model->totalCount(), before + 2);
    window.session().announceMoviesAdded(ids);
    model->waitForRecords();
    EXPECT_EQ(model->totalCount(), before + 2500);
    // The last imported movie has a row in the view.
    EXPECT_GE(model->viewRowOfId(ids.last()), 0);
}
