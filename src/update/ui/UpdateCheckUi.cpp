/*
 * Turns a check result into the message the user sees. For a newer version of a portable copy,
 * when the user agrees, it starts the Updater and returns true to tell the caller to end the
 * program.
 */
#include "update/ui/UpdateCheckUi.h"

#include "settings/ui/MessageBox.h"
#include "update/UpdateSchedule.h"
#include "update/UpdateText.h"

bool HandleUpdateCheckResult(QWidget *owner, const UpdateCheckResult &result, bool manual,
                             const UpdateOffer &offer)
{
    const QString text = CheckMessage(result, manual);
    // An empty message means there is nothing to tell the user, so no box is shown.
    if (text.isEmpty())
        return false;
    if (result.outcome != UpdateCheckResult::Newer) {
        if (result.outcome == UpdateCheckResult::Current)
            MessageBox::Information(owner, text);
        else
            MessageBox::Warning(owner, text);
        return false;
    }
    const QUrl server = UpdateServerUrl(offer.server);
    if (!IsPortableInstallation(offer.programFolder)) {
        MessageBox::Information(owner, InstalledCopyMessage(result.version, server));
        return false;
    }
    const auto answer =
        MessageBox::Show(owner, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes, UpdateTr("Software Update"));
    if (answer != QMessageBox::Yes)
        return false;
    // Settings are saved before the Updater starts, because the caller ends the program right
    // after a true return.
    if (offer.saveSettings)
        offer.saveSettings();
    QString error;
    if (!StartUpdater(offer.programFolder, offer.runningVersion, server, offer.language, &error)) {
        MessageBox::Error(owner, error);
        return false;
    }
    return true;
}
