#pragma once

#include "scripts/download/DownloadClient.h"
#include "update/FilesList.h"

#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class DownloadWaiter;

// The Updater's command line: "-SOFTVERSION <version>" (two arguments, or one
// "-SOFTVERSION <version>"), then optionally "-SERVER <https address>" and
// "-LANG <language code>".
struct UpdaterArgs
{
    QString version;
    QString server;
    QString language;
};
std::optional<UpdaterArgs> ParseUpdaterArguments(const QStringList &arguments);

struct UpdaterConfig
{
    QString programFolder; // ends with "/"
    QString runningVersion;
    QString server;
    QByteArray publicKey; // raw Ed25519 key; without one nothing is applied
    QString catalogProgram = QStringLiteral("OrvikMovieCatalog");
    QList<QSslCertificate> extraCaCertificates;
    DownloadLimits limits;
    QString stagingParent; // where downloads wait to be applied; empty: the system's temporary folder
};

// The work of the Updater without its window: check the server's version,
// fetch and verify the signed files list, download every file and check its
// SHA-256 and size, then apply the list all or nothing and start the catalog
// program. The window shows the signals and calls Cancel().
class UpdaterSession : public QObject
{
    Q_OBJECT
public:
    enum Outcome { Running, NoUpdate, Failed, Cancelled, Completed };

    explicit UpdaterSession(UpdaterConfig config, QObject *parent = nullptr);
    ~UpdaterSession() override;

    // Fetches the version file; when the server has a newer version, emits
    // updateAvailable() and runs Update(). Returns the outcome.
    Outcome Check();
    Outcome Update();
    void Cancel();

    Outcome outcome() const { return m_outcome; }
    QString status() const { return m_status; }
    // Why the update failed (shown under the status line).
    QString failure() const { return m_failure; }
    // What the list starts when all went well (absolute paths).
    QStringList launches() const { return m_launches; }
    bool isDownloading() const;

    // Starts the programs of launches(); false if one could not be started.
    bool LaunchPrograms() const;

Q_SIGNALS:
    void statusChanged(const QString &text);
    void detailChanged(const QString &text); // the small label during a download
    void progress(qint64 received, qint64 total);
    void downloadStarted();
    void downloadEnded();
    void updateAvailable();

private:
    bool fetch(const QUrl &url, QByteArray *body, const QString &label);
    Outcome finish(Outcome outcome, const QString &failure = {});
    void setStatus(const QString &text);

    UpdaterConfig m_config;
    DownloadClient m_client;
    DownloadWaiter *m_waiter;
    Outcome m_outcome = Running;
    bool m_cancelled = false;
    QString m_status;
    QString m_failure;
    QStringList m_launches;
};
