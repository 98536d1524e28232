/*
 * Checks the catalog's schema script and the reconciling of existing files against it.
 * ReadSchemaScript yields table names and per-column descriptors, and schemaCreateStatements
 * yields one CREATE per table. A new catalog is compared both with a stored text dump and with
 * those descriptors. reconcileStatements lists the ALTER statements an older file needs, and
 * ReconcileSchema applies them while keeping rows, the key counter and cascading foreign keys.
 * Each test makes its files through CatalogFiles, opens them with SqlConnection and reads results
 * back through prepared statements.
 */
#include "catalog/Schema.h"

#include "CatalogFixture.h"
#include "catalog/SqlDialect.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace catalog;
using catalogtest::CatalogFiles;
using catalogtest::editedScript;

namespace {

// The schema of a file as text: tables, columns with declared types, keys,
// foreign keys and indexes.
QString schemaDump(SqlConnection &db)
{
    // Ordering by type descending and then by name makes the dump independent of creation order.
    // The sql IS NOT NULL filter skips SQLite's automatic indexes, which have no SQL text.
    QStringList out;
    SqlStatement st = db.prepareNative(QStringLiteral(
        "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY type DESC, name"));
    while (st.step())
        out << st.text(0) + u' ' + st.text(1) + QStringLiteral(":\n") + st.text(2);
    // The trailing newline lets the dump match a reference file that ends with a newline.
    return out.join(QStringLiteral("\n\n")) + u'\n';
}

// Reads only the first column of the first row, and the step result is not checked, so the query
// must always return a row, as COUNT(*) does.
int rowCount(SqlConnection &db, const QString &sql)
{
    SqlStatement st = db.prepare(sql);
    st.step();
    return int(st.int64(0));
}

} // namespace

TEST(SchemaScriptTest, DescriptorsFollowTheScript)
{
    const SchemaInfo info = ReadSchemaScript();
    EXPECT_EQ(info.tables,
              (QStringList { "ARCHIVE", "DISCS", "EPISODES", "THUMBNAILS", "BORROWER", "LOANS", "TASKS",
                             "ORVIKINFO" }));
    // c.table indexes info.tables, so 0 is ARCHIVE and 7 is ORVIKINFO.
    QStringList archive;
    for (const SchemaColumn &c : info.columns)
        if (c.table == 0)
            archive << c.descriptor;
    EXPECT_EQ(archive.size(), 47);
    // Script descriptors are name-type with an optional length, and reserved words keep their
    // brackets, as in [YEAR]-INTEGER.
    for (const char *d :
         { "ARCHIVEID-COUNTER", "MEDIA_LABEL-VARCHAR-30", "[YEAR]-INTEGER", "USER1_SEEN-BIT", "RATING-FLOAT",
           "[CAST]-LONGCHAR", "[LANGUAGE]-VARCHAR-25", "ENTRY_DATE-DATETIME" })
        EXPECT_TRUE(archive.contains(QString::fromLatin1(d))) << d;
    bool version = false;
    for (const SchemaColumn &c : info.columns)
        version = version || (c.table == 7 && c.descriptor == QLatin1String("UPDATEVERSION-VARCHAR-20"));
    EXPECT_TRUE(version);
    // Eight statements, one per table; the last one belongs to ORVIKINFO and carries the version
    // default.
    EXPECT_EQ(schemaCreateStatements().size(), 8);
    EXPECT_TRUE(schemaCreateStatements().last().contains(QStringLiteral("DEFAULT \"1.0.3\"")));
}

TEST(SchemaTest, NewCatalogMatchesTheReference)
{
    CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    const QString dump = schemaDump(db);
    const QString reference =
        testsupport::sourcePath(QStringLiteral("tests/catalog/data/schema-reference.txt"));
    // With the variable set, the reference is rewritten before the comparison, so the run passes
    // and the file holds the new dump.
    if (qEnvironmentVariableIsSet("ORVIK_REGENERATE_REFERENCE")) {
        QFile f(reference);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dump.toUtf8());
    }
    EXPECT_EQ(dump.toStdString(), QString::fromUtf8(testsupport::readAll(reference)).toStdString())
        << "Run with ORVIK_REGENERATE_REFERENCE=1 to accept a deliberate schema change.";
}

TEST(SchemaTest, NewCatalogHasEightTablesAndScriptTypes)
{
    CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    EXPECT_EQ(db.tableNames(),
              (QStringList { "ARCHIVE", "DISCS", "EPISODES", "THUMBNAILS", "BORROWER", "LOANS", "TASKS",
                             "ORVIKINFO" }));
    // Descriptors read back from the live file carry no brackets ("YEAR-INTEGER"), unlike the
    // script's "[YEAR]-INTEGER".
    QStringList described;
    for (const ColumnInfo &c : db.columns(QStringLiteral("ARCHIVE")))
        described << describeColumn(c);
    for (const char *d : { "ARCHIVEID-COUNTER", "YEAR-INTEGER", "CAST-LONGCHAR", "LANGUAGE-VARCHAR-25",
                           "USER5_SEEN-BIT", "MODIFIED_DATE-DATETIME", "PERSONEL_RATING-FLOAT" })
        EXPECT_TRUE(described.contains(QString::fromLatin1(d))) << d;
    // A fresh file already matches the script: the upgrade finds nothing to do.
    EXPECT_TRUE(reconcileStatements(db, ReadSchemaScript()).isEmpty());
    // A new catalog starts with ORVIKINFO empty.
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM ORVIKINFO")), 0);
}

TEST(SchemaTest, OldFileGetsTheUpgradeStatements)
{
    CatalogFiles files;
    // Each pair replaces text in the script to build an older file: ORIGINAL_TITLE is narrowed,
    // TAG is removed, SOUNDTRACKS is swapped for OLD_NOTES, and EXPLAIN is removed from TASKS.
    const QString script =
        editedScript({ { "ORIGINAL_TITLE VARCHAR(60)", "ORIGINAL_TITLE VARCHAR(50)" },
                       { "  TAG VARCHAR(50) NULL,\n", "" },
                       { "  SOUNDTRACKS LONGCHAR NULL,\n", "  OLD_NOTES VARCHAR(10) NULL,\n" },
                       { "  EXPLAIN LONGCHAR NULL,\n  EXTRA", "  EXTRA" } });
    SqlConnection db;
    db.open(files.catalogFromScript(script));
    // A table the script does not know must produce no statement at all.
    db.execute(QStringLiteral("CREATE TABLE MYLIST (ID INTEGER, NOTE VARCHAR(10))"));
    const QStringList statements = reconcileStatements(db, ReadSchemaScript());
    // Drops come first, then type changes, then added columns; ARCHIVE's statements come before
    // TASKS'.
    EXPECT_EQ(statements,
              (QStringList { "ALTER TABLE ARCHIVE DROP COLUMN OLD_NOTES",
                             "ALTER TABLE ARCHIVE ALTER COLUMN ORIGINAL_TITLE VARCHAR(60)",
                             "ALTER TABLE ARCHIVE ADD SOUNDTRACKS LONGCHAR",
                             "ALTER TABLE ARCHIVE ADD TAG VARCHAR(50)",
                             "ALTER TABLE TASKS ADD EXPLAIN LONGCHAR" }));
}

TEST(SchemaTest, ReconcileKeepsRowsKeysAndCascades)
{
    CatalogFiles files;
    // TAG turns from INTEGER into VARCHAR(50) in the old file, so reconciling must rebuild ARCHIVE
    // and convert its values.
    const QString script = editedScript({ { "ORIGINAL_TITLE VARCHAR(60)", "ORIGINAL_TITLE VARCHAR(50)" },
                                          { "  TAG VARCHAR(50) NULL,\n", "  TAG INTEGER NULL,\n" } });
    SqlConnection db;
    db.open(files.catalogFromScript(script));
    // [Paste Errors] must be dropped by the reconcile, while MYLIST must be kept.
    db.execute(QStringLiteral("CREATE TABLE [Paste Errors] (F1 VARCHAR(10))"));
    db.execute(QStringLiteral("CREATE TABLE MYLIST (ID INTEGER, NOTE VARCHAR(10))"));
    db.execute(
        QStringLiteral("INSERT INTO ARCHIVE (ARCHIVEID, ORIGINAL_TITLE, TAG) VALUES (7, 'Kept title', 12)"));
    // Row 9 is inserted and then deleted, so the key counter stands at 9 and the rebuild must keep
    // it there.
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ARCHIVEID, ORIGINAL_TITLE) VALUES (9, 'Other')"));
    db.execute(QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID=9"));
    db.execute(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME) VALUES (7, 'CD1')"));
    // DISCID 1 is the key the single disc above received.
    db.execute(QStringLiteral("INSERT INTO EPISODES (DISCID, TITLE) VALUES (1, 'Pilot')"));

    ReconcileSchema(db, ReadSchemaScript());

    EXPECT_FALSE(db.tableNames().contains(QStringLiteral("Paste Errors")));
    EXPECT_TRUE(db.tableNames().contains(QStringLiteral("MYLIST")));
    EXPECT_TRUE(reconcileStatements(db, ReadSchemaScript()).isEmpty());
    SqlStatement st = db.prepare(QStringLiteral("SELECT ARCHIVEID, ORIGINAL_TITLE, TAG FROM ARCHIVE"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.int64(0), 7);
    EXPECT_EQ(st.text(1), QStringLiteral("Kept title"));
    // The stored integer 12 comes back as the text "12" once TAG has become VARCHAR.
    EXPECT_EQ(st.value(2), QVariant(QStringLiteral("12")));
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM DISCS")), 1);
    // The key counter still never hands out a deleted key.
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('New')"));
    // The counter continues after the deleted 9, giving 10 rather than reusing a key.
    EXPECT_EQ(db.lastInsertId(), 10);
    // The rebuilt table still cascades to discs and their episodes.
    db.execute(QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID=7"));
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM DISCS")), 0);
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM EPISODES")), 0);
}

TEST(SchemaTest, CascadesFollowTheSchema)
{
    CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ARCHIVEID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO DISCS (DISCID, ARCHIVEID) VALUES (1, 1)"));
    db.execute(QStringLiteral("INSERT INTO EPISODES (DISCID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO THUMBNAILS (ARCHIVEID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO BORROWER (BORROWID) VALUES (1)"));
    db.execute(QStringLiteral("INSERT INTO LOANS (BORROWID, MOVIEID) VALUES (1, 1)"));
    // The Jet-style DELETE * and the named :ID parameter are accepted by execute, with :ID bound
    // from the value list.
    db.execute(QStringLiteral("DELETE * FROM ARCHIVE WHERE ARCHIVEID=:ID"), { 1 });
    for (const char *t : { "DISCS", "EPISODES", "THUMBNAILS" })
        EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(t)), 0) << t;
    // LOANS has no cascade from ARCHIVE, so its row stays even though its MOVIEID is gone.
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM LOANS")), 1);
    // Deleting the borrower cascades to the loan.
    db.execute(QStringLiteral("DELETE FROM BORROWER"));
    EXPECT_EQ(rowCount(db, QStringLiteral("SELECT COUNT(*) FROM LOANS")), 0);
}

TEST(SchemaTest, FailingUpgradeStatementStopsWithItsError)
{
    CatalogFiles files;
    SqlConnection db;
    db.open(files.newCatalog());
    // A missing table and a missing column both surface as EDatabaseError from the ALTER COLUMN
    // emulation.
    EXPECT_THROW(db.execute(QStringLiteral("ALTER TABLE NOPE ALTER COLUMN X VARCHAR(5)")), EDatabaseError);
    EXPECT_THROW(db.execute(QStringLiteral("ALTER TABLE ARCHIVE ALTER COLUMN NOPE VARCHAR(5)")),
                 EDatabaseError);
    // The connection is usable afterwards, with its foreign keys still on.
    SqlStatement st = db.prepareNative(QStringLiteral("PRAGMA foreign_keys"));
    ASSERT_TRUE(st.step());
    // SQLite reports 1 while foreign key enforcement is on.
    EXPECT_EQ(st.int64(0), 1);
}
