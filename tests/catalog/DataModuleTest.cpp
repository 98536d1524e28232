/*
 * Tests the data module and its catalog files. One group checks that opening stamps or upgrades
 * the schema version, and that missing, foreign, locked or failing files give typed errors and
 * leave the module closed. Another group checks that the shared datasets keep their discs and
 * episodes on the current movie and report each movie write through the MoviePosted and
 * MovieDeleted callbacks. Further tests cover field value conversions, named parameters, sort
 * checks, column lookup, label auto-numbering and compaction. The auto-number tests change the
 * global AutoNumberState and reset it at both ends, so that other tests see its defaults.
 */
#include "catalog/DataModule.h"

#include "CatalogFixture.h"
#include "catalog/AutoNumber.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace catalog;
using catalogtest::CatalogFiles;
using catalogtest::OpenedCatalog;

TEST(OpenDatabaseTest, FirstOpenStampsTheVersion)
{
    OpenedCatalog c;
    // A new catalog is upgraded on its first open. That open writes one ORVIKINFO row with both
    // versions and creates the picture folders beside the catalog file; a reopen is no upgrade.
    EXPECT_TRUE(c.mm.UpgradedOnOpen());
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ORVIKINFO")), 1);
    SqlStatement st =
        c.mm.Connection().prepare(QStringLiteral("SELECT UPDATEVERSION, RELEASEVERSION FROM ORVIKINFO"));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text(0), QStringLiteral("1.0.3"));
    EXPECT_EQ(st.text(1), QStringLiteral("1.0.3"));
    EXPECT_TRUE(QDir(c.mm.PicturesFolder()).exists());
    EXPECT_TRUE(QDir(c.mm.ThumbnailsFolder()).exists());
    EXPECT_EQ(c.mm.PicturesFolder(), c.dir.path() + QStringLiteral("/Pictures/"));
    c.mm.CloseDatabase();
    c.mm.OpenCatalog(c.path);
    EXPECT_FALSE(c.mm.UpgradedOnOpen());
}

// Each case pairs a stored UPDATEVERSION with whether reopening must upgrade.
class StampTest : public ::testing::TestWithParam<std::pair<const char *, bool>>
{
};

TEST_P(StampTest, PlainTextComparisonDecidesTheUpgrade)
{
    OpenedCatalog c;
    c.mm.Connection().execute(QStringLiteral("UPDATE ORVIKINFO SET UPDATEVERSION=:V"),
                              { QString::fromLatin1(GetParam().first) });
    c.mm.CloseDatabase();
    c.mm.OpenCatalog(c.path);
    // The stamps are compared as text. "1.0.10" sorts before "1.0.3" because '1' < '3', so it
    // upgrades. "1.1" and "2.0" sort after it and are kept as they are. The empty stamp upgrades
    // as well.
    EXPECT_EQ(c.mm.UpgradedOnOpen(), GetParam().second);
    EXPECT_EQ(c.mm.SchemaStamp(),
              GetParam().second ? QStringLiteral("1.0.3") : QString::fromLatin1(GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(Stamps, StampTest,
                         ::testing::Values(std::pair { "1.0.3", false }, std::pair { "1.0.2", true },
                                           std::pair { "", true }, std::pair { "1.0.10", true },
                                           std::pair { "1.1", false }, std::pair { "2.0", false }));

TEST(OpenDatabaseTest, FailuresAreReportedClearly)
{
    CatalogFiles files;
    TMM mm;
    // Returns the error message, or "opened" if no error was thrown. After each failure it checks
    // that the module is not left open.
    const auto openError = [&mm](const QString &path) {
        try {
            mm.OpenCatalog(path);
        } catch (const EDatabaseError &e) {
            EXPECT_FALSE(mm.IsOpen());
            return e.message();
        }
        return QStringLiteral("opened");
    };
    EXPECT_FALSE(openError(files.dir.file(QStringLiteral("missing.ovk"))).isEmpty());
    // A file of 6000 bytes that is not an SQLite database.
    const QString junk = files.dir.write(QStringLiteral("junk.ovk"),
                                         QByteArray("Standard Jet DB but not really", 30).repeated(200));
    const QString junkError = openError(junk);
    EXPECT_TRUE(junkError.contains(QStringLiteral("not a catalog"))) << junkError.toStdString();
    // An SQLite file without the catalog's tables is no catalog either.
    const QString other = files.dir.file(QStringLiteral("other.ovk"));
    {
        SqlConnection db;
        db.open(other, SqlConnection::OpenMode::Create);
        db.execute(QStringLiteral("CREATE TABLE NOTES (ID INTEGER)"));
    }
    try {
        mm.OpenCatalog(other);
        FAIL();
    } catch (const EDatabaseError &e) {
        // An SQLite file without the catalog's tables fails with the NotACatalog kind.
        EXPECT_EQ(e.kind(), EDatabaseError::Kind::NotACatalog);
    }
    EXPECT_FALSE(mm.IsOpen());
}

TEST(OpenDatabaseTest, LockedCatalogSaysSo)
{
    OpenedCatalog c;
    SqlConnection other;
    other.open(c.path);
    other.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        c.mm.Connection().execute(QStringLiteral("INSERT INTO TASKS (TASKNAME) VALUES ('x')"));
        FAIL();
    } catch (const EDatabaseError &e) {
        // A write blocked by another connection's lock fails with the Locked kind, and its message
        // says so.
        EXPECT_EQ(e.kind(), EDatabaseError::Kind::Locked);
        EXPECT_TRUE(e.message().contains(QStringLiteral("locked"))) << e.message().toStdString();
    }
    other.executeNative(QStringLiteral("ROLLBACK"));
}

TEST(DataSetTest, DetailsFollowTheirMaster)
{
    OpenedCatalog c;
    TMM &mm = c.mm;
    // "First" gets two discs and "Second" gets one. Each episode is posted right after its disc,
    // so it belongs to that disc.
    for (const char *title : { "First", "Second" }) {
        mm.QArchive.Append();
        mm.QArchive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).SetValue(QString::fromLatin1(title));
        mm.QArchive.Post();
        for (int d = 0; d < (title[0] == 'F' ? 2 : 1); ++d) {
            mm.QDiscs.Append();
            mm.QDiscs.FieldByName(QStringLiteral("DISCNAME")).SetValue(QStringLiteral("CD%1").arg(d + 1));
            mm.QDiscs.Post();
            mm.QEpisodes.Append();
            mm.QEpisodes.FieldByName(QStringLiteral("TITLE")).SetValue(QStringLiteral("Ep of %1").arg(d + 1));
            mm.QEpisodes.Post();
        }
    }
    mm.QArchive.First();
    EXPECT_TRUE(mm.QArchive.Bof());
    EXPECT_EQ(mm.QArchive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).AsString(), QStringLiteral("First"));
    EXPECT_EQ(mm.QDiscs.RecordCount(), 2);
    // Moving to the last disc of First brings up that disc's episode.
    mm.QDiscs.Last();
    EXPECT_EQ(mm.QEpisodes.FieldByName(QStringLiteral("TITLE")).AsString(), QStringLiteral("Ep of 2"));
    mm.QArchive.Next();
    EXPECT_EQ(mm.QDiscs.RecordCount(), 1);
    EXPECT_EQ(mm.QDiscs.FieldByName(QStringLiteral("ARCHIVEID")).AsInteger(), mm.QArchive.CurrentKey());
    mm.QArchive.Next();
    EXPECT_TRUE(mm.QArchive.Eof());
    // Every write of the shared ARCHIVE dataset is told, with the movie's id.
    QList<qint64> posted, deleted;
    // Edits are recorded as negative ids and adds as positive ones, so the edit and append below
    // give -first and then added.
    mm.MoviePosted = [&](qint64 id, bool added) {
        posted << (added ? id : -id);
    };
    mm.MovieDeleted = [&](qint64 id) {
        deleted << id;
    };
    mm.QArchive.First();
    const qint64 first = mm.QArchive.CurrentKey();
    mm.QArchive.Edit();
    mm.QArchive.FieldByName(QStringLiteral("TAG")).SetValue(QStringLiteral("x"));
    mm.QArchive.Post();
    mm.QArchive.Append();
    mm.QArchive.Post();
    const qint64 added = mm.QArchive.CurrentKey();
    EXPECT_EQ(posted, (QList<qint64> { -first, added }));
    // Post left the appended row current, so it is deleted first, then First. Only Second remains.
    mm.QArchive.Delete();
    mm.QArchive.First();
    mm.QArchive.Delete();
    EXPECT_EQ(deleted, (QList<qint64> { added, first }));
    EXPECT_EQ(mm.QArchive.RecordCount(), 1);
    // Three episodes were stored. The one left is Second's, so First's episodes went with it.
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM EPISODES")), 1);
}

TEST(DataSetTest, FieldConversions)
{
    OpenedCatalog c;
    TDataSet &a = c.mm.QArchive;
    a.Append();
    // The name in brackets finds the same field that is read back below as plain YEAR.
    a.FieldByName(QStringLiteral("[YEAR]")).SetValue(QStringLiteral("1999"));
    a.FieldByName(QStringLiteral("RATING")).SetValue(QStringLiteral("7,5"));
    // "-1" reads back as true and is stored as -1, while USER1_SEEN, which was never set, reads
    // "False".
    a.FieldByName(QStringLiteral("USER2_SEEN")).SetValue(QStringLiteral("-1"));
    a.FieldByName(QStringLiteral("ENTRY_DATE")).SetValue(QDate(2008, 4, 22));
    // Text longer than the column's width is kept whole.
    const QString longLabel(100, u'L');
    a.FieldByName(QStringLiteral("MEDIA_LABEL")).SetValue(longLabel);
    // Text that is no number fails with EConvertError. An unknown field name fails with
    // EDatabaseError.
    EXPECT_THROW(a.FieldByName(QStringLiteral("VOTES")).SetValue(QStringLiteral("many")), EConvertError);
    EXPECT_THROW(a.FieldByName(QStringLiteral("NO_SUCH")), EDatabaseError);
    a.Post();
    EXPECT_EQ(a.FieldByName(QStringLiteral("YEAR")).AsInteger(), 1999);
    EXPECT_DOUBLE_EQ(a.FieldByName(QStringLiteral("RATING")).AsFloat(), 7.5);
    EXPECT_TRUE(a.FieldByName(QStringLiteral("USER2_SEEN")).AsBoolean());
    EXPECT_EQ(a.FieldByName(QStringLiteral("USER1_SEEN")).AsString(), QStringLiteral("False"));
    EXPECT_EQ(a.FieldByName(QStringLiteral("ENTRY_DATE")).AsDateTime().date(), QDate(2008, 4, 22));
    EXPECT_EQ(a.FieldByName(QStringLiteral("MEDIA_LABEL")).AsString(), longLabel);
    // The column width still reports 30, although all 100 characters were kept.
    EXPECT_EQ(a.FieldByName(QStringLiteral("MEDIA_LABEL")).Info().size, 30);
    SqlStatement st = c.mm.Connection().prepare(QStringLiteral("SELECT ENTRY_DATE, USER2_SEEN FROM ARCHIVE"));
    ASSERT_TRUE(st.step());
    // The date is stored as ISO text with a zero time.
    EXPECT_EQ(st.text(0), QStringLiteral("2008-04-22T00:00:00"));
    EXPECT_EQ(st.int64(1), -1);
}

TEST(DataSetTest, QueriesTakeNamedParametersAndSort)
{
    OpenedCatalog c;
    for (int y : { 2001, 1985, 1999 })
        c.mm.Connection().execute(
            QStringLiteral("INSERT INTO ARCHIVE ([YEAR], ORIGINAL_TITLE) VALUES (:Y, :T)"),
            { y, QStringLiteral("Movie %1").arg(y) });
    TDataSet &q = c.mm.QBOX;
    // The parameter's name is "A.[YEAR]", set below without the colon.
    q.SetSQL(QStringLiteral(
        "SELECT A.ARCHIVEID, A.[YEAR] FROM ARCHIVE A WHERE A.[YEAR] > :A.[YEAR] ORDER BY A.[YEAR]"));
    // 1990 filters out 1985. The two remaining rows are sorted by year, so the first one is 1999.
    q.SetParameter(QStringLiteral("A.[YEAR]"), QStringLiteral("1990"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName(QStringLiteral("YEAR")).AsInteger(), 1999);
    // A dataset opened from a query takes no edits.
    EXPECT_THROW(q.Edit(), EDatabaseError);
    c.mm.QArchive.SetSort(QStringLiteral("[YEAR] DESC"));
    c.mm.QArchive.First();
    EXPECT_EQ(c.mm.QArchive.FieldByName(QStringLiteral("ORIGINAL_TITLE")).AsString(),
              QStringLiteral("Movie 2001"));
    // A sort with a statement separator is rejected.
    EXPECT_THROW(c.mm.QArchive.SetSort(QStringLiteral("YEAR; DROP TABLE ARCHIVE")), EDatabaseError);
    EXPECT_TRUE(c.mm.QArchive.Locate(QStringLiteral("YEAR"), 1985));
    // In descending order 1985 is the third row, and RecNo reports 2 for it.
    EXPECT_EQ(c.mm.QArchive.RecNo(), 2);
}

// Field names are looked up for the columns the dataset has now: another
// statement, or other rows handed over, bring their own.
TEST(DataSetTest, FieldNamesFollowTheColumnsOfTheLastOpen)
{
    OpenedCatalog c;
    TDataSet &q = c.mm.QBOX;
    q.SetSQL(QStringLiteral("SELECT 1 AS A, 2 AS B"));
    q.Open();
    // Field names are found regardless of letter case.
    EXPECT_EQ(q.FieldByName(QStringLiteral("b")).AsInteger(), 2);
    EXPECT_EQ(q.FieldIndex(QStringLiteral("C")), -1);
    q.Close();
    q.SetSQL(QStringLiteral("SELECT 3 AS B, 4 AS C"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("b")).AsInteger(), 3);
    EXPECT_EQ(q.FieldByName(QStringLiteral("[C]")).AsInteger(), 4);
    ColumnInfo x, cc;
    x.name = QStringLiteral("X");
    cc.name = QStringLiteral("C");
    // Handing over rows with columns X and C replaces the columns, so B can no longer be found.
    q.SetRows({ x, cc }, { { 5, 6 } });
    EXPECT_EQ(q.FieldIndex(QStringLiteral("b")), -1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("C")).AsInteger(), 6);
}

TEST(AutoNumberTest, NewRowsAdvanceTheReadyNumber)
{
    OpenedCatalog c;
    // The state is global; it is reset here and again at the end.
    AutoNumberState = TAutoNumberState();
    AutoNumberState.AutoNumber = true;
    AutoNumberState.ReadyNumber = 41;
    // With the default format the label is padded to four digits.
    EXPECT_EQ(AutoNumberState.MakeLabel(), QStringLiteral("DVD-0041"));
    c.mm.QArchive.Append();
    // A cancelled append uses no number. Only a posted new row advances it, and neither an edit
    // nor a suspended state does.
    c.mm.QArchive.Cancel();
    EXPECT_EQ(AutoNumberState.ReadyNumber, 41);
    c.mm.QArchive.Append();
    c.mm.QArchive.Post();
    EXPECT_EQ(AutoNumberState.ReadyNumber, 42);
    c.mm.QArchive.Edit();
    c.mm.QArchive.Post();
    EXPECT_EQ(AutoNumberState.ReadyNumber, 42);
    AutoNumberState.Suspended = true;
    c.mm.QArchive.Append();
    c.mm.QArchive.Post();
    EXPECT_EQ(AutoNumberState.ReadyNumber, 42);
    AutoNumberState = TAutoNumberState();
}

TEST(AutoNumberTest, FormatsTakeOneNumberSafely)
{
    const std::pair<const char *, const char *> cases[] = {
        { "DVD-%.4d", "DVD-0007" }, { "%d", "7" },       { "CD%03d", "CD007" }, { "%5d|", "    7|" },
        { "%-4d|", "7   |" },       { "%x", "7" },       { "%s%n%d", "%s%n7" }, { "%d %d", "7 %d" },
        { "100%%-%d", "100%-7" },   { "plain", "plain" }
    };
    // Widths and flags are honoured, "%%" becomes "%", only the first integer conversion takes the
    // number, and %s and %n stay as literal text.
    for (const auto &[format, expected] : cases)
        EXPECT_EQ(formatLabelNumber(QString::fromLatin1(format), 7), QString::fromLatin1(expected)) << format;
    TAutoNumberState s;
    s.Format = QStringLiteral("VERYLONGPREFIX-%d");
    s.ReadyNumber = 12;
    // With this long prefix the label is only the prefix, without the number.
    EXPECT_EQ(s.MakeLabel(), QStringLiteral("VERYLONGPREFIX-"));
}

TEST(CompactTest, LeavesNoCopyBehind)
{
    OpenedCatalog c;
    c.mm.Connection().execute(QStringLiteral("INSERT INTO ARCHIVE (ORIGINAL_TITLE) VALUES ('kept')"));
    c.mm.CloseDatabase();
    compactCatalogFile(c.path);
    // No copy named after the catalog with an extra "x" is left behind.
    EXPECT_FALSE(QFile::exists(c.path + u'x'));
    c.mm.OpenCatalog(c.path);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE")), 1);
    // Space of deleted rows is given back.
    c.mm.Connection().execute(QStringLiteral("INSERT INTO TASKS (EXPLAIN) VALUES (:E)"),
                              { QString(400000, u'x') });
    c.mm.Connection().execute(QStringLiteral("DELETE FROM TASKS"));
    c.mm.CloseDatabase();
    const qint64 before = QFileInfo(c.path).size();
    EXPECT_TRUE(CompactCatalog(c.path));
    // About 400000 characters were inserted and then deleted, so compacting must shrink the file
    // below half its size.
    EXPECT_LT(QFileInfo(c.path).size(), before / 2);
    // CompactCatalog reports failure by returning false, while compactCatalogFile throws.
    EXPECT_FALSE(CompactCatalog(c.dir.file(QStringLiteral("missing.ovk"))));
    // Another program writing: a clear "locked", and the file stays whole.
    SqlConnection other;
    other.open(c.path);
    other.executeNative(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        compactCatalogFile(c.path);
        FAIL();
    } catch (const EDatabaseError &e) {
        // Compacting while another connection holds the write lock fails with Locked, and the row
        // stays readable afterwards.
        EXPECT_EQ(e.kind(), EDatabaseError::Kind::Locked);
    }
    other.executeNative(QStringLiteral("ROLLBACK"));
    other.close();
    c.mm.OpenCatalog(c.path);
    EXPECT_EQ(c.count(QStringLiteral("SELECT COUNT(*) FROM ARCHIVE")), 1);
}

TEST(OpenDatabaseTest, FailingUpgradeReportsAndLeavesTheStampForTheNextTry)
{
    CatalogFiles files;
    // The schema is built with TAG replaced by OLD_NOTES and without an ORVIKINFO row.
    const QString path = files.catalogFromScript(
        catalogtest::editedScript({ { "  TAG VARCHAR(50) NULL,\n", "  OLD_NOTES VARCHAR(10) NULL,\n" } }));
    {
        SqlConnection db;
        db.open(path);
        db.execute(QStringLiteral("CREATE INDEX IX_OLD ON ARCHIVE(OLD_NOTES)"));
    }
    TMM mm;
    // The index on OLD_NOTES makes the upgrade throw. Once the index is dropped, the same open
    // succeeds.
    EXPECT_THROW(mm.OpenCatalog(path), EDatabaseError);
    EXPECT_FALSE(mm.IsOpen());
    SqlConnection db;
    db.open(path);
    SqlStatement st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM ORVIKINFO"));
    st.step();
    // No stamp was written, so the next open tries the upgrade again.
    EXPECT_EQ(st.int64(0), 0);
    // Releases the statement before the index is dropped and the connection is closed.
    st = SqlStatement();
    db.execute(QStringLiteral("DROP INDEX IX_OLD"));
    db.close();
    mm.OpenCatalog(path);
    EXPECT_EQ(mm.SchemaStamp(), QStringLiteral("1.0.3"));
    // The upgrade added TAG and removed OLD_NOTES.
    EXPECT_GE(mm.QArchive.FieldIndex(QStringLiteral("TAG")), 0);
    EXPECT_LT(mm.QArchive.FieldIndex(QStringLiteral("OLD_NOTES")), 0);
}
