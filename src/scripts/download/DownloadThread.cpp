/*
 * Runs one HTTP request through a borrowed DownloadClient and reports its end with the finished
 * signal. Start resets the results, checks the address and sends a GET or a form POST. Reply
 * signals fill m_body and restart the idle timer, while the total timer runs from Start. stop
 * records the first reason and aborts; onFinished then turns the reply and that reason into State,
 * ResultText and FailureText before emitting finished.
 */
#include "scripts/download/DownloadThread.h"

#include "scripts/download/DownloadClient.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringList>

TDownloadThread::TDownloadThread(QObject *parent)
    : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_total.setSingleShot(true);
    // Both timers go through stop, so a timeout ends the request like an abort and onFinished
    // reports why.
    connect(&m_idle, &QTimer::timeout, this, [this] { stop(Stop::IdleTimeout); });
    connect(&m_total, &QTimer::timeout, this, [this] { stop(Stop::TotalTimeout); });
}

TDownloadThread::~TDownloadThread()
{
    // Freeing a running request drops its connection; nobody hears of it.
    if (m_reply) {
        // Disconnecting before abort keeps any signal that abort raises from reaching this object.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QString TDownloadThread::site() const
{
    // An address without a host is named in full in messages.
    return Url.host().isEmpty() ? Url.toString() : Url.host();
}

qint64 TDownloadThread::cap() const
{
    // Without a client the default limits apply. A stream download is capped by maxStreamBytes,
    // anything else by maxTextBytes.
    const DownloadLimits limits = Http ? Http->limits() : DownloadLimits {};
    return Mode == GetStream ? limits.maxStreamBytes : limits.maxTextBytes;
}

void TDownloadThread::setStatus(const QString &text)
{
    StatusText = text;
    Q_EMIT statusChanged(text);
}

void TDownloadThread::Start()
{
    // Results of a previous run are cleared here.
    State = Idle;
    ResultText.clear();
    FailureText.clear();
    m_body.clear();
    m_stop = Stop::None;
    m_finished = false;
    setStatus(DownloadText("Idle"));

    // A refused address still ends through finished, queued so that it arrives after Start
    // returns; FailureText and ResultText carry the reason.
    auto refuse = [this](const QString &reason) {
        State = Downloading;
        fail(Failed, reason);
        // The caller hears of it from its event loop, as of any other end.
        QMetaObject::invokeMethod(
            this, [this] { finishWith(State); }, Qt::QueuedConnection);
    };
    if (!Http) {
        refuse(DownloadText("no HTTP client was given"));
        return;
    }
    const QString scheme = Url.scheme().toLower();
    if (!Url.isValid() || Url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        refuse(DownloadText("the address is not a web address"));
        return;
    }
    // With httpsOnly, a plain http address is refused before any connection is made.
    if (Http->httpsOnly() && scheme != QLatin1String("https")) {
        refuse(DownloadText("only secure (https) addresses are allowed"));
        return;
    }

    QNetworkRequest request = Http->makeRequest(Url);
    State = Downloading;
    setStatus(DownloadText("Connecting to %1...").arg(site()));
    if (Mode == PostForm) {
        QByteArray type = Http->contentType;
        // An empty or "text/html" content type is replaced by the form encoding for the POST body.
        if (type.isEmpty() || type == "text/html")
            type = "application/x-www-form-urlencoded";
        request.setHeader(QNetworkRequest::ContentTypeHeader, QString::fromLatin1(type));
        m_reply = Http->network()->post(request, FormPostBody(PostData, Http->forceEncodeParams));
    } else {
        m_reply = Http->network()->get(request);
    }
    connect(m_reply, &QNetworkReply::readyRead, this, &TDownloadThread::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &TDownloadThread::onProgress);
    // Every sign of life restarts the idle timer with its last interval; the total timer is never
    // restarted.
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this] { m_idle.start(); });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        m_idle.start();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the cap stops the request before the body arrives.
        if (length.isValid() && length.toLongLong() > cap())
            stop(Stop::TooLarge);
    });
    connect(m_reply, &QNetworkReply::finished, this, &TDownloadThread::onFinished);
    const DownloadLimits limits = Http->limits();
    m_idle.start(limits.idleMs);
    m_total.start(limits.totalMs);
}

void TDownloadThread::Abort()
{
    stop(Stop::Cancelled);
}

void TDownloadThread::stop(Stop why)
{
    if (!m_reply || m_finished)
        return;
    // The first reason wins, so a cancel after a timeout still reports the timeout.
    if (m_stop == Stop::None)
        m_stop = why;
    // Aborting makes the reply finish, which ends in onFinished.
    m_reply->abort();
}

void TDownloadThread::onReadyRead()
{
    m_idle.start();
    m_body += m_reply->readAll();
    // The cap is checked against the bytes gathered so far. With the default limits, a text reply
    // passing 32 MiB stops as TooLarge.
    if (m_body.size() > cap())
        stop(Stop::TooLarge);
}

void TDownloadThread::onProgress(qint64 received, qint64 total)
{
    if (State != Downloading)
        return;
    m_idle.start();
    // Total keeps the last known length; an unknown total (-1) is emitted as 0.
    if (total > 0)
        Total = total;
    Q_EMIT progress(received, total > 0 ? total : 0);
    if (Kind == UpdaterVariant)
        setStatus(DownloadText("Downloading: %1 bytes").arg(received));
    else
        setStatus(DownloadText("Downloading: ( %1 / %2 ) byte").arg(received).arg(Total));
}

namespace {

QString statusLine(QNetworkReply *reply)
{
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Code 0 means no HTTP status arrived; otherwise the result looks like "404 Not Found".
    if (code == 0)
        return {};
    return phrase.isEmpty() ? QString::number(code) : QString::number(code) + QLatin1Char(' ') + phrase;
}

QString networkReason(QNetworkReply *reply)
{
    switch (reply->error()) {
    case QNetworkReply::ConnectionRefusedError:
        return DownloadText("the connection was refused");
    case QNetworkReply::RemoteHostClosedError:
        return DownloadText("the server closed the connection");
    case QNetworkReply::HostNotFoundError:
        return DownloadText("the server was not found");
    case QNetworkReply::SslHandshakeFailedError:
        return DownloadText("the secure connection failed (%1)").arg(reply->errorString());
    case QNetworkReply::InsecureRedirectError:
        return DownloadText("it redirected to an address that is not secure");
    case QNetworkReply::TooManyRedirectsError:
        return DownloadText("it redirected too many times");
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return DownloadText("the proxy refused the user name or password");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return DownloadText("the proxy could not be reached");
    default:
        break;
    }
    // Other errors are described by the HTTP status line when there is one, else by Qt's error
    // text.
    const QString line = statusLine(reply);
    return line.isEmpty() ? reply->errorString() : line;
}

} // namespace

void TDownloadThread::onFinished()
{
    if (m_finished)
        return;
    m_finished = true;
    m_idle.stop();
    m_total.stop();
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    // deleteLater keeps the reply readable for the rest of this method.
    reply->deleteLater();
    HttpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    ContentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // The remaining bytes count only for a clean end; a stopped or failed reply keeps just what
    // was read before.
    if (m_stop == Stop::None && reply->error() == QNetworkReply::NoError)
        m_body += reply->readAll();

    const DownloadLimits limits = Http->limits();
    switch (m_stop) {
    case Stop::Cancelled:
        State = Aborted;
        break;
    case Stop::IdleTimeout:
        // Seconds are derived from milliseconds, so the default 30000 ms reads as 30.
        fail(Failed, DownloadText("no answer for %1 seconds").arg(limits.idleMs / 1000.0));
        break;
    case Stop::TotalTimeout:
        fail(Failed, DownloadText("the transfer took longer than %1 seconds").arg(limits.totalMs / 1000.0));
        break;
    case Stop::TooLarge:
        fail(Failed, DownloadText("the reply is larger than %1 bytes").arg(cap()));
        break;
    case Stop::None:
        if (reply->error() != QNetworkReply::NoError) {
            // Failures of the HTTP client itself end silently, except a
            // not-found reply the catalog asked to hear about.
            const QString reason = networkReason(reply);
            fail(Aborted, reason);
            // A reported 404 becomes Failed, with the address, a blank line and the reason as its
            // result. Other errors stay Aborted with an empty result.
            if (Kind == CatalogVariant && ReportNotFound && HttpStatus == 404) {
                State = Failed;
                ResultText = Url.toString().toUtf8() + "\r\n\r\n" + reason.toUtf8();
            }
        } else if (Mode == GetStream) {
            // The body is written to Stream in one call; a missing Stream or a short write fails
            // the download.
            if (!Stream || Stream->write(m_body) != m_body.size())
                fail(Failed,
                     DownloadText("the download could not be written (%1)")
                         .arg(Stream ? Stream->errorString() : QString()));
            else
                State = Done;
        } else {
            ResultText = m_body;
            State = Done;
        }
        break;
    }
    m_body.clear();
    // squeeze releases the buffer, which may have held up to the cap.
    m_body.squeeze();
    finishWith(State);
}

void TDownloadThread::fail(quint8 state, const QString &reason)
{
    State = state;
    FailureText = DownloadText("Could not download from %1: %2").arg(site(), reason);
    // Only Failed carries the failure text as its result.
    ResultText = state == Failed ? FailureText.toUtf8() : QByteArray();
}

void TDownloadThread::finishWith(quint8 state)
{
    State = state;
    Q_EMIT finished();
}

QByteArray NormaliseLineBreaks(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 32);
    // CR, LF and CRLF each become CRLF: "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray FormPostBody(const QString &postData, bool encode)
{
    QStringList lines = postData.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Trailing empty lines are dropped, so empty data gives an empty body; empty lines in between
    // still yield empty parts.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QByteArray> parts;
    for (const QString &line : lines) {
        QByteArray part = line.toUtf8();
        if (encode) {
            const qsizetype eq = part.indexOf('=');
            // Only the text after the first '=' is percent-encoded, so "a=1 2" becomes "a=1%202".
            if (eq >= 0)
                part = part.left(eq + 1) + part.mid(eq + 1).toPercentEncoding();
        }
        parts.append(part);
    }
    // A single line is sent trimmed and unjoined; several lines are joined with '&'.
    if (parts.size() == 1)
        return parts.first().trimmed();
    return parts.join('&');
}
