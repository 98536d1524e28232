/*
 * Drives TCustomWin, one dialog class that builds only the page chosen by an EntryPage number,
 * through its widgets. MessageBox, FileDialog and the shell interceptor are switched to test
 * modes, so warnings are recorded, files are picked and URLs are captured without user action; the
 * tests switch them back afterwards. The cases cover required-field warnings, single and multi
 * mode, the URL button, auto-number preview, the delay controls, the tool page and closing by
 * Escape.
 */
#include "editor/ui/CustomWin.h"

#include "editor/MultiValue.h"
#include "settings/ShellHelpers.h"
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using editor::EntryPage;

namespace {

class CustomWinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Message boxes record their text instead of waiting for a click, and the record starts
        // empty for each test.
        MessageBox::setNonInteractive(true);
        MessageBox::clearShownTexts();
    }
    void TearDown() override { MessageBox::setNonInteractive(false); }
};

// Each page with a required field: OK with it empty warns and stays open with
// the focus in the field; filled, OK closes the dialog.
struct RequiredCase
{
    EntryPage page;
    // Member pointer to the line edit that must be filled on this page, read from each dialog
    // built in the loop.
    QLineEdit *TCustomWin::*field;
    const char *warning;
};

TEST_F(CustomWinTest, RequiredFieldsKeepTheDialogOpen)
{
    const RequiredCase cases[] = {
        { EntryPage::ToolOptions, &TCustomWin::eTitle, "Please enter the title text" },
        { EntryPage::Episode, &TCustomWin::eEpisodeTitle, "Please enter the episode title" },
        { EntryPage::Url, &TCustomWin::eUrl, "Please enter the url" },
        { EntryPage::Soundtrack, &TCustomWin::eArtist, "Please enter the artist name" },
        { EntryPage::Cast, &TCustomWin::eActor, "Please enter the actor name" },
        { EntryPage::Borrower, &TCustomWin::edtFirstName, "Please Enter The Borrower Name" },
    };
    for (const RequiredCase &c : cases) {
        SCOPED_TRACE(int(c.page));
        MessageBox::clearShownTexts();
        // A fresh dialog for each page; the caption argument becomes the window title.
        TCustomWin dlg(nullptr, int(c.page), QStringLiteral("Caption"));
        EXPECT_EQ(dlg.windowTitle(), "Caption");
        QLineEdit *field = dlg.*c.field;
        ASSERT_NE(field, nullptr);
        dlg.show();
        // OK with an empty field warns once, keeps the dialog open and unaccepted, and moves focus
        // into the required field. Once the field is filled, OK accepts and hides the dialog.
        dlg.bOK->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(MessageBox::shownTexts(), QStringList { QString::fromLatin1(c.warning) });
        EXPECT_EQ(dlg.focusWidget(), field);
        field->setText(QStringLiteral("given"));
        dlg.bOK->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
}

TEST_F(CustomWinTest, OnlyTheChosenPageIsBuilt)
{
    TCustomWin dlg(nullptr, int(EntryPage::Cast), QString());
    // Widgets of pages that were not chosen stay null, so code must check a page's members before
    // using them.
    EXPECT_NE(dlg.eActor, nullptr);
    EXPECT_EQ(dlg.eUrl, nullptr);
    EXPECT_EQ(dlg.eArtist, nullptr);
    EXPECT_EQ(dlg.DropValues, nullptr);
}

TEST_F(CustomWinTest, CastMultiModeClosesWithoutActor)
{
    TCustomWin dlg(nullptr, int(EntryPage::Cast), QStringLiteral("Add Cast"));
    dlg.show();
    EXPECT_TRUE(dlg.rbSingle->isChecked()) << "opens in single mode";
    EXPECT_FALSE(dlg.mCast->isVisible());
    // Multi mode shows the cast list and disables the single-entry fields. accept then passes
    // without a warning, because the list replaces the actor field.
    dlg.rbMulti->setChecked(true);
    EXPECT_TRUE(dlg.mCast->isVisible());
    EXPECT_FALSE(dlg.eActor->isEnabled());
    EXPECT_FALSE(dlg.eCharacter->isEnabled());
    dlg.mCast->setPlainText(editor::FormatCast({ { "A", "X" }, { "B", "" } }));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_EQ(editor::ParseCast(dlg.mCast->toPlainText()).size(), 2);
}

TEST_F(CustomWinTest, SoundtrackMultiModeShowsTheLines)
{
    TCustomWin dlg(nullptr, int(EntryPage::Soundtrack), QStringLiteral("Edit Soundtrack"));
    dlg.show();
    dlg.rbMulti->setChecked(true);
    EXPECT_TRUE(dlg.mSoundTrack->isVisible());
    EXPECT_FALSE(dlg.eArtist->isEnabled());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CustomWinTest, UrlOpenButtonGoesThroughTheShell)
{
    QStringList opened;
    // The interceptor records each target passed to the shell and reports success, so nothing is
    // actually opened.
    SetShellInterceptor([&](const ShellRequest &r) {
        opened << r.target;
        return true;
    });
    TCustomWin dlg(nullptr, int(EntryPage::Url), QStringLiteral("Add Url"));
    // A click with an empty address opens nothing; the filled address is trimmed before it is
    // opened.
    dlg.bOpenUrl->click();
    dlg.eUrl->setText(QStringLiteral(" http://example.invalid/ "));
    dlg.bOpenUrl->click();
    SetShellInterceptor({});
    EXPECT_EQ(opened, QStringList { "http://example.invalid/" });
}

TEST_F(CustomWinTest, AutoNumberPreviewFollowsFormatAndNumber)
{
    TCustomWin dlg(nullptr, int(EntryPage::AutoNumber), QStringLiteral("Auto Number"));
    // The preview follows both the format text and the number, as AutoNumberPreview does, and an
    // unusable format clears it. Unticking auto number disables both inputs.
    dlg.cbFormat->setEditText(QStringLiteral("DVD-%.4d"));
    dlg.seReadyNumber->setValue(12);
    EXPECT_EQ(dlg.ePreview->text(), "DVD-0012");
    dlg.cbFormat->setEditText(QStringLiteral("DVD-%s"));
    EXPECT_EQ(dlg.ePreview->text(), "");
    dlg.cbAutoNumber->setChecked(false);
    EXPECT_FALSE(dlg.seReadyNumber->isEnabled());
    EXPECT_FALSE(dlg.cbFormat->isEnabled());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(CustomWinTest, DelayFieldAndTrackBarFollowEachOther)
{
    TCustomWin dlg(nullptr, int(EntryPage::AutoAdvance), QString());
    // The page opens at 2 seconds. The slider and the text field update each other, and 0 switches
    // the unit label to no delay.
    EXPECT_EQ(dlg.edtMiliSecond->text(), "2");
    EXPECT_EQ(dlg.tbDelay->value(), 2);
    EXPECT_EQ(dlg.lbDelayUnit->text(), "seconds");
    dlg.tbDelay->setValue(40);
    EXPECT_EQ(dlg.edtMiliSecond->text(), "40");
    dlg.edtMiliSecond->setText(QStringLiteral("0"));
    EXPECT_EQ(dlg.lbDelayUnit->text(), "No Delay");
    EXPECT_EQ(dlg.tbDelay->value(), 0);
    dlg.edtMiliSecond->clear();
    // The field accepts digits only, at most three, so the typed 'a' is dropped and "45" does not
    // fit. A cleared field reads as 0.
    QTest::keyClicks(dlg.edtMiliSecond, QStringLiteral("a12345"));
    EXPECT_EQ(dlg.edtMiliSecond->text(), "123") << "digits only, at most three";
    dlg.edtMiliSecond->clear();
    EXPECT_EQ(dlg.DelaySeconds(), 0);
    EXPECT_EQ(dlg.lbDelayUnit->text(), "No Delay");
}

TEST_F(CustomWinTest, UpdateNoticeHasOnlyClose)
{
    // The update notice page hides OK and relabels Cancel as Close.
    TCustomWin dlg(nullptr, int(EntryPage::CheckVersion), QString());
    dlg.show();
    EXPECT_FALSE(dlg.bOK->isVisible());
    EXPECT_EQ(dlg.bCancel->text(), "&Close");
}

TEST_F(CustomWinTest, EscapeCancels)
{
    TCustomWin dlg(nullptr, int(EntryPage::Loan), QString());
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

} // namespace

namespace {

TEST(ToolPageTest, MacrosInsertAtTheEndOfTheParameters)
{
    // The macro list opens hidden and its button toggles it. Insert needs a selected macro and
    // appends that macro to the end of the parameters.
    TCustomWin dlg(nullptr, int(EntryPage::ToolOptions), QStringLiteral("Tool"));
    dlg.show();
    EXPECT_FALSE(dlg.lbxMacros->isVisible()) << "opens hidden";
    dlg.bMacros->click();
    EXPECT_TRUE(dlg.lbxMacros->isVisible());
    EXPECT_EQ(dlg.lbxMacros->count(), 7);
    EXPECT_FALSE(dlg.bInsertMacro->isEnabled());
    dlg.eParameters->setText(QStringLiteral("-open "));
    dlg.lbxMacros->setCurrentRow(0);
    dlg.bInsertMacro->click();
    EXPECT_EQ(dlg.eParameters->text(), "-open $ORIGINAL_TITLE");
    // Player macros add entries after the seven shown, starting with the current video path; the
    // program list starts with Explorer.exe.
    dlg.SetPlayerMacros(true);
    EXPECT_EQ(dlg.lbxMacros->item(7)->text(), "$CURRENTVIDEOPATH");
    EXPECT_EQ(dlg.eProgram->itemText(0), "Explorer.exe");
}

TEST(ToolPageTest, BrowseTakesTheProgramAndItsFolder)
{
    // The file dialog returns the preset path without showing. The picked program fills the combo,
    // and its folder becomes ProgramFolder.
    FileDialog::setNonInteractive(true);
    FileDialog::setNextResult(QStringLiteral("/opt/tools/player.exe"));
    TCustomWin dlg(nullptr, int(EntryPage::ToolOptions), QStringLiteral("Tool"));
    dlg.ProgramFolder = QStringLiteral("/opt");
    dlg.bBrowseProgram->click();
    FileDialog::setNonInteractive(false);
    EXPECT_EQ(dlg.eProgram->currentText(), "/opt/tools/player.exe");
    EXPECT_EQ(dlg.ProgramFolder, "/opt/tools");
}

TEST(ToolPageTest, ProgramSuggestionsTakeTheFirstDriveFound)
{
    // The lambda answers whether a path exists. Explorer.exe comes first, and of the two drives
    // that hold the program only E is listed.
    const QStringList found = editor::ToolProgramSuggestions([](const QString &path) {
        return path == "E:\\Program Files\\Mozilla Firefox\\firefox.exe" ||
            path == "F:\\Program Files\\Mozilla Firefox\\firefox.exe";
    });
    EXPECT_EQ(found, QStringList({ "Explorer.exe", "E:\\Program Files\\Mozilla Firefox\\firefox.exe" }));
}

} // namespace
