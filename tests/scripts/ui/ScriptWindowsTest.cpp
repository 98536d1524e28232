// The windows of a script run: results, pick tree, pick list, and the movie
// editor's run from start to merge.
#include "scripts/ui/ScriptWindows.h"

#include "catalog/FieldIds.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ui/ScriptResultsWin.h"
#include "scripts/ui/ScriptRun.h"
#include "settings/ui/MessageBox.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace scripts;

namespace {

// Runs `answer` on the next modal window that shows.
void onNextModal(std::function<void(QWidget *)> answer)
{
    // Execute blocks in its own event loop, so this timer polls every 10 ms. On the first modal
    // widget it stops, schedules its own deletion, and calls `answer` once.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(w);
        }
    });
    timer->start(10);
}

QByteArray pngBytes()
{
    // Builds a 10×15 red PNG, which is a picture that decodes.
    QImage image(10, 15, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The length 43 is given explicitly because the literal contains zero bytes, which would end it
// early if it were read as a C string.
const QByteArray
    kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
         "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
         43);

// Before each test, one old value is set and the results are reset to the modifiable fields. row()
// finds a list item by the field id stored in Qt::UserRole of column 0; it returns null when there
// is none. ticked() counts checked rows.
class ResultsWinTest : public ::testing::Test
{
protected:
    ResultsWinTest()
    {
        results.OldValues.SetField(catalog::fOriginal_Title, "Old");
        results.Reset(ModifiableFieldSet());
    }
    QTreeWidgetItem *row(int id)
    {
        for (int i = 0; i < win.List->topLevelItemCount(); ++i)
            if (win.List->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id)
                return win.List->topLevelItem(i);
        return nullptr;
    }
    int ticked()
    {
        int n = 0;
        for (int i = 0; i < win.List->topLevelItemCount(); ++i)
            n += win.List->topLevelItem(i)->checkState(0) == Qt::Checked;
        return n;
    }
    TScriptResults results;
    TScriptResultsWin win;
};

TEST_F(ResultsWinTest, OnlyThePictureGivesOneTickedRowAndThePictureShows)
{
    // With only the picture offered, all 24 rows are listed but only the picture row is ticked,
    // and its column 2 text stays empty. No website was set, so View page is disabled. TakeChoice
    // copies the ticks into Chosen.
    ASSERT_TRUE(results.OfferPicture(pngBytes(), "http://x/p"));
    win.Fill(results);
    EXPECT_EQ(win.List->topLevelItemCount(), 24);
    EXPECT_EQ(ticked(), 1);
    EXPECT_EQ(row(catalog::fPicture)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(catalog::fPicture)->text(2), "");
    EXPECT_FALSE(win.PictureView->pixmap().isNull());
    EXPECT_TRUE(win.aDelete->isEnabled());
    EXPECT_FALSE(win.btnViewPage->isEnabled());
    win.TakeChoice();
    EXPECT_EQ(results.Chosen.ids(), (std::vector<int> { catalog::fPicture }));
}

TEST_F(ResultsWinTest, GifIsDecodedAndUndecodableBytesMarkNothing)
{
    EXPECT_TRUE(results.OfferPicture(kGif, "http://x/a.gif"));
    win.Fill(results);
    EXPECT_FALSE(win.PictureView->pixmap().isNull());
    results.Reset(ModifiableFieldSet());
    // Bytes that begin like a GIF but cannot be decoded are refused. After the Reset, no row is
    // ticked.
    EXPECT_FALSE(results.OfferPicture("GIF89a broken", "http://x/a.gif"));
    win.Fill(results);
    EXPECT_EQ(ticked(), 0);
}

TEST_F(ResultsWinTest, UntickAllWithSavedSelectionChoosesNothing)
{
    // A website value enables btnViewPage. Unticking everything and saving the selection still
    // returns 1 for OK, with nothing chosen but SaveFieldSelection set.
    results.Set(catalog::fDirector, "D");
    results.Set(catalog::fWebsite, "https://example.org/m");
    onNextModal([this](QWidget *) {
        win.CheckAll(false);
        win.cbSaveSelection->setChecked(true);
        win.btnOK->click();
    });
    EXPECT_EQ(win.Execute("T", results), 1);
    EXPECT_EQ(results.Chosen.count(), 0);
    EXPECT_TRUE(results.SaveFieldSelection);
    EXPECT_TRUE(win.btnViewPage->isEnabled());
}

TEST_F(ResultsWinTest, ResultCodesAndEditingWithoutTicking)
{
    results.Set(catalog::fDirector, "D");
    // Result codes: Abort gives 3, Cancel gives 2, and closing via reject also gives 3. None of
    // them chooses a field.
    onNextModal([this](QWidget *) { win.btnAbort->click(); });
    EXPECT_EQ(win.Execute("T", results), 3);
    onNextModal([this](QWidget *) { win.btnCancel->click(); });
    EXPECT_EQ(win.Execute("T", results), 2);
    onNextModal([this](QWidget *) { win.reject(); });
    EXPECT_EQ(win.Execute("T", results), 3);
    EXPECT_EQ(results.Chosen.count(), 0);

    win.Fill(results);
    // EditRow opens a modal memo dialog. Accepting it stores the edited text in NewValues and
    // column 2 but leaves the row unticked.
    onNextModal([](QWidget *memo) {
        memo->findChild<QPlainTextEdit *>()->setPlainText("Edited");
        static_cast<QDialog *>(memo)->accept();
    });
    win.EditRow(row(catalog::fWriter));
    EXPECT_EQ(results.NewValues.Field(catalog::fWriter), "Edited");
    EXPECT_EQ(row(catalog::fWriter)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(row(catalog::fWriter)->text(2), "Edited");
}

TEST(PickWindowsTest, PickTreeAndPickList)
{
    TPickTree tree;
    tree.Add("Films", "");
    tree.Add("One", "http://a/1");
    tree.Add("Two", "http://a/2");
    TPickTreeWin win;
    QString address;
    // A heading is selected at first, so OK is disabled. More is disabled while the tree has no
    // more-link. Choosing the second child returns 1 and fills the address.
    onNextModal([&win](QWidget *) {
        EXPECT_FALSE(win.btnOK->isEnabled()); // a heading is selected
        EXPECT_FALSE(win.btnMore->isEnabled());
        win.Tree->setCurrentItem(win.Tree->topLevelItem(0)->child(1));
        win.btnOK->click();
    });
    EXPECT_EQ(win.Execute("Movie selection", tree, address), 1);
    EXPECT_EQ(address, "http://a/2");
    // Once a more-link is set, clicking More returns 2.
    tree.SetMoreLink("http://a/more");
    onNextModal([&win](QWidget *) { win.btnMore->click(); });
    EXPECT_EQ(win.Execute("Movie selection", tree, address), 2);

    TPickListWin list;
    // The text is 127 'a' characters followed by é and "tail". The list shows only the first 127
    // characters plus " (...)". Selecting a row shows that row's full text in Pane.
    const QString longText = QString(127, 'a') + QString::fromUtf8("\xC3\xA9") + "tail";
    onNextModal([&list](QWidget *) {
        EXPECT_EQ(list.List->item(0)->text(), QString(127, 'a') + " (...)");
        list.List->setCurrentRow(1);
        EXPECT_EQ(list.Pane->toPlainText(), "second");
        list.btnOK->click();
    });
    EXPECT_EQ(list.Execute("Welcome", { longText, "second" }), 1);
}

TEST(EditorRunTest, TheTickedFieldsGoIntoTheMovieAndTheSelectionIsSaved)
{
    testsupport::TempDir dir;
    // The script file has an [Infos] header whose Title is "Local". It derives Director from the
    // title and sets Year.
    const QString path = dir.write("Scripts/Local.rops",
                                   "(*\r\n[Infos]\r\nTitle=Local\r\n\r\n[Options]\r\n\r\n*)\r\nbegin\r\n"
                                   "  SetField(fDirector, GetField(fOriginal_Title) + ' director');\r\n"
                                   "  SetField(fYear, '2001');\r\nend.");
    TScriptRunSetup setup;
    setup.CataloguePath = dir.file("Scripts.ini");
    setup.Places.ScriptsFolder = dir.file("Scripts/");
    catalog::TMovie movie;
    movie.SetField(catalog::fOriginal_Title, "Alien");
    movie.SetField(catalog::fYear, "1979");
    // The window title combines the movie title and the script Title. Unticking Year leaves 1979
    // in the movie, so only Director is merged.
    onNextModal([](QWidget *w) {
        auto *win = qobject_cast<TScriptResultsWin *>(w);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->windowTitle(), "Alien (Local)");
        for (int i = 0; i < win->List->topLevelItemCount(); ++i) // untick Year
            if (win->List->topLevelItem(i)->data(0, Qt::UserRole).toInt() == catalog::fYear)
                win->List->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        win->cbSaveSelection->setChecked(true);
        win->btnOK->click();
    });
    const TScriptRunOutcome outcome = RunScriptForEditor(nullptr, path, movie, setup);
    EXPECT_TRUE(outcome.Ran);
    EXPECT_EQ(outcome.Merged, (QList<int> { catalog::fDirector }));
    EXPECT_FALSE(outcome.Picture);
    EXPECT_EQ(movie.Field(catalog::fDirector), "Alien director");
    EXPECT_EQ(movie.Field(catalog::fYear), "1979");
    // Saving the selection records Year under the script's file name in Fields.Excluded, and does
    // not record Director. After the call, no script run remains active.
    TIniFile ini(dir.file("Scripts.ini"));
    EXPECT_TRUE(ini.ReadString("Local.rops", "Fields.Excluded").contains("Year"));
    EXPECT_FALSE(ini.ReadString("Local.rops", "Fields.Excluded").contains("Director"));
    EXPECT_FALSE(ScriptIsRunning());
}

} // namespace
