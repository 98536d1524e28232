#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QSslCertificate>
#include <QString>

class QNetworkAccessManager;
class QNetworkRequest;

// Limits of one request. The defaults suit web pages; tests lower them.
struct DownloadLimits
{
    int idleMs = 30'000; // without a byte, connecting included
    int totalMs = 120'000; // the whole request
    qint64 maxTextBytes = 32 * 1024 * 1024; // pages and other text replies
    qint64 maxStreamBytes = 20 * 1024 * 1024; // pictures and files
    int maxRedirects = 10;
};

// An HTTP proxy with basic authentication; disabled means a direct connection.
struct DownloadProxy
{
    bool enabled = false;
    QString host;
    quint16 port = 8080;
    QString user;
    QString password;
};

// Translation hook for the texts of this folder (status lines and failure
// messages). The program installs its own translation; without one the texts
// show as written.
using DownloadTranslator = QString (*)(const char *text);
void SetDownloadTranslator(DownloadTranslator translator);
QString DownloadText(const char *text);

// The HTTP client of one calling window: network access with its own cookie
// jar, user agent, proxy, trusted certificates, limits and the per-call request
// settings. A request (TDownloadThread) borrows it; the window owns it.
class DownloadClient : public QObject
{
    Q_OBJECT
public:
    explicit DownloadClient(QObject *parent = nullptr);
    ~DownloadClient() override;

    QNetworkAccessManager *network() const { return m_network; }

    QByteArray userAgent() const { return m_userAgent; }
    void setUserAgent(const QByteArray &agent) { m_userAgent = agent; }
    QByteArray accept() const { return m_accept; }
    void setAccept(const QByteArray &accept) { m_accept = accept; }

    DownloadProxy proxy() const { return m_proxy; }
    void setProxy(const DownloadProxy &proxy);

    DownloadLimits limits() const { return m_limits; }
    void setLimits(const DownloadLimits &limits) { m_limits = limits; }

    // Refuses every address that is not https (redirects included).
    bool httpsOnly() const { return m_httpsOnly; }
    void setHttpsOnly(bool on) { m_httpsOnly = on; }

    // Certificates trusted besides the system's (a private server, tests).
    // Certificate errors are never ignored.
    void addCaCertificates(const QList<QSslCertificate> &certificates);

    // Per-call request settings, as a caller prepares them before each request.
    QByteArray contentType;
    QByteArray referer;
    bool forceEncodeParams = false;

    // The request for url with this client's headers, redirect rule and TLS set.
    QNetworkRequest makeRequest(const QUrl &url) const;

private:
    QNetworkAccessManager *m_network;
    QByteArray m_userAgent = "Mozilla/5.0";
    QByteArray m_accept = "text/html, */*";
    DownloadProxy m_proxy;
    DownloadLimits m_limits;
    bool m_httpsOnly = false;
    QList<QSslCertificate> m_extraCa;
};
