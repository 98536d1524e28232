#include "editor/MultiValue.h"
#include "editor/ui/CustomWin.h"
#include "settings/ShellHelpers.h"
#include "settings/ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
    QLineEdit *TCustomWin::*field;
    const char *warning;
};

TEST_F(CustomWinTest, RequiredFieldsKeepTheDialogOpen)
{
    const RequiredCase cases[] = {
        { EntryPage::Episode, &TCustomWin::eEpisodeTitle, "Please enter the episode title" },
        { EntryPage::Url, &TCustomWin::eUrl, "Please enter the url" },
        { EntryPage::Soundtrack, &TCustomWin::eArtist, "Please enter the artist name" },
        { EntryPage::Cast, &TCustomWin::eActor, "Please enter the actor name" },
        { EntryPage::Borrower, &TCustomWin::edtFirstName, "Please Enter The Borrower Name" },
    };
    for (const RequiredCase &c : cases) {
        SCOPED_TRACE(int(c.page));
        MessageBox::clearShownTexts();
        TCustomWin dlg(nullptr, int(c.page), QStringLiteral("Caption"));
        EXPECT_EQ(dlg.windowTitle(), "Caption");
        QLineEdit *field = dlg.*c.field;
        ASSERT_NE(field, nullptr);
        dlg.show();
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
    SetShellInterceptor([&](const ShellRequest &r) {
        opened << r.target;
        return true;
    });
    TCustomWin dlg(nullptr, int(EntryPage::Url), QStringLiteral("Add Url"));
    dlg.bOpenUrl->click();
    dlg.eUrl->setText(QStringLiteral(" http://example.invalid/ "));
    dlg.bOpenUrl->click();
    SetShellInterceptor({});
    EXPECT_EQ(opened, QStringList { "http://example.invalid/" });
}

TEST_F(CustomWinTest, AutoNumberPreviewFollowsFormatAndNumber)
{
    TCustomWin dlg(nullptr, int(EntryPage::AutoNumber), QStringLiteral("Auto Number"));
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
    EXPECT_EQ(dlg.edtMiliSecond->text(), "2");
    EXPECT_EQ(dlg.tbDelay->value(), 2);
    EXPECT_EQ(dlg.lbDelayUnit->text(), "seconds");
    dlg.tbDelay->setValue(40);
    EXPECT_EQ(dlg.edtMiliSecond->text(), "40");
    dlg.edtMiliSecond->setText(QStringLiteral("0"));
    EXPECT_EQ(dlg.lbDelayUnit->text(), "No Delay");
    EXPECT_EQ(dlg.tbDelay->value(), 0);
    dlg.edtMiliSecond->clear();
    QTest::keyClicks(dlg.edtMiliSecond, QStringLiteral("a12345"));
    EXPECT_EQ(dlg.edtMiliSecond->text(), "123") << "digits only, at most three";
    dlg.edtMiliSecond->clear();
    EXPECT_EQ(dlg.DelaySeconds(), 0);
    EXPECT_EQ(dlg.lbDelayUnit->text(), "No Delay");
}

TEST_F(CustomWinTest, UpdateNoticeHasOnlyClose)
{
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
