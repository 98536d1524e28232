/*
 * Tests the non-interactive message boxes and file dialogs. A queued answer is used once, and
 * later calls fall back to a default; every text or request shown is recorded in order. Both modes
 * are switched off at the end because they are global.
 */
#include "settings/ui/FileDialog.h"
#include "settings/ui/MessageBox.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxSeamTest, QueuedAnswersThenDefaults)
{
    MessageBox::clearShownTexts();
    MessageBox::setNonInteractive(true);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    EXPECT_TRUE(MessageBox::Confirm(nullptr, QStringLiteral("Delete?")));
    // The queued Yes was used up by Confirm, so this call gets its default, No.
    EXPECT_FALSE(MessageBox::ConfirmDelete(nullptr)) << "No is the default";
    MessageBox::Warning(nullptr, QStringLiteral("Careful"));
    // Nothing is queued, so the default button, Save, is returned.
    EXPECT_EQ(MessageBox::Show(nullptr, QMessageBox::Question, QStringLiteral("Save?"),
                               QMessageBox::Save | QMessageBox::Cancel),
              QMessageBox::Save);
    // The record also holds ConfirmDelete's built-in question, not only the texts passed in.
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList({ "Delete?", "Are you sure you want to delete this record?", "Careful", "Save?" }));
    MessageBox::setNonInteractive(false);
}

TEST(FileDialogSeamTest, BrowseForFolderWritesTheChoiceBack)
{
    FileDialog::clearRequests();
    FileDialog::setNonInteractive(true);
    QString folder = QStringLiteral("/start");
    FileDialog::setNextResult(QStringLiteral("/chosen"));
    EXPECT_TRUE(BrowseForFolder(QStringLiteral("Pick"), folder, nullptr));
    EXPECT_EQ(folder, "/chosen");
    // With no result queued, the browse is treated as cancelled and the folder is left as it was.
    EXPECT_FALSE(BrowseForFolder(QStringLiteral("Again"), folder, nullptr)) << "cancelled";
    EXPECT_EQ(folder, "/chosen");
    // Each request is recorded as "title|starting folder", and the second one starts from the
    // folder chosen before.
    EXPECT_EQ(FileDialog::requests(), QStringList({ "Pick|/start", "Again|/chosen" }));
    FileDialog::setNextResult(QStringList { "/a", "/b" });
    EXPECT_EQ(FileDialog::OpenFileNames(nullptr, {}, {}, {}), QStringList({ "/a", "/b" }));
    // Nothing is queued any more, so the save dialog returns an empty string.
    EXPECT_EQ(FileDialog::SaveFileName(nullptr, {}, {}, {}), QString());
    FileDialog::setNonInteractive(false);
}

} // namespace
