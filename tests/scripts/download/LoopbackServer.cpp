#include "scripts/download/LoopbackServer.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

namespace {
QByteArray dataFile(const char *name)
{
    // Resolves the name under tests/scripts/download/data through sourcePath and returns the
    // file's bytes.
    return readAll(sourcePath(QStringLiteral("tests/scripts/download/data/") + QLatin1String(name)));
}
} // namespace

QList<QSslCertificate> LoopbackServer::certificate()
{
    // Returns every certificate in the PEM file; a client trusts this server by adding the list.
    return QSslCertificate::fromData(dataFile("loopback-cert.pem"), QSsl::Pem);
}

LoopbackServer::LoopbackServer(bool tls, QObject *parent)
    : QObject(parent)
    , m_tls(tls)
{
    // The server presents the first certificate with the matching RSA key. With VerifyNone it does
    // not ask clients for a certificate.
    if (tls) {
        auto *server = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate().value(0));
        config.setPrivateKey(QSslKey(dataFile("loopback-key.pem"), QSsl::Rsa, QSsl::Pem));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        m_server = server;
    } else {
        m_server = new QTcpServer(this);
    }
    // Drains all waiting connections on each signal, so none is left behind when several arrive
    // together.
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            onConnection(socket);
    });
    // Port 0 lets the system pick a free port, which port() and url() read back.
    m_server->listen(QHostAddress::LocalHost, 0);
}

LoopbackServer::~LoopbackServer() = default;

bool LoopbackServer::listening() const
{
    return m_server->isListening();
}

quint16 LoopbackServer::port() const
{
    return m_server->serverPort();
}

QUrl LoopbackServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port())
                    .arg(path));
}

void LoopbackServer::route(const QString &path, const Reply &reply)
{
    // The reply is copied into the lambda, so every request to the path gets the same Reply.
    // Routing the path again replaces it.
    m_routes.insert(path, [reply](const QByteArray &) { return reply; });
}

void LoopbackServer::route(const QString &path, std::function<Reply(const QByteArray &)> handler)
{
    m_routes.insert(path, std::move(handler));
}

void LoopbackServer::onConnection(QTcpSocket *socket)
{
    socket->setParent(this);
    // The buffer is shared through a shared_ptr so it lives across readyRead calls and collects
    // the whole request of one socket.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        // Waits for the blank line that ends the headers.
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qint64 length = 0;
        // Header names are matched without regard to case; 15 is the length of "content-length:".
        // For example, with the blank line at offset 40 and a length of 9, answering waits for 40
        // + 4 + 9 = 53 bytes.
        for (const QByteArray &line : buffer->left(end).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer->size() < end + 4 + length)
            return;
        const QByteArray request = *buffer;
        buffer->clear();
        answer(socket, request);
    });
    // The socket deletes itself when the client disconnects; because it is parented to the server,
    // it is also deleted with the server.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    // Splits the request line on spaces: "GET /a HTTP/1.1" gives method GET and path "/a". Query
    // strings stay in the path, so routes must match them exactly.
    const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
    const QString path = QString::fromLatin1(first.value(1));
    m_lines << QString::fromLatin1(first.value(0)) + QLatin1Char(' ') + path;
    m_last = request;
    m_counts[path] += 1;
    Reply reply;
    if (auto it = m_routes.constFind(path); it != m_routes.constEnd())
        reply = (*it)(request);
    else
        reply = Reply { 404, "Not Found", "no such page" };
    // A hanging reply is still counted and recorded, but nothing is written and the socket stays
    // open.
    if (reply.hang)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason + "\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    // announce replaces the real size in Content-Length, so a shorter body looks cut off once the
    // connection closes.
    out += "Content-Length: " + QByteArray::number(reply.announce >= 0 ? reply.announce : reply.body.size()) +
        "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    // A delayed send may run after the client has gone and the socket was deleted; the guard then
    // makes it do nothing.
    QPointer<QTcpSocket> guard(socket);
    const bool stall = reply.stall;
    auto send = [guard, out, stall] {
        if (!guard)
            return;
        guard->write(out);
        guard->flush();
        if (!stall)
            guard->disconnectFromHost();
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

} // namespace testsupport
