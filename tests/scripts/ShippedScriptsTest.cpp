// The two shipped information scripts against recorded replies of their web
// services, served by the loopback server.
#include "catalog/FieldIds.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/download/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

using namespace scripts;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::TempDir;

namespace {

// Reads a recorded reply from tests/scripts/data in the source tree.
QByteArray fixture(const char *name)
{
    return testsupport::readAll(testsupport::sourcePath(QStringLiteral("tests/scripts/data/") + name));
}

// A real 8x12 PNG, so the poster passes the host's picture checks.
QByteArray pngBytes()
{
    QImage image(8, 12, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sends a body as JSON declared UTF-8.
Reply json(const QByteArray &body)
{
    return Reply(200, "OK", body).header("Content-Type", "application/json; charset=utf-8");
}

// One case: which reply answers a request whose path holds a key.
struct Route
{
    // Matched as a substring of the full request path, query included; the first route that
    // matches wins.
    const char *contains;
    Reply reply;
};

// Runs the shipped scripts from the source tree with every request rewritten to the loopback
// server. There, routes answer from recorded fixtures, and each requested path is logged.
class ShippedScriptsTest : public ::testing::Test
{
protected:
    ShippedScriptsTest()
    {
        DownloadLimits limits;
        // Short limits, so a silent server is dropped after one second without data.
        limits.idleMs = 1000;
        limits.totalMs = 4000;
        host.SetLimits(limits);
        TScriptPlaces places;
        // Points at the shipped scripts folder, whose path also appears in the message that tells
        // where to put the key.
        places.ScriptsFolder = testsupport::sourcePath("resources/app/Scripts") + "/";
        host.SetPlaces(places);
        // https://www.wikidata.org/w/api.php?... -> http://127.0.0.1:port/www.wikidata.org/w/api.php?...
        host.AddressRewriter = [this](const QString &address) {
            const QUrl url(address);
            QString mapped =
                server.url(QLatin1Char('/') + url.host() + url.path(QUrl::FullyEncoded)).toString();
            if (url.hasQuery())
                mapped += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
            return mapped;
        };
        // Reads routes at request time, so a test may replace them between runs. The first route
        // whose key the path contains answers; otherwise the reply is a 404.
        server.setFallback([this](const QString &path, const QByteArray &) {
            requests << path;
            for (const Route &r : routes)
                if (path.contains(QLatin1String(r.contains)))
                    return r.reply;
            return Reply(404, "Not Found", "no such page");
        });
    }
    TScriptInfo *load(const char *file)
    {
        // Lists one script file, with its settings in an ini in the temporary folder; returns null
        // unless exactly one script was found.
        list = TScriptList::ForFile(dir.file("Scripts.ini"),
                                    testsupport::sourcePath(QStringLiteral("resources/app/Scripts/") + file));
        return list->Count() == 1 ? list->At(0) : nullptr;
    }
    // Runs with results shown, and reports any load or run failure with the host's last error.
    // Tests that need an edited script pass its text as source.
    bool run(TScriptInfo *info, const QString &source = {})
    {
        if (!host.Load(info, source)) {
            ADD_FAILURE() << host.LastError().toStdString();
            return false;
        }
        const bool ok = host.Run(true);
        if (!ok)
            ADD_FAILURE() << host.LastError().toStdString();
        return ok;
    }
    QString value(int id) { return host.Results().NewValues.Field(id); }

    TempDir dir;
    LoopbackServer server;
    TAutoDialogs dialogs;
    Tclass_PScript host { &dialogs };
    std::unique_ptr<TScriptList> list;
    QList<Route> routes;
    QStringList requests;
};

// One search hit leads straight to the entity without a pick tree. Entity data, labels, summary
// and poster all come from fixtures.
TEST_F(ShippedScriptsTest, WikidataOneHitFillsEveryField)
{
    routes = { { "wbsearchentities", json(fixture("wikidata-search-one.json")) },
               { "EntityData/Q83495.json", json(fixture("wikidata-Q83495.json")) },
               { "wbgetentities", json(fixture("wikidata-labels.json")) },
               { "page/summary/The_Matrix", json(fixture("wikipedia-summary.json")) },
               { "FilePath/The_Matrix_Poster.jpg", Reply(200, "OK", pngBytes()) } };
    TScriptInfo *info = load("Wikidata.rops");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Properties.Title, "Wikidata");
    host.Results().OldValues.SetField(catalog::fOriginal_Title, "The Matrix");
    ASSERT_TRUE(run(info));
    EXPECT_EQ(dialogs.PickTreeShown, 0); // one hit: no choice to make
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join('|').toStdString();
    EXPECT_EQ(value(catalog::fOriginal_Title), "The Matrix");
    EXPECT_EQ(value(catalog::fYear), "1999");
    EXPECT_EQ(value(catalog::fRelease_Date), "1999-03-31");
    EXPECT_EQ(value(catalog::fRunning_Time), "136");
    EXPECT_EQ(value(catalog::fDirector), "Lana Wachowski, Lilly Wachowski");
    EXPECT_EQ(value(catalog::fWriter), "Lana Wachowski");
    EXPECT_EQ(value(catalog::fGenre), "science fiction film");
    EXPECT_EQ(value(catalog::fCountry), "United States of America");
    EXPECT_EQ(value(catalog::fCast), "Keanu Reeves (Neo) , Carrie-Anne Moss(Trinity)");
    EXPECT_EQ(value(catalog::fPlot_Original),
              "The Matrix is a 1999 science fiction action film written and directed "
              "by the Wachowskis. It depicts a \"dystopian\" future \xE2\x80\x94 a "
              "simulated reality.");
    EXPECT_EQ(value(catalog::fWebsite), "https://www.wikidata.org/wiki/Q83495");
    EXPECT_TRUE(value(catalog::fLinks).contains("http://www.whatisthematrix.com\tOfficial site"));
    EXPECT_TRUE(host.Results().Changed.contains(catalog::fPicture));
    EXPECT_FALSE(host.Results().Picture.isNull());
    // With results shown, the automatic results dialog keeps every changed field, so Chosen and
    // Changed have the same size.
    EXPECT_EQ(host.Results().Chosen.count(), host.Results().Changed.count());
}

// Only the several-hits case shows a pick tree and ends with a title. An empty hit list, a body
// that is not JSON, an error status and a server that never answers all end in a single 'No movie
// found' message and no title.
TEST_F(ShippedScriptsTest, WikidataSeveralHitsNoneAndBrokenReplies)
{
    Reply silent;
    silent.hang = true;
    const struct
    {
        const char *name;
        Reply search;
        int pickShown;
        const char *message; // start of the one message ("" for none)
        bool title;
    } cases[] = {
        { "several", json(fixture("wikidata-search-many.json")), 1, "", true },
        { "none", json(fixture("wikidata-search-none.json")), 0, "No movie found", false },
        { "not json", Reply(200, "OK", "<html>Service unavailable</html>"), 0, "No movie found", false },
        { "error status", Reply(503, "Service Unavailable", "busy"), 0, "No movie found", false },
        { "silent", silent, 0, "No movie found", false },
    };
    TScriptInfo *info = load("Wikidata.rops");
    ASSERT_NE(info, nullptr);
    host.Results().OldValues.SetField(catalog::fOriginal_Title, "Matrix");
    for (const auto &c : cases) {
        routes = { { "wbsearchentities", c.search },
                   { "EntityData/Q83495.json", json(fixture("wikidata-Q83495.json")) },
                   { "wbgetentities", json(fixture("wikidata-labels.json")) } };
        dialogs.Messages.clear();
        dialogs.PickTreeShown = 0;
        // Reset on each pass so one case's count and messages do not leak into the next. PickItem
        // 2 picks the entry whose entity the routes serve.
        dialogs.PickItem = 2;
        ASSERT_TRUE(run(info)) << c.name;
        EXPECT_EQ(dialogs.PickTreeShown, c.pickShown) << c.name;
        // In this table an empty message means no message at all.
        if (*c.message) {
            ASSERT_EQ(dialogs.Messages.size(), 1) << c.name;
            EXPECT_TRUE(dialogs.Messages[0].startsWith(c.message)) << dialogs.Messages[0].toStdString();
        } else {
            EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join('|').toStdString();
        }
        EXPECT_EQ(value(catalog::fOriginal_Title), c.title ? "The Matrix" : "") << c.name;
    }
}

TEST_F(ShippedScriptsTest, WikidataByStoredAddressSkipsTheSearch)
{
    routes = { { "EntityData/Q83495.json", json(fixture("wikidata-Q83495.json")) },
               { "wbgetentities", json(fixture("wikidata-labels.json")) } };
    TScriptInfo *info = load("Wikidata.rops");
    ASSERT_NE(info, nullptr);
    // With the BatchMode option at 2 and a stored entity link, the script must go straight to the
    // entity; the loop below checks that no search request was made.
    info->FindOption("BatchMode")->Value = 2;
    host.Results().OldValues.SetField(catalog::fLinks, "https://www.wikidata.org/wiki/Q83495\tWikidata\r\n");
    ASSERT_TRUE(run(info));
    EXPECT_EQ(value(catalog::fOriginal_Title), "The Matrix");
    for (const QString &path : requests)
        EXPECT_FALSE(path.contains("wbsearchentities")) << path.toStdString();
}

TEST_F(ShippedScriptsTest, TmdbWithoutKeySaysWhereToPutIt)
{
    // The shipped script carries an empty key. It must say so once, naming the file, before making
    // any request or changing any field.
    TScriptInfo *info = load("TMDb.rops");
    ASSERT_NE(info, nullptr);
    host.Results().OldValues.SetField(catalog::fOriginal_Title, "The Matrix");
    ASSERT_TRUE(run(info));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains("API key")) << dialogs.Messages[0].toStdString();
    EXPECT_TRUE(dialogs.Messages[0].contains("Scripts/TMDb.rops"));
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(host.Results().Changed.count(), 0);
}

TEST_F(ShippedScriptsTest, TmdbWithKey)
{
    TScriptInfo *info = load("TMDb.rops");
    ASSERT_NE(info, nullptr);
    QString source = QString::fromUtf8(testsupport::readAll(info->FullPath()));
    // Asserted first because replace would silently do nothing if the placeholder text changed,
    // and every case would then run without a key.
    ASSERT_TRUE(source.contains("ApiKey = '';"));
    source.replace("ApiKey = '';", "ApiKey = 'test-key';");
    host.Results().OldValues.SetField(catalog::fOriginal_Title, "The Matrix");
    Reply silent;
    silent.hang = true;
    // Unlike the Wikidata table, an empty message here means unchecked. The 401 case may show
    // whatever it shows, while a 200 reply carrying the error body must yield the service's key
    // message.
    const struct
    {
        const char *name;
        Reply search;
        Reply movie;
        int pickShown;
        const char *message;
        const char *title;
    } cases[] = {
        { "one hit", json(fixture("tmdb-search.json")), json(fixture("tmdb-movie.json")), 0, "",
          "The Matrix" },
        { "several", json(fixture("tmdb-search-many.json")), json(fixture("tmdb-movie.json")), 1, "",
          "The Matrix" },
        { "error reply", Reply(401, "Unauthorized", fixture("tmdb-error.json")), Reply(), 0, "", "" },
        { "key refused", json(fixture("tmdb-error.json")), Reply(), 0, "TMDb: Invalid API key", "" },
        { "not json", Reply(200, "OK", "Bad gateway"), Reply(), 0, "No movie found", "" },
        { "silent", silent, Reply(), 0, "No movie found", "" },
    };
    for (const auto &c : cases) {
        // Routes require api_key=test-key in the path, so a request carrying any other key gets
        // the 404 fallback.
        routes = { { "/search/movie?api_key=test-key", c.search },
                   { "/3/movie/603?api_key=test-key", c.movie },
                   { "/t/p/w500/f89U3ADr1oiB1s9GkdPOEpXUk5H.jpg", Reply(200, "OK", pngBytes()) } };
        dialogs.Messages.clear();
        dialogs.PickTreeShown = 0;
        // PickItem 1 picks the entry that leads to movie 603 in the several-hits case.
        dialogs.PickItem = 1;
        ASSERT_TRUE(run(info, source)) << c.name;
        EXPECT_EQ(dialogs.PickTreeShown, c.pickShown) << c.name;
        if (*c.message) {
            ASSERT_FALSE(dialogs.Messages.isEmpty()) << c.name;
            EXPECT_TRUE(dialogs.Messages[0].startsWith(c.message)) << dialogs.Messages[0].toStdString();
        }
        EXPECT_EQ(value(catalog::fOriginal_Title), c.title) << c.name;
    }
    // The last full run's fields.
    routes = { { "/search/movie?api_key=test-key", json(fixture("tmdb-search.json")) },
               { "/3/movie/603?api_key=test-key", json(fixture("tmdb-movie.json")) },
               { "/t/p/w500/f89U3ADr1oiB1s9GkdPOEpXUk5H.jpg", Reply(200, "OK", pngBytes()) } };
    ASSERT_TRUE(run(info, source));
    EXPECT_EQ(value(catalog::fTranslated_Title), "Matrix");
    EXPECT_EQ(value(catalog::fDirector), "Lana Wachowski, Lilly Wachowski");
    EXPECT_EQ(value(catalog::fWriter), "Lana Wachowski");
    EXPECT_EQ(value(catalog::fCast),
              "Keanu Reeves (Thomas A. Anderson / Neo) , Laurence Fishburne(Morpheus)");
    EXPECT_EQ(value(catalog::fGenre), "Action, Science Fiction");
    // The rating comes back with a comma as the decimal separator.
    EXPECT_EQ(value(catalog::fRating), "8,2");
    EXPECT_EQ(value(catalog::fVotes), "24310");
    EXPECT_EQ(value(catalog::fRunning_Time), "136");
    EXPECT_EQ(value(catalog::fWebsite), "https://www.themoviedb.org/movie/603");
    EXPECT_TRUE(host.Results().Changed.contains(catalog::fPicture));
}

} // namespace
