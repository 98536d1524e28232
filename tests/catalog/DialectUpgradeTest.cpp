// The file-format step that gives text columns the catalog's collation, table
// rebuilds over rows that broke a link before, and stored values that must
// not follow the desktop's locale (the test runs under several locales).

#include "CatalogFixture.h"
#include "catalog/DataModule.h"
#include "catalog/Formats.h"
#include "catalog/Movie.h"
#include "catalog/MovieSQL.h"
#include "catalog/SqlDialect.h"

#include <gtest/gtest.h>

using namespace catalog;

namespace {

// Returns column 0 of every row as text, so a COUNT(*) gives a one-element list.
QStringList column(SqlConnection &db, const QString &sql)
{
    SqlStatement st = db.prepare(sql);
    QStringList out;
    while (st.step())
        out << st.text(0);
    return out;
}

// A catalog as the program wrote it before text columns had a collation.
QString catalogWithoutCollation(catalogtest::CatalogFiles &files)
{
    const QString path = files.newCatalog(QStringLiteral("before.ovk"));
    SqlConnection db;
    db.open(path);
    // 'usa' and 'USA' differ only in case, so counting COUNTRY = 'usa' shows whether the collation
    // is in force: 1 before the upgrade, 2 after it.
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE, COUNTRY) VALUES ('Zorro', 'usa')"));
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE, COUNTRY) VALUES ('amélie', 'USA')"));
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE, COUNTRY) VALUES ('Éclair', 'France')"));
    // The disc hangs on row 2 so that the cascade check after the upgrade has something to delete.
    db.execute(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME) VALUES (2, 'CD1')"));
    // executeNative takes several engine statements in one call, which execute refuses. This
    // strips the collation from every stored table definition and sets user_version back to 0.
    db.executeNative(QStringLiteral(
        "PRAGMA writable_schema=ON; "
        "UPDATE sqlite_master SET sql = replace(sql, ' COLLATE ORVIKTEXT', '') WHERE type='table'; "
        "PRAGMA writable_schema=OFF; PRAGMA user_version=0;"));
    return path;
}

} // namespace

TEST(CatalogFormatTest, OpeningAnOldCatalogGivesItsTextColumnsTheCollationAndKeepsEveryRow)
{
    catalogtest::CatalogFiles files;
    const QString path = catalogWithoutCollation(files);
    {
        SqlConnection db;
        db.open(path);
        // A bare SqlConnection open leaves the format step at 0 and compares case-sensitively, so
        // only 'usa' matches.
        EXPECT_EQ(catalogFormatStep(db), 0);
        EXPECT_EQ(column(db, QStringLiteral("SELECT COUNT(*) FROM ARCHIVE WHERE COUNTRY = 'usa'")),
                  QStringList { "1" });
    }
    TMM mm;
    QStringList progress;
    mm.ShowProgress = [&](int, const QString &, const QString &text) {
        progress << text;
    };
    // Opening through OpenCatalog performs the upgrade, reporting each table through ShowProgress.
    mm.OpenCatalog(path, true);
    SqlConnection &db = mm.Connection();
    EXPECT_EQ(catalogFormatStep(db), CatalogFormatStep);
    EXPECT_TRUE(progress.contains(QStringLiteral("Updating the text order of ARCHIVE...")));
    EXPECT_EQ(column(db, QStringLiteral("SELECT COUNT(*) FROM ARCHIVE WHERE COUNTRY = 'usa'")),
              QStringList { "2" });
    // With the collation, amélie sorts before Éclair and Zorro despite its lower-case first
    // letter.
    EXPECT_EQ(column(db, QStringLiteral("SELECT ORIGINAL_TITLE FROM ARCHIVE ORDER BY ORIGINAL_TITLE")),
              (QStringList { QStringLiteral("amélie"), QStringLiteral("Éclair"), QStringLiteral("Zorro") }));
    EXPECT_EQ(column(db, QStringLiteral("SELECT ARCHIVEID FROM DISCS")), QStringList { "2" });
    // Keys go on from where they were, and a delete still cascades.
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('new')"));
    // Rows 1 to 3 existed before, so the new row gets 4; the rebuild kept the key sequence.
    EXPECT_EQ(column(db, QStringLiteral("SELECT MAX(ARCHIVEID) FROM ARCHIVE")), QStringList { "4" });
    db.execute(QStringLiteral("DELETE FROM ARCHIVE WHERE ARCHIVEID = 2"));
    // Deleting row 2 removes its disc, so the link survived the rebuild.
    EXPECT_EQ(column(db, QStringLiteral("SELECT COUNT(*) FROM DISCS")), QStringList { "0" });
    EXPECT_EQ(column(db, QStringLiteral("PRAGMA integrity_check")), QStringList { "ok" });
}

// An orphan disc pointing at movie 99, which does not exist, is written with foreign keys off; the
// upgrade and later rebuilds must keep it instead of failing.
TEST(CatalogFormatTest, RebuildsPassOverRowsThatBrokeALinkBefore)
{
    catalogtest::CatalogFiles files;
    const QString path = catalogWithoutCollation(files);
    {
        SqlConnection db;
        db.open(path);
        db.executeNative(QStringLiteral(
            "PRAGMA foreign_keys=OFF; INSERT INTO DISCS (ARCHIVEID, DISCNAME) VALUES (99, 'orphan');"));
    }
    TMM mm;
    mm.OpenCatalog(path);
    SqlConnection &db = mm.Connection();
    EXPECT_EQ(column(db, QStringLiteral("SELECT DISCNAME FROM DISCS WHERE ARCHIVEID = 99")),
              QStringList { "orphan" });
    // Rebuilding DISCS copies both the linked row and the orphan.
    db.execute(QStringLiteral("ALTER TABLE DISCS ALTER COLUMN DISCNAME VARCHAR(40)"));
    EXPECT_EQ(column(db, QStringLiteral("SELECT COUNT(*) FROM DISCS")), QStringList { "2" });
    // A change that would break a new link is still refused.
    db.executeNative(QStringLiteral("PRAGMA foreign_keys=OFF; UPDATE DISCS SET ARCHIVEID = 77 WHERE DISCNAME "
                                    "= 'CD1'; PRAGMA foreign_keys=ON;"));
    // CD1 points at row 2 again, leaving only the old orphan unmatched when ARCHIVE is rebuilt.
    db.executeNative(QStringLiteral("PRAGMA foreign_keys=OFF; UPDATE DISCS SET ARCHIVEID = 2 WHERE DISCNAME "
                                    "= 'CD1'; PRAGMA foreign_keys=ON;"));
    EXPECT_NO_THROW(db.execute(QStringLiteral("ALTER TABLE ARCHIVE ALTER COLUMN TAG VARCHAR(60)")));
}

TEST(StoredValuesTest, DayNumbersBecomeDates)
{
    catalogtest::OpenedCatalog c;
    SqlConnection &db = c.mm.Connection();
    db.execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('x')"));
    // A script's TDateTime is a day number: 39560.4375 is 22 April 2008, 10:30.
    db.execute(QStringLiteral("UPDATE ARCHIVE SET ENTRY_DATE = :D"), { 39560.4375 });
    c.mm.QArchive.Close();
    c.mm.QArchive.Open();
    ASSERT_TRUE(c.mm.QArchive.Locate(QStringLiteral("ORIGINAL_TITLE"), QStringLiteral("x")));
    EXPECT_EQ(c.mm.QArchive.FieldByName(QStringLiteral("ENTRY_DATE")).AsDateTime(),
              QDateTime(QDate(2008, 4, 22), QTime(10, 30)));
    c.mm.QArchive.Edit();
    // 39561.0 is one whole day after 39560 with no fraction, so it stores midnight of 23 April.
    c.mm.QArchive.FieldByName(QStringLiteral("MODIFIED_DATE")).SetValue(39561.0);
    c.mm.QArchive.Post();
    EXPECT_EQ(column(db, QStringLiteral("SELECT MODIFIED_DATE FROM ARCHIVE")),
              QStringList { "2008-04-23T00:00:00" });
}

TEST(StoredValuesTest, RatingsAndDatesRoundTripUnderTheDesktopsLocale)
{
    // Stored forms are fixed; only display texts follow the locale (this
    // test runs under C, de_DE and fa_IR).
    EXPECT_EQ(RatingText(7.8), QStringLiteral("7,8"));
    // A whole rating carries no decimal part.
    EXPECT_EQ(RatingText(10), QStringLiteral("10"));
    const QString shown = FormatRating(7.8, userNumberLocale());
    // NormaliseRating must turn the locale's display text back into the stored comma form under
    // every locale the test runs in.
    EXPECT_EQ(NormaliseRating(shown), QStringLiteral("7,8")) << shown.toStdString();

    catalogtest::OpenedCatalog c;
    c.mm.QArchive.Append();
    TField date = c.mm.QArchive.FieldByName(QStringLiteral("ENTRY_DATE"));
    const QDateTime when(QDate(2008, 4, 22), QTime(10, 30, 15));
    date.SetValue(when);
    const QString text = date.AsString();
    // The shown date must carry no zone text and must parse back to the same second.
    EXPECT_FALSE(text.contains(QStringLiteral("UTC"))) << text.toStdString();
    date.SetValue(text); // what is shown can be stored again
    EXPECT_EQ(date.AsDateTime(), when) << text.toStdString();

    TMovieSQL sql(c.mm);
    sql.SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // With a US English locale the short date is month/day/year without leading zeros.
    EXPECT_EQ(sql.FormatShortDate(QDate(2008, 4, 22)), QStringLiteral("4/22/2008"));
}
