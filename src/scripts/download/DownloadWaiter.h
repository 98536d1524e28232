#pragma once

#include "scripts/download/DownloadThread.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class DownloadClient;
class QEventLoop;
class QIODevice;

// The caller's side of a request: one slot for the current request, the wait
// state and the result, and the blocking procedure every caller follows. It
// waits in a local event loop, so windows keep painting and Cancel() (from a
// button, a watchdog) ends the wait at once.
class DownloadWaiter : public QObject
{
    Q_OBJECT
public:
    explicit DownloadWaiter(DownloadClient *client,
                            TDownloadThread::Variant kind = TDownloadThread::CatalogVariant,
                            QObject *parent = nullptr);
    ~DownloadWaiter() override;

    DownloadClient *client() const { return m_client; }

    // Runs one request and waits for its end. Returns true when it ended in
    // state 2: modes 0 and 2 leave the body in WaitResult with CR LF line
    // ends; mode 1 has written the body into stream and rewound it. Any other
    // end leaves WaitResult empty and stream unwritten. Not re-entrant: a
    // request asked for while one waits is refused.
    bool Request(quint8 mode, const QUrl &url, const QString &postData = {}, QIODevice *stream = nullptr);

    // Ends the running request (if any) without a result: wait state 4.
    void Cancel();

    bool isWaiting() const { return m_loop != nullptr; }
    TDownloadThread *CurrentDownload() const { return m_current.get(); }
    // Frees the request object left from the last call (dropping its connection).
    void FreeCurrent();

    bool ReportNotFound = false;
    quint8 WaitState = TDownloadThread::Idle;
    QByteArray WaitResult;
    // Why the last request failed (site and reason); empty after success or cancel.
    QString LastFailure;

    // Shows a state-3 message (an error box in the programs). The catalog
    // variant calls it only for a non-empty text, the updater always.
    std::function<void(const QString &)> showError;

Q_SIGNALS:
    void statusChanged(const QString &text);
    void progress(qint64 received, qint64 total);
    void waitStarted();
    void waitEnded();

private:
    void onTerminate();

    DownloadClient *m_client;
    TDownloadThread::Variant m_kind;
    std::unique_ptr<TDownloadThread> m_current;
    QEventLoop *m_loop = nullptr;
};
