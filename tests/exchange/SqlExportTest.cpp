// SQL script export: the exact statements, and a script that a database
// runs back into the same values whatever the values hold.
#include "exchange/SqlExport.h"

#include "ExportFixture.h"
#include "catalog/SqliteDb.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace catalog;
using namespace exchange;
using exchangetest::ExportCatalog;

namespace {

// Splits on CR LF and drops the empty piece after the final CR LF, failing the test if the text
// does not end that way.
QStringList lines(const QString &text)
{
    QStringList out = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(out.last().isEmpty()) << "the last line ends with CR LF";
    out.removeLast();
    return out;
}

} // namespace

// Every tricky value is written as one literal on one line, and the script
// run by SQLite stores exactly the value (line breaks as "|").
TEST(SqlExportTest, TrickyValuesRunBackUnchanged)
{
    ExportCatalog c;
    QList<qint64> ids;
    QMap<qint64, QString> expected;
    for (const exchangetest::TrickyValue &t : exchangetest::trickyValues()) {
        const qint64 id = c.add({ { fOriginal_Title, t.value }, { fYear, QStringLiteral("1999") } });
        ids << id;
        // CR LF is replaced before lone LF, so a CR LF pair becomes one bar rather than a CR
        // followed by a bar.
        QString v = t.value;
        expected[id] = v.replace(QStringLiteral("\r\n"), QStringLiteral("|")).replace(u'\n', u'|');
    }
    // Runs once as inserts into a new table and once as updates over existing rows.
    for (const bool update : { false, true }) {
        SqlExportOptions options;
        options.dropTable = true;
        options.fields = { fOriginal_Title, fYear, fPlot_Original };
        options.update = update;
        ExportSource source = c.source(ids);
        const QString path = c.out(QStringLiteral("movies.sql"));
        ASSERT_EQ(ExportSql(source, path, options).movies, ids.size());
        const QStringList statements = lines(ExportCatalog::read(path));
        // Two extra lines: the drop and the create before one statement per movie.
        ASSERT_EQ(statements.size(), ids.size() + 2);

        SqlConnection db;
        db.open(c.dir.file(QStringLiteral("run%1.db").arg(update)), SqlConnection::OpenMode::Create);
        // In update mode the drop at index 0 is skipped and the create at index 1 runs. Rows
        // titled old are then inserted so each update statement has a row to overwrite.
        if (update) {
            // The rows exist with other values; the script overwrites them.
            db.executeNative(statements[1]);
            for (qint64 id : ids)
                db.executeNative(
                    QStringLiteral("INSERT INTO Movies (ID, ORIGINAL_TITLE) VALUES (%1, 'old')").arg(id));
            for (int i = 2; i < statements.size(); ++i)
                db.executeNative(statements[i]);
        } else {
            for (const QString &st : statements)
                db.executeNative(st);
        }
        SqlStatement st =
            db.prepareNative(QStringLiteral("SELECT ID, ORIGINAL_TITLE, YEAR, PLOT_ORIGINAL FROM Movies"));
        int rows = 0;
        while (st.step()) {
            ++rows;
            // Each title must match its expected value by id. The year reads back as 1999 and the
            // unset plot as empty.
            EXPECT_EQ(st.text(1), expected.value(st.int64(0))) << "id " << st.int64(0);
            EXPECT_EQ(st.text(2), QStringLiteral("1999"));
            EXPECT_EQ(st.text(3), QString());
        }
        // No row is added or lost in either mode.
        EXPECT_EQ(rows, ids.size());
    }
}

TEST(SqlExportTest, LiteralsAndTableNames)
{
    // Single quotes are doubled and double quotes stay. CR LF and lone LF each become a bar, and a
    // null string gives an empty literal.
    EXPECT_EQ(SqlStringLiteral(QStringLiteral("it's\r\na \"plot\"\nend")),
              QStringLiteral("'it''s|a \"plot\"|end'"));
    EXPECT_EQ(SqlStringLiteral(QString()), QStringLiteral("''"));
    // A plain identifier stays, and a leading digit gets an underscore. A space, a non-ASCII
    // letter, a leading minus or an embedded quote forces double quotes, with inner quotes
    // doubled. An empty name throws.
    const std::pair<const char *, const char *> names[] = {
        { "Movies", "Movies" },
        { "1999", "_1999" },
        { "_x1", "_x1" },
        { "my movies", "\"my movies\"" },
        { "a\"; DROP TABLE b; --", "\"a\"\"; DROP TABLE b; --\"" },
        { "Filme_Ä", "\"Filme_Ä\"" },
        { "-12", "\"-12\"" },
    };
    for (const auto &[in, out] : names)
        EXPECT_EQ(SqlTableName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_THROW(SqlTableName(QString()), EExportError);
}

// The fixed forms: drop, create with the column types, insert and update,
// the picture column without fields, and no movie at all.
TEST(SqlExportTest, StatementForms)
{
    ExportCatalog c;
    const qint64 id =
        c.add({ { fOriginal_Title, QStringLiteral("Alpha") }, { fYear, QStringLiteral("2001") } },
              { QStringLiteral("D1") });
    // Clears every entry date, so the expected insert has an empty ENTRY_DATE whatever day the
    // test runs.
    c.session.dataModule().Connection().executeNative(QStringLiteral("UPDATE ARCHIVE SET ENTRY_DATE = NULL"));
    const QString path = c.out(QStringLiteral("x.sql"));
    struct Case
    {
        const char *name;
        SqlExportOptions options;
        QList<qint64> ids;
        QStringList expected;
    };
    const QString n = QString::number(id);
    SqlExportOptions typed;
    typed.tableName = QStringLiteral("1999");
    typed.dropTable = true;
    // Column types follow the field: TEXT for text, INT for year and disc count, FLOAT for rating,
    // BOOL for seen and DATE for entry date. ID comes last as the primary key.
    typed.fields = { fOriginal_Title, fYear,       fRating,   fPlot_Original,
                     fUser1_Seen,     fEntry_Date, fDiscName, fCdCount };
    SqlExportOptions updating;
    updating.update = true;
    updating.createTable = false;
    updating.fields = { fOriginal_Title, fYear };
    SqlExportOptions pictureOnly;
    pictureOnly.pictureNames = true;
    const QString typedCreate = QStringLiteral(
        "CREATE TABLE _1999 (ORIGINAL_TITLE TEXT, YEAR INT, RATING FLOAT, PLOT_ORIGINAL TEXT, "
        "USER1_SEEN BOOL, ENTRY_DATE DATE, DISCNAME TEXT, CDCOUNT INT, ID INT, PRIMARY KEY (ID));");
    // Values are quoted text even for typed columns: rating 0.0, seen No, disc count 1 from the
    // one disc. Update sets each chosen field and then ID, keyed on ID in the default Movies
    // table. Picture names alone give ID and an empty PICTURENAME. No ids still gives the drop and
    // the create.
    const Case cases[] = {
        { "typed create and insert",
          typed,
          { id },
          { QStringLiteral("DROP TABLE IF EXISTS _1999;"), typedCreate,
            QStringLiteral(
                "INSERT INTO _1999 (ORIGINAL_TITLE, YEAR, RATING, PLOT_ORIGINAL, USER1_SEEN, ENTRY_DATE, "
                "DISCNAME, CDCOUNT, ID) VALUES ('Alpha', '2001', '0.0', '', 'No', '', 'D1', '1', ") +
                n + QStringLiteral(");") } },
        { "update",
          updating,
          { id },
          { QStringLiteral("UPDATE Movies SET ORIGINAL_TITLE = 'Alpha', YEAR = '2001', ID = ") + n +
            QStringLiteral(" WHERE ID = ") + n + u';' } },
        { "picture without fields",
          pictureOnly,
          { id },
          { QStringLiteral("CREATE TABLE Movies (ID INT, PICTURENAME TEXT, PRIMARY KEY (ID));"),
            QStringLiteral("INSERT INTO Movies (ID, PICTURENAME) VALUES (") + n +
                QStringLiteral(", '');") } },
        { "no movie", typed, {}, { QStringLiteral("DROP TABLE IF EXISTS _1999;"), typedCreate } },
    };
    // Each case overwrites the same x.sql before its lines are compared.
    for (const Case &k : cases) {
        ExportSource source = c.source(k.ids);
        ExportSql(source, path, k.options);
        EXPECT_EQ(lines(ExportCatalog::read(path)), k.expected) << k.name;
    }
}

// Picture names only for readable pictures; the picture is copied beside
// the output, and "only new" keeps a file already there.
TEST(SqlExportTest, PictureNamesAndCopies)
{
    ExportCatalog c;
    const QString pictures = c.session.dataModule().PicturesFolder();
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(pictures + QStringLiteral("cover.png"), "PNG"));
    // A .jpg holding plain text is not a readable picture.
    QFile fake(pictures + QStringLiteral("fake.jpg"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a picture");
    fake.close();
    const qint64 good =
        c.add({ { fOriginal_Title, QStringLiteral("Good") }, { fPicture, QStringLiteral("cover.png") } });
    const qint64 bad =
        c.add({ { fOriginal_Title, QStringLiteral("Bad") }, { fPicture, QStringLiteral("fake.jpg") } });
    // gone.png is never created, so this movie's picture is missing.
    const qint64 gone =
        c.add({ { fOriginal_Title, QStringLiteral("Gone") }, { fPicture, QStringLiteral("gone.png") } });

    SqlExportOptions options;
    options.createTable = false;
    options.pictureNames = true;
    options.copyOnlyNew = true;
    // A text file already named cover.png in the output must survive while copyOnlyNew is set.
    const QString kept = c.output.write(QStringLiteral("cover.png"), "kept");
    ExportSource source = c.source({ good, bad, gone });
    const QString path = c.out(QStringLiteral("p.sql"));
    ExportSql(source, path, options);
    const QStringList out = lines(ExportCatalog::read(path));
    // createTable off with no drop leaves exactly one insert per movie. Only the readable picture
    // gets its name; the unreadable and missing ones get empty names.
    ASSERT_EQ(out.size(), 3);
    EXPECT_TRUE(out[0].endsWith(QStringLiteral(", 'cover.png');"))) << out[0].toStdString();
    EXPECT_TRUE(out[1].endsWith(QStringLiteral(", '');")));
    EXPECT_TRUE(out[2].endsWith(QStringLiteral(", '');")));
    EXPECT_EQ(testsupport::readAll(kept), QByteArray("kept"));

    // With copyOnlyNew off, the copy replaces the kept file with a loadable image. Neither the
    // fake nor the missing picture is copied.
    options.copyOnlyNew = false;
    ExportSql(source, path, options);
    EXPECT_FALSE(QImage(kept).isNull());
    EXPECT_EQ((QStringList { QStringLiteral("cover.png"), QStringLiteral("p.sql") }), c.outputFiles());
}

TEST(SqlExportTest, CancelLeavesNoFile)
{
    ExportCatalog c;
    ExportSource source = c.source({ c.addTitle(QStringLiteral("One")), c.addTitle(QStringLiteral("Two")) });
    // Returns true only at done == 0, so the export is cancelled at the next progress report.
    source.progress = [](int done, int) {
        return done == 0;
    };
    EXPECT_EQ(ExportSql(source, c.out(QStringLiteral("c.sql")), {}).status, ExportStatus::Cancelled);
    // A cancelled export leaves the output folder empty.
    EXPECT_TRUE(c.outputFiles().isEmpty());
}
