#pragma once

#include "update/UpdateCheck.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QDialog;
class QWidget;
class TCustomWin;
class TOrvikMcSettings;

// The update check of the catalog program's main window. "Check For
// Updates..." shows the software-update notice while the check runs (its
// Cancel ends the check); the automatic check runs once, a second after the
// window was first shown. Both end in HandleUpdateCheckResult; when that
// started the Updater, quit(1) ends the program.
class UpdateCommand : public QObject
{
    Q_OBJECT
public:
    UpdateCommand(QWidget *owner, TOrvikMcSettings &settings, QObject *parent = nullptr);
    ~UpdateCommand() override;

    // Writes the settings file before the Updater starts.
    std::function<void()> saveSettings;
    // Ends the program with this exit code.
    std::function<void(int exitCode)> quit;
    // The check itself (tests give the loopback server's certificate here).
    TUpdateCheck &check() { return m_check; }

    // Runs a check now; a check already running is left alone.
    void checkNow(bool manual);
    // The automatic check, delayMs after now.
    void scheduleAutomatic(int delayMs = 1000);
    // The notice of a manual check while it runs; null otherwise.
    TCustomWin *notice() const;

private:
    QWidget *m_owner;
    TOrvikMcSettings &m_settings;
    TUpdateCheck m_check;
    QPointer<QDialog> m_notice;
};
