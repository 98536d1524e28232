#pragma once

#include "scripts/download/DownloadClient.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>

class DownloadWaiter;
class QTimer;

// What one check found.
struct UpdateCheckResult
{
    enum Outcome {
        NotDue, // automatic check: not today, or automatic checks are off
        Busy, // a check is already running
        NotConfigured, // no (or no valid) update server
        Newer, // version holds the newer version
        Current, // nothing newer on the server
        Failed, // no answer, a cancel, the watchdog or an unreadable version file
    };
    Outcome outcome = Failed;
    QString version;
    QString reason; // Failed / NotConfigured: why, for a manual check's message
};

// The inputs of a check, read from the settings by the caller.
struct UpdateCheckInput
{
    bool manual = false;
    int autoUpdates = 1; // Connection/AutoUpdates
    int lastUpdate = 0; // Connection/LastUpdate
    int today = 0; // DayNumber(QDate::currentDate())
    QString server; // the update server setting
    QString runningVersion; // ProgramVersion()
    DownloadProxy proxy;
};

// The update check of the catalog program: asks the update server's version
// file whether a newer version exists. It waits in an event loop (windows keep
// painting); a watchdog gives up after watchdogSeconds, and Cancel() (the
// update page's button) ends it at once. No window is shown here: the caller
// turns the result into its messages (CheckMessage) and questions.
class TUpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit TUpdateCheck(QObject *parent = nullptr);
    ~TUpdateCheck() override;

    // Called with the day number to keep in LastUpdate, before the request
    // (a failed automatic check is not repeated before the interval passed).
    std::function<void(int day)> storeLastUpdate;

    int watchdogSeconds = 10;
    QList<QSslCertificate> extraCaCertificates; // a private server's, tests
    DownloadLimits limits;

    UpdateCheckResult Check(const UpdateCheckInput &input);
    void Cancel();
    bool isRunning() const { return m_waiter != nullptr; }

private:
    DownloadWaiter *m_waiter = nullptr;
    int m_ticks = 0;
};

// The message a check leaves for the user, empty when it says nothing
// (an automatic check is silent unless it found a newer version).
// Newer: the question whether to update now.
QString CheckMessage(const UpdateCheckResult &result, bool manual);

// A copy whose program folder the user may write (a portable copy) is updated
// by the Updater beside it; an installed copy (read-only folder, a package) is
// only told where the new version is.
bool IsPortableInstallation(const QString &programFolder);
QString InstalledCopyMessage(const QString &version, const QUrl &server);

// The Updater's command line, and starting it beside the program (never
// through a shell) in the program folder. The program saves its settings
// first and ends after a successful start.
// language: the catalog program's language code, so the Updater speaks it too.
QStringList UpdaterArguments(const QString &runningVersion, const QUrl &server, const QString &language = {});
bool StartUpdater(const QString &programFolder, const QString &runningVersion, const QUrl &server,
                  const QString &language = {}, QString *error = nullptr);
