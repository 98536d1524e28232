#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// One running instance per desktop session. A second start hands its catalog
// to the first through a local socket carrying one CatalogHandoff record:
//
//   offset 0   1 byte     the value 1 (ignored by the receiver)
//   offset 1   1 byte     n, the length of the path, 0 to 255
//   offset 2   255 bytes  the path's first n bytes (local 8-bit encoding);
//                         the rest is zero
//
// The path is sent only when its extension is ".ovk" (any case); otherwise,
// and for a path longer than 255 bytes (a cut path would name another file),
// n is 0 and the record only brings the running window to the front. The
// receiver answers with one byte once it has taken the record.

namespace mainwindow {

constexpr int kHandoffSize = 257;

QByteArray encodeHandoff(const QString &catalogPath);
// The path of a record; empty for an empty path or a malformed record.
QString decodeHandoff(const QByteArray &record);

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // name: the socket's name or full path; an empty name serves nothing and
    // reaches nobody (the program then runs as a lone instance).
    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket of this desktop session: in the user's runtime folder
    // (XDG_RUNTIME_DIR), named after the display and the login session, so
    // a start on another display or in another session never reaches this
    // one. Without a runtime folder, a folder of the user's own in the
    // temporary folder stands in; when that folder is not the user's alone
    // (another user made it first, or it is a link), the name is empty.
    static QString defaultName();
    // The folder part of defaultName(): a folder only this user can enter,
    // made when missing; empty when there is none.
    static QString privateFolder();

    // Hands the record to a running instance; true when one took it.
    bool sendToRunning(const QByteArray &record, int timeoutMs = 2000);
    // Starts serving as the running instance. A socket left by an instance
    // that crashed is removed first.
    bool listen();
    bool isListening() const { return m_server.isListening(); }

Q_SIGNALS:
    // A record arrived; path is empty when it carried none.
    void handoffReceived(const QString &path);

private:
    void onNewConnection();
    void serve(QLocalSocket *socket);

    QString m_name;
    QLocalServer m_server;
};

} // namespace mainwindow
