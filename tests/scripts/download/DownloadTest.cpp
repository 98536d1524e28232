/*
 * Tests the download client end to end against a LoopbackServer on 127.0.0.1. Each test routes
 * paths to canned replies, sends a request through a DownloadWaiter bound to the fixture's
 * DownloadClient, and then checks the waiter's WaitState, WaitResult and LastFailure against what
 * the server recorded. The fixture sets tight limits and records every error the waiter would show
 * in `shown`, so tests can tell silent failures from reported ones. The tests cover line ends,
 * headers and cookies, form posts, streamed bodies, 404 reporting, time and size limits,
 * redirects, TLS trust, cancelling, status lines and proxies.
 */
#include "scripts/download/DownloadClient.h"
#include "scripts/download/DownloadThread.h"
#include "scripts/download/DownloadWaiter.h"
#include "scripts/download/LoopbackServer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::LoopbackServer;
using testsupport::Reply;

namespace {

// Each test gets a fresh server, client and waiter. Members are built in declaration order, so
// `client` already exists when `waiter` takes its address.
class DownloadTest : public ::testing::Test
{
protected:
    DownloadTest()
    {
        // The limits are kept small so tests reach them quickly. The 5000-byte /big reply is over
        // maxTextBytes 1000, while the 1500-byte /pic stream fits within maxStreamBytes 2000.
        DownloadLimits limits;
        limits.idleMs = 1000;
        limits.totalMs = 5000;
        limits.maxTextBytes = 1000;
        limits.maxStreamBytes = 2000;
        client.setLimits(limits);
        // Replaces the error display with a recorder, so no dialog opens and each message the
        // waiter decides to show is appended to `shown`.
        waiter.showError = [this](const QString &text) {
            shown << text;
        };
    }

    // Shorthand for a plain text GET. It returns only the success flag; state, body and failure
    // text are left in the waiter's fields.
    bool get(const QUrl &url) { return waiter.Request(TDownloadThread::GetText, url); }

    LoopbackServer server;
    DownloadClient client;
    DownloadWaiter waiter { &client };
    QStringList shown;
};

TEST_F(DownloadTest, TextRepliesArriveWithCrLfLineEnds)
{
    // The cases show the expected conversion: a lone LF or a lone CR becomes CRLF ("a\rb" gives
    // "a\r\nb"), existing CRLF pairs are not doubled, and an empty body stays empty.
    const struct
    {
        QByteArray sent, received;
    } cases[] = {
        { "a\nb\n", "a\r\nb\r\n" },
        { "a\rb", "a\r\nb" },
        { "a\r\nb\r\n", "a\r\nb\r\n" },
        { "", "" },
        { "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9" }, // bytes unconverted
    };
    for (const auto &c : cases) {
        // route() inserts into a hash keyed by path, so each pass replaces the earlier reply for
        // /page.
        server.route(QStringLiteral("/page"), Reply { 200, "OK", c.sent });
        ASSERT_TRUE(get(server.url(QStringLiteral("/page")))) << waiter.LastFailure.toStdString();
        EXPECT_EQ(waiter.WaitState, TDownloadThread::Done);
        EXPECT_EQ(waiter.WaitResult, c.received);
    }
    // None of these successful requests may show an error.
    EXPECT_TRUE(shown.isEmpty());
}

// Two requests are sent in a row so the cookie set by /first has to come back with /second. That
// is why the checks read lastRequest() only after the second call.
TEST_F(DownloadTest, RequestSendsUserAgentAcceptRefererAndKeepsCookies)
{
    client.setUserAgent("Mozilla/5.0 (compatible; OrvikMovieCatalog/0.1.0)");
    client.referer = "https://example.org/";
    Reply first { 200, "OK", "one" };
    first.header("Set-Cookie", "session=abc; Path=/");
    server.route(QStringLiteral("/first"), first);
    server.route(QStringLiteral("/second"), Reply { 200, "OK", "two" });
    ASSERT_TRUE(get(server.url(QStringLiteral("/first"))));
    ASSERT_TRUE(get(server.url(QStringLiteral("/second"))));
    const QByteArray request = server.lastRequest();
    // Each header is matched together with its trailing CRLF, so a value that merely starts with
    // the expected text does not pass.
    EXPECT_TRUE(request.contains("User-Agent: Mozilla/5.0 (compatible; OrvikMovieCatalog/0.1.0)\r\n"))
        << request.data();
    EXPECT_TRUE(request.contains("Accept: text/html, */*\r\n"));
    EXPECT_TRUE(request.contains("Referer: https://example.org/\r\n"));
    EXPECT_TRUE(request.contains("session=abc"));
}

TEST_F(DownloadTest, FormPostBodies)
{
    // FormPostBody trims the surrounding spaces and joins CRLF-separated lines with '&'. With true
    // it also percent-encodes each value but keeps the name and '=': a space becomes %20, '&'
    // becomes %26, and the non-ASCII character becomes its UTF-8 bytes %C3%A9.
    EXPECT_EQ(FormPostBody(QStringLiteral("  q=star wars  "), false), "q=star wars");
    EXPECT_EQ(FormPostBody(QStringLiteral("a=1\r\nb=2\r\n"), false), "a=1&b=2");
    EXPECT_EQ(FormPostBody(QStringLiteral("q=a b&c\r\nx=\xe9"), true), "q=a%20b%26c&x=%C3%A9");

    // Through the waiter, the form lines become the request body a=1&b=2 right after the blank
    // header line. The LF in the reply comes back as CRLF, as for any text reply.
    server.route(QStringLiteral("/post"), Reply { 200, "OK", "done\n" });
    ASSERT_TRUE(waiter.Request(TDownloadThread::PostForm, server.url(QStringLiteral("/post")),
                               QStringLiteral("a=1\r\nb=2")));
    EXPECT_EQ(waiter.WaitResult, "done\r\n");
    EXPECT_TRUE(server.lastRequest().startsWith("POST /post "));
    EXPECT_TRUE(server.lastRequest().contains("Content-Type: application/x-www-form-urlencoded\r\n"));
    EXPECT_TRUE(server.lastRequest().endsWith("\r\n\r\na=1&b=2"));
}

TEST_F(DownloadTest, StreamIsWrittenOnlyWhenTheWholeBodyArrived)
{
    server.route(QStringLiteral("/pic"), Reply { 200, "OK", QByteArray(1500, 'x') });
    // announce makes the server promise 1000 bytes, send 100 and then close, which looks like a
    // cut-off transfer.
    Reply truncated { 200, "OK", QByteArray(100, 'y') };
    truncated.announce = 1000;
    server.route(QStringLiteral("/cut"), truncated);

    QByteArray target = "old";
    QBuffer stream(&target);
    stream.open(QIODevice::ReadWrite);
    // /missing has no route and gets a 404, while /cut ends early. In both cases the buffer must
    // still read "old", so nothing may be written before the whole announced body has arrived.
    for (const char *path : { "/missing", "/cut" }) {
        EXPECT_FALSE(waiter.Request(TDownloadThread::GetStream, server.url(QLatin1String(path)), {}, &stream))
            << path;
        EXPECT_EQ(target, "old") << path;
    }
    // Rewinds the stream before the good download. The 1500 bytes then replace the 3-byte "old"
    // completely, and the test expects the position to be back at 0 afterwards.
    stream.seek(0);
    ASSERT_TRUE(waiter.Request(TDownloadThread::GetStream, server.url(QStringLiteral("/pic")), {}, &stream));
    EXPECT_EQ(target, QByteArray(1500, 'x'));
    EXPECT_EQ(stream.pos(), 0);
}

TEST_F(DownloadTest, NotFoundIsReportedOnlyWhenAskedFor)
{
    const QUrl url = server.url(QStringLiteral("/nothing"));
    // Without ReportNotFound, a 404 only aborts. LastFailure still names the host and the status
    // line for later inspection.
    EXPECT_FALSE(get(url));
    EXPECT_EQ(waiter.WaitState, TDownloadThread::Aborted);
    EXPECT_TRUE(waiter.WaitResult.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(waiter.LastFailure.contains(QStringLiteral("127.0.0.1")));
    EXPECT_TRUE(waiter.LastFailure.contains(QStringLiteral("404 Not Found")))
        << waiter.LastFailure.toStdString();

    // With ReportNotFound set, the same 404 becomes Failed and exactly one message is shown: the
    // URL, a blank line, then the status.
    waiter.ReportNotFound = true;
    EXPECT_FALSE(get(url));
    EXPECT_EQ(waiter.WaitState, TDownloadThread::Failed);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(url.toString() + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(shown[0].contains(QStringLiteral("404 Not Found")));

    // Other failures of the connection stay silent also in batch mode.
    server.route(QStringLiteral("/error"), Reply { 500, "Internal Server Error", "x" });
    // A 500 still aborts silently, so `shown` keeps its single entry.
    EXPECT_FALSE(get(server.url(QStringLiteral("/error"))));
    EXPECT_EQ(waiter.WaitState, TDownloadThread::Aborted);
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(DownloadTest, RefusedConnectionIsSilentButNamed)
{
    QUrl url = server.url(QStringLiteral("/x"));
    {
        LoopbackServer gone; // a port that nobody listens on once it is closed
        url.setPort(gone.port());
    }
    // Even with ReportNotFound set, a refused connection aborts without a message; only
    // LastFailure names the cause.
    waiter.ReportNotFound = true;
    EXPECT_FALSE(get(url));
    EXPECT_EQ(waiter.WaitState, TDownloadThread::Aborted);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(waiter.LastFailure.contains(QStringLiteral("refused"))) << waiter.LastFailure.toStdString();
}

TEST_F(DownloadTest, LimitsEndTheRequestWithAMessageNamingTheSite)
{
    Reply hang;
    hang.hang = true;
    server.route(QStringLiteral("/hang"), hang);
    server.route(QStringLiteral("/big"), Reply { 200, "OK", QByteArray(5000, 'b') });
    // /hang never answers and runs into the time limits, and /big exceeds maxTextBytes. Both must
    // end as Failed with one shown message that names the site and the reason.
    const struct
    {
        const char *path;
        const char *reason;
    } cases[] = { { "/hang", "no answer" }, { "/big", "larger than 1000 bytes" } };
    for (const auto &c : cases) {
        // Cleared on each pass so the size check counts only this case's message.
        shown.clear();
        EXPECT_FALSE(get(server.url(QLatin1String(c.path))));
        EXPECT_EQ(waiter.WaitState, TDownloadThread::Failed);
        ASSERT_EQ(shown.size(), 1) << c.path;
        EXPECT_TRUE(shown[0].contains(QStringLiteral("127.0.0.1"))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.reason))) << shown[0].toStdString();
    }
}

TEST_F(DownloadTest, RedirectsAreFollowedAndBounded)
{
    Reply move { 302, "Found", {} };
    move.header("Location", "/target");
    server.route(QStringLiteral("/moved"), move);
    server.route(QStringLiteral("/target"), Reply { 200, "OK", "here" });
    // The 302 is followed and the body of /target is returned.
    ASSERT_TRUE(get(server.url(QStringLiteral("/moved"))));
    EXPECT_EQ(waiter.WaitResult, "here");

    // A route that redirects to itself must be given up with "redirected too many times", after at
    // most 30 hits on /loop.
    Reply loop { 302, "Found", {} };
    loop.header("Location", "/loop");
    server.route(QStringLiteral("/loop"), loop);
    EXPECT_FALSE(get(server.url(QStringLiteral("/loop"))));
    EXPECT_TRUE(waiter.LastFailure.contains(QStringLiteral("redirected too many times")))
        << waiter.LastFailure.toStdString();
    EXPECT_LE(server.count(QStringLiteral("/loop")), 30);
}

TEST_F(DownloadTest, SecureRequestsTrustOnlyKnownCertificatesAndNeverGoBackToHttp)
{
    // The TLS server uses the test certificate, and its /down route redirects to the plain http
    // server.
    LoopbackServer secure(true);
    secure.route(QStringLiteral("/v"), Reply { 200, "OK", "1.2.3" });
    Reply down { 302, "Found", {} };
    down.header("Location", server.url(QStringLiteral("/plain")).toEncoded());
    secure.route(QStringLiteral("/down"), down);
    server.route(QStringLiteral("/plain"), Reply { 200, "OK", "plain" });

    {
        // A separate client without the test certificate must fail the handshake. The scope ends
        // before the shared client is changed.
        DownloadClient untrusting;
        DownloadWaiter other(&untrusting);
        EXPECT_FALSE(other.Request(TDownloadThread::GetText, secure.url(QStringLiteral("/v"))));
        EXPECT_TRUE(other.LastFailure.contains(QStringLiteral("secure connection failed")))
            << other.LastFailure.toStdString();
    }
    // After trusting the certificate through addCaCertificates, the same URL succeeds.
    client.addCaCertificates(LoopbackServer::certificate());
    ASSERT_TRUE(get(secure.url(QStringLiteral("/v")))) << waiter.LastFailure.toStdString();
    EXPECT_EQ(waiter.WaitResult, "1.2.3");

    // An https page that redirects to http must fail with "not secure". A count of 0 shows that
    // /plain was never requested.
    EXPECT_FALSE(get(secure.url(QStringLiteral("/down"))));
    EXPECT_EQ(server.count(QStringLiteral("/plain")), 0);
    EXPECT_TRUE(waiter.LastFailure.contains(QStringLiteral("not secure")));

    // With setHttpsOnly, even a direct http request fails before reaching the server, and the
    // shown message mentions https.
    client.setHttpsOnly(true);
    EXPECT_FALSE(get(server.url(QStringLiteral("/plain"))));
    EXPECT_EQ(waiter.WaitState, TDownloadThread::Failed);
    EXPECT_EQ(server.count(QStringLiteral("/plain")), 0);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QStringLiteral("https")));
}

TEST_F(DownloadTest, CancelEndsTheWaitAtOnceWithoutResult)
{
    // idleMs is raised to 20 s so that only Cancel can end the wait. The 5000 ms bound then shows
    // the wait ended early.
    DownloadLimits limits = client.limits();
    limits.idleMs = 20'000;
    client.setLimits(limits);
    Reply hang;
    hang.hang = true;
    server.route(QStringLiteral("/hang"), hang);
    // The timer fires while get() is still blocked, so the wait has to process events. A cancelled
    // request leaves no result, no failure text and no message.
    QTimer::singleShot(100, &waiter, [this] { waiter.Cancel(); });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(get(server.url(QStringLiteral("/hang"))));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(waiter.WaitState, TDownloadThread::Aborted);
    EXPECT_TRUE(waiter.WaitResult.isEmpty());
    EXPECT_TRUE(waiter.LastFailure.isEmpty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DownloadTest, ANewRequestFreesTheOneBefore)
{
    server.route(QStringLiteral("/a"), Reply { 200, "OK", "a" });
    ASSERT_TRUE(get(server.url(QStringLiteral("/a"))));
    // QPointer becomes null when the object is deleted. first.isNull() after the second request
    // shows the waiter deleted the earlier download.
    QPointer<TDownloadThread> first = waiter.CurrentDownload();
    ASSERT_TRUE(first);
    ASSERT_TRUE(get(server.url(QStringLiteral("/a"))));
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(waiter.CurrentDownload());
}

TEST_F(DownloadTest, StatusLinesOfBothVariants)
{
    server.route(QStringLiteral("/f"), Reply { 200, "OK", QByteArray(200, 'f') });
    QStringList statuses;
    QObject::connect(&waiter, &DownloadWaiter::statusChanged, [&](const QString &s) { statuses << s; });
    ASSERT_TRUE(get(server.url(QStringLiteral("/f"))));
    // The default variant emits "Idle" first and then reports progress as "( received / total )
    // byte". A 200-byte body therefore produces "( 200 / 200 )".
    EXPECT_EQ(statuses.value(0), QStringLiteral("Idle"));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Downloading: ( 200 / 200 ) byte")))
        << statuses.join('|').toStdString();

    // A second waiter on the same client, using UpdaterVariant, reports the same body as "200
    // bytes".
    DownloadWaiter updater(&client, TDownloadThread::UpdaterVariant);
    statuses.clear();
    QObject::connect(&updater, &DownloadWaiter::statusChanged, [&](const QString &s) { statuses << s; });
    ASSERT_TRUE(updater.Request(TDownloadThread::GetText, server.url(QStringLiteral("/f"))));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Downloading: 200 bytes")));
}

TEST_F(DownloadTest, ProxyReceivesTheWholeAddress)
{
    LoopbackServer proxy;
    // A client talking to an HTTP proxy puts the full address in the request line. answer() takes
    // the second word of that line as the path, so the route key is the whole URL.
    proxy.route(QStringLiteral("http://movies.example/page"), Reply { 200, "OK", "via proxy" });
    client.setProxy(DownloadProxy { true, QStringLiteral("127.0.0.1"), proxy.port(), {}, {} });
    ASSERT_TRUE(get(QUrl(QStringLiteral("http://movies.example/page")))) << waiter.LastFailure.toStdString();
    EXPECT_EQ(waiter.WaitResult, "via proxy");
}

} // namespace
