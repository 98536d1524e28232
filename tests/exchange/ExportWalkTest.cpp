// The exporters' bulk read must give every field text the movie-by-movie
// cursor gives, in the order asked.
#include "ExportFixture.h"
#include "catalog/CatalogGenerator.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/MovieCursor.h"
#include "catalog/MovieSQL.h"

#include <gtest/gtest.h>

using namespace catalog;

namespace {

QStringList textsOf(CatalogSession &session, MovieDatasets &rows)
{
    TMovieSQL sql(session.dataModule(), rows);
    sql.SetLocale(QLocale::c());
    QStringList texts;
    for (int id = 1; id <= 76; ++id)
        if (EXCHANGE_FIELDS.contains(id) || id == fCdCount)
            texts << sql.FieldText(id);
    return texts;
}

} // namespace

TEST(ExportWalkTest, BulkReadGivesTheCursorsTextsInOrder)
{
    catalogtest::CatalogFiles files;
    const QString path = files.dir.file(QStringLiteral("walk.ovk"));
    // More movies than one bulk statement reads, some with two discs.
    generateCatalogFile(path, 950, 7);
    CatalogSession session;
    session.open(path);
    QList<qint64> ids;
    {
        SqlStatement st = session.dataModule().Connection().prepareNative(
            QStringLiteral("SELECT ARCHIVEID FROM ARCHIVE ORDER BY ORIGINAL_TITLE DESC"));
        while (st.step())
            ids << st.int64(0);
    }
    ASSERT_EQ(ids.size(), 950);
    // A movie that is gone is skipped; one asked twice is written twice.
    ids.insert(500, 999999);
    ids << ids.first();

    QList<QStringList> byCursor, bulk;
    session.forEachMovie(ids, [&](MovieDatasets &rows) {
        byCursor << textsOf(session, rows);
        return true;
    });
    session.forEachMovieWithDiscs(ids, [&](MovieDatasets &rows) {
        bulk << textsOf(session, rows);
        return true;
    });
    ASSERT_EQ(byCursor.size(), 951);
    ASSERT_EQ(bulk.size(), byCursor.size());
    int twoDiscs = 0;
    for (int i = 0; i < bulk.size(); ++i) {
        ASSERT_EQ(bulk[i], byCursor[i]) << "movie " << i;
        twoDiscs += bulk[i].last() == u"2";
    }
    EXPECT_GT(twoDiscs, 0);

    // Stopping early stops the walk.
    int seen = 0;
    session.forEachMovieWithDiscs(ids, [&](MovieDatasets &) { return ++seen < 3; });
    EXPECT_EQ(seen, 3);
}
