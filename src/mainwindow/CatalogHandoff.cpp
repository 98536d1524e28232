#include "mainwindow/CatalogHandoff.h"

#include <QFileInfo>
#include <QLocalSocket>

#include <unistd.h>

namespace mainwindow {

QByteArray encodeHandoff(const QString &catalogPath)
{
    QByteArray record(kHandoffSize, '\0');
    record[0] = 1;
    if (QFileInfo(catalogPath).suffix().toUpper() != QLatin1String("OVK"))
        return record;
    const QByteArray bytes = catalogPath.toLocal8Bit();
    if (bytes.size() > 255)
        return record;
    record[1] = char(quint8(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), record.begin() + 2);
    return record;
}

QString decodeHandoff(const QByteArray &record)
{
    if (record.size() < kHandoffSize)
        return {};
    const int n = quint8(record.at(1));
    return QString::fromLocal8Bit(record.mid(2, n));
}

SingleInstance::SingleInstance(const QString &name, QObject *parent)
    : QObject(parent)
    , m_name(name)
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    return QStringLiteral("OrvikMovieCatalog-%1").arg(::getuid());
}

bool SingleInstance::sendToRunning(const QByteArray &record, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(record);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance answers once it has the record; a stuck one that
    // accepts but never answers counts as not running.
    return socket.waitForReadyRead(timeoutMs) && !socket.readAll().isEmpty();
}

bool SingleInstance::listen()
{
    if (m_server.listen(m_name))
        return true;
    // Nobody answered on this name (sendToRunning failed before), so the
    // socket file is a leftover of a crashed instance.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() < kHandoffSize)
                return;
            const QString path = decodeHandoff(buffer->left(kHandoffSize));
            buffer->clear();
            socket->write("1");
            socket->flush();
            // Opening a catalog runs nested event loops, in which this socket
            // may be closed and deleted: act once the socket's handler is done.
            QMetaObject::invokeMethod(this, [this, path] { Q_EMIT handoffReceived(path); }, Qt::QueuedConnection);
        });
    }
}

} // namespace mainwindow
