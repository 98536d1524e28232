// The script host through real scripts, with a loopback server standing in
// for web sites.
#include "catalog/FieldIds.h"
#include "scripts/ScriptDialogs.h"
#include "scripts/ScriptHost.h"
#include "scripts/ScriptList.h"
#include "scripts/download/DownloadClient.h"
#include "scripts/download/LoopbackServer.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

using namespace scripts;
using testsupport::LoopbackServer;
using testsupport::Reply;
using testsupport::TempDir;

namespace {

// Holds a small GIF file. The length is passed explicitly because the literal contains NUL bytes,
// which would end it early for a constructor that took only a const char pointer.
const QByteArray
    kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
         "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
         43);

// Encodes a 4x3 red image as PNG in memory, so the host's content checks see a genuine picture
// rather than bytes that merely carry a picture name.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each test gets its own temporary folder, loopback server and host. The host reports through the
// automatic dialogs, whose answers and recorded messages the tests set and read.
class HostTest : public ::testing::Test
{
protected:
    HostTest()
    {
        // Short limits keep the tests quick: a server that never answers is given up after 1.5 s
        // without data, and no request may last beyond 5 s.
        DownloadLimits limits;
        limits.idleMs = 1500;
        limits.totalMs = 5000;
        limits.maxTextBytes = 100'000;
        limits.maxStreamBytes = 100'000;
        host.SetLimits(limits);
        // The trailing slashes matter because tests paste these paths directly in front of file
        // names, as script.Path does below.
        places.ScriptsFolder = dir.path() + "/Scripts/";
        places.PicturesFolder = dir.path() + "/Pictures/";
        // These are the files the confinement tests probe: a.jpg inside Pictures, movies.ovk as
        // the catalog file, and secret.txt inside the temporary folder but outside every place.
        dir.write("Scripts/.keep", "");
        dir.write("Pictures/a.jpg", "x");
        dir.write("secret.txt", "x");
        places.CatalogFile = dir.write("movies.ovk", "x");
        host.SetPlaces(places);
        // Set above the Sleep(4000) of the cancel test, so only Cancel can cut that sleep short.
        host.MaxSleepMs = 5000;
        script.FileName = "Test.rops";
        script.Path = places.ScriptsFolder;
        script.Properties.Title = "Test";
        auto option = std::make_unique<TScriptOption>();
        // Gives the script one option named BatchMode with value 2. The field-rules test reads it
        // back and shows that a name differing only in case is not found and yields -1.
        ParseOptionLine("BatchMode=2|0|0=a|2=b", *option);
        script.Options.push_back(std::move(option));
        // Stored values the scripts read: a title, and two links, each an address and a
        // description separated by a tab and ended by CR LF.
        host.Results().OldValues.SetField(catalog::fOriginal_Title, "Old title");
        host.Results().OldValues.SetField(catalog::fLinks, "http://a/\tIMDb\r\nhttp://b/\tHome\r\n");
    }
    // Compiles and runs a script body; false on a compile or run error.
    bool run(const QString &body, bool showResults = true)
    {
        // A compile error is reported at once through ADD_FAILURE, and the run is skipped.
        if (!host.Load(&script, body)) {
            ADD_FAILURE() << host.LastError().toStdString();
            return false;
        }
        return host.Run(showResults);
    }
    QString url(const QString &path) const { return server.url(path).toString(); }
    QString newValue(int id) { return host.Results().NewValues.Field(id); }

    TempDir dir;
    TScriptPlaces places;
    TIniFile ini;
    TScriptInfo script { &ini };
    TAutoDialogs dialogs;
    Tclass_PScript host { &dialogs };
    LoopbackServer server;
};

// The script lists the search page's links in a pick tree, opens the chosen one and sets fields
// from it. Afterwards the results are merged into a fresh movie.
TEST_F(HostTest, ScrapesAPagePicksAMovieAndTheResultsMergeIntoAMovie)
{
    server.route("/search",
                 Reply(200, "OK", "<li><a href=\"/m1\">One</a></li><li><a href=\"/m2\">Two</a></li>"));
    server.route("/m2", Reply(200, "OK", "<h1>Two &amp; Co</h1>\n<span>7.8/10</span>\n<b>12,345</b>"));
    // Each loop pass deletes through the 'href="' just found (P + 5 characters), so Address is the
    // quoted path and T the anchor text. The next Pos then finds the following anchor, or returns
    // 0 and ends the loop.
    const QString src = QStringLiteral(R"(
var Page, Address, T: string; P: Integer;
begin
  Page := GetPage('%1');
  PickTreeClear;
  PickTreeAdd('Results', '');
  P := Pos('href="', Page);
  while P > 0 do begin
    Delete(Page, 1, P + 5);
    Address := Copy(Page, 1, Pos('"', Page) - 1);
    T := Copy(Page, Pos('>', Page) + 1, Pos('</a>', Page) - Pos('>', Page) - 1);
    PickTreeAdd(T, '%2' + Address);
    P := Pos('href="', Page);
  end;
  if PickTreeExec(Address) then begin
    Page := GetPage(Address);
    T := Copy(Page, Pos('<h1>', Page) + 4, Pos('</h1>', Page) - Pos('<h1>', Page) - 4);
    HTMLDecode(T);
    SetField(fOriginal_Title, T);
    SetField(fRating, FloatToStr(SetRatingFormat(Copy(Page, Pos('<span>', Page) + 6, 10))));
    SetField(fVotes, IntToStr(SetNumberFormat(Copy(Page, Pos('<b>', Page) + 3, 6))));
    SetField(0, '99');
    LinkAct(fLinkAdd, Address, 'imdb');
  end;
end.)")
                            .arg(url("/search"), server.url("").toString());
    // Makes the automatic pick tree return the entry for /m2, the only page routed besides the
    // search.
    dialogs.PickItem = 2;
    ASSERT_TRUE(run(src));
    EXPECT_EQ(dialogs.PickTreeShown, 1);
    EXPECT_EQ(newValue(catalog::fOriginal_Title), "Two & Co");
    // FloatToStr gives a comma as the decimal separator, and SetNumberFormat drops the thousands
    // comma of "12,345".
    EXPECT_EQ(newValue(catalog::fRating), "7,8");
    EXPECT_EQ(newValue(catalog::fVotes), "12345");
    EXPECT_EQ(host.Results().Changed.ids(), (std::vector<int> { 4, 20, 21, 46 }));
    // fLinkAdd replaced the link of the same description (case aside) and moved it to the end.
    EXPECT_EQ(newValue(catalog::fLinks), "http://b/\tHome\r\n" + url("/m2") + "\timdb\r\n");
    EXPECT_EQ(host.Results().ViewPageAddress(), url("/m2"));

    catalog::TMovie movie;
    movie.SetField(catalog::fDirector, "Kept");
    bool picture = true;
    // MergeResults writes the results into the movie and returns the merged ids. Fields the script
    // did not touch, such as the director, keep their values, and with no picture fetched the
    // picture flag is cleared.
    EXPECT_EQ(MergeResults(host.Results(), movie, &picture), (QList<int> { 4, 20, 21, 46 }));
    EXPECT_FALSE(picture);
    EXPECT_EQ(movie.Field(catalog::fOriginal_Title), "Two & Co");
    EXPECT_EQ(movie.Field(catalog::fDirector), "Kept");
}

TEST_F(HostTest, FieldRulesOptionsAndPickLists)
{
    // Excluding the director makes SetField on it have no effect and CanSetField return false,
    // which is what lets the script set fGenre to 'rules'.
    script.Fields.Excluded = catalog::FieldSet { catalog::fDirector };
    const QString src = R"(
var S: string;
begin
  SetField(fDirector, 'Nobody');
  SetField(fWriter, GetField(fOriginal_Title) + '/' + GetField(0) + '/' + IntToStr(GetOption('BatchMode'))
    + '/' + IntToStr(GetOption('batchmode')));
  if not CanSetField(fDirector) and CanSetField(0) then SetField(fGenre, 'rules');
  PickListClear;
  PickListAdd('only one');
  if PickListExec('Choose', S) then SetField(fComments, S);
  SetField(fCountry, StringReplace('aXbx', 'x', '-') + StringReplace('aXbx', 'x', '+', [rfReplaceAll])
    + Utf8ToAnsi('Caf' + Chr(233)));
  S := 'keep';
  LinkAct(fLinkGet, S, 'home');
  SetField(fWebsite, S);
  if MessageDlg('Sure?', mtConfirmation, [mbYes, mbNo]) = mrYes then SetField(fYear, '1999');
end.)";
    // Cancel in the results dialog leaves Chosen empty, while NewValues still holds everything the
    // script set, which the checks below read.
    dialogs.ResultsAnswer = 2; // Cancel: nothing chosen
    ASSERT_TRUE(run(src));
    EXPECT_FALSE(host.Results().Changed.contains(catalog::fDirector));
    // GetField(0) gives an empty string, so two slashes meet; 'BatchMode' gives 2 and 'batchmode'
    // gives -1.
    EXPECT_EQ(newValue(catalog::fWriter), "Old title//2/-1");
    EXPECT_EQ(newValue(catalog::fGenre), "rules");
    EXPECT_EQ(newValue(catalog::fComments), "only one");
    // Without flags, StringReplace changed both 'X' and 'x' in 'aXbx', giving 'a-b-'. With
    // [rfReplaceAll] it changed only the lowercase one, giving 'aXb+'.
    EXPECT_EQ(newValue(catalog::fCountry), "a-b-aXb+Caf\xC3\xA9");
    // fLinkGet matched the stored link described 'Home' from the lowercase 'home' and put its
    // address into S, replacing 'keep'.
    EXPECT_EQ(newValue(catalog::fWebsite), "http://b/");
    EXPECT_EQ(newValue(catalog::fYear), "1999");
    EXPECT_EQ(host.Results().Chosen.count(), 0);
}

struct FailureCase
{
    const char *name;
    Reply reply;
    const char *reason; // part of the message the user sees
};

// Each case fails differently: an error status, or a server that never answers and is dropped by
// the 1.5 s idle limit. In every case GetPage returns '', the empty pick tree is not confirmed,
// and exactly one message is shown.
TEST_F(HostTest, FailedRequestsGiveEmptyPagesAndNameTheSiteAndReason)
{
    Reply hang;
    hang.hang = true;
    const FailureCase cases[] = {
        { "notfound", Reply(404, "Not Found", "gone"), "404" },
        { "error", Reply(500, "Internal Server Error", "x"), "500" },
        { "silent", hang, "" },
    };
    for (const auto &c : cases) {
        server.route(QString("/") + c.name, c.reply);
        dialogs.Messages.clear();
        const QString src = QStringLiteral("var A: string; begin if GetPage('%1') = '' then "
                                           "if not PickTreeExec(A) then SetField(fGenre, ''); end.")
                                .arg(url(QString("/") + c.name));
        ASSERT_TRUE(run(src)) << c.name;
        // Checked with ASSERT_GE first so that Messages.first() below is never read from an empty
        // list; ASSERT_EQ then prints all messages if there are several.
        ASSERT_GE(dialogs.Messages.size(), 1) << c.name;
        ASSERT_EQ(dialogs.Messages.size(), 1) << dialogs.Messages.join('|').toStdString();
        EXPECT_TRUE(dialogs.Messages.first().startsWith("No movie found")) << c.name;
        EXPECT_TRUE(dialogs.Messages.first().contains("127.0.0.1")) << dialogs.Messages.first().toStdString();
        // The hanging case expects an empty reason, which every message contains, so only the site
        // is checked for it.
        EXPECT_TRUE(dialogs.Messages.first().contains(c.reason)) << dialogs.Messages.first().toStdString();
        // The one change is fGenre, set to '' after the failure, so results still exist even
        // though the page was empty.
        EXPECT_EQ(host.Results().Changed.count(), 1) << c.name; // results still shown for what was set
    }
}

TEST_F(HostTest, BatchModeKeepsFailuresForTheCallersReport)
{
    server.route("/gone", Reply(404, "Not Found", "gone"));
    // A host built with a second argument shows no message for the failed request. The reason is
    // kept in LastFailure instead, and the script's fallback value still lands in the results.
    Tclass_PScript batch(&dialogs, 4);
    batch.SetPlaces(places);
    ASSERT_TRUE(batch.Load(&script,
                           QStringLiteral("var A: string; begin GetPage('%1'); if not PickTreeExec(A) then "
                                          "SetField(fGenre, 'none'); end.")
                               .arg(url("/gone"))));
    dialogs.Messages.clear();
    ASSERT_TRUE(batch.Run(false));
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join('|').toStdString();
    EXPECT_TRUE(batch.LastFailure().contains("404")) << batch.LastFailure().toStdString();
    EXPECT_EQ(batch.Results().NewValues.Field(catalog::fGenre), "none");
}

TEST_F(HostTest, PagesArriveAsUtf8WhateverTheirCharset)
{
    // The first page declares its charset in the header, the second only in a meta tag; each is
    // converted to UTF-8 by the charset it declares.
    server.route(
        "/latin",
        Reply(200, "OK", "Caf\xE9 \x93q\x94").header("Content-Type", "text/html; charset=ISO-8859-1"));
    server.route("/meta", Reply(200, "OK", "<meta charset=\"windows-1252\">\x80"));
    server.route("/lines", Reply(200, "OK", "a\nb\rc"));
    ASSERT_TRUE(
        run(QStringLiteral("begin SetField(fComments, GetPage('%1')); SetField(fGenre, GetPage('%2')); "
                           "SetField(fCountry, IntToStr(Length(GetPage('%3')))); end.")
                .arg(url("/latin"), url("/meta"), url("/lines"))));
    EXPECT_EQ(newValue(catalog::fComments), "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(newValue(catalog::fGenre), "<meta charset=\"windows-1252\">\xE2\x82\xAC");
    // 'a\nb\rc' is five characters; each lone LF or CR becomes CR LF, which makes seven.
    EXPECT_EQ(newValue(catalog::fCountry), "7"); // CR LF line ends
}

// Non-web schemes raise in GetPage. FileExists answers true only inside the places set up in the
// constructor, and false both for a file outside them and for a path that climbs out of Scripts
// with '..'.
TEST_F(HostTest, OnlyWebAddressesAreRequestedAndFilesStayConfined)
{
    const QString src = QStringLiteral(R"(
begin
  try
    GetPage('file:///etc/passwd');
  except
    SetField(fComments, 'refused');
  end;
  if FileExists('%1Pictures/a.jpg') then SetField(fGenre, 'pictures');
  if FileExists('%1movies.ovk') then SetField(fCountry, 'catalog');
  if not FileExists('%1secret.txt') then SetField(fLanguage, 'outside refused');
  if not FileExists('%1Scripts/../secret.txt') then SetField(fWriter, 'climb refused');
end.)")
                            .arg(dir.path() + "/");
    ASSERT_TRUE(run(src));
    EXPECT_EQ(newValue(catalog::fComments), "refused");
    EXPECT_EQ(newValue(catalog::fGenre), "pictures");
    EXPECT_EQ(newValue(catalog::fCountry), "catalog");
    EXPECT_EQ(newValue(catalog::fLanguage), "outside refused");
    EXPECT_EQ(newValue(catalog::fWriter), "climb refused");

    // Includes are resolved in the Scripts folder. An include that climbs out with '..', or that
    // names an absolute path outside, makes Load fail.
    dir.write("Scripts/Lib.inc", "function Twice(S: string): string; begin Result := S + S; end;");
    EXPECT_TRUE(host.Load(&script, "{$I Lib.inc}\nbegin SetField(fGenre, Twice('a')); end."));
    dir.write("Outside.inc", "procedure X; begin end;");
    EXPECT_FALSE(host.Load(&script, "{$I ../Outside.inc}\nbegin end."));
    EXPECT_FALSE(host.Load(&script, "{$I " + dir.path() + "/Outside.inc}\nbegin end."));
}

struct ConfinementCase
{
    const char *operation;
    const char *path; // relative to the temporary folder
    bool allowed;
};

TEST_F(HostTest, StringListFilesStayInTheirPlaces)
{
    dir.write("Scripts/list.txt", "one\ntwo\n");
    dir.write("Scripts/Lib.inc", "x");
    // A link inside Scripts that points at secret.txt, used to check that neither reading nor
    // writing follows it out of the folder.
    QFile::link(dir.file("secret.txt"), dir.file("Scripts/link.txt"));
    // By the table, reading is allowed in Scripts, Pictures and the catalog file, and writing only
    // in Scripts, not over .rops or .inc files there. A missing file cannot be read, and a '..'
    // climb and the link are refused.
    const ConfinementCase cases[] = {
        { "LoadFromFile", "Scripts/list.txt", true },
        { "LoadFromFile", "Pictures/a.jpg", true },
        { "LoadFromFile", "movies.ovk", true },
        { "LoadFromFile", "secret.txt", false },
        { "LoadFromFile", "Scripts/../secret.txt", false },
        { "LoadFromFile", "Scripts/link.txt", false },
        { "LoadFromFile", "Scripts/none.txt", false },
        { "SaveToFile", "Scripts/out.txt", true },
        { "SaveToFile", "Scripts/list.txt", true },
        { "SaveToFile", "Scripts/Evil.rops", false },
        { "SaveToFile", "Scripts/Lib.inc", false },
        { "SaveToFile", "Scripts/link.txt", false },
        { "SaveToFile", "Pictures/out.txt", false },
        { "SaveToFile", "out.txt", false },
    };
    for (const auto &c : cases) {
        const QString src =
            QStringLiteral("var L: TStringList; begin L := TStringList.Create; L.Add('saved'); "
                           "try L.%1('%2'); SetField(fComments, 'yes' + L.Text); except "
                           "SetField(fComments, 'no'); end; L.Free; end.")
                .arg(c.operation, dir.path() + "/" + c.path);
        ASSERT_TRUE(run(src, false)) << c.path;
        // The script appends L.Text after the call, so 'yes' means the operation returned normally
        // and 'no' means it raised.
        EXPECT_EQ(newValue(catalog::fComments).startsWith("yes"), c.allowed) << c.operation << " " << c.path;
    }
    // SaveToFile writes CR LF line ends. secret.txt still holds 'x', so saving through the link
    // did not reach it.
    EXPECT_EQ(testsupport::readAll(dir.file("Scripts/out.txt")), "saved\r\n");
    EXPECT_EQ(testsupport::readAll(dir.file("secret.txt")), "x");
    EXPECT_FALSE(QFile::exists(dir.file("Scripts/Evil.rops")));
}

// Pictures are judged by their bytes: a PNG without an extension is accepted, and a text body
// named .jpg is rejected. Every accepted picture, the GIF included, ends with the suffix 'png'.
TEST_F(HostTest, PicturesAreClassifiedByContent)
{
    server.route("/p.png", Reply(200, "OK", pngBytes()));
    server.route("/noext", Reply(200, "OK", pngBytes()));
    server.route("/a.gif", Reply(200, "OK", kGif));
    server.route("/junk.jpg", Reply(200, "OK", "not a picture"));
    const struct
    {
        const char *path;
        bool marked;
        const char *suffix;
    } cases[] = { { "/p.png", true, "png" },
                  { "/noext", true, "png" },
                  { "/a.gif", true, "png" },
                  { "/junk.jpg", false, "" } };
    for (const auto &c : cases) {
        ASSERT_TRUE(run(QStringLiteral("begin GetPicture('%1'); end.").arg(url(c.path)))) << c.path;
        EXPECT_EQ(host.Results().Changed.contains(catalog::fPicture), c.marked) << c.path;
        EXPECT_EQ(host.Results().PictureSuffix, c.suffix) << c.path;
        EXPECT_EQ(host.Results().Picture.isNull(), !c.marked) << c.path;
    }
    // Only the picture: one chosen row, and the merge reports the picture.
    catalog::TMovie movie;
    bool picture = false;
    ASSERT_TRUE(run(QStringLiteral("begin GetPicture('%1'); end.").arg(url("/p.png"))));
    EXPECT_EQ(MergeResults(host.Results(), movie, &picture), (QList<int> { catalog::fPicture }));
    EXPECT_TRUE(picture);
    // Not allowed: nothing.
    script.Fields.Picture = false;
    ASSERT_TRUE(run(QStringLiteral("begin GetPicture('%1'); end.").arg(url("/p.png"))));
    EXPECT_EQ(host.Results().Changed.count(), 0);
}

struct CancelCase
{
    const char *name;
    const char *body;
};

// Cancel comes at 400 ms while the run is connecting, mid-body, sleeping or looping. Run must
// return false within 1.4 s, which is below the 1.5 s idle limit and the 4 s sleep, so only Cancel
// can end it in time. The 20 ms ticks show events kept flowing, and fYear, set after the blocking
// step, must never be recorded.
TEST_F(HostTest, CancelStopsTheRunAtAnyMomentAndNothingIsChosen)
{
    Reply hang;
    hang.hang = true;
    server.route("/hang", hang);
    Reply slow(200, "OK", QByteArray(5000, 'x'));
    // Announces 50000 bytes, sends 5000 and stops, so the download stays open mid-body.
    slow.announce = 50000; // the rest never comes
    slow.stall = true;
    server.route("/drip", slow);
    const CancelCase cases[] = {
        { "connecting", "SetField(fGenre, 'x'); GetPage('%1/hang'); SetField(fYear, '1');" },
        { "mid-body", "SetField(fGenre, 'x'); GetPage('%1/drip'); SetField(fYear, '1');" },
        { "sleep", "SetField(fGenre, 'x'); Sleep(4000); SetField(fYear, '1');" },
        { "computing", "SetField(fGenre, 'x'); while True do I := I + 1;" },
    };
    for (const auto &c : cases) {
        const QString src = QStringLiteral("var I: Integer; begin ") +
            QString(c.body).replace("%1", server.url("").toString()) + " end.";
        ASSERT_TRUE(host.Load(&script, src)) << c.name;
        int ticks = 0;
        QTimer ui;
        QObject::connect(&ui, &QTimer::timeout, [&] { ++ticks; });
        ui.start(20);
        QTimer cancel;
        cancel.setSingleShot(true);
        QObject::connect(&cancel, &QTimer::timeout, [&] { host.Cancel(); });
        cancel.start(400);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(host.Run(true)) << c.name;
        EXPECT_LT(clock.elapsed(), 1400) << c.name;
        EXPECT_GE(ticks, 5) << c.name; // the window kept running meanwhile
        EXPECT_FALSE(host.Results().Changed.contains(catalog::fYear)) << c.name;
        EXPECT_EQ(host.Results().Chosen.count(), 0) << c.name;
    }
}

TEST_F(HostTest, CancelInThePickTreeEndsWithoutResults)
{
    // The pick tree callback cancels and returns 0. After that the run must stop without reaching
    // SetField(fYear).
    dialogs.OnPickTree = [&](const TPickTree &, QString &) {
        host.Cancel();
        return 0;
    };
    ASSERT_TRUE(
        host.Load(&script,
                  "var A: string; begin PickTreeAdd('x', 'http://x/'); "
                  "if not PickTreeExec(A) then SetField(fGenre, 'after'); SetField(fYear, '1'); end."));
    EXPECT_FALSE(host.Run(true));
    EXPECT_EQ(host.Results().Chosen.count(), 0);
    EXPECT_FALSE(host.Results().Changed.contains(catalog::fYear));
}

// Messages carry a prefix naming the phase: '[Error]' for compile errors and '[Runtime error]' for
// run errors such as division by zero. Load without source text takes the script from its file,
// and a missing file gives 'File not found:'.
TEST_F(HostTest, CompileAndRuntimeErrorsAreReported)
{
    EXPECT_FALSE(host.Load(&script, "begin Undefined; end."));
    EXPECT_TRUE(dialogs.Messages.last().startsWith("[Error]")) << dialogs.Messages.last().toStdString();
    ASSERT_TRUE(host.Load(&script, "var I: Integer; begin I := 0; I := 1 div I; end."));
    EXPECT_FALSE(host.Run(true));
    EXPECT_TRUE(dialogs.Messages.last().startsWith("[Runtime error]"))
        << dialogs.Messages.last().toStdString();
    script.FileName = "missing.rops";
    EXPECT_FALSE(host.Load(&script));
    EXPECT_TRUE(dialogs.Messages.last().startsWith("File not found:"));
}

TEST_F(HostTest, PickTreeOrderCountAndIndexes)
{
    // The loop runs from 0 to PickTreeCount + 1, so the six expected entries mean a count of four.
    // Index 0 and the index past the last give ''. The loose item stays first, the 'Movies'
    // heading gives '' because it has no address, and the sort puts 'A' before 'b' regardless of
    // case.
    const QString src = R"(
var S: string; I: Integer;
begin
  PickTreeAdd('loose', 'http://l/');
  PickTreeAdd('Movies', '');
  PickTreeAdd('b', 'http://b/');
  PickTreeAdd('A', 'http://a/');
  PickTreeSort;
  for I := 0 to PickTreeCount + 1 do S := S + PickTreeGetItemIndex(I) + ';';
  SetField(fComments, S);
end.)";
    ASSERT_TRUE(run(src, false));
    EXPECT_EQ(newValue(catalog::fComments), ";http://l/;;http://a/;http://b/;;");
}

} // namespace
