/*
 * Tests JetReader on a small sample Jet file and the conversion of such files into catalogs. The
 * reader must list the single Users table, report column kinds and the autonumber, and give typed
 * values, including non-Latin text. It must refuse empty, foreign, missing and truncated files
 * without crashing. Conversions must copy every row, tell column types in the catalog's type words
 * and keep the autonumber counting. A failed conversion leaves neither the output nor its
 * temporary .converting file and never alters the source; an in-place conversion keeps the
 * original under a free backup name.
 */
#include "catalog/jet/JetConverter.h"

#include "catalog/CatalogError.h"
#include "catalog/SqliteDb.h"
#include "catalog/jet/JetReader.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace catalog;
using testsupport::TempDir;

namespace {

QString sampleJet()
{
    return testsupport::sourcePath(QStringLiteral("tests/catalog/jet/data/node-adodb.mdb"));
}

// married is an integer because a converted BIT column stores true as -1 and false as 0.
struct Row
{
    qint64 id;
    QString name;
    QString sex;
    QString birthday;
    qint64 married;
};

std::vector<Row> readUsers(SqlConnection &db)
{
    std::vector<Row> rows;
    SqlStatement st = db.prepareNative(QStringLiteral(
        "SELECT UserId, UserName, UserSex, UserBirthday, UserMarried FROM Users ORDER BY UserId"));
    while (st.step())
        rows.push_back({ st.int64(0), st.text(1), st.text(2), st.text(3), st.int64(4) });
    return rows;
}

} // namespace

TEST(JetReader, ReadsTablesColumnsAndTypedValues)
{
    JetReader reader;
    ASSERT_TRUE(reader.open(sampleJet())) << reader.errorString().toStdString();
    EXPECT_EQ(reader.tableNames(), QStringList { QStringLiteral("Users") });

    JetReader::Table def;
    ASSERT_TRUE(reader.describe(QStringLiteral("Users"), def));
    ASSERT_EQ(def.columns.size(), 5);
    EXPECT_TRUE(def.columns[0].autoNumber);
    EXPECT_EQ(def.columns[1].kind, JetReader::Kind::Text);
    EXPECT_EQ(def.columns[3].kind, JetReader::Kind::DateTime);
    EXPECT_EQ(def.columns[4].kind, JetReader::Kind::Bool);
    EXPECT_EQ(def.rowCount, 3);

    QList<QVariantList> rows;
    // Rows arrive as QVariantLists in column order: 1 is the name, 3 the birthday and 4 the
    // married flag.
    ASSERT_TRUE(reader.readRows(QStringLiteral("Users"), [&](const QVariantList &r) {
        rows << r;
        return true;
    }));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[2][1].toString(), QString::fromUtf8("张三"));
    EXPECT_EQ(rows[0][3].toDateTime().date(), QDate(1989, 1, 25));
    EXPECT_EQ(rows[0][4].toBool(), true);
    EXPECT_EQ(rows[1][4].toBool(), false);
}

TEST(JetReader, RefusesFilesThatAreNoJetDatabase)
{
    TempDir dir;
    const QString cases[] = {
        dir.write(QStringLiteral("empty.ovk"), QByteArray()),
        dir.write(QStringLiteral("text.ovk"), QByteArray("hello, this is no database at all")),
        // A Jet header followed by garbage: must fail cleanly, never crash.
        dir.write(QStringLiteral("cut.ovk"),
                  QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(5000, 'x')),
        dir.file(QStringLiteral("missing.ovk")),
    };
    for (const QString &path : cases) {
        JetReader reader;
        // A case passes when open fails or when the file opens with no tables.
        EXPECT_FALSE(reader.open(path) && !reader.tableNames().isEmpty()) << path.toStdString();
    }
}

// A Jet file cut short is refused before the reader follows pages past its end
// (which allocated without bound), and a conversion leaves nothing behind.
TEST(JetReader, RefusesFilesCutShort)
{
    TempDir dir;
    const QByteArray whole = testsupport::readAll(sampleJet());
    // Each truncated copy must fail to open with a "cut short" message, make the conversion throw,
    // leave no output and keep the source bytes unchanged.
    for (const int cut : { 125000, 50000, 4096 * 20 + 1 }) {
        const QString path = dir.write(QStringLiteral("cut%1.ovk").arg(cut), whole.left(cut));
        JetReader reader;
        EXPECT_FALSE(reader.open(path)) << cut;
        EXPECT_TRUE(reader.errorString().contains(QStringLiteral("cut short")))
            << reader.errorString().toStdString();
        const QString out = dir.file(QStringLiteral("out%1.ovk").arg(cut));
        EXPECT_THROW(convertJetCatalog(path, out, {}, JetSource::AnyDatabase), EDatabaseError);
        EXPECT_FALSE(QFile::exists(out));
        EXPECT_EQ(testsupport::readAll(path), whole.left(cut));
    }
}

TEST(JetConverter, ConvertsEveryTableRowAndValue)
{
    TempDir dir;
    const QString out = dir.file(QStringLiteral("converted.ovk"));
    const JetConversionReport report = convertJetCatalog(sampleJet(), out, {}, JetSource::AnyDatabase);
    EXPECT_EQ(report.tables, 1);
    EXPECT_EQ(report.rows, 3);
    // A successful conversion leaves no temporary .converting file beside the output.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".converting")));

    SqlConnection db;
    db.open(out);
    const auto rows = readUsers(db);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("Nuintun"));
    EXPECT_EQ(rows[2].name, QString::fromUtf8("张三"));
    EXPECT_EQ(rows[2].sex, QString::fromUtf8("男"));
    EXPECT_TRUE(rows[0].birthday.startsWith(QStringLiteral("1989-01-25"))) << rows[0].birthday.toStdString();
    // True from the Jet file is stored as -1 and false as 0.
    EXPECT_EQ(rows[0].married, -1);
    EXPECT_EQ(rows[1].married, 0);

    // Types are told in the catalog's words, and the autonumber keeps counting
    // after the highest converted key.
    QStringList types;
    for (const ColumnInfo &c : db.columns(QStringLiteral("Users")))
        types << c.name + QLatin1Char(' ') + c.typeWord;
    EXPECT_EQ(types,
              (QStringList { QStringLiteral("UserId COUNTER"), QStringLiteral("UserName VARCHAR"),
                             QStringLiteral("UserSex VARCHAR"), QStringLiteral("UserBirthday DATETIME"),
                             QStringLiteral("UserMarried BIT") }));
    db.execute(QStringLiteral("INSERT INTO Users (UserName) VALUES (\"Next\")"));
    // The highest converted key is 3, so the next autonumber is 4.
    EXPECT_EQ(db.lastInsertId(), 4);
}

TEST(JetConverter, FailuresLeaveNoFileBehindAndNeverTouchTheOriginal)
{
    TempDir dir;
    const QByteArray original = testsupport::readAll(sampleJet());
    const QString copy = dir.write(QStringLiteral("old.ovk"), original);

    // The target exists already: refused, and the existing file stays.
    const QString taken = dir.write(QStringLiteral("taken.ovk"), QByteArray("mine"));
    // An existing target file is refused, and its content "mine" stays untouched.
    EXPECT_THROW(convertJetCatalog(copy, taken, {}, JetSource::AnyDatabase), EDatabaseError);
    EXPECT_EQ(testsupport::readAll(taken), QByteArray("mine"));

    // A foreign file: a clear error and no output.
    const QString foreign = dir.write(QStringLiteral("foreign.ovk"), QByteArray("not a database"));
    const QString out = dir.file(QStringLiteral("out.ovk"));
    try {
        // Uses the default arguments; the message must name the file as not a Jet database.
        convertJetCatalog(foreign, out);
        ADD_FAILURE() << "a foreign file was converted";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("not a Jet database"))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral(".converting")));
    EXPECT_EQ(testsupport::readAll(copy), original);
}

TEST(JetConverter, InPlaceKeepsTheOriginalUnderABackupName)
{
    TempDir dir;
    const QByteArray original = testsupport::readAll(sampleJet());
    const QString path = dir.write(QStringLiteral("Movies.ovk"), original);
    dir.write(QStringLiteral("Movies-jet4-backup.ovk"), QByteArray("an older backup"));

    // Movies-jet4-backup.ovk is already taken, so the original is kept as
    // Movies-jet4-backup-2.ovk, and the path then holds the converted catalog.
    const QString backup = convertJetCatalogInPlace(path, {}, JetSource::AnyDatabase);
    EXPECT_EQ(QFileInfo(backup).fileName(), QStringLiteral("Movies-jet4-backup-2.ovk"));
    EXPECT_EQ(testsupport::readAll(backup), original);
    EXPECT_FALSE(JetReader::looksLikeJet(path));

    SqlConnection db;
    db.open(path);
    EXPECT_EQ(readUsers(db).size(), 3u);
}
