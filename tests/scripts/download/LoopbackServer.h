#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

// What the loopback server answers for one path.
struct Reply
{
    Reply() = default;
    Reply(int status_, QByteArray reason_, QByteArray body_ = {})
        : status(status_)
        , reason(std::move(reason_))
        , body(std::move(body_))
    {
    }
    Reply &header(const QByteArray &name, const QByteArray &value)
    {
        headers.append(qMakePair(name, value));
        return *this;
    }

    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool hang = false; // accept the request and never answer
    qint64 announce = -1; // Content-Length to send instead of the body's size (a truncated reply)
    int delayMs = 0; // wait before answering
    bool stall = false; // send what there is, then keep the connection open without a byte more
};

// A small HTTP/1.1 server on 127.0.0.1 standing in for web sites: plain, or
// TLS with the test certificate (trusted through certificate()).
class LoopbackServer : public QObject
{
    Q_OBJECT
public:
    explicit LoopbackServer(bool tls = false, QObject *parent = nullptr);
    ~LoopbackServer() override;

    bool listening() const;
    quint16 port() const;
    // http(s)://127.0.0.1:<port><path>
    QUrl url(const QString &path) const;

    void route(const QString &path, const Reply &reply);
    void route(const QString &path, std::function<Reply(const QByteArray &request)> handler);

    // Requests seen so far: "METHOD path" and the whole request text.
    QStringList requestLines() const { return m_lines; }
    QByteArray lastRequest() const { return m_last; }
    int count(const QString &path) const { return m_counts.value(path); }

    static QList<QSslCertificate> certificate();

private:
    void onConnection(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &request);

    QTcpServer *m_server;
    bool m_tls;
    QHash<QString, std::function<Reply(const QByteArray &)>> m_routes;
    QHash<QString, int> m_counts;
    QStringList m_lines;
    QByteArray m_last;
};

} // namespace testsupport
