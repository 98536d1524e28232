#include "mainwindow/CatalogHandoff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace mainwindow {

namespace {

// The folder when it is a real folder (no link) of this user that nobody
// else may enter; `make` creates it first when it is missing.
bool isOwnPrivateFolder(const QString &path, bool make)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::lstat(name.constData(), &st) != 0) {
        if (!make || errno != ENOENT || ::mkdir(name.constData(), 0700) != 0)
            return false;
        if (::lstat(name.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    // Ours, but open to others: close it (only a folder we made ourselves).
    return make && ::chmod(name.constData(), 0700) == 0;
}

// A part of a socket name: letters, digits and ".-_:" kept, the rest "_".
QString namePart(QString text)
{
    for (QChar &c : text)
        if (!c.isLetterOrNumber() || c.unicode() > 127)
            if (c != u'.' && c != u'-' && c != u'_' && c != u':')
                c = u'_';
    return text.left(40);
}

// Whether the process at the other end of a connected local socket runs as
// this user. Where the system cannot tell, the private folder is the guard.
bool peerIsThisUser(qintptr descriptor)
{
#if defined(SO_PEERCRED)
    struct ucred cred = {};
    socklen_t size = sizeof cred;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0)
        return false;
    return cred.uid == ::getuid();
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::getuid();
#else
    Q_UNUSED(descriptor);
    return true;
#endif
}

} // namespace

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

QString SingleInstance::privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isOwnPrivateFolder(runtime, false))
        return QDir::cleanPath(runtime);
    const QString own = QDir::tempPath() + QStringLiteral("/OrvikMovieCatalog-%1").arg(::getuid());
    return isOwnPrivateFolder(own, true) ? own : QString();
}

QString SingleInstance::defaultName()
{
    const QString folder = privateFolder();
    if (folder.isEmpty())
        return {};
    // Every program of one desktop sees the same display; a session without
    // one (a text console) is told by its login session.
    QString scope = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (scope.isEmpty())
        scope = qEnvironmentVariable("DISPLAY");
    if (scope.isEmpty() && qEnvironmentVariableIsSet("XDG_SESSION_ID"))
        scope = QStringLiteral("session") + qEnvironmentVariable("XDG_SESSION_ID");
    QString name = QStringLiteral("OrvikMovieCatalog");
    if (!scope.isEmpty())
        name += QLatin1Char('-') + namePart(scope);
    return folder + QLatin1Char('/') + name;
}

bool SingleInstance::sendToRunning(const QByteArray &record, int timeoutMs)
{
    if (m_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    // Only an instance of this user may learn the path.
    if (!peerIsThisUser(socket.socketDescriptor()))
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
    if (m_name.isEmpty())
        return false;
    if (m_server.listen(m_name))
        return true;
    // Nobody answered on this name (sendToRunning failed before), so the
    // socket file is a leftover of a crashed instance.
    QLocalServer::removeServer(m_name);
    return m_server.listen(m_name);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection())
        serve(socket);
}

void SingleInstance::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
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
        QMetaObject::invokeMethod(
            this, [this, path] { Q_EMIT handoffReceived(path); }, Qt::QueuedConnection);
    });
}
} // namespace mainwindow
