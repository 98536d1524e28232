// The movie editor window's commands beside the fields: numbering, picture
// boxes, dates, rating, website and cast search, the plot buttons, the
// window's settings and dropped files.
#include "catalog/AutoNumber.h"
#include "catalog/Formats.h"
#include "catalog/Movie.h"
#include "editor/DropDownLists.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/DropValuesPage.h"
#include "editor/ui/EntryDialogRunner.h"
#include "editor/ui/LabelNumbering.h"
#include "editor/ui/MovieInfoFrm.h"
#include "editor/ui/MovieListTab.h"
#include "editor/ui/PlotPanel.h"
#include "editor/ui/RatingDisplay.h"
#include "settings/FormSettings.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/ShellHelpers.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace catalog;
using namespace editor;

namespace {

// Three solid 16x16 pixmaps, red, green and blue, so a test can tell from one pixel which picture
// number an icon came from. A picture value is an index into this list.
QList<QIcon> TestIcons()
{
    QList<QIcon> icons;
    for (QColor c : { Qt::red, Qt::green, Qt::blue }) {
        QPixmap p(16, 16);
        p.fill(c);
        icons << QIcon(p);
    }
    return icons;
}

class MovieInfoFrmCommandsTest : public ::testing::Test
{
protected:
    // Message boxes are made silent and recorded. The global numbering state is saved and cleared,
    // and every shell request only records its target instead of opening it. DVD has picture
    // number 2 and VHS has -1.
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        keptState = AutoNumberState;
        AutoNumberState = TAutoNumberState {};
        SetShellInterceptor([this](const ShellRequest &r) {
            opened << r.target;
            return true;
        });
        lists.Replace(DropList::MediaFormat, TPictureValues { { "DVD", 2 }, { "VHS", -1 } });
        lists.Replace(DropList::Genre, QStringList { "Drama" });
        frm = std::make_unique<TMovieInfoFrm>(&lists);
        frm->SetMediaIcons([] { return TestIcons(); });
        movie.SetField(fOriginal_Title, QStringLiteral("First"));
        // The rating is stored with a comma; the rating display test expects the parts 7 and 3
        // from it.
        movie.SetField(fRating, QStringLiteral("7,3"));
        movie.SetField(fVotes, QStringLiteral("1234"));
        movie.SetField(fMedia_format, QStringLiteral("VHS"));
        // Two cast entries with uneven spacing; the cast search later uses the actor name of the
        // first row.
        movie.SetField(fCast, QStringLiteral("Jean Dujardin (George) , B(Y)"));
        movie.SetField(fWebsite, QStringLiteral("http://site.example/film"));
        movie.SetField(fEntry_Date, formatShortDate(QDate(2021, 4, 3)));
    }
    // The runner, the shell interceptor, the message mode and the numbering state are globals
    // shared with other tests, so each is put back here.
    void TearDown() override
    {
        SetEntryDialogRunner({});
        SetShellInterceptor({});
        MessageBox::setNonInteractive(false);
        AutoNumberState = keptState;
    }
    // qobject_cast gives null when the control is of another type, which the ASSERT_TRUE checks
    // catch.
    template<class T> T *Field(int id) const { return qobject_cast<T *>(frm->Control(id)); }
    TMovieFieldTab *Tab(MovieTab tab) const { return frm->FieldTab(tab); }

    testsupport::TempDir dir;
    TOrvikMcSettings settings { dir.file(QStringLiteral("Orvik.xml")), dir.path() + u'/' };
    TDropFieldSettings dropFile { dir.file(QStringLiteral("DropFields.xml")) };
    TDropDownLists lists { dropFile };
    std::unique_ptr<TMovieInfoFrm> frm;
    TMovie movie;
    QStringList opened;
    TAutoNumberState keptState;
};

TEST_F(MovieInfoFrmCommandsTest, NumberingButtonStoresTheSettingsAndTheRunningState)
{
    TSettingsGeneral &general = *settings.Options().General;
    general.SetAutoNumber(false);
    general.SetReadyNumber(7);
    general.SetFormat(QStringLiteral("CD-%d"));
    frm->SetSettings(&settings);
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    QAbstractButton *button = Tab(MovieTab::MovieInfo)->Button(fMedia_Label);
    ASSERT_TRUE(button);

    // A cancelled dialog must leave the general settings and the running state as they were, even
    // though its controls were changed.
    SetEntryDialogRunner([](TCustomWin &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Auto Number"));
        EXPECT_EQ(w.Page(), EntryPage::AutoNumber);
        EXPECT_FALSE(w.cbAutoNumber->isChecked());
        EXPECT_EQ(w.seReadyNumber->value(), 7);
        EXPECT_EQ(w.cbFormat->currentText(), QStringLiteral("CD-%d"));
        w.cbAutoNumber->setChecked(true);
        w.seReadyNumber->setValue(12);
        w.cbFormat->setEditText(QString());
        return false; // Cancel
    });
    button->click();
    EXPECT_EQ(general.ReadyNumber(), 7);
    EXPECT_FALSE(AutoNumberState.AutoNumber);

    SetEntryDialogRunner([](TCustomWin &w) {
        w.cbAutoNumber->setChecked(true);
        w.seReadyNumber->setValue(12);
        w.cbFormat->setEditText(QString());
        return true;
    });
    // On OK the dialog's values go both into the general settings and into the global running
    // state.
    button->click();
    EXPECT_TRUE(general.AutoNumber());
    EXPECT_EQ(general.ReadyNumber(), 12);
    EXPECT_EQ(general.Format(), QStringLiteral("DVD-%.4d")) << "an empty format is stored as the default";
    EXPECT_TRUE(AutoNumberState.AutoNumber);
    EXPECT_EQ(AutoNumberState.ReadyNumber, 12);
    // A new movie in Add mode shows the next label: ready number 12 in the default format gives
    // DVD-0012.
    TMovie added;
    frm->Load(added, TMovieInfoFrm::Mode::Add);
    EXPECT_EQ(Field<QLineEdit>(fMedia_Label)->text(), QStringLiteral("DVD-0012"));

    // While a new movie is entered its label follows the changed numbering.
    SetEntryDialogRunner([](TCustomWin &w) {
        w.seReadyNumber->setValue(30);
        w.cbFormat->setEditText(QStringLiteral("BOX-%d"));
        return true;
    });
    // While a movie is being added, the changed numbering relabels it at once: 30 in BOX-%d gives
    // BOX-30.
    button->click();
    EXPECT_EQ(Field<QLineEdit>(fMedia_Label)->text(), QStringLiteral("BOX-30"));
    // In Edit mode the numbering dialog leaves the label the user typed alone.
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    Field<QLineEdit>(fMedia_Label)->setText(QStringLiteral("OWN"));
    button->click();
    EXPECT_EQ(Field<QLineEdit>(fMedia_Label)->text(), QStringLiteral("OWN"))
        << "an edited movie keeps its label";
}

TEST_F(MovieInfoFrmCommandsTest, RunningNumberingFollowsTheSettingsBothWays)
{
    TSettingsGeneral &general = *settings.Options().General;
    general.SetFormat(QStringLiteral("MOVIE-SHELF-A-%.5d"));
    general.SetReadyNumber(41);
    AutoNumberState.Suspended = true;
    // Loading copies the format and the ready number into the running state, with the format
    // ending at its '%' as asserted. Suspended is left as it was.
    LoadLabelNumbering(general);
    EXPECT_EQ(AutoNumberState.Format, QStringLiteral("MOVIE-SHELF-A-%"));
    EXPECT_EQ(AutoNumberState.ReadyNumber, 41);
    EXPECT_TRUE(AutoNumberState.Suspended) << "the hold mark lives only while the program runs";
    AutoNumberState.Format.clear();
    AutoNumberState.ReadyNumber = 42;
    // Storing writes the ready number back, and an empty running format is stored as the default
    // DVD-%.4d.
    StoreLabelNumbering(general);
    EXPECT_EQ(general.Format(), QStringLiteral("DVD-%.4d"));
    EXPECT_EQ(general.ReadyNumber(), 42);
}

TEST_F(MovieInfoFrmCommandsTest, AddModeTakesTheLastFormatAndMediaAndCloseKeepsThem)
{
    settings.Forms().MovieInfo->SetCurrentFormat(QStringLiteral("DVD"));
    settings.Forms().MovieInfo->SetCurrentMedia(QStringLiteral("Shelf 2"));
    frm->SetSettings(&settings);
    // The last format and media are taken only in Add mode with numbering on; the final Load
    // checks the case with numbering off.
    AutoNumberState.AutoNumber = true;
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    EXPECT_EQ(Field<QComboBox>(fMedia_format)->currentText(), QStringLiteral("VHS"))
        << "edit shows the movie's";

    TMovie added;
    frm->Load(added, TMovieInfoFrm::Mode::Add);
    EXPECT_EQ(Field<QComboBox>(fMedia_format)->currentText(), QStringLiteral("DVD"));
    EXPECT_EQ(Field<QComboBox>(fMedia)->currentText(), QStringLiteral("Shelf 2"));
    Field<QComboBox>(fMedia_format)->setEditText(QStringLiteral("VHS"));
    // Closing with reject still stores the shown format in the form settings, but it writes no
    // format into the movie.
    frm->reject();
    EXPECT_EQ(settings.Forms().MovieInfo->CurrentFormat(), QStringLiteral("VHS")) << "Cancel keeps them too";
    EXPECT_EQ(added.Field(fMedia_format), QString());

    AutoNumberState.AutoNumber = false;
    frm->Load(added, TMovieInfoFrm::Mode::Add);
    EXPECT_EQ(Field<QComboBox>(fMedia_format)->currentText(), QString()) << "only with the numbering on";
}

TEST_F(MovieInfoFrmCommandsTest, PictureBoxesShowTheMediaIconsAndTheirPageRefreshesTheMainWindow)
{
    int refreshed = 0;
    // Counts the calls of the hook that runs after a picture list changes.
    frm->SetMediaListsChanged([&] { ++refreshed; });
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    auto *format = Field<QComboBox>(fMedia_format);
    ASSERT_EQ(format->count(), 4); // add entry, separator, DVD, VHS
    // DVD has picture number 2, which selects the third test icon, blue; VHS has none, so its icon
    // is null.
    EXPECT_EQ(format->itemIcon(2).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(format->itemIcon(3).isNull()) << "no picture number, no picture";
    // Lower-case 'dvd' still selects the DVD item, but both the edit text and the stored field
    // keep the lower case.
    movie.SetField(fMedia_format, QStringLiteral("dvd"));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    EXPECT_EQ(format->currentIndex(), 2) << "the item is chosen, letter case ignored";
    EXPECT_EQ(format->currentText(), QStringLiteral("dvd"));
    frm->Ok();
    EXPECT_EQ(movie.Field(fMedia_format), QStringLiteral("dvd")) << "the stored text stays as it was";
    movie.SetField(fMedia_format, QStringLiteral("VHS"));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);

    SetEntryDialogRunner([](TCustomWin &w) {
        EXPECT_EQ(w.Page(), EntryPage::ExDropDown);
        EXPECT_EQ(w.windowTitle(), Tr("#Add Format"));
        // The picture box holds a 'no picture' entry and then the three icons, so index 2 stores
        // picture number 1. The green icon of the new fifth item shows this.
        EXPECT_EQ(w.DropValues->cbExDrops->count(), 4) << "no picture, then the three icons";
        w.DropValues->eDropDownEdit->setText(QStringLiteral("Blu-ray"));
        w.DropValues->cbExDrops->setCurrentIndex(2);
        w.DropValues->bAdd->click();
        return true;
    });
    // Item 0 is the add entry; emitting activated for it opens the add dialog.
    Q_EMIT format->activated(0);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(lists.PictureValues(DropList::MediaFormat).last(), (TPictureValue { "Blu-ray", 1 }));
    EXPECT_EQ(format->currentText(), QStringLiteral("VHS")) << "the box shows its text again";
    EXPECT_EQ(format->itemIcon(4).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::green));

    SetEntryDialogRunner([](TCustomWin &w) {
        w.DropValues->eDropDownEdit->setText(QStringLiteral("Comedy"));
        w.DropValues->bAdd->click();
        return true;
    });
    // The genre list has no pictures, so adding to it leaves the refresh count at one.
    Q_EMIT Field<QComboBox>(fGenre)->activated(0);
    EXPECT_EQ(refreshed, 1) << "plain lists have no icons to refresh";
}

TEST_F(MovieInfoFrmCommandsTest, GenreSeparatorIsDrawnAsALine)
{
    auto *genre = Field<QComboBox>(fGenre);
    QAbstractItemDelegate *delegate = genre->itemDelegate();
    ASSERT_EQ(genre->itemText(1), QStringLiteral("-"));
    // Paints the separator item into an 8-pixel-high white image. The delegate must draw a dark
    // line on pixel row 3 and a light one on row 4, and ask for a height of 8, while value items
    // stay taller.
    QImage image(60, 8, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = genre->palette();
    {
        QPainter painter(&image);
        delegate->paint(&painter, option, genre->model()->index(1, 0));
    }
    EXPECT_EQ(image.pixel(30, 3), option.palette.color(QPalette::Dark).rgb());
    EXPECT_EQ(image.pixel(30, 4), option.palette.color(QPalette::Light).rgb());
    EXPECT_EQ(delegate->sizeHint(option, genre->model()->index(1, 0)).height(), 8);
    EXPECT_GT(delegate->sizeHint(option, genre->model()->index(2, 0)).height(), 8)
        << "values keep their height";
}

TEST_F(MovieInfoFrmCommandsTest, TodayButtonSetsTheReleaseDateAndYear)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    Tab(MovieTab::MovieInfo)->Button(fRelease_Date)->click();
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Field<QLineEdit>(fRelease_Date)->text(), formatShortDate(today));
    // The year label shows the year after a leading space; Ok stores it without the space.
    EXPECT_EQ(Field<QLabel>(fYear)->text(), QStringLiteral(" %1").arg(today.year()));
    frm->Ok();
    EXPECT_EQ(movie.Field(fYear), QString::number(today.year()));
}

TEST_F(MovieInfoFrmCommandsTest, EntryDateIsADatePicker)
{
    // A text that is no date is kept as it is on OK, unless a date is picked in the date picker.
    movie.SetField(fEntry_Date, QStringLiteral("not a date"));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    auto *picker = Field<QDateEdit>(fEntry_Date);
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->calendarPopup());
    frm->Ok();
    EXPECT_EQ(movie.Field(fEntry_Date), QStringLiteral("not a date")) << "kept unless a date is chosen";

    movie.SetField(fEntry_Date, formatShortDate(QDate(2021, 4, 3)));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    EXPECT_EQ(picker->date(), QDate(2021, 4, 3));
    picker->setDate(QDate(2022, 12, 31));
    frm->Ok();
    EXPECT_EQ(movie.Field(fEntry_Date), formatShortDate(QDate(2022, 12, 31)));
}

TEST_F(MovieInfoFrmCommandsTest, RatingDisplayShowsThePartsAndClickEditsThem)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    frm->show();
    TRatingDisplay *rating = frm->RatingDisplay();
    ASSERT_TRUE(rating);
    EXPECT_EQ(rating->title(), Tr("Rating"));
    EXPECT_EQ(rating->lbRatingInteger->text(), QStringLiteral("7"));
    // The expected texts use the desktop locale's decimal point, not the comma stored in the
    // field.
    const QString point = QLocale().decimalPoint();
    EXPECT_EQ(rating->lbRatingDecimal->text(), point + u'3') << "the desktop's separator";
    EXPECT_EQ(rating->lbVotes->text(), QStringLiteral("1234 ") + Tr("votes"));
    EXPECT_FALSE(rating->imgRating->pixmap().isNull());
    // The rating edit stays hidden until the display is clicked.
    EXPECT_FALSE(frm->Control(fRating)->isVisible());

    QTest::mouseClick(rating->lbVotes, Qt::LeftButton);
    ASSERT_TRUE(rating->IsEditing());
    EXPECT_TRUE(frm->Control(fRating)->isVisible());
    Field<QLineEdit>(fRating)->setText(QStringLiteral("8.5"));
    Field<QLineEdit>(fVotes)->setText(QStringLiteral("99"));
    // SpeedButton1 ends editing, and the display is redrawn from the edited rating and votes.
    rating->SpeedButton1->click();
    EXPECT_FALSE(rating->IsEditing());
    EXPECT_EQ(rating->lbRatingInteger->text(), QStringLiteral("8"));
    EXPECT_EQ(rating->lbRatingDecimal->text(), point + u'5');
    EXPECT_EQ(rating->lbVotes->text(), QStringLiteral("99 ") + Tr("votes"));
    // A whole number shows its zero decimal with the separator, never "8 0".
    rating->ShowEditor();
    Field<QLineEdit>(fRating)->setText(QStringLiteral("8"));
    rating->SpeedButton1->click();
    EXPECT_EQ(rating->lbRatingInteger->text() + rating->lbRatingDecimal->text(), u'8' + point + u'0');
    rating->ShowEditor();
    Field<QLineEdit>(fRating)->setText(QStringLiteral("8.5"));
    rating->SpeedButton1->click();
    frm->Ok();
    EXPECT_EQ(movie.Field(fVotes), QStringLiteral("99"));

    // A click on the picture also starts editing; loading again returns to the display.
    QTest::mouseClick(rating->imgRating, Qt::LeftButton);
    EXPECT_TRUE(rating->IsEditing());
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    EXPECT_FALSE(rating->IsEditing()) << "each showing starts on the display";
}

TEST_F(MovieInfoFrmCommandsTest, WebsiteAndCastSearchOpenTheBrowser)
{
    settings.Forms().MovieInfo->SetImdbSite(QStringLiteral("http://imdb.test/"));
    frm->SetSettings(&settings);
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    // The first click opens the movie's website. The second click, with only blanks in the field,
    // opens nothing, as the final list of two targets shows.
    Tab(MovieTab::MovieInfo)->Button(fWebsite)->click();
    Field<QLineEdit>(fWebsite)->setText(QStringLiteral("  "));
    Tab(MovieTab::MovieInfo)->Button(fWebsite)->click();

    TCastTab *cast = frm->CastTab();
    cast->List()->clearSelection();
    EXPECT_FALSE(cast->bSearch->isEnabled());
    // Search is enabled only with a current cast row. It builds a query on the configured site
    // from that row's actor, with '+' for spaces and without the role.
    cast->List()->setCurrentItem(cast->List()->topLevelItem(0));
    ASSERT_TRUE(cast->bSearch->isEnabled());
    cast->bSearch->click();
    EXPECT_EQ(opened,
              (QStringList { "http://site.example/film", "http://imdb.test/find?q=Jean+Dujardin;s=nm" }));
}

TEST_F(MovieInfoFrmCommandsTest, ListsHaveGreyEvenRowsAndLinksSelectAll)
{
    // Three links, each written as url, TAB, description and CR LF.
    movie.SetField(fLinks, QStringLiteral("http://a\ta\r\nhttp://b\tb\r\nhttp://c\tc\r\n"));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    frm->show();
    frm->Tabs()->setCurrentIndex(int(MovieTab::Links));
    QTreeWidget *links = frm->LinksTab()->List();
    links->clearSelection();
    // With no current or selected row, the sampled colours are the row backgrounds and not a
    // highlight.
    links->setCurrentItem(nullptr);
    QApplication::processEvents();
    const QImage shot = links->viewport()->grab().toImage();
    auto colourOfRow = [&](int row) {
        const QRect r = links->visualItemRect(links->topLevelItem(row));
        // Samples one pixel 4 from the right edge of the row, on its middle line.
        return shot.pixelColor(r.right() - 4, r.center().y());
    };
    // Rows are counted from zero, so rows 0 and 2 carry the even-row colour.
    EXPECT_EQ(colourOfRow(0), kEvenRowColor);
    EXPECT_NE(colourOfRow(1), kEvenRowColor);
    EXPECT_EQ(colourOfRow(2), kEvenRowColor);

    links->setFocus();
    // Ctrl+A with the list focused selects all three rows.
    QTest::keyClick(links, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(links->selectedItems().size(), 3);
}

TEST_F(MovieInfoFrmCommandsTest, TitleBoxHoldsTheLoadedTitleOnly)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    auto *title = Field<QComboBox>(fOriginal_Title);
    EXPECT_TRUE(title->isEditable());
    // The title box is editable and holds only the loaded title; loading another movie replaces
    // that item instead of adding one.
    EXPECT_EQ(title->count(), 1);
    EXPECT_EQ(title->itemText(0), QStringLiteral("First"));
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("MovieInfo Edit - [ First ]"));
    TMovie second;
    second.SetField(fOriginal_Title, QStringLiteral("Second"));
    frm->Load(second, TMovieInfoFrm::Mode::Add);
    EXPECT_EQ(title->count(), 1);
    EXPECT_EQ(title->itemText(0), QStringLiteral("Second"));
    // Typing into the title updates the window title at once, and that title names the Add mode.
    QTest::keyClicks(title->lineEdit(), QStringLiteral("!"));
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("MovieInfo Add - [ Second! ]"));
}

TEST_F(MovieInfoFrmCommandsTest, PlotButtonsShowOneTextOrAllThree)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    frm->show();
    frm->Tabs()->setCurrentIndex(int(MovieTab::Pilot));
    TPlotPanel *plot = frm->PlotPanel();
    ASSERT_TRUE(plot);
    auto visible = [&] {
        return QList<bool> { frm->Control(fPlot_Original)->isVisible(),
                             frm->Control(fPlot_Translated)->isVisible(),
                             frm->Control(fComments)->isVisible() };
    };
    EXPECT_EQ(visible(), (QList<bool> { true, true, true }));
    // The height with all three texts stacked; once one text is shown alone it must be more than
    // twice this.
    const int stackedHeight = frm->Control(fComments)->height();
    plot->btnUserComment->click();
    // processEvents lets the layout resize the text before its height is read.
    QApplication::processEvents();
    EXPECT_EQ(visible(), (QList<bool> { false, false, true }));
    EXPECT_GT(frm->Control(fComments)->height(), stackedHeight * 2) << "the one text is enlarged";
    plot->btnPlotTranslated->click();
    EXPECT_EQ(visible(), (QList<bool> { false, true, false }));
    plot->btnAll->click();
    EXPECT_EQ(visible(), (QList<bool> { true, true, true }));
}

TEST_F(MovieInfoFrmCommandsTest, PlacementComesFromTheSettingsAndIsKeptOnClose)
{
    TSettingsForm &form = settings.Forms().Form(FormId::MovieInfof);
    // The form settings' starting size, asserted before it is changed.
    EXPECT_EQ(form.Width(), 607);
    EXPECT_EQ(form.Height(), 430);
    form.SetLeft(30);
    form.SetTop(40);
    form.SetWidth(800);
    form.SetHeight(500);
    frm->SetSettings(&settings);
    EXPECT_EQ(frm->size(), QSize(800, 500));
    EXPECT_EQ(frm->pos(), QPoint(30, 40));
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    frm->show();
    frm->resize(820, 520);
    frm->move(50, 60);
    // Ok writes the window's size and position back to the form settings.
    frm->Ok();
    EXPECT_EQ(form.Width(), 820);
    EXPECT_EQ(form.Height(), 520);
    EXPECT_EQ(form.Left(), frm->x());
    EXPECT_EQ(form.Top(), frm->y());
    EXPECT_EQ(form.State(), 0);

    // A left and top of -1 make a new window centre itself on the primary screen's available area,
    // within 2 pixels.
    form.SetLeft(-1);
    form.SetTop(-1);
    TMovieInfoFrm centred(&lists);
    centred.SetSettings(&settings);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = centred.geometry().center() - screen.center();
    EXPECT_LE(offset.manhattanLength(), 2) << "centred on the screen";
}

TEST_F(MovieInfoFrmCommandsTest, SettingsButtonNeedsAHandlerAndOpensThePageOfTheTab)
{
    // Without an options handler the settings button stays disabled.
    EXPECT_FALSE(frm->Btn_MovieSetting->isEnabled());
    QList<TMovieInfoFrm::OptionsPage> pages;
    frm->SetOptionsHandler([&](TMovieInfoFrm::OptionsPage page) { pages << page; });
    ASSERT_TRUE(frm->Btn_MovieSetting->isEnabled());
    for (MovieTab tab : { MovieTab::Cast, MovieTab::Personel, MovieTab::Thumbnails }) {
        frm->Tabs()->setCurrentIndex(int(tab));
        frm->Btn_MovieSetting->click();
    }
    using P = TMovieInfoFrm::OptionsPage;
    // The Cast tab opens the General page, Personel opens Personel and Thumbnails opens Picture.
    EXPECT_EQ(pages, (QList<P> { P::General, P::Personel, P::Picture }));
}

TEST_F(MovieInfoFrmCommandsTest, DroppedFilesAtMost150AndOnlyVideosGoToTheDiscs)
{
    QList<QStringList> runs;
    frm->SetDiscFilesHook([&](const QStringList &videos) { runs << videos; });
    frm->SetDroppedFiles({ QStringLiteral("/kept.avi") });
    QStringList many;
    // 151 files is one over the limit: a message is shown, no hook runs, and the files handed over
    // earlier stay.
    for (int i = 0; i < 151; ++i)
        many << QStringLiteral("/v/%1.avi").arg(i);
    frm->DropFiles(many);
    EXPECT_TRUE(MessageBox::shownTexts().contains(Tr("Sorry, Maximum 150 Files!")));
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(frm->DroppedFiles(), QStringList { "/kept.avi" }) << "none taken";

    many.removeLast();
    // Dropping the last path and renaming the new last one leaves 150 files: 149 videos and one
    // image. Only the videos reach the hook, and the stored dropped files are cleared.
    many.last() = QStringLiteral("/v/cover.jpg"); // 150 files
    frm->DropFiles(many);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().size(), 149);
    EXPECT_FALSE(runs.first().contains(QStringLiteral("/v/cover.jpg")));
    EXPECT_TRUE(frm->DroppedFiles().isEmpty());

    // Files handed over before a showing are taken at its first activation.
    frm->SetDroppedFiles({ QStringLiteral("/a.mkv"), QStringLiteral("/b.txt") });
    frm->Load(movie, TMovieInfoFrm::Mode::Add);
    frm->show();
    // Only the .mkv file counts as a video; the .txt file is not passed on.
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs.last(), QStringList { "/a.mkv" });
    EXPECT_TRUE(frm->DroppedFiles().isEmpty());
    // The handed-over files were taken at the first showing, so showing the window again runs
    // nothing.
    frm->hide();
    frm->show();
    EXPECT_EQ(runs.size(), 2) << "once per showing";
}

TEST_F(MovieInfoFrmCommandsTest, AGenreAddedInTheEditorIsKeptForTheNextRun)
{
    frm->Load(movie, TMovieInfoFrm::Mode::Edit);
    SetEntryDialogRunner([](TCustomWin &w) {
        EXPECT_EQ(w.Page(), EntryPage::DropdownValues);
        EXPECT_EQ(w.windowTitle(), Tr("#Add Genre"));
        w.DropValues->eDropDownEdit->setText(QStringLiteral("Western"));
        w.DropValues->bAdd->click();
        return true;
    });
    Q_EMIT Field<QComboBox>(fGenre)->activated(0);
    // New objects read the file again, which shows that the genre was written to disk during the
    // add.
    TDropFieldSettings reread(dir.file(QStringLiteral("DropFields.xml")));
    TDropDownLists next(reread);
    EXPECT_EQ(next.Values(DropList::Genre), (QStringList { "Drama", "Western" }));
}

} // namespace
