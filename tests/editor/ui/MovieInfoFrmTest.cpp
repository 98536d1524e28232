/*
 * Tests the movie editor window on a movie with every edited field filled. The fixture loads that
 * movie in Edit mode with a save handler that counts saves, and keeps a second, identical copy to
 * compare against. Message boxes are silent and record their texts. The list tabs open entry
 * dialogs through the global runner, which Answer scripts to fill a dialog and press OK. The tests
 * cover writing back on OK and leaving the movie on Cancel, column limits, rating checks, the year
 * and label numbering. They also cover user captions, keys and tab order, and the cast, soundtrack
 * and link lists.
 */
#include "editor/ui/MovieInfoFrm.h"

#include "catalog/AutoNumber.h"
#include "catalog/Movie.h"
#include "editor/MovieFields.h"
#include "editor/ui/CustomWin.h"
#include "editor/ui/EntryDialogRunner.h"
#include "editor/ui/MovieFieldTab.h"
#include "editor/ui/MovieListTab.h"
#include "settings/Translation.h"
#include "settings/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace catalog;
using namespace editor;

namespace {

// A movie with every edited field set, lists and texts in forms the editor
// would not write itself (extra blanks, CR LF in plots).
void FillMovie(TMovie &m)
{
    // Each edited field that has a column width gets 'Value <id>'. The fields below that need
    // numbers, dates or list formats are then overwritten.
    for (int id : EditedFieldIds()) {
        if (FieldMaxLength(id) > 0)
            m.SetField(id, QStringLiteral("Value %1").arg(id));
    }
    m.SetField(fYear, QStringLiteral("2003"));
    m.SetField(fRating, QStringLiteral("7,3"));
    m.SetField(fPersonel_Rating, QStringLiteral("8"));
    m.SetField(fVotes, QStringLiteral("1234"));
    m.SetField(fRunning_Time, QStringLiteral("95"));
    m.SetField(fUser2_Seen, QStringLiteral("-1"));
    m.SetField(fModified_Date, QStringLiteral("01.02.2020"));
    m.SetField(fEntry_Date, QStringLiteral("03.04.2021"));
    m.SetField(fPlot_Original, QStringLiteral("Line one\r\nLine two"));
    m.SetField(fComments, QStringLiteral("note"));
    m.SetField(fCovers, QStringLiteral("a long cover text that has no column width"));
    // Uneven spacing and an empty role; a changed list is written back as 'A (X) , B() , C(Z)', as
    // the multi-edit tests show.
    m.SetField(fCast, QStringLiteral("A  (X),B(), C (Z)"));
    // The empty line between the two titles is kept as a row when the list is written back.
    m.SetField(fSoundTracks, QStringLiteral("One\r\n\r\nTwo\r\n"));
    // The second link has no description; when written back it still gets its TAB before CR LF.
    m.SetField(fLinks, QStringLiteral("http://a\tfirst\r\nhttp://b\r\n"));
}

class MovieInfoFrmTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
        // Both copies are filled the same way, so ExpectUnchanged can compare them field by field.
        FillMovie(movie);
        FillMovie(original);
        frm.SetSaveHandler([this](TMovie &) { ++saves; });
        frm.Load(movie, TMovieInfoFrm::Mode::Edit);
    }
    void TearDown() override
    {
        SetEntryDialogRunner({});
        MessageBox::setNonInteractive(false);
    }
    void ExpectUnchanged()
    {
        // Compares every field id in the range from fMedia_Label to fLinks.
        for (int id = fMedia_Label; id <= fLinks; ++id)
            EXPECT_EQ(movie.Field(id), original.Field(id)) << id;
    }
    // Answers the next entry dialogs with `fill` and OK.
    static void Answer(std::function<void(TCustomWin &)> fill)
    {
        // The runner keeps this lambda until it is reset, so every later dialog gets the same
        // answer.
        SetEntryDialogRunner([fill](TCustomWin &w) {
            fill(w);
            return true;
        });
    }

    // A window built with a null drop-down list store.
    TMovieInfoFrm frm { nullptr };
    TMovie movie, original;
    int saves = 0;
};

TEST_F(MovieInfoFrmTest, HasTheEightTabsInOrder)
{
    // The tabs must match the tab table in count, object names and translated captions.
    ASSERT_EQ(frm.Tabs()->count(), kMovieTabCount);
    for (const TMovieTabInfo &info : MovieTabs()) {
        EXPECT_EQ(frm.Tabs()->widget(int(info.Tab))->objectName(), QString::fromLatin1(info.Name));
        EXPECT_EQ(frm.Tabs()->tabText(int(info.Tab)), Tr(info.Caption));
    }
}

TEST_F(MovieInfoFrmTest, OkWithoutChangesWritesTheMovieBackUnchanged)
{
    // Unchanged fields must survive loading and writing back, including the uneven formats that
    // FillMovie set.
    frm.btn_OK->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(saves, 1);
    ExpectUnchanged();
}

TEST_F(MovieInfoFrmTest, CancelLeavesTheMovieAndSavesNothing)
{
    static_cast<QLineEdit *>(frm.Control(fDirector))->setText("Other");
    // Adds a link through the scripted dialog; Cancel must then drop both the typed director and
    // the added link.
    Answer([](TCustomWin &w) { w.eUrl->setText("http://c"); });
    frm.LinksTab()->Add();
    frm.btn_Cancel->click();
    EXPECT_EQ(frm.result(), QDialog::Rejected);
    EXPECT_EQ(saves, 0);
    ExpectUnchanged();
}

TEST_F(MovieInfoFrmTest, TextControlsAreLimitedToTheirColumns)
{
    // For each bound line edit, or editable combo box, that has a width, text 20 characters too
    // long is cut to that width. Three of the widths are checked in the movie after Ok.
    for (const TFieldBinding &b : MovieFieldBindings()) {
        QWidget *w = frm.Control(b.Id);
        QLineEdit *edit = qobject_cast<QLineEdit *>(w);
        if (auto *box = qobject_cast<QComboBox *>(w))
            edit = box->lineEdit();
        if (!edit)
            continue;
        const int width = FieldMaxLength(b.Id);
        if (width == 0)
            continue;
        edit->setText(QString(width + 20, u'x'));
        EXPECT_EQ(edit->text().size(), width) << b.Control;
    }
    frm.Ok();
    EXPECT_EQ(movie.Field(fOriginal_Title), QString(60, u'x'));
    EXPECT_EQ(movie.Field(fWebsite), QString(128, u'x'));
    EXPECT_EQ(movie.Field(fMedia_format), QString(16, u'x'));
}

TEST_F(MovieInfoFrmTest, EditedFieldsAreWrittenBack)
{
    static_cast<QComboBox *>(frm.Control(fOriginal_Title))->setEditText("New Title");
    static_cast<QComboBox *>(frm.Control(fGenre))->setEditText("Drama");
    auto *plot = static_cast<QPlainTextEdit *>(frm.Control(fPlot_Original));
    plot->setPlainText("changed");
    // Marks the plot's document as modified, as a user's typing would.
    plot->document()->setModified(true);
    frm.Ok();
    EXPECT_EQ(movie.Field(fOriginal_Title), QStringLiteral("New Title"));
    EXPECT_EQ(movie.Field(fGenre), QStringLiteral("Drama"));
    EXPECT_EQ(movie.Field(fPlot_Original), QStringLiteral("changed"));
    // The cast list was not touched, so its field keeps the original uneven spacing.
    EXPECT_EQ(movie.Field(fCast), original.Field(fCast));
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("MovieInfo Edit - [ New Title ]"));
}

// A rating that is no number keeps the window open on the field, with the
// reason, instead of closing as if the rating had been stored.
TEST_F(MovieInfoFrmTest, RatingThatIsNoNumberKeepsTheWindowOpen)
{
    frm.show();
    struct Case
    {
        int Id;
        const char *Text;
    };
    // One text that is no number for each of the two rating fields.
    for (const Case &c : { Case { fRating, "seven" }, Case { fPersonel_Rating, "8/10" } }) {
        SCOPED_TRACE(c.Text);
        MessageBox::clearShownTexts();
        // Clears the result so that an Accepted left from an earlier pass cannot satisfy the
        // check.
        frm.setResult(QDialog::Rejected);
        auto *edit = static_cast<QLineEdit *>(frm.Control(c.Id));
        const QString before = edit->text();
        edit->setText(QString::fromLatin1(c.Text));
        frm.btn_OK->click();
        EXPECT_EQ(saves, 0);
        EXPECT_NE(frm.result(), QDialog::Accepted);
        EXPECT_TRUE(frm.isVisible());
        ASSERT_EQ(MessageBox::shownTexts().size(), 1);
        EXPECT_TRUE(MessageBox::shownTexts().first().contains(QString::fromLatin1(c.Text)));
        EXPECT_TRUE(edit->isVisible()) << "the field is shown to be corrected";
        EXPECT_EQ(movie.Field(c.Id), original.Field(c.Id));
        EXPECT_EQ(movie.Field(fDirector), original.Field(fDirector)) << "nothing taken";
        // Restores the valid text so the next case and the final OK start from it.
        edit->setText(before);
    }
    static_cast<QLineEdit *>(frm.Control(fRating))->setText("8.5");
    frm.btn_OK->click();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    // '8.5' is stored with a comma, like the loaded '7,3'.
    EXPECT_EQ(movie.Field(fRating), QStringLiteral("8,5"));
}

TEST_F(MovieInfoFrmTest, YearFollowsTheReleaseDate)
{
    auto *date = static_cast<QLineEdit *>(frm.Control(fRelease_Date));
    // From 'ca. 1999-2000' the label shows the first year in the text. With no year, as in 'n/a',
    // the stored year becomes 0.
    date->setText("ca. 1999-2000");
    EXPECT_EQ(static_cast<QLabel *>(frm.Control(fYear))->text(), QStringLiteral(" 1999"));
    frm.Ok();
    EXPECT_EQ(movie.Field(fYear), QStringLiteral("1999"));
    date->setText("n/a");
    frm.Ok();
    EXPECT_EQ(movie.Field(fYear), QStringLiteral("0"));
}

TEST_F(MovieInfoFrmTest, AddModeShowsTheNextLabelAndLeavesTheNumber)
{
    const TAutoNumberState kept = AutoNumberState;
    // Numbering on, ready number 7 and empty strings; the label then shows DVD-0007 in the default
    // format.
    AutoNumberState = TAutoNumberState { true, 7, QString(), QString(), false };
    TMovie added;
    frm.Load(added, TMovieInfoFrm::Mode::Add);
    EXPECT_EQ(static_cast<QLineEdit *>(frm.Control(fMedia_Label))->text(), QStringLiteral("DVD-0007"));
    // Cancel neither advances the number nor writes the label into the movie.
    frm.btn_Cancel->click();
    EXPECT_EQ(AutoNumberState.ReadyNumber, 7);
    EXPECT_EQ(added.Field(fMedia_Label), QString());
    frm.Load(added, TMovieInfoFrm::Mode::Add);
    frm.Ok();
    EXPECT_EQ(added.Field(fMedia_Label), QStringLiteral("DVD-0007"));
    EXPECT_EQ(AutoNumberState.ReadyNumber, 7) << "advanced by the catalog when the row is stored";
    // With numbering off, an edited movie shows its stored label.
    AutoNumberState.AutoNumber = false;
    frm.Load(added, TMovieInfoFrm::Mode::Edit);
    EXPECT_EQ(static_cast<QLineEdit *>(frm.Control(fMedia_Label))->text(), QStringLiteral("DVD-0007"));
    AutoNumberState = kept;
}

TEST_F(MovieInfoFrmTest, UserCaptionsNameTheMarksAndFields)
{
    // Five user names, their enabled flags and then four captions; the second user is disabled.
    frm.ApplyUserCaptions({ { "Ann", "Bob", "Cid", "Dan", "Eve" },
                            { true, false, true, true, true },
                            "Shelf",
                            "Box",
                            "Note",
                            "Owner" });
    auto *second = static_cast<QCheckBox *>(frm.Control(fUser2_Seen));
    EXPECT_EQ(second->text(), QStringLiteral("Bob"));
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(frm.Control(fUser1_Seen)->isEnabled());
    auto *personel = static_cast<TMovieFieldTab *>(frm.Tabs()->widget(int(MovieTab::Personel)));
    EXPECT_EQ(personel->Caption(fUserLookUp2), QStringLiteral("Box"));
    EXPECT_EQ(personel->Caption(fUserText1), QStringLiteral("Note"));
    frm.Ok();
    // The captions change only the labels of the controls, and Ok writes the movie back unchanged.
    ExpectUnchanged();
}

TEST_F(MovieInfoFrmTest, ClickOnTheLabelCaptionHoldsTheNumbering)
{
    // Suspended is a global, so it is saved here and restored at the end.
    const bool kept = AutoNumberState.Suspended;
    AutoNumberState.Suspended = false;
    auto *info = static_cast<TMovieFieldTab *>(frm.Tabs()->widget(int(MovieTab::MovieInfo)));
    QLabel *caption = info->CaptionLabel(fMedia_Label);
    ASSERT_TRUE(caption);
    frm.show();
    // Each click on the label field's caption toggles the hold and disables or re-enables the
    // label field.
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(AutoNumberState.Suspended);
    EXPECT_FALSE(frm.Control(fMedia_Label)->isEnabled());
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_FALSE(AutoNumberState.Suspended);
    EXPECT_TRUE(frm.Control(fMedia_Label)->isEnabled());
    frm.hide();
    AutoNumberState.Suspended = kept;
}

TEST_F(MovieInfoFrmTest, EnterInTheTitleKeepsTheWindowCtrlEnterIsOk)
{
    auto *title = static_cast<QComboBox *>(frm.Control(fOriginal_Title));
    frm.show();
    title->setEditText("Typed");
    // Return in the title's line edit keeps the window and stores nothing; Ctrl+Return accepts the
    // window and stores the typed title.
    QTest::keyClick(title->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(movie.Field(fOriginal_Title), original.Field(fOriginal_Title));
    QTest::keyClick(title->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
    // Leave no Ctrl held for the tests that follow.
    QTest::keyRelease(title->lineEdit(), Qt::Key_Control);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(movie.Field(fOriginal_Title), QStringLiteral("Typed"));
}

// The keys as a user's key press arrives: at the window, delivered to the
// focused title box (the combo box, whose line edit never sees them itself).
TEST_F(MovieInfoFrmTest, CtrlEnterInTheTitleThroughTheWindow)
{
    auto *title = static_cast<QComboBox *>(frm.Control(fOriginal_Title));
    frm.show();
    // Keys are sent to the window handle so that Qt delivers them to the focused widget, as it
    // would a real key press.
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    title->setFocus();
    title->setEditText("Typed");
    ASSERT_TRUE(title->hasFocus());
    QTest::keyClick(frm.windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(frm.isVisible());
    EXPECT_EQ(saves, 0);
    QTest::keyClick(frm.windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyRelease(frm.windowHandle(), Qt::Key_Control);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_EQ(movie.Field(fOriginal_Title), QStringLiteral("Typed"));
}

// Tab goes through a field tab as the fields stand on the screen, each field
// once, every field of the tab included; a button beside a field comes right
// after its field.
TEST_F(MovieInfoFrmTest, TabFollowsTheScreen)
{
    frm.show();
    QApplication::setActiveWindow(&frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.Tabs()->setCurrentIndex(int(MovieTab::MovieInfo));
    auto *tab = qobject_cast<TMovieFieldTab *>(frm.Tabs()->widget(int(MovieTab::MovieInfo)));
    ASSERT_TRUE(tab);
    // The tab's own stop order, taken from its layout; hidden widgets are dropped because Tab
    // skips them.
    QList<QWidget *> stops = tab->TabStopsByLayout();
    stops.removeIf([](QWidget *w) { return !w->isVisible(); }); // Tab passes over hidden ones
    ASSERT_FALSE(stops.isEmpty());
    // Starting at the first stop, one Tab press for each further stop must visit exactly these
    // stops in this order.
    stops.first()->setFocus();
    QList<QWidget *> visited { QApplication::focusWidget() };
    for (int i = 1; i < stops.size(); ++i) {
        QTest::keyClick(frm.windowHandle(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    EXPECT_EQ(visited, stops);
    auto at = [&](QWidget *w) {
        return visited.indexOf(w);
    };
    for (int id :
         { fOriginal_Title, fWebsite, fMedia_Label, fMedia_format, fMedia, fRelease_Date, fDirector })
        EXPECT_GE(at(frm.Control(id)), 0) << id;
    // The release date's button comes right after its field, and the title is not followed by that
    // button.
    EXPECT_EQ(at(tab->Button(fRelease_Date)), at(frm.Control(fRelease_Date)) + 1);
    EXPECT_NE(visited.value(at(frm.Control(fOriginal_Title)) + 1), tab->Button(fRelease_Date));
    // On the screen: never back up, and within a row left to right.
    for (int i = 1; i < visited.size(); ++i) {
        const QRect a(visited[i - 1]->mapTo(tab, QPoint()), visited[i - 1]->size());
        const QRect b(visited[i]->mapTo(tab, QPoint()), visited[i]->size());
        // Two widgets share a row when their vertical spans overlap. The next widget must then lie
        // further right; otherwise it must lie no higher.
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        EXPECT_TRUE(sameRow ? b.left() > a.left() : b.top() >= a.top())
            << visited[i - 1]->objectName().toStdString() << " -> " << visited[i]->objectName().toStdString();
    }
    frm.hide();
}

// A plain Enter in any field of the window neither closes it nor runs a
// command of a tab.
TEST_F(MovieInfoFrmTest, EnterInAFieldKeepsTheWindow)
{
    frm.show();
    // Line edits, a combo box's line edit and the rating field each get a plain Return; the window
    // stays open, nothing is saved and no message appears.
    for (int id : { fDirector, fRelease_Date, fGenre, fRating, fProducer }) {
        SCOPED_TRACE(id);
        QWidget *w = frm.Control(id);
        if (auto *box = qobject_cast<QComboBox *>(w))
            w = box->lineEdit();
        QTest::keyClick(w, Qt::Key_Return);
        EXPECT_TRUE(frm.isVisible());
        EXPECT_EQ(saves, 0);
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    }
    frm.hide();
}

TEST_F(MovieInfoFrmTest, ListCommandsNeedASelectedRow)
{
    TCastTab *cast = frm.CastTab();
    auto state = [cast] {
        return QList<bool> { cast->bEdit->isEnabled(), cast->bDelete->isEnabled(), cast->bUp->isEnabled(),
                             cast->bDown->isEnabled() };
    };
    cast->List()->clearSelection();
    // With no current row all four buttons are off. The first row cannot move up, the third and
    // last row cannot move down, and a single row can move neither way.
    EXPECT_EQ(state(), (QList<bool> { false, false, false, false }));
    cast->List()->setCurrentItem(cast->List()->topLevelItem(0));
    EXPECT_EQ(state(), (QList<bool> { true, true, false, true }));
    cast->List()->setCurrentItem(cast->List()->topLevelItem(2));
    EXPECT_EQ(state(), (QList<bool> { true, true, true, false }));
    // SetText replaces all rows with the one entry parsed from the text.
    cast->SetText("Only (One)");
    cast->List()->setCurrentItem(cast->List()->topLevelItem(0));
    EXPECT_EQ(state(), (QList<bool> { true, true, false, false }));
}

TEST_F(MovieInfoFrmTest, CastAddEditMoveDelete)
{
    TCastTab *cast = frm.CastTab();
    ASSERT_EQ(cast->List()->topLevelItemCount(), 3);
    // Adds D(W) at the end and moves it up to second place, then sets A's role to Y and deletes B
    // at row 1 with Yes. That leaves A, D, C in the written format.
    Answer([](TCustomWin &w) {
        w.eActor->setText("D");
        w.eCharacter->setText("W");
    });
    cast->Add();
    cast->MoveUp();
    cast->List()->setCurrentItem(cast->List()->topLevelItem(0));
    Answer([](TCustomWin &w) { w.eCharacter->setText("Y"); });
    cast->Edit();
    cast->List()->setCurrentItem(cast->List()->topLevelItem(1));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    cast->Delete();
    frm.Ok();
    EXPECT_EQ(movie.Field(fCast), QStringLiteral("A (Y) , D(W) , C(Z)"));
}

TEST_F(MovieInfoFrmTest, CastMultiReplacesAllRowsAndDeleteCanBeDeclined)
{
    TCastTab *cast = frm.CastTab();
    cast->List()->setCurrentItem(cast->List()->topLevelItem(0));
    // Answering No to the delete question keeps all three rows.
    MessageBox::setNextAnswer(QMessageBox::No);
    cast->Delete();
    EXPECT_EQ(cast->List()->topLevelItemCount(), 3);
    Answer([](TCustomWin &w) {
        w.rbMulti->setChecked(true);
        // Multi shows the rows in the written format, and the new text replaces every row.
        EXPECT_EQ(w.mCast->toPlainText(), QStringLiteral("A (X) , B() , C(Z)"));
        w.mCast->setPlainText("P (Q) , R(S)");
    });
    cast->Edit();
    frm.Ok();
    EXPECT_EQ(movie.Field(fCast), QStringLiteral("P (Q) , R(S)"));
}

// "Multi" edits the whole list from Add as from Edit: it starts from the rows
// there are, and a text of no entries empties the list only when the user
// agrees.
TEST_F(MovieInfoFrmTest, MultiFromAddStartsFromTheRowsAndAsksBeforeEmptying)
{
    TCastTab *cast = frm.CastTab();
    Answer([](TCustomWin &w) {
        w.rbMulti->setChecked(true);
        EXPECT_EQ(w.mCast->toPlainText(), QStringLiteral("A (X) , B() , C(Z)"));
    });
    cast->Add();
    // OK with the unchanged text keeps the three rows.
    EXPECT_EQ(cast->List()->topLevelItemCount(), 3);
    Answer([](TCustomWin &w) {
        w.rbMulti->setChecked(true);
        w.mCast->clear();
    });
    // An empty multi text asks first: No keeps the rows and Yes empties the list.
    MessageBox::setNextAnswer(QMessageBox::No);
    cast->Add();
    EXPECT_EQ(cast->List()->topLevelItemCount(), 3);
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    cast->Add();
    EXPECT_EQ(cast->List()->topLevelItemCount(), 0);

    TSoundtrackTab *tracks = frm.SoundtrackTab();
    Answer([](TCustomWin &w) {
        w.rbMulti->setChecked(true);
        EXPECT_EQ(w.mSoundTrack->toPlainText(), QStringLiteral("One\n\nTwo"));
    });
    tracks->Add();
    Answer([](TCustomWin &w) {
        w.rbMulti->setChecked(true);
        // Text of only blanks and line breaks counts as no entries. The answer No keeps the
        // tracks, so the soundtrack field is unchanged after Ok.
        w.mSoundTrack->setPlainText(QStringLiteral("\n \n"));
    });
    MessageBox::setNextAnswer(QMessageBox::No);
    tracks->Add();
    frm.Ok();
    EXPECT_EQ(movie.Field(fCast), QString());
    EXPECT_EQ(movie.Field(fSoundTracks), original.Field(fSoundTracks));
}

TEST_F(MovieInfoFrmTest, SoundtracksAndLinksAreWrittenInTheirFormats)
{
    Answer([](TCustomWin &w) { w.eArtist->setText("Three"); });
    frm.SoundtrackTab()->Add();
    Answer([](TCustomWin &w) {
        w.eUrl->setText("http://c");
        w.eDescription->setText("third");
    });
    frm.LinksTab()->Add();
    frm.LinksTab()->List()->clearSelection();
    frm.LinksTab()->List()->topLevelItem(0)->setSelected(true);
    // Links are deleted without a question, as the empty message list after Ok shows.
    frm.LinksTab()->Delete(); // no question
    frm.Ok();
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    // Soundtracks end every row with CR LF. Links are written as url, TAB, description and CR LF,
    // with nothing after the TAB when there is no description.
    EXPECT_EQ(movie.Field(fSoundTracks), QStringLiteral("One\r\n\r\nTwo\r\nThree\r\n"));
    EXPECT_EQ(movie.Field(fLinks), QStringLiteral("http://b\t\r\nhttp://c\tthird\r\n"));
}

TEST_F(MovieInfoFrmTest, ReusedWindowReloadsEveryControl)
{
    Answer([](TCustomWin &w) { w.eArtist->setText("Extra"); });
    frm.SoundtrackTab()->Add();
    TMovie other;
    other.SetField(fDirector, QStringLiteral("Someone"));
    // Loading another movie must drop the soundtrack row added before and clear the tab's changed
    // flag.
    frm.Load(other, TMovieInfoFrm::Mode::Add);
    EXPECT_EQ(static_cast<QLineEdit *>(frm.Control(fDirector))->text(), QStringLiteral("Someone"));
    EXPECT_EQ(frm.SoundtrackTab()->List()->topLevelItemCount(), 0);
    EXPECT_FALSE(frm.SoundtrackTab()->IsChanged());
    // An empty title leaves two spaces between the brackets.
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("MovieInfo Add - [  ]"));
    frm.Ok();
    EXPECT_EQ(other.Field(fDirector), QStringLiteral("Someone"));
    // The first movie was never written back, so it stays as it was loaded.
    ExpectUnchanged();
}

} // namespace

// Enter in the title box runs the search menu's first script; "Configure
// List" alone runs nothing.
TEST_F(MovieInfoFrmTest, EnterInTheTitleRunsTheFirstScript)
{
    QStringList ran;
    bool withScripts = true;
    // The callback fills the search menu. Turning withScripts off changes what the next Enter
    // finds, so the menu is filled again each time it is used.
    frm.SetSearchMenu([&](QMenu *menu) {
        if (withScripts) {
            for (const char *name : { "First", "Second" }) {
                QAction *a = menu->addAction(QString::fromLatin1(name));
                a->setData(QStringLiteral("/scripts/%1.rops").arg(QLatin1String(name)));
                QObject::connect(a, &QAction::triggered, [&ran, name] { ran << QString::fromLatin1(name); });
            }
            menu->addSeparator();
        }
        QObject::connect(menu->addAction(QStringLiteral("Configure List")), &QAction::triggered,
                         [&ran] { ran << QStringLiteral("configure"); });
    });
    frm.show();
    QWidget *title = frm.Control(fOriginal_Title);
    if (auto *box = qobject_cast<QComboBox *>(title))
        title = box->lineEdit();
    // Return in the title's line edit runs only the first script. With only 'Configure List' in
    // the menu nothing runs, and the window stays open.
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList { QStringLiteral("First") });
    withScripts = false;
    QTest::keyClick(title, Qt::Key_Return);
    EXPECT_EQ(ran, QStringList { QStringLiteral("First") });
    EXPECT_TRUE(frm.isVisible());
    frm.hide();
}
