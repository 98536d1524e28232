// The catalog session: what each write announces, and reads that leave
// every other cursor where it was.
#include "catalog/CatalogSession.h"

#include "CatalogFixture.h"
#include "catalog/CatalogError.h"
#include "catalog/FullText.h"

#include <gtest/gtest.h>

using namespace catalog;
using catalogtest::CatalogFiles;

namespace {

// Records every announcement of a session as "kind:ids".
class Announcements
{
public:
    // Each handler appends one line to log in the order the session's signals arrive. The three
    // movie signals log "kind:" followed by their ids. The other four log a bare word.
    explicit Announcements(CatalogSession &s)
    {
        // A factory that turns a kind into a slot for a movie signal. For example, "added" with
        // the list {3, 5} logs "added:3,5", and an empty list logs "added:". Capturing kind by
        // pointer works because every caller passes a string literal.
        const auto ids = [this](const char *kind) {
            return [this, kind](const QList<qint64> &list) {
                QStringList parts;
                for (qint64 id : list)
                    parts << QString::number(id);
                log << QLatin1String(kind) + u':' + parts.join(u',');
            };
        };
        QObject::connect(&s, &CatalogSession::moviesAdded, ids("added"));
        QObject::connect(&s, &CatalogSession::moviesChanged, ids("changed"));
        QObject::connect(&s, &CatalogSession::moviesRemoved, ids("removed"));
        QObject::connect(&s, &CatalogSession::loansChanged, [this] { log << QStringLiteral("loans"); });
        QObject::connect(&s, &CatalogSession::tasksChanged, [this] { log << QStringLiteral("tasks"); });
        QObject::connect(&s, &CatalogSession::catalogOpened, [this] { log << QStringLiteral("opened"); });
        QObject::connect(&s, &CatalogSession::catalogClosed, [this] { log << QStringLiteral("closed"); });
    }
    // Returns everything heard so far and empties the log, so each later check sees only the
    // announcements since the previous take.
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

// The members are built in declaration order: the CatalogFiles base (with its folder), path,
// session, and then heard. So the recorder is connected to a session that already exists.
struct SessionCatalog : CatalogFiles
{
    SessionCatalog()
        : path(newCatalog())
        , heard(session)
    {
        // The open comes after heard is connected, so "opened" is recorded. The take on the next
        // line discards it, so every test starts with an empty log.
        session.open(path);
        heard.take();
    }
    // Saves a new movie with only a title and one disc named "<title> disc". It returns the id
    // that saveMovie gives back. ReadsMoveNoSharedCursor relies on that disc name.
    qint64 add(const QString &title)
    {
        TMovie movie;
        movie.SetField(fOriginal_Title, title);
        movie.AddDisc()->DISCNAME = title + QStringLiteral(" disc");
        return session.saveMovie(movie, MovieSaveParts::all());
    }
    QString path;
    CatalogSession session;
    Announcements heard;
};

QString n(qint64 id)
{
    return QString::number(id);
}

} // namespace

TEST(CatalogSessionTest, EachWriteAnnouncesExactlyItsIds)
{
    SessionCatalog c;
    const qint64 a = c.add(QStringLiteral("Alpha"));
    const qint64 b = c.add(QStringLiteral("Beta"));
    // Two separate saves give two announcements of one id each, in save order.
    EXPECT_EQ(c.heard.take(), (QStringList { u"added:" + n(a), u"added:" + n(b) }));

    TMovie movie;
    ASSERT_TRUE(c.session.loadMovie(a, movie));
    movie.SetField(fYear, QStringLiteral("1999"));
    // Even with no save parts chosen, saving a loaded movie returns its own id and announces it as
    // changed.
    EXPECT_EQ(c.session.saveMovie(movie, MovieSaveParts()), a);
    EXPECT_EQ(c.heard.take(), QStringList { u"changed:" + n(a) });

    // Ids that are no movies are deleted quietly and not announced.
    EXPECT_EQ(c.session.deleteMovies({ b, 9999 }), 1);
    EXPECT_EQ(c.heard.take(), QStringList { u"removed:" + n(b) });

    // An import of two movies: one announcement with both.
    {
        // While the batch object lives, nothing is announced (the log is still empty after two
        // adds). Its end at the closing brace releases the collected announcements.
        SessionBatch batch(c.session);
        const qint64 x = c.add(QStringLiteral("Import 1"));
        const qint64 y = c.add(QStringLiteral("Import 2"));
        EXPECT_TRUE(c.heard.log.isEmpty());
        // x is also named here, but the expected log has x only under "added". Only a appears
        // under "changed".
        c.session.announceMoviesChanged({ x, a });
        // y is added and then deleted inside the batch, so it appears in neither "added" nor
        // "removed". That is why exactly two entries are expected.
        c.session.deleteMovies({ y });
        Q_UNUSED(y);
    }
    const QStringList batch = c.heard.take();
    ASSERT_EQ(batch.size(), 2);
    EXPECT_TRUE(batch[0].startsWith(QLatin1String("added:")));
    EXPECT_EQ(batch[0].count(u','), 0) << "added then deleted in the batch is not told";
    EXPECT_EQ(batch[1], u"changed:" + n(a));
}

TEST(CatalogSessionTest, WritesThroughTheSharedDatasetsAreAnnouncedToo)
{
    SessionCatalog c;
    TMM &mm = c.session.dataModule();
    // ARCHIVE is appended to without an Open call, while BORROWER and TASKS are opened first.
    TDataSet *archive = mm.DatasetByScriptName(QStringLiteral("ARCHIVE"));
    archive->Append();
    archive->FieldByName(QStringLiteral("ORIGINAL_TITLE")).SetValue(QStringLiteral("From a script"));
    archive->Post();
    // After Post the current row is the new one, so CurrentKey gives the id that must appear in
    // both "added" and "removed".
    const qint64 id = archive->CurrentKey();
    TDataSet *loans = mm.DatasetByScriptName(QStringLiteral("BORROWER"));
    loans->Open();
    loans->Append();
    loans->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Ann"));
    loans->Post();
    // A post and a delete on BORROWER, yet the expected log holds a single "loans" entry between
    // the two movie entries.
    loans->Delete();
    TDataSet *tasks = mm.DatasetByScriptName(QStringLiteral("TASKS"));
    tasks->Open();
    tasks->Append();
    tasks->FieldByName(QStringLiteral("TASKNAME")).SetValue(QStringLiteral("Buy"));
    tasks->Post();
    archive->Delete();
    EXPECT_EQ(c.heard.take(),
              (QStringList { u"added:" + n(id), QStringLiteral("loans"), QStringLiteral("tasks"),
                             u"removed:" + n(id) }));
}

TEST(CatalogSessionTest, ReadsMoveNoSharedCursor)
{
    SessionCatalog c;
    const qint64 a = c.add(QStringLiteral("Alpha"));
    const qint64 b = c.add(QStringLiteral("Beta"));
    // A window that shows Alpha on cursors of its own...
    MovieCursor card(c.session.dataModule().Connection());
    ASSERT_TRUE(card.moveTo(a));
    // ...while another walks and reads every movie, and the shared datasets move.
    QStringList walked;
    // The ids are visited in the order given, and 4242, which is no movie, is skipped. The
    // callback gets that movie's archive and disc rows and returns true for each one.
    c.session.forEachMovie({ b, 4242, a }, [&](MovieDatasets &rows) {
        walked << rows.archive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).AsString() + u'/' +
                rows.discs.FieldByName(QStringLiteral("DISCNAME")).AsString();
        return true;
    });
    // The walk follows the id list, Beta before Alpha, not the order the movies were saved in.
    EXPECT_EQ(walked, (QStringList { QStringLiteral("Beta/Beta disc"), QStringLiteral("Alpha/Alpha disc") }));
    TMovie movie;
    ASSERT_TRUE(c.session.loadMovie(b, movie));
    EXPECT_FALSE(c.session.loadMovie(4242, movie));
    TDataSet *shared = c.session.dataModule().DatasetByScriptName(QStringLiteral("ARCHIVE"));
    // Moving the shared ARCHIVE dataset to its last row must leave the card's archive and disc
    // rows on Alpha.
    shared->Last();
    EXPECT_EQ(card.datasets().archive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).AsString(), u"Alpha");
    EXPECT_EQ(card.datasets().discs.FieldByName(QStringLiteral("DISCNAME")).AsString(), u"Alpha disc");
    // The shared datasets see movies written elsewhere once handed out again.
    EXPECT_EQ(shared->RecordCount(), 2);
    c.add(QStringLiteral("Gamma"));
    // The pointer taken before the add still counted 2. Asking the data module again after the add
    // gives 3.
    EXPECT_EQ(c.session.dataModule().DatasetByScriptName(QStringLiteral("ARCHIVE"))->RecordCount(), 3);
}

TEST(CatalogSessionTest, FailedSaveStoresAndAnnouncesNothing)
{
    SessionCatalog c;
    const qint64 a = c.add(QStringLiteral("Alpha"));
    c.heard.take();
    TMovie movie;
    ASSERT_TRUE(c.session.loadMovie(a, movie));
    // Another connection holds the write lock: the save fails whole.
    SqlConnection other;
    other.open(c.path);
    // BEGIN IMMEDIATE makes the other connection take SQLite's write lock, so every write by the
    // session fails until the ROLLBACK below.
    other.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
    movie.SetField(fOriginal_Title, QStringLiteral("Changed"));
    EXPECT_THROW(c.session.saveMovie(movie, MovieSaveParts::all()), EDatabaseError);
    TMovie fresh;
    fresh.SetField(fOriginal_Title, QStringLiteral("New"));
    EXPECT_THROW(c.session.saveMovie(fresh, MovieSaveParts::all()), EDatabaseError);
    // The failed add leaves the new movie without a positive id. Its later save therefore adds it
    // rather than updating a row.
    EXPECT_TRUE(fresh.Field(fArchiveID).toLongLong() <= 0);
    other.executeNative(QStringLiteral("ROLLBACK"));
    // Neither failed save announced anything.
    EXPECT_TRUE(c.heard.log.isEmpty());
    // Then the same movie saves normally, and the new one is added once.
    EXPECT_EQ(c.session.saveMovie(movie, MovieSaveParts::all()), a);
    const qint64 added = c.session.saveMovie(fresh, MovieSaveParts::all());
    EXPECT_EQ(c.heard.take(), (QStringList { u"changed:" + n(a), u"added:" + n(added) }));
    // The unknown id 777 is left out, so only the two stored movies come back.
    EXPECT_EQ(c.session.loadRecords({ added, a, 777 }).size(), 2u);
    // A movie deleted meanwhile is not written back as a new one.
    c.session.deleteMovies({ a });
    // The loaded movie still carries the deleted id. Saving it throws instead of storing it again.
    EXPECT_THROW(c.session.saveMovie(movie, MovieSaveParts::all()), EDatabaseError);
}

TEST(CatalogSessionTest, OpenAndCloseAreAnnounced)
{
    CatalogFiles files;
    const QString path = files.newCatalog();
    CatalogSession session;
    Announcements heard(session);
    session.open(path);
    // The failed open throws and leaves the session closed. The whole sequence still yields
    // exactly one "opened" and one "closed".
    EXPECT_THROW(session.open(files.dir.file(QStringLiteral("missing.ovk"))), EDatabaseError);
    EXPECT_FALSE(session.isOpen());
    session.close();
    EXPECT_EQ(heard.take(), (QStringList { QStringLiteral("opened"), QStringLiteral("closed") }));
}

TEST(CatalogSessionTest, AddedMoviesReadBackAsSavedOnes)
{
    SessionCatalog c;
    // One movie with a value in every field, discs with episodes, screenshots.
    const auto filled = [] {
        TMovie m;
        for (int id = 1; id <= LastMovieFieldId; ++id)
            if (id != fRating && id != fPersonel_Rating)
                m.SetField(id, QStringLiteral("Text %1").arg(id));
        for (int id : { fYear, fVotes, fRunning_Time })
            m.SetField(id, QStringLiteral("1999"));
        for (int id : { fRating, fPersonel_Rating })
            m.SetField(id, QStringLiteral("7,5"));
        for (int id : { fUser1_Seen, fUser2_Seen, fUser3_Seen, fUser4_Seen, fUser5_Seen })
            m.SetField(id, QStringLiteral("True"));
        for (int id : { fRelease_Date, fEntry_Date, fModified_Date })
            m.SetField(id, QStringLiteral("2001-02-03"));
        for (int d = 0; d < 2; ++d) {
            TDisc *disc = m.AddDisc();
            disc->DISCNAME = QStringLiteral("Disc %1").arg(d);
            disc->VIDEO_FILESIZE = 700 + d;
            disc->AUDIO_CHANNELS = QStringLiteral("2");
            disc->AddEpisode()->TITLE = QStringLiteral("Episode of %1").arg(d);
        }
        m.AddThumb()->PATH = QStringLiteral("/elsewhere/shot.jpg");
        return m;
    };
    TMovie saved = filled();
    // One copy goes through saveMovie and two through addMovies. Comparing the single save with
    // the last batch movie shows that both paths store the same data.
    const qint64 one = c.session.saveMovie(saved, MovieSaveParts::all());
    std::vector<TMovie> batch;
    batch.push_back(filled());
    batch.push_back(filled());
    c.heard.take();
    const QList<qint64> ids = c.session.addMovies(batch);
    ASSERT_EQ(ids.size(), 2);
    // The whole batch is one announcement, with its ids in batch order.
    EXPECT_EQ(c.heard.take(), QStringList { QStringLiteral("added:") + n(ids[0]) + u',' + n(ids[1]) });

    TMovie a, b;
    ASSERT_TRUE(c.session.loadMovie(one, a));
    ASSERT_TRUE(c.session.loadMovie(ids[1], b));
    for (int id = 1; id <= LastMovieFieldId; ++id)
        EXPECT_EQ(a.Field(id), b.Field(id)) << "field " << id;
    ASSERT_EQ(b.DiscCount(), 2);
    EXPECT_EQ(b.Disc(1)->DISCNAME, a.Disc(1)->DISCNAME);
    // The second disc was made with d = 1, so its size is 700 + 1.
    EXPECT_EQ(b.Disc(1)->VIDEO_FILESIZE, 701);
    ASSERT_EQ(b.Disc(1)->EpisodeCount(), 1);
    EXPECT_EQ(b.Disc(1)->Episode(0)->TITLE, QStringLiteral("Episode of 1"));
    ASSERT_EQ(b.ThumbCount(), 1);
    EXPECT_EQ(b.Thumb(0)->PATH, a.Thumb(0)->PATH);
}

TEST(CatalogSessionTest, AddingMoviesIsAllOrNothing)
{
    SessionCatalog c;
    std::vector<TMovie> batch(3);
    batch[0].SetField(fOriginal_Title, QStringLiteral("Good"));
    batch[2].SetField(fUser1_Seen, QStringLiteral("perhaps")); // no yes/no value
    try {
        c.session.addMovies(batch);
        ADD_FAILURE() << "stored a movie that cannot be";
    } catch (const EDatabaseError &e) {
        // The error names the failing movie by its position counting from 1, so batch[2] is "Movie
        // 3".
        EXPECT_TRUE(e.message().contains(QStringLiteral("Movie 3"))) << e.message().toStdString();
    }
    EXPECT_TRUE(c.heard.take().isEmpty());
    // The first movie is valid, yet it gets no id because nothing of the batch was stored.
    EXPECT_TRUE(batch[0].Field(fArchiveID).isEmpty());
    SqlStatement st =
        c.session.dataModule().Connection().prepareNative(QStringLiteral("SELECT count(*) FROM ARCHIVE"));
    ASSERT_TRUE(st.step());
    // Counting the rows directly confirms that the table is still empty.
    EXPECT_EQ(st.int64(0), 0);
}

TEST(CatalogSessionTest, AddedMoviesAreFoundByTheirWords)
{
    SessionCatalog c;
    const qint64 before = c.add(QStringLiteral("Zeppelin Nights"));
    std::vector<TMovie> batch(2);
    batch[0].SetField(fOriginal_Title, QStringLiteral("Zeppelin Dawn"));
    batch[1].SetField(fDirector, QStringLiteral("Quentin Zeppelin"));
    const QList<qint64> ids = c.session.addMovies(batch);
    SqlConnection &db = c.session.dataModule().Connection();
    // The lowercase query matches titles and a director alike. The ids come back in ascending
    // order here.
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("zeppelin")),
              (std::vector<qint64> { before, ids[0], ids[1] }));
    // The index still follows single saves afterwards.
    EXPECT_TRUE(hasFullTextIndex(db));
    const qint64 after = c.add(QStringLiteral("Zeppelin Again"));
    // Of the two Zeppelin titles saved singly, only the one that also has "again" is found, so
    // here every word of the query must match.
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("zeppelin again")), std::vector<qint64> { after });
}
