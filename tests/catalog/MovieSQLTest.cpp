/*
 * Checks TMovieSQL, which reads the current ARCHIVE row and the current DISCS row of an opened
 * catalogue and returns per-field texts, values and column types. The fixture adds movies through
 * the shared datasets, then leaves the disc cursor on the first disc so that disc fields have a
 * current row. Some fields are computed from settings TMovieSQL is given: the app folder, user
 * names and locale, plus the catalogue's own paths. Other fields, such as the soundtracks, links
 * and archive id, have no display text. Movie ids for a list are gathered through the
 * MovieListRows interface, which a fake list replaces here.
 */
#include "catalog/MovieSQL.h"

#include "CatalogFixture.h"
#include "catalog/CatalogError.h"

#include <gtest/gtest.h>

using namespace catalog;

namespace {

// The catalogue base class is built before the sql member, so mm is already open when TMovieSQL
// takes it.
class MovieSQLTest : public ::testing::Test, public catalogtest::OpenedCatalog
{
protected:
    MovieSQLTest()
        : sql(mm)
    {
        // Forcing the C locale keeps decimal points as '.' in the expected texts.
        sql.SetLocale(QLocale::c());
        sql.SetAppFolder(QStringLiteral("/app/"));
        // The user fields draw on this list by position, so fUser3 shows the third name, "Cy".
        sql.SetUserNames({ QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cy"),
                           QStringLiteral("Di"), QStringLiteral("Ed") });
    }

    // Appends one ARCHIVE row from column/value pairs, then appends one DISCS row per size. Each
    // disc is linked by the new ARCHIVEID and named "Disc <size>".
    qint64 addMovie(const QMap<QString, QVariant> &values, const QList<qint64> &discSizes = {})
    {
        mm.QArchive.Append();
        for (auto it = values.begin(); it != values.end(); ++it)
            mm.QArchive.FieldByName(it.key()).SetValue(it.value());
        mm.QArchive.Post();
        const qint64 id = mm.QArchive.FieldByName(QStringLiteral("ARCHIVEID")).AsInteger();
        for (qint64 size : discSizes) {
            mm.QDiscs.Append();
            mm.QDiscs.FieldByName(QStringLiteral("ARCHIVEID")).SetValue(id);
            mm.QDiscs.FieldByName(QStringLiteral("VIDEO_FILESIZE")).SetValue(size);
            mm.QDiscs.FieldByName(QStringLiteral("DISCNAME")).SetValue(QStringLiteral("Disc %1").arg(size));
            mm.QDiscs.Post();
        }
        // Returning to the first disc makes the disc fields read the 1536 MB disc, not the last
        // one appended.
        mm.QDiscs.First();
        return id;
    }

    TMovieSQL sql;
};

} // namespace

TEST_F(MovieSQLTest, DisplayTextsByGroup)
{
    addMovie({ { QStringLiteral("ORIGINAL_TITLE"), QStringLiteral("Metropolis") },
               { QStringLiteral("[YEAR]"), 1927 },
               { QStringLiteral("RATING"), 7.25 },
               { QStringLiteral("USER1_SEEN"), true },
               { QStringLiteral("MODIFIED_DATE"), QDateTime(QDate(2008, 4, 22), QTime(13, 5)) },
               { QStringLiteral("SOUNDTRACKS"), QStringLiteral("not shown") } },
             { 1536, 700 });

    struct Case
    {
        int id;
        QString expected;
    };
    // Several texts are derived rather than stored. The RATING of 7.25 shows as "7.3", and an
    // unset personal rating shows as "0.0". The seen flags show as Yes/No. An unset entry date
    // comes back empty. fPicture with no file name yields the bare pictures folder. fCdCount
    // counts the two discs, and fVideo_Filesize formats the first disc's size. A stored soundtrack
    // still shows empty.
    const Case cases[] = {
        { fOriginal_Title, QStringLiteral("Metropolis") },
        { fYear, QStringLiteral("1927") },
        { fRating, QStringLiteral("7.3") },
        { fPersonel_Rating, QStringLiteral("0.0") },
        { fUser1_Seen, QStringLiteral("Yes") },
        { fUser2_Seen, QStringLiteral("No") },
        { fModified_Date, QStringLiteral("2008-04-22") },
        { fEntry_Date, QString() },
        { fPicture, mm.PicturesFolder() },
        { fVideo_Filesize, QStringLiteral("1.50 GB") },
        { fDiscName, QStringLiteral("Disc 1536") },
        { fCdCount, QStringLiteral("2") },
        { fDatabasePath, mm.CatalogPath() },
        { fAppPath, QStringLiteral("/app/") },
        { fThumbnailPath, mm.ThumbnailsFolder() },
        { fUser3, QStringLiteral("Cy") },
        { fArchiveID, QString() },
        { fSoundTracks, QString() },
        { fLinks, QString() },
        { 77, QString() },
    };
    for (const Case &c : cases)
        EXPECT_EQ(sql.FieldText(c.id), c.expected) << "field " << c.id;

    EXPECT_EQ(sql.FieldIntegerValue(fCdCount), 2);
    EXPECT_EQ(sql.FieldValue(fCdCount), QVariant(2));
    EXPECT_EQ(sql.FieldIntegerValue(fYear), 1927);
    // A text field cannot be read as an integer; the call throws rather than returning 0.
    EXPECT_THROW(sql.FieldIntegerValue(fOriginal_Title), EConvertError);
    // A field with no value yields an invalid QVariant, not an empty string.
    EXPECT_FALSE(sql.FieldValue(fLinks).isValid());
    EXPECT_EQ(sql.FieldTextByPlaceholder(QStringLiteral("$original_title")), QStringLiteral("Metropolis"));
    EXPECT_EQ(sql.FieldTextByColumn(QStringLiteral("YEAR")), QStringLiteral("1927"));
    EXPECT_TRUE(sql.FieldTextByPlaceholder(QStringLiteral("$NOPE")).isEmpty());
}

TEST_F(MovieSQLTest, FileSizeBoundaryAndStars)
{
    // 1023 MB is the last size still shown in MB.
    addMovie({ { QStringLiteral("RATING"), 10.0 } }, { 1023 });
    EXPECT_EQ(sql.FieldText(fVideo_Filesize), QStringLiteral("1023 MB"));
    EXPECT_EQ(sql.FieldText(fRating_star5).count(QStringLiteral("star_light")), 5);
    EXPECT_EQ(sql.FieldText(fRating_star10).count(QStringLiteral("star_light")), 10);
    addMovie({}, { 1024 });
    EXPECT_EQ(sql.FieldText(fVideo_Filesize), QStringLiteral("1.00 GB"));
    // The second movie has no rating, so all ten stars are grey.
    EXPECT_EQ(sql.FieldText(fRating_star10).count(QStringLiteral("star_gray")), 10);
}

TEST_F(MovieSQLTest, TypesOfTheOpenTables)
{
    struct Case
    {
        int id;
        FieldKind kind;
        const char *sqlType;
    };
    // Each field's column type maps to a kind and an SQL type word. ARCHIVEID is a COUNTER of kind
    // Other, while soundtracks and computed fields such as the database path have no SQL type at
    // all.
    const Case cases[] = {
        { fOriginal_Title, FieldKind::Text, "TEXT" },   { fYear, FieldKind::Integer, "INT" },
        { fRating, FieldKind::Float, "FLOAT" },         { fPlot_Original, FieldKind::Memo, "LONGCHAR" },
        { fUser1_Seen, FieldKind::Boolean, "BOOL" },    { fEntry_Date, FieldKind::DateTime, "DATE" },
        { fVideo_Filesize, FieldKind::Integer, "INT" }, { fPath, FieldKind::Text, "TEXT" },
        { fCdCount, FieldKind::Integer, "INT" },        { fArchiveID, FieldKind::Other, "COUNTER" },
        { fSoundTracks, FieldKind::Other, "" },         { fDatabasePath, FieldKind::Other, "" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sql.FieldDataType(c.id), c.kind) << c.id;
        EXPECT_EQ(sql.FieldSqlType(c.id), QString::fromLatin1(c.sqlType)) << c.id;
    }
}

TEST_F(MovieSQLTest, UnknownColumnRaises)
{
    addMovie({});
    // An unknown column name throws a database error instead of yielding an empty text.
    EXPECT_THROW(sql.FormatColumnValue(mm.QArchive, QStringLiteral("NO_SUCH_COLUMN")), EDatabaseError);
}

namespace {
// Stands in for the on-screen list, answering per-row questions by index from a plain list.
struct FakeList : MovieListRows
{
    struct Row
    {
        qint64 id;
        bool selected, checked, visible;
    };
    QList<Row> rows;
    int rowCount() const override { return int(rows.size()); }
    qint64 rowMovieId(int r) const override { return rows[r].id; }
    bool rowSelected(int r) const override { return rows[r].selected; }
    bool rowChecked(int r) const override { return rows[r].checked; }
    bool rowVisible(int r) const override { return rows[r].visible; }
};
} // namespace

TEST_F(MovieSQLTest, CollectsMovieIdsInListOrder)
{
    FakeList list;
    list.rows = { { 7, false, true, true },
                  { 3, true, false, true },
                  { 9, false, true, false },
                  { 1, false, false, true } };
    sql.SetListRows(&list);
    // Starting with 42 shows that CollectMovieIds replaces the list's contents rather than
    // appending to them.
    QList<qint64> ids { 42 };
    // Checked and Selected ignore visibility, so row 9 counts as checked although it is hidden.
    // Visible keeps list order and skips only row 9.
    const std::pair<MovieChoice, QList<qint64>> cases[] = {
        { MovieChoice::All, { 7, 3, 9, 1 } },
        { MovieChoice::Selected, { 3 } },
        { MovieChoice::Checked, { 7, 9 } },
        { MovieChoice::Visible, { 7, 3, 1 } },
    };
    for (const auto &[choice, expected] : cases) {
        sql.CollectMovieIds(choice, ids);
        EXPECT_EQ(ids, expected) << int(choice);
    }
    const ListRowCounts counts = sql.CountListRows();
    EXPECT_EQ(counts.total, 4);
    EXPECT_EQ(counts.selected, 1);
    EXPECT_EQ(counts.checked, 2);
    EXPECT_EQ(counts.visible, 3);
}
