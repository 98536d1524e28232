#pragma once

#include <QMessageBox>
#include <QString>

// Every message box of the program goes through here, so tests can answer
// them: setNextAnswer() queues the answers of the next boxes, and in
// non-interactive mode a box without a queued answer takes its default button
// instead of waiting for a user. The texts of the boxes answered that way are
// kept for tests (shownTexts()).
namespace MessageBox {

using Button = QMessageBox::StandardButton;
using Buttons = QMessageBox::StandardButtons;

Button Show(QWidget *parent, QMessageBox::Icon icon, const QString &text, Buttons buttons = QMessageBox::Ok,
            Button defaultButton = QMessageBox::NoButton, const QString &title = QString());

void Information(QWidget *parent, const QString &text);
void Warning(QWidget *parent, const QString &text);
void Error(QWidget *parent, const QString &text);
// Yes/No question; true for Yes.
bool Confirm(QWidget *parent, const QString &text);
// The program's confirmation of deletions ("Are you sure you want to delete
// this record?").
bool ConfirmDelete(QWidget *parent);

// Test seams.
void setNextAnswer(Button answer);
void setNonInteractive(bool on);
QStringList shownTexts();
QStringList shownTitles(); // the window titles of those boxes
void clearShownTexts();

// Shows the one-time warning of the secret store (proxy password kept for this
// session only) in a warning box.
void InstallSecretStoreWarning();

} // namespace MessageBox
