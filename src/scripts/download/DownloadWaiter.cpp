/*
 * Runs one blocking download at a time. Request() builds a TDownloadThread from its arguments,
 * starts it and spins a local QEventLoop. The loop ends when onTerminate() or Cancel() quits it.
 * onTerminate copies the request's state, body and failure text into WaitState, WaitResult and
 * LastFailure. Cancel disconnects the request first, so a late finished() cannot replace the
 * aborted state. m_loop is set only while Request() waits and also serves as the busy flag. The
 * request object stays in m_current after the wait and is freed by the next Request() or the
 * destructor.
 */
#include "scripts/download/DownloadWaiter.h"

#include "scripts/download/DownloadClient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIODevice>
#include <QScopeGuard>

DownloadWaiter::DownloadWaiter(DownloadClient *client, TDownloadThread::Variant kind, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_kind(kind)
{
}

DownloadWaiter::~DownloadWaiter()
{
    // Ends a wait still running in Request() before the request object it waits on is freed.
    if (m_loop)
        m_loop->quit();
    FreeCurrent();
}

void DownloadWaiter::FreeCurrent()
{
    if (!m_current)
        return;
    // Disconnecting before the reset keeps any signal sent while the request is destroyed from
    // reaching this waiter.
    m_current->disconnect(this);
    m_current.reset();
}

bool DownloadWaiter::Request(quint8 mode, const QUrl &url, const QString &postData, QIODevice *stream)
{
    // A nested call from inside the running loop, such as a button or timer handler, is refused
    // and leaves the current wait untouched.
    if (m_loop)
        return false;
    WaitResult.clear();
    LastFailure.clear();
    Q_EMIT waitStarted();
    // The guard pairs each waitStarted with exactly one waitEnded on every return path, including
    // the failure returns below.
    auto always = qScopeGuard([this] {
        Q_EMIT waitEnded();
        QCoreApplication::processEvents();
    });
    // Processes pending events, such as repaints queued by waitStarted handlers, before the
    // request starts.
    QCoreApplication::processEvents();
    FreeCurrent();

    QByteArray body;
    auto request = std::make_unique<TDownloadThread>();
    request->Mode = mode;
    request->Url = url;
    request->PostData = postData;
    request->Http = m_client;
    request->ReportNotFound = ReportNotFound;
    request->Kind = m_kind;
    QBuffer *buffer = nullptr;
    if (mode == TDownloadThread::GetStream) {
        // The body reaches the caller's stream only when it arrived whole.
        buffer = new QBuffer(&body, request.get());
        buffer->open(QIODevice::WriteOnly);
        request->Stream = buffer;
    }
    connect(request.get(), &TDownloadThread::statusChanged, this, &DownloadWaiter::statusChanged);
    connect(request.get(), &TDownloadThread::progress, this, &DownloadWaiter::progress);
    connect(request.get(), &TDownloadThread::finished, this, &DownloadWaiter::onTerminate);
    m_current = std::move(request);
    // Set before Start() so that a request ending inside Start() is seen by onTerminate, and the
    // loop below is then skipped.
    WaitState = TDownloadThread::Downloading;
    m_current->Start();

    QEventLoop loop;
    m_loop = &loop;
    // Entering exec after the quit has already happened would wait forever, so the state is
    // checked first.
    if (WaitState == TDownloadThread::Downloading)
        loop.exec();
    m_loop = nullptr;

    if (WaitState != TDownloadThread::Done)
        return false;
    if (mode == TDownloadThread::GetStream) {
        if (!stream)
            return true;
        // A short write turns the success into state 3 with a message, and the caller's stream may
        // hold part of the body.
        if (stream->write(body) != body.size()) {
            WaitState = TDownloadThread::Failed;
            LastFailure = DownloadText("The download could not be written (%1)").arg(stream->errorString());
            if (showError)
                showError(LastFailure);
            return false;
        }
        // Rewinding lets the caller read the body from its start; a sequential device cannot seek.
        if (!stream->isSequential())
            stream->seek(0);
        return true;
    }
    // Modes 0 and 2 get CR LF line ends, e.g. "a\nb" becomes "a\r\nb".
    WaitResult = NormaliseLineBreaks(WaitResult);
    return true;
}

void DownloadWaiter::onTerminate()
{
    TDownloadThread *request = m_current.get();
    // Ignores a finished() that comes after Cancel has set state 4, or when no request is held.
    if (!request || WaitState != TDownloadThread::Downloading)
        return;
    WaitState = request->State;
    WaitResult.clear();
    LastFailure = request->FailureText;
    if (request->State == TDownloadThread::Done)
        WaitResult = request->ResultText;
    // A state-3 message travels in ResultText; the updater shows it even when empty, the catalog
    // variant only when it has text.
    if (request->State == TDownloadThread::Failed) {
        const QString text = QString::fromUtf8(request->ResultText);
        if (showError && (m_kind == TDownloadThread::UpdaterVariant || !text.isEmpty()))
            showError(text);
    }
    if (m_loop)
        m_loop->quit();
}

void DownloadWaiter::Cancel()
{
    // Disconnecting first keeps a finished() that Abort may emit from reaching onTerminate and
    // replacing state 4.
    if (m_current)
        m_current->disconnect(this);
    if (m_current)
        m_current->Abort();
    // Outside a wait and with no request downloading, the last result and failure text are kept as
    // they were.
    if (WaitState == TDownloadThread::Downloading || m_loop) {
        WaitState = TDownloadThread::Aborted;
        WaitResult.clear();
        LastFailure.clear();
    }
    if (m_loop)
        m_loop->quit();
}
