/*
 * Holds one window's network settings and builds requests from them. The constructor gives the
 * access manager a cookie jar and a direct connection. setProxy, setUserAgent and the public
 * per-call fields change what later makeRequest calls produce.
 */
#include "scripts/download/DownloadClient.h"

#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace {
// One hook serves the whole program and DownloadText reads it on each call; null means the UTF-8
// text as written.
DownloadTranslator g_translator = nullptr;
}

void SetDownloadTranslator(DownloadTranslator translator)
{
    g_translator = translator;
}

QString DownloadText(const char *text)
{
    return g_translator ? g_translator(text) : QString::fromUtf8(text);
}

DownloadClient::DownloadClient(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(new QNetworkCookieJar(m_network));
    m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // Every request says where it may be redirected; nothing is cached on disk.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

DownloadClient::~DownloadClient() = default;

void DownloadClient::setProxy(const DownloadProxy &proxy)
{
    m_proxy = proxy;
    // A proxy without a host falls back to a direct connection, though m_proxy keeps what was
    // given.
    if (proxy.enabled && !proxy.host.isEmpty())
        m_network->setProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host, proxy.port, proxy.user, proxy.password));
    else
        m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

void DownloadClient::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_extraCa += certificates;
}

QNetworkRequest DownloadClient::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(m_userAgent));
    if (!m_accept.isEmpty())
        request.setRawHeader("Accept", m_accept);
    // Referer is a per-call field read on each request, so callers set or clear it before every
    // request.
    if (!referer.isEmpty())
        request.setRawHeader("Referer", referer);
    // Never from https to http; at most maxRedirects hops.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    // The cache is bypassed both ways, so every reply comes from the network.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (url.scheme() == QLatin1String("https")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Extra certificates are added to the default trusted set, and only for https requests.
        if (!m_extraCa.isEmpty())
            ssl.setCaCertificates(ssl.caCertificates() + m_extraCa);
        request.setSslConfiguration(ssl);
    }
    return request;
}
