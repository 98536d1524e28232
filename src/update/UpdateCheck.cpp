/*
 * Asks the update server whether a newer program version exists and prepares what follows.
 * TUpdateCheck::Check validates the server setting, applies the automatic-check schedule, records
 * the day, and then fetches the version file through a DownloadClient and a DownloadWaiter.
 * Meanwhile a one-second timer counts toward watchdogSeconds. m_waiter marks the running request,
 * and Cancel and any second Check look at it. CheckMessage turns the result into text,
 * IsPortableInstallation decides whether the Updater may run, and StartUpdater starts it detached
 * with the arguments from UpdaterArguments.
 */
#include "update/UpdateCheck.h"

#include "scripts/download/DownloadWaiter.h"
#include "update/UpdateSchedule.h"
#include "update/UpdateText.h"
#include "update/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QTimer>

TUpdateCheck::TUpdateCheck(QObject *parent)
    : QObject(parent)
{
    // A 10-second idle limit and a 20-second total limit, with the body capped at the version
    // file's maximum size.
    limits.idleMs = 10'000;
    limits.totalMs = 20'000;
    limits.maxTextBytes = kMaxVersionFileBytes;
}

TUpdateCheck::~TUpdateCheck()
{
    // A check that is still waiting is cancelled, so its event loop can end.
    Cancel();
}

UpdateCheckResult TUpdateCheck::Check(const UpdateCheckInput &input)
{
    UpdateCheckResult result;
    // The waiter runs an event loop, so a second Check can arrive from a user event during the
    // first one. That call is answered Busy instead of nesting.
    if (m_waiter) {
        result.outcome = UpdateCheckResult::Busy;
        return result;
    }
    QString reason;
    const QUrl server = UpdateServerUrl(input.server, &reason);
    if (server.isEmpty()) {
        // Without a server the automatic check never runs.
        result.outcome = input.manual ? UpdateCheckResult::NotConfigured : UpdateCheckResult::NotDue;
        result.reason = reason;
        return result;
    }
    if (!input.manual && !AutomaticCheckDue(input.autoUpdates, input.lastUpdate, input.today)) {
        result.outcome = UpdateCheckResult::NotDue;
        return result;
    }
    // The day is stored before the request, so a failed automatic check still waits for the next
    // interval.
    if (storeLastUpdate)
        storeLastUpdate(input.today);

    DownloadClient client;
    client.setUserAgent(UpdateUserAgent(input.runningVersion));
    client.setProxy(input.proxy);
    client.setHttpsOnly(true);
    client.setLimits(limits);
    client.addCaCertificates(extraCaCertificates);
    client.contentType = "*/*";
    client.setAccept("text/plain, */*");
    DownloadWaiter waiter(&client);
    m_waiter = &waiter;
    m_ticks = 0;
    QTimer watchdog;
    watchdog.setInterval(1000);
    // Each second adds a tick. At watchdogSeconds ticks (10 by default) the timer stops and Cancel
    // ends the request, which then returns false.
    connect(&watchdog, &QTimer::timeout, this, [this, &watchdog] {
        if (++m_ticks >= watchdogSeconds) {
            watchdog.stop();
            Cancel();
        }
    });
    watchdog.start();
    // m_waiter points at a local object, so the guard clears it on every return path.
    auto always = qScopeGuard([this] { m_waiter = nullptr; });

    const bool ok = waiter.Request(0, VersionFileUrl(server));
    watchdog.stop();
    if (!ok) {
        result.outcome = UpdateCheckResult::Failed;
        // The tick count tells a watchdog stop apart from other failures, which carry the waiter's
        // own reason.
        result.reason = m_ticks >= watchdogSeconds
            ? UpdateTr("The update server did not answer within %1 seconds.").arg(watchdogSeconds)
            : waiter.LastFailure;
        return result;
    }
    const auto version = ReadVersionFile(waiter.WaitResult, &reason);
    if (!version) {
        result.outcome = UpdateCheckResult::Failed;
        result.reason = reason;
        return result;
    }
    result.version = *version;
    // Newer only when IsNewerVersion says the server's version is above the running one; an equal
    // or lower version is Current.
    result.outcome = IsNewerVersion(*version, input.runningVersion) ? UpdateCheckResult::Newer
                                                                    : UpdateCheckResult::Current;
    return result;
}

void TUpdateCheck::Cancel()
{
    if (m_waiter)
        m_waiter->Cancel();
}

QString CheckMessage(const UpdateCheckResult &result, bool manual)
{
    switch (result.outcome) {
    case UpdateCheckResult::Newer:
        // The text contains a literal "%s" that is replaced with the version, rather than an arg
        // placeholder.
        return UpdateTr("There's a new version %s of Orvik Movie Catalog\r\n\r\nProgram will close after the "
                        "update "
                        "has downloaded, continue?")
            .replace(QLatin1String("%s"), result.version);
    case UpdateCheckResult::Current:
        // An automatic check stays silent when nothing is new.
        return manual
            ? UpdateTr("There are no new updates available.\r\n\r\n ORVIKMC may check periodically for new "
                       "updates.")
            : QString();
    case UpdateCheckResult::NotConfigured:
        return manual ? UpdateTr("No update server is configured.") : QString();
    case UpdateCheckResult::Failed: {
        if (!manual)
            return {};
        QString text = UpdateTr("Error encountered.  Please check manually for new updates.");
        if (!result.reason.isEmpty())
            text += QLatin1String("\r\n\r\n") + result.reason;
        return text;
    }
    // NotDue and Busy never produce a message.
    case UpdateCheckResult::NotDue:
    case UpdateCheckResult::Busy:
        break;
    }
    return {};
}

bool IsPortableInstallation(const QString &programFolder)
{
    const QFileInfo folder(programFolder);
    // The cheap check on mode bits comes first, and a folder that fails it is never probed.
    if (!folder.isDir() || !folder.isWritable())
        return false;
    // Writable by the mode bits is not enough (a read-only mount): try it.
    QTemporaryFile probe(QDir(programFolder).filePath(QStringLiteral(".write-test-XXXXXX")));
    // Creating a real file proves the folder can be written; the probe is deleted when it goes out
    // of scope.
    return probe.open();
}

QString InstalledCopyMessage(const QString &version, const QUrl &server)
{
    return UpdateTr(
               "There's a new version %1 of Orvik Movie Catalog.\r\n\r\nThis copy was installed on the "
               "system; please update it the way it was installed (for example with the package manager). "
               "The new version is published at %2")
        .arg(version, server.toString());
}

QStringList UpdaterArguments(const QString &runningVersion, const QUrl &server, const QString &language)
{
    QStringList args { QStringLiteral("-SOFTVERSION"), runningVersion, QStringLiteral("-SERVER"),
                       server.toString() };
    if (!language.isEmpty())
        args << QStringLiteral("-LANG") << language;
    return args;
}

bool StartUpdater(const QString &programFolder, const QString &runningVersion, const QUrl &server,
                  const QString &language, QString *error)
{
    const QString program = QDir(programFolder).filePath(QStringLiteral("Updater"));
    QProcess process;
    process.setProgram(program);
    process.setArguments(UpdaterArguments(runningVersion, server, language));
    process.setWorkingDirectory(programFolder);
    // startDetached runs the Updater as its own process, with no shell, so it can outlive this
    // program; it returns false when the process cannot be started.
    if (process.startDetached())
        return true;
    if (error)
        *error = UpdateTr("The Updater program could not be started: %1").arg(program);
    return false;
}
