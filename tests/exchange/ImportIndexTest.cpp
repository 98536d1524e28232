// An import fills the word index with settings of its own for the bulk work;
// afterwards the index finds the new movies and the settings are as before.
#include "ExportFixture.h"
#include "catalog/FullText.h"
#include "exchange/ImportTable.h"

#include <gtest/gtest.h>

using namespace exchange;
using namespace catalog;

namespace {

QVariant scalar(SqlConnection &db, const QString &sql)
{
    SqlStatement st = db.prepareNative(sql);
    return st.step() ? st.value(0) : QVariant();
}

} // namespace

TEST(ImportIndexTest, BulkIndexSettingsArePutBack)
{
    exchangetest::ExportCatalog c;
    SqlConnection &db = c.session.dataModule().Connection();
    ASSERT_TRUE(hasFullTextIndex(db));
    const QVariant cacheBefore = scalar(db, QStringLiteral("PRAGMA cache_size"));
    ImportTable table;
    table.append({ QStringLiteral("Original Title"), QStringLiteral("Director") }, 1);
    table.append({ QStringLiteral("Zabriskie Point"), QStringLiteral("Antonioni") }, 2);
    table.append({ QStringLiteral("Blow-Up"), QStringLiteral("Antonioni") }, 3);
    MapByHeader(table);
    const ImportOutcome outcome = ImportRows(c.session, table);
    ASSERT_TRUE(outcome.problems.isEmpty());
    ASSERT_EQ(outcome.ids.size(), 2);

    EXPECT_EQ(fullTextSearch(db, QStringLiteral("antonioni")).size(), 2u);
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("zabr")), std::vector<qint64> { outcome.ids.first() });
    EXPECT_EQ(scalar(db, QStringLiteral("PRAGMA cache_size")), cacheBefore);
    EXPECT_FALSE(
        scalar(db,
               QStringLiteral("SELECT v FROM %1_config WHERE k='hashsize'").arg(QLatin1String(FullTextTable)))
            .isValid());
    // Movies saved one by one afterwards are indexed by the trigger again.
    EXPECT_GT(c.addTitle(QStringLiteral("Zabriskie Redux")), 0);
    EXPECT_EQ(fullTextSearch(db, QStringLiteral("zabriskie")).size(), 2u);
}
