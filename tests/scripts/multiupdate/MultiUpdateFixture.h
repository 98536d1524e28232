/*
 * Test fixture that builds a temporary catalog of six movies and a batch walk over them, with the
 * loopback server answering in place of the web site. SetUp creates the catalog file, adds the
 * movies, writes the Walk script, and builds a TMultiUpdate on the session with download limits,
 * folders and an address rewriter that sends the test host to the server. Its fallback handler
 * serves the `pages` and `pictures` tables and logs every path in `requests`. A test fills those
 * tables, or sets `onRequest`, before calling run(). It then reads the results through `stored`
 * and `outcomes`.
 */
#pragma once

// A temporary six-movie catalog, a test script that sets what the loopback
// server's page for each movie says, and the walk over them.
//
// The page of a movie (http://movies.test/<BatchMode>/<title>) holds lines
// "id=value" (SetField), "raise=text" (the script raises) and
// "picture=name" (GetPicture of http://movies.test/pic/name).

#include "catalog/CatalogSession.h"
#include "catalog/Schema.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHeader.h"
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/download/LoopbackServer.h"
#include "scripts/multiupdate/MultiUpdate.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

namespace multiupdatetest {

// Each line of the fetched page is split at its first '='. For "20=7.5", Name is "20" and Value is
// "7.5", so SetField(20, '7.5') runs. A line with no '=' gives P = 0 and an empty Name, so it is
// skipped. An empty page exits before any field is set, which is what an unknown title gets from
// the server.
inline const char *kWalkScript = R"((*
[Infos]
Title=Walk
[Options]
BatchMode=2|2|0=Title|2=Address
*)
program Walk;
var Page, S, Name, Value: string; L: TStringList; I, P: Integer;
begin
  Page := GetPage('http://movies.test/' + IntToStr(GetOption('BatchMode')) + '/' + GetField(fOriginal_Title));
  if Page = '' then Exit;
  L := TStringList.Create;
  try
    L.Text := Page;
    for I := 0 to L.Count - 1 do
    begin
      S := L[I];
      P := Pos('=', S);
      Name := Copy(S, 1, P - 1);
      Value := Copy(S, P + 1, Length(S));
      if Name = 'raise' then
        raise Exception.Create(Value)
      else if Name = 'picture' then
        GetPicture('http://movies.test/pic/' + Value)
      else if Name <> '' then
        SetField(StrToInt(Name), Value);
    end;
  finally
    L.Free;
  end;
end.
)";

// Encodes a 6x4 image of one colour into memory in the given format, for use as a picture reply
// body.
inline QByteArray imageBytes(const char *format, QColor colour = Qt::red)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class WalkFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("Scripts"));
        // `catalogs` is never reset, so a test that calls SetUp again gets a new file
        // (movies1.ovk, then movies2.ovk) rather than reusing the closed one.
        catalogPath = dir.file(QStringLiteral("movies%1.ovk").arg(++catalogs));
        catalog::createCatalogFile(catalogPath);
        session.open(catalogPath);
        // The ids keep this order, so tests address Alpha as ids[0] through Zeta as ids[5].
        for (const char *title : { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" })
            ids << add(QString::fromLatin1(title));
        writeScript(QString::fromLatin1(kWalkScript));
        walk = std::make_unique<scripts::TMultiUpdate>(session, &dialogs);
        DownloadLimits limits;
        limits.idleMs = 3000;
        limits.totalMs = 8000;
        walk->Host().SetLimits(limits);
        scripts::TScriptPlaces places;
        places.ScriptsFolder = dir.path() + QStringLiteral("/Scripts/");
        places.CatalogFile = catalogPath;
        places.PicturesFolder = session.dataModule().PicturesFolder();
        walk->Host().SetPlaces(places);
        // Only addresses on the script's test host are rewritten to the loopback server, keeping
        // their path, so the request log shows paths such as "/2/Alpha". Any other address passes
        // through unchanged.
        walk->Host().AddressRewriter = [this](const QString &address) {
            const QUrl url(address);
            if (url.host() != u"movies.test")
                return address;
            return server.url(url.path()).toString();
        };
        // The last path segment is the title. Picture paths are answered only from `pictures`,
        // else with 404. `onRequest` runs before the page lookup so a test can react to a request.
        // A title with no entry gets 200 with an empty body.
        server.setFallback([this](const QString &path, const QByteArray &) {
            requests << path;
            const QString title = path.section(u'/', -1);
            if (path.startsWith(u"/pic/"))
                return pictures.value(title, testsupport::Reply(404, "Not Found"));
            if (onRequest)
                onRequest(title);
            if (pages.contains(title))
                return pages.value(title);
            return testsupport::Reply(200, "OK", QByteArray());
        });
        // Ticked starts empty and becomes the union of every modifiable field, so by default the
        // walk may write all of them.
        settings.Ticked = catalog::FieldSet {};
        for (int id : scripts::ModifiableFields())
            settings.Ticked = settings.Ticked | catalog::FieldSet { id };
    }
    void TearDown() override
    {
        // The walk was built on the session, so it is destroyed before the session closes.
        walk.reset();
        session.close();
    }
    qint64 add(const QString &title)
    {
        catalog::TMovie movie;
        movie.SetField(catalog::fOriginal_Title, title);
        movie.SetField(catalog::fGenre, QStringLiteral("Old genre"));
        movie.AddDisc()->DISCNAME = title + QStringLiteral(" disc");
        return session.saveMovie(movie, catalog::MovieSaveParts::all());
    }
    void writeScript(const QString &text)
    {
        dir.write(QStringLiteral("Scripts/Walk.rops"), text.toUtf8());
        // The option list mirrors the script header. BatchMode is added only when the text
        // declares it, so a script without it runs with no such option.
        info = std::make_unique<scripts::TScriptInfo>(nullptr);
        info->Path = dir.path() + QStringLiteral("/Scripts/");
        info->FileName = QStringLiteral("Walk.rops");
        info->Properties.Title = QStringLiteral("Walk");
        info->Options.clear();
        if (text.contains(u"BatchMode=")) {
            auto option = std::make_unique<scripts::TScriptOption>();
            scripts::ParseOptionLine(QStringLiteral("BatchMode=2|2|0=Title|2=Address"), *option);
            info->Options.push_back(std::move(option));
        }
    }
    void page(const char *title, const QByteArray &body)
    {
        pages.insert(QString::fromLatin1(title), testsupport::Reply(200, "OK", body));
    }
    // Returns "<gone>" when the movie can no longer be loaded, so a deleted movie is
    // distinguishable from an empty field.
    QString stored(qint64 id, int field)
    {
        catalog::TMovie movie;
        if (!session.loadMovie(id, movie))
            return QStringLiteral("<gone>");
        return movie.Field(field);
    }
    QStringList outcomes() const
    {
        QStringList list;
        for (const scripts::TMultiUpdateMovie &m : walk->Movies())
            list << scripts::TMultiUpdate::OutcomeText(m.Outcome);
        return list;
    }
    scripts::WalkEnd run() { return walk->Run(info.get(), ids, settings); }

    testsupport::TempDir dir;
    QString catalogPath;
    int catalogs = 0;
    catalog::CatalogSession session;
    QList<qint64> ids;
    testsupport::LoopbackServer server;
    QHash<QString, testsupport::Reply> pages, pictures;
    QStringList requests;
    std::function<void(const QString &title)> onRequest;
    scripts::TAutoDialogs dialogs;
    std::unique_ptr<scripts::TScriptInfo> info;
    std::unique_ptr<scripts::TMultiUpdate> walk;
    scripts::TMultiUpdateSettings settings;
};

} // namespace multiupdatetest
