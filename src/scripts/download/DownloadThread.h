#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class DownloadClient;
class QIODevice;
#include <QNetworkReply>

// One HTTP request: GET into text, GET into a stream, or a form POST. It runs
// as an asynchronous reply on the caller's thread; the caller waits in its
// event loop (DownloadWaiter), so windows keep painting and Cancel works.
//
// Fill in the fields, connect finished() (the terminate handler) and call
// Start() once. The object survives the end of its request; the caller frees
// it. Abort() drops the connection at once, as a disconnect of the client.
class TDownloadThread : public QObject
{
    Q_OBJECT
public:
    enum ModeKind : quint8 { GetText = 0, GetStream = 1, PostForm = 2 };
    enum StateKind : quint8 { Idle = 0, Downloading = 1, Done = 2, Failed = 3, Aborted = 4 };
    // The two users of this class differ in the status line of a transfer and
    // in the one error rule (not-found replies are reported by the catalog).
    enum Variant : quint8 { CatalogVariant, UpdaterVariant };

    explicit TDownloadThread(QObject *parent = nullptr);
    ~TDownloadThread() override;

    // Set by the caller before Start().
    quint8 Mode = GetText;
    QUrl Url;
    QString PostData; // mode 2: one "name=value" a line
    QIODevice *Stream = nullptr; // mode 1: written only when the whole body arrived
    DownloadClient *Http = nullptr;
    bool ReportNotFound = false; // catalog variant: a 404 reply gives state 3
    Variant Kind = CatalogVariant;

    // Set by the request.
    quint8 State = Idle;
    // Modes 0 and 2: the body as the server sent it (no charset conversion);
    // state 3: the message to show. Empty otherwise.
    QByteArray ResultText;
    // Every failure but a cancel: the site and the reason ("www.example.org:
    // connection refused"), whether or not the state asks to show it.
    QString FailureText;
    QString StatusText;
    int HttpStatus = 0;
    QByteArray ContentType;
    qint64 Total = 0; // announced size, 0 when unknown

    void Start();
    void Abort();
    bool isRunning() const { return m_reply != nullptr; }

Q_SIGNALS:
    void statusChanged(const QString &text);
    void progress(qint64 received, qint64 total);
    // The request has ended in state 2, 3 or 4 (the terminate handler).
    void finished();

private:
    enum class Stop { None, Cancelled, IdleTimeout, TotalTimeout, TooLarge };
    void setStatus(const QString &text);
    void onReadyRead();
    void onProgress(qint64 received, qint64 total);
    void onFinished();
    void fail(quint8 state, const QString &reason);
    void finishWith(quint8 state);
    void stop(Stop why);
    qint64 cap() const;
    QByteArray formBody() const;
    QString site() const;

    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer m_idle;
    QTimer m_total;
    Stop m_stop = Stop::None;
    bool m_finished = false;
};

// Line ends of a text reply as CR LF, whatever the server sent (LF, CR, CR LF).
QByteArray NormaliseLineBreaks(const QByteArray &text);

// Form fields of a POST: one line is sent as it stands (trimmed), several are
// joined with "&"; with encode, the part after the first "=" of each line is
// URL-encoded.
QByteArray FormPostBody(const QString &postData, bool encode);
