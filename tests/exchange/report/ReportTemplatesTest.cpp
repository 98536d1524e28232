/*
 * Builds reports from the shipped templates and from small hand-made ones, writes them to PDF and
 * checks the page count and extracted text, or compares the text with reference files kept beside
 * the tests. Other tests cover how placeholder and label names resolve against a catalog session
 * and how pictures are loaded for picture objects. The failure paths of the PDF writer and the
 * report command with its exit codes and messages are covered too. Tests use their own sample
 * catalog or temporary folder.
 */
#include "ReportFixture.h"
#include "catalog/FieldCatalogue.h"
#include "catalog/FieldIds.h"
#include "loans/Today.h"

#include <QTextStream>
#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Compares with the committed reference text; ORVIK_REGENERATE_REFERENCE=1
// writes the reference instead (and fails, so it is never done silently).
void expectReference(const QString &text, const QString &name)
{
    const QString path = testsupport::sourcePath(QStringLiteral("tests/exchange/report/data/") + name);
    // With the variable set to exactly 1, the reference file is overwritten and the test fails
    // before any comparison. Any other value, or none, falls through to the comparison below.
    if (qEnvironmentVariableIntValue("ORVIK_REGENERATE_REFERENCE") == 1) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        FAIL() << "reference written: " << path.toStdString();
    }
    // The reference is read as UTF-8, the same encoding it is written in above, so non-ASCII text
    // compares equal.
    EXPECT_EQ(text, QString::fromUtf8(testsupport::readAll(path))) << name.toStdString();
}

QString writePdf(const ReportDocument &doc, const testsupport::TempDir &dir, const QString &name)
{
    const QString path = dir.file(name);
    WriteReportPdf(doc, path);
    return path;
}

// Bitwise CRC-32 over the bytes, least significant bit first: the register starts at all ones and
// the result is inverted, as PNG chunk checksums require.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xffffffffu;
    for (const char c : data) {
        crc ^= quint8(c);
        // Each of the eight shifts XORs in the constant only when the bit shifted out was 1. 0u -
        // 1 is all ones and keeps the constant, while 0u - 0 is zero and drops it.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 v)
{
    // Most significant byte first, as PNG stores lengths and sizes; 13 becomes the bytes 0, 0, 0,
    // 13.
    const char bytes[] = { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    return QByteArray(bytes, 4);
}

// The signature and the header chunk of a PNG of 40,000 x 40,000 pixels.
QByteArray hugePngHeader()
{
    // The chunk data is 4 + 4 + 5 = 13 bytes, the length written below. The checksum covers the
    // type and data but not the length, so the header carries a valid checksum.
    const QByteArray ihdr =
        QByteArray("IHDR") + bigEndian(40000) + bigEndian(40000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + ihdr + bigEndian(crc32(ihdr));
}

} // namespace

// Parameterised by a shipped template name without its .ovr extension.
class ShippedTemplates : public ::testing::TestWithParam<const char *>
{
};

TEST_P(ShippedTemplates, SampleReportTextMatchesItsReference)
{
    SampleCatalog sample;
    sample.addLoans();
    // Today is fixed so that any text derived from the current date stays the same on every run.
    loans::ScopedToday today(QDate(2024, 3, 15));
    const QString name = QString::fromLatin1(GetParam());
    const ReportTemplate t = LoadReportTemplate(shippedTemplate(name + QStringLiteral(".ovr")));
    const ReportDocument doc =
        BuildReport(sample.session, t, MovieIdsByTitle(sample.session), fixedOptions());
    const QString pdf = writePdf(doc, sample.dir, QStringLiteral("out.pdf"));
    // The written PDF must have as many pages as the laid-out document.
    EXPECT_EQ(pdfPages(pdf), doc.pages.size());
    // ORVIK_REPORT_PDF_DIR keeps the PDFs for a look.
    if (const QString keep = qEnvironmentVariable("ORVIK_REPORT_PDF_DIR"); !keep.isEmpty())
        QFile::copy(pdf, QDir(keep).filePath(name + QStringLiteral(".pdf")));
    expectReference(pdfText(pdf), name + QStringLiteral(".txt"));
}

INSTANTIATE_TEST_SUITE_P(Report, ShippedTemplates,
                         ::testing::Values("Movie List", "Movie Cards", "Movies by Genre", "Loans"),
                         [](const auto &info) {
                             std::string n = info.param;
                             // gtest parameter names may hold only letters, digits and
                             // underscores, so spaces are erased: Movie List becomes MovieList.
                             std::erase(n, ' ');
                             return n;
                         });

TEST(ReportTemplates, ListOf120MoviesTakesThreePagesOfFifty)
{
    testsupport::TempDir dir;
    catalog::CatalogSession session;
    const QString path = dir.file(QStringLiteral("many.ovk"));
    catalog::createCatalogFile(path);
    session.open(path);
    QList<qint64> ids;
    for (int i = 1; i <= 120; ++i) {
        catalog::TMovie movie;
        // Titles are padded to three digits, Movie 001 to Movie 120, to match the row expression
        // below.
        movie.SetField(catalog::fOriginal_Title, QStringLiteral("Movie %1").arg(i, 3, 10, QLatin1Char('0')));
        // The same long genre is set on every movie. It does not match the anchored row
        // expression, so the counts below see titles only.
        movie.SetField(catalog::fGenre,
                       QStringLiteral("A genre name long enough to be cut off at its column"));
        ids << session.saveMovie(movie, catalog::MovieSaveParts::all());
    }
    const ReportTemplate t = LoadReportTemplate(shippedTemplate(QStringLiteral("Movie List.ovr")));
    const ReportDocument doc = BuildReport(session, t, ids, fixedOptions());
    // The list template puts 50 rows on a page, so 120 rows fill 50 + 50 + 20 over three pages.
    ASSERT_EQ(doc.pages.size(), 3);
    EXPECT_EQ(doc.rows, 120);
    const QString pdf = writePdf(doc, dir, QStringLiteral("list.pdf"));
    EXPECT_EQ(pdfPages(pdf), 3);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 3 of 3")));
    // Anchored at both ends, so a text item must be exactly a title, not text that merely contains
    // one.
    const QRegularExpression row(QStringLiteral("^Movie \\d{3}$"));
    EXPECT_EQ(doc.texts(0).filter(row).size(), 50);
    EXPECT_EQ(doc.texts(1).filter(row).size(), 50);
    EXPECT_EQ(doc.texts(2).filter(row).size(), 20);
}

TEST(ReportTemplates, NoChosenMoviesGiveNoDataRows)
{
    SampleCatalog sample;
    for (const char *name : { "Movie List.ovr", "Movie Cards.ovr", "Movies by Genre.ovr" }) {
        const ReportTemplate t = LoadReportTemplate(shippedTemplate(QLatin1String(name)));
        const ReportDocument doc = BuildReport(sample.session, t, {}, fixedOptions());
        EXPECT_EQ(doc.rows, 0) << name;
        // An empty selection still lays out one page.
        EXPECT_EQ(doc.pages.size(), 1) << name;
    }
}

TEST(ReportValues, PlaceholderAndLabelNamesInAnyCase)
{
    SampleCatalog sample;
    // An empty id list is enough here, since only name resolution is checked.
    MovieReportSource source(sample.session, {});
    struct Case
    {
        const char *name;
        ResolvedName::Kind kind;
        int column;
        const char *constant;
    };
    // The $ prefix names a field column and Lb_ a field caption, both in any case. Picture
    // resolves to its column without a prefix, while a bare field name or PAGE# is unknown to the
    // source.
    const Case cases[] = {
        { "$Original_Title", ResolvedName::Column, catalog::fOriginal_Title, "" },
        { "$original_title", ResolvedName::Column, catalog::fOriginal_Title, "" },
        { "$ORIGINAL_TITLE", ResolvedName::Column, catalog::fOriginal_Title, "" },
        { "$Video_Codec", ResolvedName::Column, catalog::fVideo_Codec, "" },
        { "Lb_Year", ResolvedName::Constant, -1, "Year" },
        { "lb_year", ResolvedName::Constant, -1, "Year" },
        { "LB_Original_Title", ResolvedName::Constant, -1, "Original Title" },
        { "Picture", ResolvedName::Column, catalog::fPicture, "" },
        { "Lb_Nothing", ResolvedName::Unknown, -1, "" },
        { "Original_Title", ResolvedName::Unknown, -1, "" },
        { "PAGE#", ResolvedName::Unknown, -1, "" },
    };
    for (const Case &c : cases) {
        const ResolvedName r = source.resolve(QLatin1String(c.name));
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.column, c.column) << c.name;
        EXPECT_EQ(r.constant, QLatin1String(c.constant)) << c.name;
    }
}

TEST(ReportValues, DesignerVariablesNamedFromThePlaceholders)
{
    const QList<int> ids = MovieVariableFields();
    // 44 + 14 + 1 = 59 fields, the same count the designer shows in its label list.
    EXPECT_EQ(ids.size(), 44 + 14 + 1);
    EXPECT_FALSE(ids.contains(45));
    EXPECT_FALSE(ids.contains(61));
    EXPECT_EQ(MovieVariableName(catalog::fOriginal_Title), QStringLiteral("$Original_Title"));
    EXPECT_EQ(MovieLabelName(catalog::fOriginal_Title), QStringLiteral("Lb_Original_Title"));
    // The name is not the identifier's spelling: fCdCount gives $Cdcount.
    EXPECT_EQ(MovieVariableName(catalog::fCdCount), QStringLiteral("$Cdcount"));
    SampleCatalog sample;
    MovieReportSource source(sample.session, {});
    // Every designer name must resolve back, the variable to its own field id and the label to
    // that field's caption.
    for (int id : ids) {
        EXPECT_EQ(source.resolve(MovieVariableName(id)).column, id) << id;
        EXPECT_EQ(source.resolve(MovieLabelName(id)).constant, catalog::FieldCaption(id)) << id;
    }
}

TEST(ReportValues, FieldTextsLabelsAndPicturesOfAMovie)
{
    SampleCatalog sample;
    const QList<qint64> ids = MovieIdsByTitle(sample.session);
    ReportObject picture;
    picture.kind = ObjectKind::Picture;
    picture.geometry = QRectF(0, 0, 20, 30);
    picture.text = QStringLiteral("[Picture]");
    // One data band holds a text object with both spellings of a field, both spellings of a label,
    // an unknown name and PAGE#, plus a picture object.
    const ReportTemplate t =
        smallPage({ band(BandKind::Data, 30,
                         { textObject(QStringLiteral(
                               "[$original_title]|[$Original_Title]|[Lb_Year]|[lb_year]|[Other]|[PAGE#]")),
                           picture }) });
    const ReportDocument doc = BuildReport(sample.session, t, ids.mid(0, 1), fixedOptions());
    ASSERT_EQ(doc.pages.size(), 1);
    const QString title = doc.texts(0).value(0).section(u'|', 0, 0);
    EXPECT_FALSE(title.isEmpty());
    // Both spellings give the same title and both labels give Year. The unknown [Other] gives
    // nothing, and [PAGE#] gives 1 on the only page.
    EXPECT_EQ(doc.texts(0).value(0), title + u'|' + title + QStringLiteral("|Year|Year||1"));
    // One item for the text and one for the picture, in object order, so the picture is at index
    // 1.
    ASSERT_EQ(doc.pages[0].items.size(), 2);
    const QString picturePath = doc.pages[0].items[1].picturePath;
    EXPECT_TRUE(picturePath.startsWith(sample.session.dataModule().PicturesFolder()));
    // The stored path points into the session's pictures folder and loads at 100 by 150.
    EXPECT_FALSE(LoadReportPicture(picturePath, QSize(100, 150)).isNull());
}

TEST(ReportPictures, MissingBrokenAndWrongPicturesStayEmpty)
{
    testsupport::TempDir dir;
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The content decides the format, not the .jpg extension.
    const QString png = dir.file(QStringLiteral("named.jpg")); // a PNG with the wrong extension
    ASSERT_TRUE(image.save(png, "PNG"));
    // A 40 x 20 image fitted into 20 x 20 keeps its aspect ratio, giving 20 x 10.
    const QImage read = LoadReportPicture(png, QSize(20, 20));
    EXPECT_EQ(read.size(), QSize(20, 10)); // decoded at the object's size
    EXPECT_TRUE(LoadReportPicture(dir.file(QStringLiteral("missing.png")), QSize(20, 20)).isNull());
    EXPECT_TRUE(
        LoadReportPicture(dir.write(QStringLiteral("broken.jpg"), "\xff\xd8\xff garbage"), QSize(20, 20))
            .isNull());
    const QString gif = dir.file(QStringLiteral("picture.gif"));
    // Whether GIF can be written depends on the Qt build's image plugins, so the check runs only
    // when the save succeeds. A written GIF must still load as null.
    if (image.save(gif, "GIF")) {
        EXPECT_TRUE(LoadReportPicture(gif, QSize(20, 20)).isNull());
    }
    // A folder path gives no picture either.
    EXPECT_TRUE(LoadReportPicture(dir.path(), QSize(20, 20)).isNull());
    // A PNG whose header claims 40,000 x 40,000 pixels is never decoded.
    EXPECT_TRUE(
        LoadReportPicture(dir.write(QStringLiteral("huge.png"), hugePngHeader()), QSize(20, 20)).isNull());
}

TEST(ReportPdf, UnwritableTargetGivesAMessageAndLeavesNoFile)
{
    testsupport::TempDir dir;
    // One column and one row, enough to yield a single data row.
    TableSource source({ QStringLiteral("Name") }, { { QStringLiteral("x") } });
    const ReportDocument doc =
        LayoutReport(smallPage({ band(BandKind::Data, 5, { textObject(QStringLiteral("[Name]")) }) }), source,
                     fixedOptions());
    // A missing parent folder throws EReportError.
    EXPECT_THROW(WriteReportPdf(doc, dir.file(QStringLiteral("no/such/folder/out.pdf"))), EReportError);
    // A folder where the file should go: the temporary file is removed again.
    QDir(dir.path()).mkdir(QStringLiteral("taken.pdf"));
    EXPECT_THROW(WriteReportPdf(doc, dir.file(QStringLiteral("taken.pdf"))), EReportError);
    // QDir::Hidden is included, so a hidden leftover temporary file would also be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // A cancelled write keeps the old file.
    const QString old = dir.write(QStringLiteral("old.pdf"), "old");
    // The progress callback returning false cancels. The call returns without throwing, and the
    // old content stays.
    WriteReportPdf(doc, old, [](int, int) { return false; });
    EXPECT_EQ(testsupport::readAll(old), QByteArray("old"));
}

TEST(ReportPdf, LandscapePagesAreWrittenTurned)
{
    testsupport::TempDir dir;
    ReportTemplate t = smallPage({ band(BandKind::Data, 5, { textObject(QStringLiteral("[Name]")) }) });
    // A portrait 210 x 297 mm page with landscape set is laid out as 297 x 210.
    t.pageSize = QSizeF(210, 297);
    t.landscape = true;
    TableSource source({ QStringLiteral("Name") }, { { QStringLiteral("wide") } });
    const ReportDocument doc = LayoutReport(t, source, fixedOptions());
    EXPECT_EQ(doc.paper, QSizeF(297, 210));
    const QString pdf = dir.file(QStringLiteral("wide.pdf"));
    WriteReportPdf(doc, pdf);
    const QString info = pdfTool(QStringLiteral("pdfinfo"), { pdf });
    // At 72 points per inch, 297 mm is about 841.9 points and 210 mm about 595.3. The pattern
    // therefore accepts 841 or 842 by 595, with any decimals, width first.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+84[12][.\\d]* x 595[.\\d]*"))))
        << info.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("wide")));
}

TEST(ReportCommand, WritesThePdfOfTheChosenMovies)
{
    SampleCatalog sample;
    const QList<qint64> ids = MovieIdsByTitle(sample.session);
    // The session is closed before the command opens the same catalog path.
    sample.session.close();
    const QString pdf = sample.dir.file(QStringLiteral("cli.pdf"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString list = shippedTemplate(QStringLiteral("Movie List.ovr"));
    // Ids go in reverse title order as a comma list. Success returns 0 and reports the page count
    // on the output stream.
    EXPECT_EQ(runReportCommand({ sample.path, list, pdf, QStringLiteral("--ids"),
                                 QStringLiteral("%1,%2").arg(ids[1]).arg(ids[0]) },
                               out, err),
              0)
        << errText.toStdString();
    EXPECT_EQ(outText, QStringLiteral("1 pages written to %1\n").arg(pdf));
    const QString text = pdfText(pdf);
    // Two chosen movies give a total of 2 in the PDF text.
    EXPECT_TRUE(text.contains(QStringLiteral("Total: 2"))) << text.toStdString();

    struct Case
    {
        const char *name;
        QStringList args;
        const char *message;
    };
    // Each faulty call must return 1 with error text naming the cause. The missing catalog case
    // has an empty message, which any text contains, so only its exit code is checked.
    const Case cases[] = {
        { "usage", { sample.path, list }, "Usage: report" },
        { "bad id", { sample.path, list, pdf, QStringLiteral("--ids"), QStringLiteral("1,x") }, "x" },
        { "unknown option", { sample.path, list, pdf, QStringLiteral("--fast") }, "--fast" },
        { "missing template", { sample.path, sample.dir.file(QStringLiteral("none.ovr")), pdf }, "none.ovr" },
        { "missing catalog", { sample.dir.file(QStringLiteral("none.ovk")), list, pdf }, "" },
    };
    for (const Case &c : cases) {
        errText.clear();
        EXPECT_EQ(runReportCommand(c.args, out, err), 1) << c.name;
        EXPECT_TRUE(errText.contains(QLatin1String(c.message))) << c.name << ": " << errText.toStdString();
    }
}
