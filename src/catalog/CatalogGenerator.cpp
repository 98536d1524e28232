/*
 * Fills a catalog with random movies that can be reproduced from a seed. generateCatalogFile
 * creates the file, stores the schema version and calls generateMovies. generateMovies inserts
 * count movies with one or two discs each, and sometimes three episodes on a disc, all inside one
 * transaction. Every text and number comes from fixed word and name lists through helpers that
 * draw from the one seeded generator. So the same seed and count give the same rows.
 */
#include "catalog/CatalogGenerator.h"

#include "catalog/Schema.h"
#include "catalog/SqliteDb.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QStringList>

namespace catalog {

namespace {

// Built once, on first use. "journey" appears twice in the list, so it is drawn twice as often as
// other words.
const QStringList &words()
{
    static const QStringList w = QStringLiteral("the a of night city river last house return dark shadow "
                                                "love war secret king queen garden winter summer "
                                                "island journey stranger silent broken golden road star "
                                                "ghost morning empire stone fire water dream "
                                                "memory letter voice storm hunter child mother father "
                                                "brother sister friend enemy truth lie promise "
                                                "mountain ocean forest valley bridge tower train station "
                                                "hotel street window door mirror clock heart "
                                                "blood steel glass paper wind rain snow sun moon sky earth "
                                                "world life death time day year hour minute "
                                                "village harbour desert kingdom machine signal border escape "
                                                "chase game trial verdict journey crown")
                                     .split(u' ', Qt::SkipEmptyParts);
    return w;
}

const QStringList &names()
{
    // Several entries carry non-ASCII letters, so generated names are not plain ASCII.
    static const QStringList n =
        QStringLiteral(
            "Anna Bruno Clara David Elena Frank Greta Hugo Irene Jonas Karin Leon Maria Nils Olga Pavel Rosa "
            "Stefan "
            "Tomas Ursula Viktor Wanda Yusuf Zoe Émile Søren Małgorzata Ígor Chiara Kenji Amélie Björn")
            .split(u' ');
    return n;
}

const QStringList &surnames()
{
    static const QStringList n = QStringLiteral("Andersen Bauer Costa Dubois Eriksson Fischer García Hansen "
                                                "Ivanov Jensen Kowalski Lindqvist Moreau "
                                                "Novak Olsen Petrov Quinn Rossi Schmidt Takahashi Urban "
                                                "Vogel Weber Yilmaz Zielinski Müller Øberg")
                                     .split(u' ');
    return n;
}

// bounded(n) gives 0..n−1, so the index is always in range as long as the list is not empty.
QString pick(QRandomGenerator &rng, const QStringList &list)
{
    return list[int(rng.bounded(list.size()))];
}

QString person(QRandomGenerator &rng)
{
    return pick(rng, names()) + u' ' + pick(rng, surnames());
}

// Only the first letter is raised to upper case. wordCount must be at least 1, because s[0] needs
// a character.
QString sentence(QRandomGenerator &rng, int wordCount)
{
    QStringList out;
    for (int i = 0; i < wordCount; ++i)
        out << pick(rng, words());
    QString s = out.join(u' ');
    s[0] = s[0].toUpper();
    return s;
}

QString title(QRandomGenerator &rng)
{
    QStringList out;
    // Two to five capitalised words, for example "Silent River Return".
    const int n = 2 + int(rng.bounded(4));
    for (int i = 0; i < n; ++i) {
        QString w = pick(rng, words());
        w[0] = w[0].toUpper();
        out << w;
    }
    return out.join(u' ');
}

} // namespace

void generateMovies(SqlConnection &db, int count, quint32 seed)
{
    static const QStringList genres = { "Drama",       "Comedy",       "Thriller",        "Action",
                                        "Documentary", "Horror",       "Science Fiction", "Romance",
                                        "Animation",   "Crime, Drama", "Western" };
    static const QStringList countries = { "USA",    "France", "Germany", "Italy", "Japan",
                                           "Sweden", "Poland", "Spain",   "UK" };
    static const QStringList languages = { "English",  "French",  "German", "Italian",
                                           "Japanese", "Swedish", "Polish" };
    static const QStringList formats = { "DVD", "Blu-ray", "DivX", "XviD", "MKV", "VCD" };
    static const QStringList codecs = { "XviD", "DivX 5", "H.264", "HEVC", "MPEG-2" };
    QRandomGenerator rng(seed);
    // All movies, discs and episodes are inserted under this one transaction, which is committed
    // at the end.
    SqlTransaction tx(db);
    SqlStatement movie = db.prepare(
        QStringLiteral("INSERT INTO ARCHIVE (MEDIA_LABEL, MEDIA_FORMAT, MEDIA, ORIGINAL_TITLE, "
                       "TRANSLATED_TITLE, DIRECTOR, WRITER, "
                       "RELEASE_DATE, [YEAR], GENRE, PLOT_ORIGINAL, [CAST], RUNNING_TIME, COUNTRY, "
                       "[LANGUAGE], RATING, VOTES, "
                       "PICTURE, PERSONEL_RATING, ENTRY_DATE, MODIFIED_DATE, SOURCE, USER1_SEEN) VALUES (:L, "
                       ":F, :M, :T, :TT, :D, :W, "
                       ":RD, :Y, :G, :P, :C, :RT, :CO, :LA, :R, :V, :PI, :PR, :ED, :MD, :S, :U1)"));
    SqlStatement disc =
        db.prepare(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_FULLPATH, VIDEO_FILENAME, "
                                  "VIDEO_FILESIZE, VIDEO_RUNNINGTIME, "
                                  "VIDEO_CODEC, VIDEO_BITRATE, VIDEO_RESOLUTION, AUDIO_CODEC, "
                                  "AUDIO_CHANNELS) VALUES (:A, :N, :P, :F, :S, :R, "
                                  ":C, :B, :RES, :AC, :CH)"));
    SqlStatement episode =
        db.prepare(QStringLiteral("INSERT INTO EPISODES (DISCID, TITLE, PLOT) VALUES (:D, :T, :P)"));
    // Entry dates fall up to 600,000,000 seconds, about 19 years, after this fixed base.
    const QDateTime base(QDate(2004, 1, 1), QTime(12, 0));
    for (int i = 0; i < count; ++i) {
        // Years run from 1930 to 1930 + 94 = 2024.
        const int year = 1930 + int(rng.bounded(95));
        QStringList cast;
        const int castSize = 3 + int(rng.bounded(5));
        for (int c = 0; c < castSize; ++c)
            cast << QStringLiteral("%1 (%2)").arg(person(rng), pick(rng, names()));
        QString plot;
        // The length limit is drawn again at every check, so the plot stops once it passes a
        // random bound between 200 and 449 characters.
        while (plot.size() < 200 + int(rng.bounded(250)))
            plot += sentence(rng, 6 + int(rng.bounded(10))) + QStringLiteral(". ");
        const QString t = title(rng);
        const QDateTime entered = base.addSecs(qint64(rng.bounded(600000000)));
        // The values follow the order of the placeholders in the movie INSERT. Movie 42 gets the
        // label "DVD-00042", and about one movie in three gets a translated title. The rating runs
        // 0.0..9.9 and the personal rating 0..10. The modified date falls up to 299 days after
        // entry.
        const QVariantList values = { QStringLiteral("DVD-%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                                      pick(rng, formats),
                                      QStringLiteral("DVD"),
                                      t,
                                      rng.bounded(3) == 0 ? title(rng) : QString(),
                                      person(rng),
                                      person(rng),
                                      QStringLiteral("%1 %2").arg(1 + rng.bounded(28)).arg(year),
                                      year,
                                      pick(rng, genres),
                                      plot.trimmed(),
                                      cast.join(QStringLiteral(" , ")),
                                      QString::number(70 + rng.bounded(110)),
                                      pick(rng, countries),
                                      pick(rng, languages),
                                      double(rng.bounded(100)) / 10.0,
                                      int(rng.bounded(500000)),
                                      QStringLiteral("movie%1.jpg").arg(i + 1),
                                      double(rng.bounded(11)),
                                      entered,
                                      entered.addDays(rng.bounded(300)),
                                      QStringLiteral("Shop"),
                                      rng.bounded(2) == 0 };
        movie.bindAll(values);
        movie.execute();
        // The new movie's row id links its discs to it, so it is read right after execute.
        const qint64 id = db.lastInsertId();
        // About one movie in ten gets a second disc.
        const int discs = rng.bounded(10) == 0 ? 2 : 1;
        for (int d = 0; d < discs; ++d) {
            // File names come from the title: "Dark River" on disc 1 gives "dark.river.cd1.avi".
            const QString file = t.toLower().replace(u' ', u'.') + QStringLiteral(".cd%1.avi").arg(d + 1);
            disc.bindAll({ id, QStringLiteral("CD%1").arg(d + 1),
                           QString(QStringLiteral("/media/movies/") + file), file,
                           int(300 + rng.bounded(4000)), QStringLiteral("01:%1:00").arg(10 + rng.bounded(50)),
                           pick(rng, codecs), QStringLiteral("%1 kbps").arg(800 + rng.bounded(4000)),
                           QStringLiteral("720x576"), QStringLiteral("AC3"), QStringLiteral("2") });
            disc.execute();
            // About one disc in fifty gets three episodes, keyed by that disc's row id.
            if (rng.bounded(50) == 0) {
                const qint64 discId = db.lastInsertId();
                for (int e = 0; e < 3; ++e) {
                    episode.bindAll({ discId, QStringLiteral("Episode %1").arg(e + 1), sentence(rng, 12) });
                    episode.execute();
                }
            }
        }
    }
    tx.commit();
}

void generateCatalogFile(const QString &path, int count, quint32 seed)
{
    createCatalogFile(path);
    SqlConnection db;
    db.open(path);
    // The schema version row is written before any movie is inserted.
    db.execute(QStringLiteral("INSERT INTO ORVIKINFO (UPDATEVERSION) VALUES (:V)"), { SchemaVersion });
    generateMovies(db, count, seed);
}

} // namespace catalog
