// The multi update over a temporary six-movie catalog with the loopback
// server standing in for the web site.
#include "MultiUpdateFixture.h"
#include "catalog/FieldIds.h"
#include "scripts/multiupdate/MultiUpdateCommand.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>
#include <QTimer>

using namespace scripts;
using namespace multiupdatetest;
using testsupport::Reply;

namespace {

// The length 43 is given explicitly because the literal holds zero bytes, which would otherwise
// end the string early.
const QByteArray
    kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
         "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
         43);

class MultiUpdateTest : public WalkFixture
{
protected:
    // One page per movie: updated, nothing set, not found, raises after
    // setting a genre, a rating that is no number (never taken), a picture.
    void standardPages()
    {
        // Alpha sets director, rating and genre. Beta has no page and so sets nothing. Gamma
        // answers 404. Delta sets a genre and then raises. Epsilon's rating "great" is not a
        // number, but its genre is still written. Zeta sets a director and a picture.
        page("Alpha", "7=Director A\n20=7.5\n11=Drama\n");
        pages.insert("Gamma", Reply(404, "Not Found", "gone"));
        page("Delta", "11=Thriller\nraise=Boom in Delta\n");
        page("Epsilon", "11=Comedy\n20=great\n");
        page("Zeta", "7=Director Z\npicture=z.png\n");
        pictures.insert("z.png", Reply(200, "OK", imageBytes("PNG")));
    }
};

// `resultsAnswer` is what the automatic results dialog answers, and `unticked` lists fields
// removed from Ticked. The expected director, rating and genre values are what is stored after the
// walk; an empty rating means the value from before the walk.
struct WalkCase
{
    const char *name;
    bool showResults;
    int resultsAnswer;
    QList<int> unticked;
    QStringList outcomes;
    QString alphaDirector, alphaRating, alphaGenre, zetaDirector;
    bool zetaPicture;
};

TEST_F(MultiUpdateTest, EachMovieEndsWithItsOutcomeAndOnlyAllowedFieldsAreWritten)
{
    const QStringList standard { "Updated", "Not updated", "Failed", "Failed", "Updated", "Updated" };
    // When the results window is cancelled nothing is written, so movies that would have been
    // Updated end as Not updated, while the two failures stay Failed.
    const QStringList none { "Not updated", "Not updated", "Failed", "Failed", "Not updated", "Not updated" };
    const WalkCase cases[] = {
        { "results window off", false, 1, {}, standard, "Director A", "7,5", "Drama", "Director Z", true },
        { "results window confirmed",
          true,
          1,
          {},
          standard,
          "Director A",
          "7,5",
          "Drama",
          "Director Z",
          true },
        { "results window cancelled", true, 2, {}, none, "", "", "Old genre", "", false },
        { "director and picture unticked",
          false,
          1,
          { catalog::fDirector, catalog::fPicture },
          { "Updated", "Not updated", "Failed", "Failed", "Updated", "Not updated" },
          "",
          "7,5",
          "Drama",
          "",
          false },
    };
    // Each case rebuilds the fixture by hand. The tables and ids are cleared first because SetUp
    // appends movie ids and never empties the page tables.
    for (const WalkCase &c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        pages.clear();
        pictures.clear();
        ids.clear();
        SetUp();
        standardPages();
        // A new movie's stored rating is read before the walk, so Epsilon's untaken rating is
        // compared with whatever the catalog stores by default.
        const QString unrated = stored(ids[4], catalog::fRating);
        settings.ShowResults = c.showResults;
        dialogs.ResultsAnswer = c.resultsAnswer;
        // For each unticked field, Ticked is rebuilt from the current set without that id.
        for (int id : c.unticked) {
            catalog::FieldSet ticked;
            for (int f : settings.Ticked.ids())
                if (f != id)
                    ticked = ticked | catalog::FieldSet { f };
            settings.Ticked = ticked;
        }
        EXPECT_EQ(run(), WalkEnd::Completed);
        EXPECT_EQ(outcomes(), c.outcomes);
        EXPECT_EQ(stored(ids[0], catalog::fDirector), c.alphaDirector);
        EXPECT_EQ(stored(ids[0], catalog::fRating), c.alphaRating.isEmpty() ? unrated : c.alphaRating);
        EXPECT_EQ(stored(ids[0], catalog::fGenre), c.alphaGenre);
        EXPECT_EQ(stored(ids[0], catalog::fOriginal_Title), "Alpha"); // the script did not set it
        EXPECT_EQ(stored(ids[5], catalog::fDirector), c.zetaDirector);
        // A movie whose script raised keeps what it had.
        EXPECT_EQ(stored(ids[3], catalog::fGenre), "Old genre");
        // Epsilon still gets its genre unless the results window was shown and answered other than
        // 1.
        EXPECT_EQ(stored(ids[4], catalog::fGenre),
                  c.showResults && c.resultsAnswer != 1 ? "Old genre" : "Comedy");
        EXPECT_EQ(stored(ids[4], catalog::fRating), unrated);
        const QString picture = stored(ids[5], catalog::fPicture);
        EXPECT_EQ(!picture.isEmpty(), c.zetaPicture) << picture.toStdString();
        if (c.zetaPicture) {
            // Zeta's picture was served as PNG but must be on disk as JPEG under the stored name.
            const QString path = session.dataModule().PicturesFolder() + picture;
            EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
            EXPECT_EQ(QImageReader(path).format(), "jpeg");
        }
        // Discs survive the write.
        catalog::TMovie alpha;
        ASSERT_TRUE(session.loadMovie(ids[0], alpha));
        ASSERT_EQ(alpha.DiscCount(), 1);
        EXPECT_EQ(alpha.Disc(0)->DISCNAME, "Alpha disc");

        // Every movie that is not Updated counts as not updated, so the two totals add up to six.
        const int updated = int(c.outcomes.count("Updated"));
        EXPECT_EQ(walk->UpdatedCount(), updated);
        EXPECT_EQ(walk->NotUpdated().size(), 6 - updated);
        const auto &movies = walk->Movies();
        EXPECT_TRUE(movies[2].Reason.contains("404")) << movies[2].Reason.toStdString();
        EXPECT_TRUE(movies[2].RequestFailed);
        EXPECT_TRUE(movies[3].Reason.contains("Boom in Delta")) << movies[3].Reason.toStdString();
        EXPECT_FALSE(movies[1].Reason.isEmpty());
    }
}

TEST_F(MultiUpdateTest, NothingTickedLeavesEveryMovieUnchanged)
{
    standardPages();
    settings.Ticked = {};
    EXPECT_EQ(run(), WalkEnd::Completed);
    EXPECT_EQ(walk->UpdatedCount(), 0);
    EXPECT_EQ(walk->NotUpdated(), ids);
    for (qint64 id : ids)
        EXPECT_EQ(stored(id, catalog::fGenre), "Old genre");
}

TEST_F(MultiUpdateTest, GifPictureIsStoredAsJpegAndAnExistingFileIsReplacedInPlace)
{
    QDir().mkpath(session.dataModule().PicturesFolder());
    // Alpha already has a picture file of its own, so the new picture must overwrite that file
    // rather than get a new name.
    const QString existing = session.dataModule().PicturesFolder() + "alpha.jpg";
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(imageBytes("JPEG", Qt::blue));
    file.close();
    catalog::TMovie alpha;
    ASSERT_TRUE(session.loadMovie(ids[0], alpha));
    alpha.SetField(catalog::fPicture, "alpha.jpg");
    session.saveMovie(alpha, catalog::MovieSaveParts::all());
    // A stored name leading outside the folder is never reused.
    catalog::TMovie beta;
    ASSERT_TRUE(session.loadMovie(ids[1], beta));
    beta.SetField(catalog::fPicture, "../movies.ovk");
    session.saveMovie(beta, catalog::MovieSaveParts::all());

    page("Alpha", "picture=a.gif\n");
    page("Beta", "picture=a.gif\n");
    pictures.insert("a.gif", Reply(200, "OK", kGif));
    EXPECT_EQ(walk->Run(info.get(), { ids[0], ids[1] }, settings), WalkEnd::Completed);
    EXPECT_EQ(outcomes(), (QStringList { "Updated", "Updated" }));
    EXPECT_EQ(stored(ids[0], catalog::fPicture), "alpha.jpg");
    // The blue 6x4 JPEG has been replaced by the GIF's pixel.
    EXPECT_EQ(QImage(existing).size(), QSize(1, 1)); // replaced by the GIF's pixel
    const QString betaPicture = stored(ids[1], catalog::fPicture);
    EXPECT_NE(betaPicture, "../movies.ovk");
    EXPECT_TRUE(QFileInfo(session.dataModule().PicturesFolder() + betaPicture).isFile());
    EXPECT_GT(QFileInfo(catalogPath).size(), 0);
}

// Alpha gets a director and a picture. The picture write fails, so its director is rolled back
// with it.
TEST_F(MultiUpdateTest, AMovieThatCannotBeWrittenIsRolledBackAndTheWalkGoesOn)
{
    // The picture folder is a file: Zeta's picture cannot be written.
    QDir(session.dataModule().PicturesFolder()).removeRecursively();
    dir.write("Pictures", "not a folder");
    standardPages();
    page("Alpha", "7=Director A\npicture=z.png\n");
    EXPECT_EQ(walk->Run(info.get(), { ids[0], ids[1], ids[5] }, settings), WalkEnd::Completed);
    EXPECT_EQ(outcomes(), (QStringList { "Failed", "Not updated", "Failed" }));
    EXPECT_FALSE(walk->Movies()[0].Reason.isEmpty());
    EXPECT_EQ(stored(ids[0], catalog::fDirector), "");
    EXPECT_EQ(stored(ids[5], catalog::fDirector), "");
    // Failed movies are listed as not updated too.
    EXPECT_EQ(walk->NotUpdated(), (QList<qint64> { ids[0], ids[1], ids[5] }));
}

// The hanging reply never answers Gamma, and the cancel is queued 50 ms after Gamma's request
// arrives. The walk therefore ends on Gamma with Alpha saved and Beta unchanged.
TEST_F(MultiUpdateTest, CancelAtTheThirdKeepsTheFirstTwoAndTheNextUpdateRunsAgain)
{
    standardPages();
    Reply hang;
    hang.hang = true;
    pages.insert("Gamma", hang);
    onRequest = [this](const QString &title) {
        if (title == "Gamma")
            QTimer::singleShot(50, walk.get(), [this] { walk->Cancel(); });
    };
    EXPECT_EQ(run(), WalkEnd::Cancelled);
    EXPECT_EQ(outcomes(), (QStringList { "Updated", "Not updated", "Canceled" }));
    EXPECT_EQ(stored(ids[0], catalog::fDirector), "Director A");

    // The next Update starts afresh (a cancel is not remembered).
    onRequest = {};
    page("Gamma", "7=Director G\n");
    requests.clear();
    EXPECT_EQ(run(), WalkEnd::Completed);
    EXPECT_EQ(walk->Movies().size(), 6u);
    EXPECT_EQ(stored(ids[2], catalog::fDirector), "Director G");
}

// Answer 3 from the results window aborts at the first movie. Only Alpha's page was requested and
// nothing was written.
TEST_F(MultiUpdateTest, AbortInTheResultsWindowEndsTheWalk)
{
    standardPages();
    settings.ShowResults = true;
    dialogs.ResultsAnswer = 3;
    EXPECT_EQ(run(), WalkEnd::Aborted);
    ASSERT_EQ(walk->Movies().size(), 1u);
    EXPECT_EQ(walk->Movies()[0].Outcome, MovieOutcome::Cancelled);
    EXPECT_EQ(stored(ids[0], catalog::fDirector), "");
    EXPECT_EQ(requests.size(), 1);
}

// After the first movie the walk pauses. 100 ms later the timer counts the requests sent
// meanwhile, which must be none, and resumes. pausedChanged fires once each way.
TEST_F(MultiUpdateTest, PauseWaitsBetweenMoviesUntilResumed)
{
    standardPages();
    QList<bool> heard;
    int requestsWhilePaused = -1;
    QObject::connect(walk.get(), &TMultiUpdate::pausedChanged, [&](bool paused) { heard << paused; });
    QObject::connect(walk.get(), &TMultiUpdate::movieDone, [&](int index, const TMultiUpdateMovie &) {
        if (index != 0)
            return;
        walk->Pause();
        const qsizetype before = requests.size();
        QTimer::singleShot(100, walk.get(), [&, before] {
            requestsWhilePaused = int(requests.size() - before);
            EXPECT_TRUE(walk->Paused());
            walk->Resume();
        });
    });
    EXPECT_EQ(run(), WalkEnd::Completed);
    EXPECT_EQ(requestsWhilePaused, 0);
    EXPECT_EQ(heard, (QList<bool> { true, false }));
    EXPECT_EQ(walk->Movies().size(), 6u);
}

// Gamma's 404 is the first failure, so the walk stops there with three outcomes.
TEST_F(MultiUpdateTest, StopAtTheFirstFailure)
{
    standardPages();
    settings.StopAtFirstFailure = true;
    EXPECT_EQ(run(), WalkEnd::Stopped);
    EXPECT_EQ(outcomes(), (QStringList { "Updated", "Not updated", "Failed" }));
}

// Every page answers 404. The walk is paused while the question is asked. Answering true goes on,
// while answering false ends the walk as Cancelled after three movies.
TEST_F(MultiUpdateTest, ThreeRequestFailuresInARowAsk)
{
    for (const char *title : { "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta" })
        pages.insert(title, Reply(404, "Not Found", "gone"));
    QStringList asked;
    bool answer = true;
    walk->AskAfterRequestFailures = [&](const QString &reason) {
        asked << reason;
        EXPECT_TRUE(walk->Paused());
        return answer;
    };
    EXPECT_EQ(run(), WalkEnd::Completed);
    ASSERT_EQ(asked.size(), 1); // after the third; the sixth is the last movie
    EXPECT_TRUE(asked[0].contains("404")) << asked[0].toStdString();

    asked.clear();
    answer = false;
    EXPECT_EQ(run(), WalkEnd::Cancelled);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(walk->Movies().size(), 3u);
}

// The script sets a genre and then loops forever. Cancel after 300 ms must end the run, and the
// unsaved genre stays "Old genre".
TEST_F(MultiUpdateTest, CancelStopsAScriptThatNeverEnds)
{
    writeScript("(*\n[Infos]\n*)\nbegin\n  SetField(fGenre, 'x');\n  while True do ;\nend.\n");
    QTimer::singleShot(300, walk.get(), [this] { walk->Cancel(); });
    EXPECT_EQ(run(), WalkEnd::Cancelled);
    ASSERT_EQ(walk->Movies().size(), 1u);
    EXPECT_EQ(walk->Movies()[0].Outcome, MovieOutcome::Cancelled);
    EXPECT_EQ(stored(ids[0], catalog::fGenre), "Old genre");
}

// No pages are set, so every movie gets an empty page and calls ShowMessage. Without the results
// window no dialog is shown, and the text becomes the movie's Reason.
TEST_F(MultiUpdateTest, UnattendedMessagesOfAScriptBecomeTheMoviesReason)
{
    QString text = QString::fromLatin1(kWalkScript);
    text.replace(
        "  if Page = '' then Exit;",
        "  if Page = '' then begin ShowMessage('No key for ' + GetField(fOriginal_Title)); Exit; end;");
    writeScript(text);
    EXPECT_EQ(walk->Run(info.get(), { ids[0], ids[1] }, settings), WalkEnd::Completed);
    EXPECT_TRUE(dialogs.Messages.isEmpty()) << dialogs.Messages.join('|').toStdString();
    ASSERT_EQ(walk->Movies().size(), 2u);
    EXPECT_TRUE(walk->Movies()[0].Reason.startsWith("No key for Alpha"))
        << walk->Movies()[0].Reason.toStdString();
    // With the results window the user is there: the box shows.
    settings.ShowResults = true;
    EXPECT_EQ(walk->Run(info.get(), { ids[0] }, settings), WalkEnd::Completed);
    EXPECT_EQ(dialogs.Messages, QStringList { "No key for Alpha" });
}

// The missing ';' after SetField makes compiling fail. The walk then ends before any movie is
// tried or requested.
TEST_F(MultiUpdateTest, ScriptCompilesOnceAndACompileErrorRunsNothing)
{
    writeScript("(*\n[Infos]\n*)\nbegin\n  SetField(fGenre, 'x')\n  oops;\nend.\n");
    EXPECT_EQ(run(), WalkEnd::CompileError);
    EXPECT_FALSE(walk->CompileError().isEmpty());
    EXPECT_TRUE(walk->Movies().empty());
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(dialogs.Messages.isEmpty()); // the window shows the one message
}

// The request paths show the option value the script saw: 0 by title, 2 by website, and -1 once
// the script no longer declares BatchMode.
TEST_F(MultiUpdateTest, BatchModeIsSetOnlyWhenTheScriptDeclaresIt)
{
    settings.ByWebsite = false;
    EXPECT_EQ(walk->Run(info.get(), { ids[0] }, settings), WalkEnd::Completed);
    settings.ByWebsite = true;
    EXPECT_EQ(walk->Run(info.get(), { ids[0] }, settings), WalkEnd::Completed);
    QString text = QString::fromLatin1(kWalkScript);
    text.replace("BatchMode=2|2|0=Title|2=Address", "");
    writeScript(text);
    EXPECT_EQ(walk->Run(info.get(), { ids[0] }, settings), WalkEnd::Completed);
    EXPECT_EQ(requests, (QStringList { "/0/Alpha", "/2/Alpha", "/-1/Alpha" }));
}

// Beta is deleted after Alpha finishes. It is reported as Gone, left out of NotUpdated, and the
// walk still reaches Zeta.
TEST_F(MultiUpdateTest, AMovieDeletedDuringTheWalkIsSkipped)
{
    standardPages();
    QObject::connect(walk.get(), &TMultiUpdate::movieDone, [&](int index, const TMultiUpdateMovie &) {
        if (index == 0)
            session.deleteMovies({ ids[1] });
    });
    EXPECT_EQ(run(), WalkEnd::Completed);
    EXPECT_EQ(walk->Movies()[1].Outcome, MovieOutcome::Gone);
    EXPECT_FALSE(walk->NotUpdated().contains(ids[1]));
    EXPECT_EQ(stored(ids[5], catalog::fDirector), "Director Z");
}

// Alpha, Epsilon and Zeta are the updated movies. They arrive together in one moviesChanged
// signal, in walk order.
TEST_F(MultiUpdateTest, AllChangesReachTheListAsOneAnnouncement)
{
    standardPages();
    QList<QList<qint64>> heard;
    QObject::connect(&session, &catalog::CatalogSession::moviesChanged,
                     [&](const QList<qint64> &changed) { heard << changed; });
    EXPECT_EQ(run(), WalkEnd::Completed);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0], (QList<qint64> { ids[0], ids[4], ids[5] }));
}

// The command line runs the same walk without a window.
TEST_F(MultiUpdateTest, CommandLineWalksTheCatalog)
{
    // The copied script points straight at the loopback server, so the command needs no address
    // rewriting.
    standardPages();
    QString text = QString::fromLatin1(kWalkScript);
    text.replace("http://movies.test/", server.url("/").toString());
    dir.write("Scripts/Cli.rops", text.toUtf8());
    const auto cli = [&](const QStringList &args, QString *output = nullptr) {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        const int code = RunMultiUpdateCommand(args, dir.path(), out, err);
        if (output)
            *output = outText;
        return code;
    };
    QString output;
    // Output is one tab-separated line per movie (id, outcome, title, reason) and a summary line,
    // with exit code 0. Genre and Rating are excluded, so only Alpha's director changes.
    EXPECT_EQ(cli({ catalogPath, "Cli.rops", "--ids", QString("%1,%2,%3").arg(ids[0]).arg(ids[1]).arg(ids[2]),
                    "--exclude", "Genre|Rating" },
                  &output),
              0);
    const QStringList lines = output.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << output.toStdString();
    EXPECT_EQ(lines[0], QString("%1\tupdated\tAlpha\t").arg(ids[0]));
    EXPECT_TRUE(lines[1].startsWith(QString("%1\tnot-updated\tBeta\t").arg(ids[1])));
    EXPECT_TRUE(lines[2].startsWith(QString("%1\tfailed\tGamma\t").arg(ids[2])));
    EXPECT_EQ(lines[3], "Updated 1 / 3");
    EXPECT_EQ(stored(ids[0], catalog::fDirector), "Director A");
    EXPECT_EQ(stored(ids[0], catalog::fGenre), "Old genre"); // excluded
    EXPECT_EQ(requests.first(), "/2/Alpha");

    // Stopping at Gamma's failure exits with 1, and --by-title makes the last request "/0/Gamma".
    // A missing script name or unreadable ids exit with 2, and a catalog that does not exist exits
    // with 1.
    EXPECT_EQ(cli({ catalogPath, "Cli.rops", "--stop-at-failure", "--by-title" }), 1);
    EXPECT_EQ(requests.last(), "/0/Gamma");
    EXPECT_EQ(cli({ catalogPath }), 2);
    EXPECT_EQ(cli({ catalogPath, "Cli.rops", "--ids", "x" }), 2);
    EXPECT_EQ(cli({ dir.file("none.ovk"), "Cli.rops" }), 1);
}

} // namespace
