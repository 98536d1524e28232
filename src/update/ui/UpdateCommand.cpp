/*
 * Runs an update check for the main window from the current Connection settings. A manual check
 * shows a modal notice whose Cancel stops the check. The result then goes to
 * HandleUpdateCheckResult, and quit(1) is called when that started the Updater.
 */
#include "update/ui/UpdateCommand.h"

#include "editor/EntryPages.h"
#include "editor/ui/CustomWin.h"
#include "settings/AppInfo.h"
#include "settings/OptionSettings.h"
#include "settings/ProgramSettings.h"
#include "settings/Translation.h"
#include "update/UpdateSettings.h"
#include "update/ui/UpdateCheckUi.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

UpdateCommand::UpdateCommand(QWidget *owner, TOrvikMcSettings &settings, QObject *parent)
    : QObject(parent)
    , m_owner(owner)
    , m_settings(settings)
{
}

UpdateCommand::~UpdateCommand()
{
    // Cancels any check still running and deletes a notice that is still open, so neither outlives
    // this object.
    m_check.Cancel();
    delete m_notice;
}

TCustomWin *UpdateCommand::notice() const
{
    return qobject_cast<TCustomWin *>(m_notice.data());
}

void UpdateCommand::scheduleAutomatic(int delayMs)
{
    QTimer::singleShot(delayMs, this, [this] { checkNow(false); });
}

void UpdateCommand::checkNow(bool manual)
{
    // Prevents re-entry, since events processed while a check waits could start a second check.
    if (m_check.isRunning())
        return;
    TSettingsConnection &connection = *m_settings.Options().Connection;
    const QString server = connection.UpdateServer();
    const UpdateCheckInput input = CheckInputFromSettings(connection, server, ProgramVersion(), manual);
    // The check reports the day to store through this callback, which writes into the Connection
    // section captured by reference.
    m_check.storeLastUpdate = [&connection](int day) {
        connection.SetLastUpdate(day);
    };
    if (manual) {
        // The notice stays while the check waits (the check keeps the
        // windows painting); its button cancels the check.
        auto *notice = new TCustomWin(m_owner, int(editor::EntryPage::CheckVersion), Tr("Software Update"));
        m_notice = notice;
        notice->setAttribute(Qt::WA_DeleteOnClose);
        notice->setWindowModality(Qt::ApplicationModal);
        connect(notice->bCancel, &QPushButton::clicked, this, [this] { m_check.Cancel(); });
        connect(notice, &QDialog::rejected, this, [this] { m_check.Cancel(); });
        notice->show();
    }
    const UpdateCheckResult result = m_check.Check(input);
    // m_notice is a QPointer, so it is null if the notice was already closed and deleted through
    // WA_DeleteOnClose.
    if (m_notice) {
        m_notice->hide();
        QCoreApplication::processEvents();
        m_notice->close();
    }
    UpdateOffer offer;
    offer.programFolder = AppFolder();
    offer.runningVersion = ProgramVersion();
    offer.server = server;
    offer.saveSettings = saveSettings;
    offer.language = Translation::language();
    if (HandleUpdateCheckResult(m_owner, result, manual, offer) && quit)
        quit(1);
}
