// The multi update over generated catalogs with pages from a loopback
// server (results window off), its memory over 1,000 movies, and the
// top-250 list matched against 100,000 movies.
#include "catalog/CatalogGenerator.h"
#include "catalog/CatalogSession.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/multiupdate/MultiUpdate.h"
#include "scripts/multiupdate/Top250List.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <unistd.h>

namespace {

// Answers every request with a recorded movie page of about 60 kB.
class PageServer
{
public:
    // One page is built at construction, then the server listens on a loopback port the system
    // picks; every connection gets that same page.
    PageServer()
    {
        QByteArray page = "<html><body>\n";
        // Each pair becomes an "id=value" line near the top of the page; these are the lines
        // kScript hands to SetField.
        const char *fields[][2] = { { "7", "Some Director" },  { "8", "A Writer, Another Writer" },
                                    { "10", "1999" },          { "11", "Drama, Thriller" },
                                    { "12", "A long plot. " }, { "16", "USA" },
                                    { "20", "7.5" },           { "21", "123,456" },
                                    { "14", "Actor (Role)" },  { "22", "https://example.org/title/1/" } };
        for (const auto &f : fields)
            page += QByteArray(f[0]) + '=' + f[1] + '\n';
        // Filler is added until the page is at least 60 × 1024 = 61,440 bytes; a filler line's
        // first '=' is at position 9, so the script's P < 4 test passes over it.
        while (page.size() < 60 * 1024)
            page += "<p class=\"filler\">Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>\n";
        m_page = page;
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection, since one newConnection signal can stand for
            // several.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Each connection gets its own heap buffer, shared by its two handlers and deleted
                // on disconnect.
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    // The request is only read up to the blank line after its headers; no body is
                    // waited for.
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                        QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n" + m_page);
                    // disconnectFromHost lets the pending response finish writing before the
                    // socket closes.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
                    delete buffer;
                    // deleteLater, because this runs inside a signal of the socket itself.
                    socket->deleteLater();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QByteArray m_page;
};

// Reads the page's "id=value" lines (the lines of a scraper are fewer but
// its string work is alike).
const char *const kScript = R"(
var Page, S: string; L: TStringList; I, P: Integer;
begin
  Page := GetPage('http://movies.test/' + GetField(fOriginal_Title));
  L := TStringList.Create;
  try
    L.Text := Page;
    for I := 0 to L.Count - 1 do
    begin
      S := L[I];
      P := Pos('=', S);
      if (P > 1) and (P < 4) then
        SetField(StrToInt(Copy(S, 1, P - 1)), Copy(S, P + 1, Length(S)));
    end;
  finally
    L.Free;
  end;
end.
)";

// The second field of /proc/self/statm is resident pages; e.g. 25,000 pages × 4,096 bytes / 1,024
// = 100,000 kB. An unreadable file gives 0.
size_t residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = statm.readAll().split(' ');
    return size_t(parts.value(1).toLongLong()) * size_t(sysconf(_SC_PAGESIZE)) / 1024;
}

// Members are destroyed in reverse order, so walk goes before dialogs and session, which it was
// given.
struct Walk
{
    explicit Walk(int movies)
    {
        QFile script(dir.filePath(QStringLiteral("Bench.rops")));
        script.open(QIODevice::WriteOnly);
        script.write(kScript);
        script.close();
        // The folder ends with a slash and the file name is kept apart from it.
        info.Path = dir.path() + u'/';
        info.FileName = QStringLiteral("Bench.rops");
        const QString path = dir.filePath(QStringLiteral("bench.ovk"));
        catalog::generateCatalogFile(path, movies);
        session.open(path);
        walk = std::make_unique<scripts::TMultiUpdate>(session, &dialogs);
        walk->Host().AddressRewriter = [this](const QString &address) {
            return server.base() + QUrl(address).path();
        };
        // Ticked ends up as the union of every modifiable field.
        for (int id : scripts::ModifiableFields())
            settings.Ticked = settings.Ticked | catalog::FieldSet { id };
        catalog::SqlStatement st =
            session.dataModule().Connection().prepare(QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE"));
        // Every movie id in the catalog is collected, and each run walks all of them.
        while (st.step())
            ids << st.int64(0);
    }
    QTemporaryDir dir;
    PageServer server;
    catalog::CatalogSession session;
    scripts::TAutoDialogs dialogs;
    scripts::TScriptInfo info { nullptr };
    std::unique_ptr<scripts::TMultiUpdate> walk;
    scripts::TMultiUpdateSettings settings;
    QList<qint64> ids;
};

void BM_MultiUpdate100(benchmark::State &state)
{
    Walk walk(100);
    for (auto _ : state) {
        // Each iteration is one full walk over all 100 movies; a walk that does not complete or
        // updates any other count is reported as an error.
        const scripts::WalkEnd end = walk.walk->Run(&walk.info, walk.ids, walk.settings);
        if (end != scripts::WalkEnd::Completed || walk.walk->UpdatedCount() != 100)
            state.SkipWithError("the walk did not update every movie");
    }
}
BENCHMARK(BM_MultiUpdate100)->Unit(benchmark::kMillisecond)->Iterations(3);

// Resident memory from the 100th to the 1,000th movie of one walk.
void BM_MultiUpdate1000Memory(benchmark::State &state)
{
    Walk walk(1000);
    size_t at100 = 0, at1000 = 0;
    // movieDone counts from 0, so index 99 is the 100th movie and 999 the 1,000th; if a walk stops
    // earlier the matching reading stays 0.
    QObject::connect(walk.walk.get(), &scripts::TMultiUpdate::movieDone, [&](int index, const auto &) {
        if (index == 99)
            at100 = residentKb();
        if (index == 999)
            at1000 = residentKb();
    });
    for (auto _ : state)
        walk.walk->Run(&walk.info, walk.ids, walk.settings);
    // Taken as doubles so that a drop in resident memory shows as a negative number.
    state.counters["growth_kB_movie100_to_1000"] = double(at1000) - double(at100);
    state.counters["updated"] = walk.walk->UpdatedCount();
}
BENCHMARK(BM_MultiUpdate1000Memory)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 250-line list against 100,000 movies.
void BM_Top250Read100k(benchmark::State &state)
{
    // Static, so the 100,000-movie catalog is generated once per process and reused if the
    // benchmark runs again.
    static QTemporaryDir dir;
    const QString catalogPath = dir.filePath(QStringLiteral("top250.ovk"));
    if (!QFile::exists(catalogPath))
        catalog::generateCatalogFile(catalogPath, 100000);
    catalog::CatalogSession session;
    session.open(catalogPath, false, true);
    // Half the list's titles are in the catalog.
    QByteArray list;
    catalog::SqlStatement st = session.dataModule().Connection().prepare(
        QStringLiteral("SELECT ORIGINAL_TITLE FROM ARCHIVE ORDER BY ARCHIVEID LIMIT 125"));
    int n = 0;
    while (st.step()) {
        const QByteArray k = QByteArray::number(++n);
        // Each line has five tab-separated fields; these 125 lines carry titles read from the
        // catalog, with " (1999)" added.
        list += k + "\t9.0\t" + st.text(0).toUtf8() + " (1999)\t12345\thttps://example.org/" + k + "/\n";
    }
    while (n < 250) {
        const QByteArray k = QByteArray::number(++n);
        list += k + "\t8.0\tNo Such Film " + k + "\t100\t\n";
    }
    QFile file(dir.filePath(QStringLiteral("Imdb250List.txt")));
    file.open(QIODevice::WriteOnly);
    file.write(list);
    file.close();
    int found = 0;
    for (auto _ : state)
        found = scripts::ReadTop250List(file.fileName(), &session.dataModule().Connection()).Found;
    // From the last read; every iteration reads the same file against the same catalog.
    state.counters["found"] = found;
}
BENCHMARK(BM_Top250Read100k)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
