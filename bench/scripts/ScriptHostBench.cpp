// The script host end to end: a script compiled, a 1 MB page fetched from a
// loopback server, scraped into 20 fields with a 200-item pick tree, and the
// results merged into a movie; the shipped Wikidata script on a 1 MB entity;
// and the memory of many runs of one host.
#include "catalog/Movie.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <functional>
#include <unistd.h>

namespace {

// Answers every request by the first route whose key its path contains.
class BenchServer
{
public:
    // Listens on the loopback address with no port given, so the system picks a free one and
    // base() reads it back. Each accepted socket gets its own heap buffer, so a request that
    // arrives over several reads is gathered before it is answered.
    BenchServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection in one signal, since several can queue before the
            // slot runs.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                // The socket is the context object, so this slot goes away with the socket. The
                // buffer is freed in the disconnected handler.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // Waits for the blank line that ends the headers. Nothing after it is read, so
                    // a request body is ignored.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    // The request line reads "GET /path?query HTTP/1.1", so the second
                    // space-separated token is the path with its query. value(1) gives an empty
                    // array when there is no such token.
                    const QByteArray path = buffer->split(' ').value(1);
                    QByteArray body = "not found";
                    QByteArray status = "404 Not Found";
                    // Keys are substring matches tried in list order, and the first hit wins, so a
                    // key listed earlier can shadow a later one that also occurs in the path.
                    for (const auto &[key, reply] : routes)
                        if (path.contains(key)) {
                            body = reply;
                            status = "200 OK";
                            break;
                        }
                    // Content-Length together with Connection: close lets the client read the body
                    // without chunking. Every reply is labelled text/html, whatever the body
                    // holds.
                    socket->write("HTTP/1.1 " + status +
                                  "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    // One reply per connection, so each fetch the script makes opens a new
                    // connection.
                    socket->disconnectFromHost();
                });
                // The buffer lives until the peer is gone. The socket is deleted later because
                // this handler runs inside one of its own signals.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    socket->deleteLater();
                });
            }
        });
    }
    // Only meaningful after the constructor has started listening, because the port is known only
    // then.
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Pairs of path fragment and reply body. Each benchmark fills this before the script sends any
    // request.
    QList<QPair<QByteArray, QByteArray>> routes;

private:
    QTcpServer m_server;
};

// Builds the search page the scrape script reads. It has 200 hit items for the pick tree and 20
// "f" divs for the field loop, then filler paragraphs until the page reaches 1 MB.
QByteArray recordedPage()
{
    QByteArray page = "<html><head><title>Search</title></head><body><ul>";
    // For example, item 75 links to /movie/75 with the text "Movie &amp; number 75" and the year
    // 1950 + 75 % 70 = 1955.
    for (int i = 0; i < 200; ++i)
        page += "<li class=\"hit\"><a href=\"/movie/" + QByteArray::number(i) + "\">Movie &amp; number " +
            QByteArray::number(i) + "</a> <i>(" + QByteArray::number(1950 + i % 70) + ")</i></li>\n";
    page += "</ul>";
    // Each div mixes tags with &quot; and &eacute; entities, so both HTMLRemoveTags and HTMLDecode
    // have work to do.
    for (int f = 0; f < 20; ++f)
        page += "<div id=\"f" + QByteArray::number(f) + "\"><b>Value</b> &quot;" + QByteArray::number(f) +
            "&quot; &eacute;t&eacute; <span>text</span></div>\n";
    // Filler is added in whole paragraphs, so the page ends a little over 1 MB before the closing
    // tags.
    while (page.size() < 1024 * 1024)
        page +=
            "<p class=\"filler\">Lorem ipsum dolor sit amet, consectetur adipiscing elit &amp; more.</p>\n";
    return page + "</body></html>";
}

const char *const kScrapeScript = R"(
const Fields: array[0..19] of Integer = (4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 22, 24, 44, 45, 15, 21);
var Page, Address, Value, T: string; I, P, E: Integer;
begin
  Page := GetPage(BaseUrl + '/search?q=movie');
  PickTreeClear;
  PickTreeAdd('Results', '');
  P := Pos('<li class="hit"><a href="', Page);
  while P > 0 do begin
    P := P + 25;
    E := PosEx('"', Page, P);
    Address := Copy(Page, P, E - P);
    T := Copy(Page, E + 2, PosEx('</a>', Page, E) - E - 2);
    HTMLDecode(T);
    PickTreeAdd(T, BaseUrl + Address);
    P := PosEx('<li class="hit"><a href="', Page, E);
  end;
  if not PickTreeExec(Address) then Exit;
  for I := 0 to 19 do begin
    P := Pos('<div id="f' + IntToStr(I) + '">', Page);
    E := PosEx('</div>', Page, P);
    Value := Copy(Page, P, E - P);
    HTMLRemoveTags(Value);
    HTMLDecode(Value);
    if Fields[I] = 15 then Value := IntToStr(90 + I);
    if Fields[I] = 21 then Value := IntToStr(1000 + I);
    SetField(Fields[I], Trim(Value));
  end;
end.
)";

// The second field of /proc/self/statm is the count of resident pages, which is scaled by the page
// size. For example, 5000 pages × 4096 / 1024 = 20000 kB. Gives 0 when the file cannot be opened.
size_t residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return size_t(parts.value(1).toLongLong()) * size_t(sysconf(_SC_PAGESIZE)) / 1024;
}

// A fresh host in every iteration, so compiling, fetching, scraping and merging are all timed
// together.
void BM_ScriptRecordedPage1MB(benchmark::State &state)
{
    BenchServer server;
    server.routes = { { "/search", recordedPage() } };
    const QString source = QString::fromLatin1(kScrapeScript).replace("BaseUrl", "'" + server.base() + "'");
    scripts::TAutoDialogs dialogs;
    TIniFile ini;
    // The script info rests on an empty ini object; only its file name is set.
    scripts::TScriptInfo script(&ini);
    script.FileName = QStringLiteral("Bench.rops");
    for (auto _ : state) {
        scripts::Tclass_PScript host(&dialogs);
        // The first failure stops the loop, with the host's error text as the skip reason.
        if (!host.Load(&script, source) || !host.Run(true)) {
            state.SkipWithError(host.LastError().toUtf8().constData());
            break;
        }
        catalog::TMovie movie;
        // The script sets 20 fields, so any other merged count marks the run as skipped instead of
        // timing partial work.
        const auto merged = scripts::MergeResults(host.Results(), movie);
        if (merged.size() != 20) {
            state.SkipWithError("not every field was merged");
            break;
        }
        // Keeps one merged field observable, so the merge cannot be optimised away.
        benchmark::DoNotOptimize(movie.Field(catalog::fDirector));
    }
}
BENCHMARK(BM_ScriptRecordedPage1MB)->Unit(benchmark::kMillisecond);

QByteArray readSource(const char *relative)
{
    // ORVIK_SOURCE_DIR is a string literal, joined at compile time with the fixed separator.
    QFile file(QStringLiteral(ORVIK_SOURCE_DIR "/") + QLatin1String(relative));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The recorded entity, grown to 1 MB by claims the script does not read.
QByteArray bigEntity()
{
    QByteArray entity = readSource("tests/scripts/data/wikidata-Q83495.json");
    QByteArray filler;
    int n = 0;
    // Each claim gets its own key (P90, P91, …), so no key repeats. Each claim ends with a comma
    // because it is inserted ahead of the recorded claims.
    while (filler.size() < 1024 * 1024) {
        filler += "\"P9" + QByteArray::number(n++) +
            "\":[{\"mainsnak\":{\"snaktype\":\"value\",\"property\":\"P9\",\"datavalue\":{\"value\":{"
            "\"entity-type\":"
            "\"item\",\"numeric-id\":1,\"id\":\"Q1\"},\"type\":\"wikibase-entityid\"},\"datatype\":"
            "\"wikibase-item\"},"
            "\"type\":\"statement\",\"qualifiers\":{\"P1\":[{\"datavalue\":{\"value\":\"text "
            "\\u00e9\",\"type\":"
            "\"string\"}}]},\"rank\":\"normal\",\"references\":[{\"hash\":\"abc\",\"snaks\":{}}]}],\n";
    }
    // "\"claims\":{" is 10 characters long, so the filler lands as the first members of claims.
    // Its trailing comma joins it to the recorded ones.
    const qsizetype claims = entity.indexOf("\"claims\":{") + 10;
    entity.insert(claims, filler);
    return entity;
}

// A 300 by 450 solid PNG, served for the script's image requests.
QByteArray png()
{
    QImage image(300, 450, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Loads the shipped script once and times only its runs. Each route stands in for one endpoint the
// script calls, and the entity is the grown 1 MB one.
void BM_WikidataScript1MB(benchmark::State &state)
{
    BenchServer server;
    server.routes = { { "wbsearchentities", readSource("tests/scripts/data/wikidata-search-one.json") },
                      { "EntityData/Q83495.json", bigEntity() },
                      { "wbgetentities", readSource("tests/scripts/data/wikidata-labels.json") },
                      { "page/summary", readSource("tests/scripts/data/wikipedia-summary.json") },
                      { "FilePath", png() } };
    scripts::TScriptList list { QString() }; // the catalogue stays in memory
    scripts::TScriptInfo *script =
        list.Add(QStringLiteral(ORVIK_SOURCE_DIR "/resources/app/Scripts/Wikidata.rops"));
    if (!script) {
        state.SkipWithError("Wikidata.rops not found");
        return;
    }
    scripts::TAutoDialogs dialogs;
    scripts::Tclass_PScript host(&dialogs);
    scripts::TScriptPlaces places;
    places.ScriptsFolder = QStringLiteral(ORVIK_SOURCE_DIR "/resources/app/Scripts/");
    host.SetPlaces(places);
    const QString base = server.base();
    host.AddressRewriter = [base](const QString &address) {
        const QUrl url(address);
        QString mapped = base + QLatin1Char('/') + url.host() + url.path(QUrl::FullyEncoded);
        if (url.hasQuery())
            mapped += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
        return mapped;
    };
    // Gives the script a title to search for, as the movie's old value.
    host.Results().OldValues.SetField(catalog::fOriginal_Title, QStringLiteral("The Matrix"));
    if (!host.Load(script)) {
        state.SkipWithError(host.LastError().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        // An empty cast means the chain of requests stopped short, so the run counts as failed and
        // is not timed.
        if (!host.Run(true) || host.Results().NewValues.Field(catalog::fCast).isEmpty()) {
            state.SkipWithError("the script found nothing");
            break;
        }
    }
}
BENCHMARK(BM_WikidataScript1MB)->Unit(benchmark::kMillisecond);

// Resident memory after run 100 against run 10 of one host (kB).
void BM_HostRuns100(benchmark::State &state)
{
    BenchServer server;
    server.routes = { { "/search", recordedPage() } };
    const QString source = QString::fromLatin1(kScrapeScript).replace("BaseUrl", "'" + server.base() + "'");
    scripts::TAutoDialogs dialogs;
    TIniFile ini;
    scripts::TScriptInfo script(&ini);
    script.FileName = QStringLiteral("Bench.rops");
    // A single iteration runs load and run 100 times on one host. The reading after run 10 is the
    // baseline, so first-use allocations stay out of the growth.
    for (auto _ : state) {
        scripts::Tclass_PScript host(&dialogs);
        size_t at10 = 0;
        for (int run = 1; run <= 100; ++run) {
            if (!host.Load(&script, source) || !host.Run(true)) {
                state.SkipWithError(host.LastError().toUtf8().constData());
                return;
            }
            if (run == 10)
                at10 = residentKb();
        }
        // A signed difference: a negative value means resident memory shrank between run 10 and
        // run 100.
        state.counters["growth_kB_run10_to_100"] = double(residentKb()) - double(at10);
    }
}
// Iterations(1), because the inner loop already repeats 100 times and the counter holds a single
// measurement.
BENCHMARK(BM_HostRuns100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
