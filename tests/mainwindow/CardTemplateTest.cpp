/*
 * Exercises the card template engine against a hand-made data source rather than a catalog.
 * valuePass expands value tokens, disc and cast blocks and file tests, and labelPass fills label
 * tokens for a language. breakLongRuns inserts zero-width break points, readTemplateFile evens out
 * line endings, and the card image helpers resolve and shrink pictures. FakeMovie holds field
 * values by id, a list of discs with a current index that stops one past the last disc, a cast
 * string with a cursor the engine sets, and a set of paths that count as existing. Each table case
 * builds a fresh sampleMovie, so disc and cast cursors never carry over from one case to the next.
 */
#include "mainwindow/CardTemplate.h"

#include "catalog/FieldCatalogue.h"
#include "mainwindow/CardImages.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace card;
using namespace catalog;

namespace {

// A movie with discs; disc fields read the current disc, the cast cursor is
// kept like the field catalogue keeps it.
class FakeMovie : public CardDataSource
{
public:
    QMap<int, QString> values;
    QList<QMap<int, QString>> discs;
    QString cast;
    QSet<QString> files;
    int disc = 0;
    QString actor, character;

    // Answers a field id the way the engine sees a movie. The cast fields give whatever the engine
    // last put into the cursor, and CdCount is the number of discs. Disc fields read the current
    // disc, clamped to the last one, so a disc field read after a block has run to the end still
    // gives the last disc.
    QString fieldText(int id) override
    {
        if (id == fCast_Actor)
            return actor;
        if (id == fCast_Character)
            return character;
        if (DISC_FIELDS.contains(id))
            return discs.isEmpty() ? QString() : discs.value(std::min(disc, int(discs.size()) - 1)).value(id);
        if (id == fCdCount)
            return QString::number(discs.size());
        return values.value(id);
    }
    void discsFirst() override { disc = 0; }
    bool discsEof() override { return disc >= discs.size(); }
    void discsNext() override
    {
        // Stops at discs.size() so that discsEof stays true and the clamp above never sees an
        // index beyond it.
        if (disc < discs.size())
            ++disc;
    }
    QString castText() override { return cast; }
    // The engine calls this for each cast entry and nothing resets it afterwards, so the last
    // entry written stays readable after a cast block.
    void setCastCursor(const QString &a, const QString &c) override
    {
        actor = a;
        character = c;
    }
    bool fileExists(const QString &path) override { return files.contains(path); }
};

FakeMovie sampleMovie()
{
    FakeMovie m;
    m.values[fOriginal_Title] = QStringLiteral("Nosferatu");
    m.values[fYear] = QStringLiteral("1922");
    m.values[fPicture] = QStringLiteral("/pics/nosferatu.jpg");
    m.values[fComments] = QStringLiteral("<b>silent</b>");
    m.discs = { { { fDiscName, QStringLiteral("D1") } },
                { { fDiscName, QStringLiteral("D2") } },
                { { fDiscName, QStringLiteral("D3") } } };
    // Three entries with uneven spacing. The engine does not trim them, so the actors come out as
    // "Max Schreck ", " Gustav von Wangenheim" and " Greta Schroeder", and the last one has an
    // empty character.
    m.cast = QStringLiteral("Max Schreck (Orlok) , Gustav von Wangenheim(Hutter) , Greta Schroeder");
    m.files.insert(QStringLiteral("/pics/nosferatu.jpg"));
    return m;
}

} // namespace

TEST(CardTemplate, ValuePass)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *expected;
    };
    // Each case is rendered from a fresh sample movie. Unknown names, lone end markers, label
    // tokens, unclosed tokens and a lower-case FILEEXISTS are copied unchanged, while value names
    // match in any case. Known ids with no value give empty text, unlike the unknown-name case.
    const Case cases[] = {
        { "no tokens", "<p>plain</p>", "<p>plain</p>" },
        { "value", "[$ORIGINAL_TITLE] ([$YEAR])", "Nosferatu (1922)" },
        { "any case", "[$original_title]", "Nosferatu" },
        { "not escaped", "[$COMMENTS]", "<b>silent</b>" },
        { "unknown name", "a[$NO_SUCH]b", "a[$NO_SUCH]b" },
        { "end marker alone", "[$ITEM_DISCEND]", "[$ITEM_DISCEND]" },
        { "label left by label pass", "[$LABEL_NOPE]", "[$LABEL_NOPE]" },
        { "no closing bracket", "x[$ORIGINAL_TITLE y", "x[$ORIGINAL_TITLE y" },
        { "lower-case file test copied", "[$fileexists(\"/pics/nosferatu.jpg\")THEN=\"y\"ELSE=\"n\"]",
          "[$fileexists(\"/pics/nosferatu.jpg\")THEN=\"y\"ELSE=\"n\"]" },
        { "ids without source", "[$ARCHIVEID][$SOUNDTRACKS][$LINKS]", "" },
        { "disc block CRLF", "<ul>\r\n[$ITEM_DISCBEGIN]\r\n<li>[$DISCNAME]</li>\r\n[$ITEM_DISCEND]\r\n</ul>",
          "<ul>\r\n\r\n<li>D1</li>\r\r\n<li>D2</li>\r\r\n<li>D3</li>\r</ul>" },
        { "one-line body loses last char", "[$ITEM_DISCBEGIN]<i>[$DISCNAME]</i>.[$ITEM_DISCEND]--end",
          "<i>D1</i><i>D2</i><i>D3</i>end" },
        { "block without end runs to the end", "[$ITEM_DISCBEGIN]<[$DISCNAME]>!", "<D1><D2><D3>" },
        { "disc fields before and after a block", "[$DISCNAME][$ITEM_DISCBEGIN]x[$ITEM_DISCEND]..[$DISCNAME]",
          "D1D3" },
        { "cast block", "[$ITEM_CASTBEGIN]{[$CAST_ACTOR]|[$CAST_CHARACTER]}.[$ITEM_CASTEND]..",
          "{Max Schreck |Orlok}{ Gustav von Wangenheim|Hutter}{ Greta Schroeder|}" },
        { "cast cursor after block", "[$ITEM_CASTBEGIN]-.[$ITEM_CASTEND]..[$CAST_ACTOR]",
          "--- Greta Schroeder" },
        { "file test then", "[$FILEEXISTS(\"<$PICTURE>\")THEN=\"<img src='<$PICTURE>'>\"ELSE=\"none\"]",
          "<img src='/pics/nosferatu.jpg'>" },
        { "file test else", "[$FILEEXISTS(\"/x/<$YEAR>.jpg\")THEN=\"yes\"ELSE=\"no <$ORIGINAL_TITLE>\"]",
          "no Nosferatu" },
        { "file test without else", "[$FILEEXISTS(\"<$PICTURE>\")THEN=\"yes\"]", "" },
        { "file test with empty path", "[$FILEEXISTS(\"\")THEN=\"yes\"ELSE=\"no\"]", "" },
        { "path expanding to nothing", "[$FILEEXISTS(\"<$TAG>\")THEN=\"yes\"ELSE=\"no\"]", "no" },
        { "inner unknown name kept", "[$FILEEXISTS(\"/none\")THEN=\"\"ELSE=\"<$NOPE>\"]", "<$NOPE>" },
    };
    for (const Case &c : cases) {
        FakeMovie movie = sampleMovie();
        EXPECT_EQ(valuePass(QString::fromUtf8(c.text), movie).toStdString(), std::string(c.expected))
            << c.name;
    }
}

TEST(CardTemplate, CastShowsAtMostFiveEntries)
{
    FakeMovie movie = sampleMovie();
    // Seven entries, but the block repeats only for the first five, so the actors give "abcde".
    movie.cast = QStringLiteral("a(1),b(2),c(3),d(4),e(5),f(6),g(7)");
    EXPECT_EQ(valuePass(QStringLiteral("[$ITEM_CASTBEGIN][$CAST_ACTOR].[$ITEM_CASTEND].."), movie),
              QStringLiteral("abcde"));
}

TEST(CardTemplate, MovieWithoutDiscsGivesNothingForTheBlock)
{
    FakeMovie movie = sampleMovie();
    movie.discs.clear();
    // With no discs, discsEof is true at once, so the block body never runs and the ".." after the
    // end marker is still dropped.
    EXPECT_EQ(valuePass(QStringLiteral("<[$ITEM_DISCBEGIN]x.[$ITEM_DISCEND]..>"), movie),
              QStringLiteral("<>"));
}

// Blocks inside blocks repeat what is inside them: three levels are kept,
// deeper ones are left out, so 14 nested cast blocks (a few hundred bytes of
// template) no longer grow as 5 to the 14th power.
TEST(CardTemplate, NestedBlocksAreBounded)
{
    FakeMovie m = sampleMovie();
    // Six entries capped at five per cast block, so the number of x's grows as 5 to the power of
    // the levels that are kept.
    m.cast = QStringLiteral("A(1) , B(2) , C(3) , D(4) , E(5) , F(6)");
    auto nested = [](int depth) {
        QString t;
        for (int i = 0; i < depth; ++i)
            t += QStringLiteral("[$ITEM_CASTBEGIN]\r\n");
        t += QStringLiteral("x          \r\n"); // each level without its own end marker loses a character
        for (int i = 0; i < depth; ++i)
            t += QStringLiteral("[$ITEM_CASTEND]\r\n");
        return t;
    };
    // Two levels give 5 × 5 = 25 copies and three give 125. At 14 levels no x is produced at all.
    EXPECT_EQ(valuePass(nested(2), m).count(u'x'), 25);
    EXPECT_EQ(valuePass(nested(3), m).count(u'x'), 125);
    EXPECT_EQ(valuePass(nested(14), m).count(u'x'), 0); // the end markers close the outer blocks first
    // Disc blocks in cast blocks in disc blocks...: the same bound.
    QString mixed;
    for (int i = 0; i < 14; ++i)
        mixed += i % 2 ? QStringLiteral("[$ITEM_DISCBEGIN]y") : QStringLiteral("[$ITEM_CASTBEGIN]y");
    mixed += QStringLiteral("[$DISCNAME] [$CAST_ACTOR]\r\n[$ITEM_CASTEND]\r\n[$ITEM_DISCEND]\r\n");
    EXPECT_LT(valuePass(mixed, m).size(), 10000);
}

// A long word of a card value gets a break opportunity (a zero-width space)
// every 64 characters; markup, character references, style sheets and text
// with blanks stay as they are.
TEST(CardTemplate, LongWordsGetBreakOpportunities)
{
    const QChar zwsp(0x200B);
    const QString word(1000000, u'w');
    const QString broken = breakLongRuns(QStringLiteral("<p>") + word + QStringLiteral("</p>"));
    // 1000000 / 64 = 15625 breaks, and removing them gives back the input unchanged. The first
    // break follows "<p>" plus 64 characters, at index 3 + 64 = 67.
    EXPECT_EQ(broken.count(zwsp), 1000000 / 64);
    EXPECT_EQ(QString(broken).remove(zwsp), QStringLiteral("<p>") + word + QStringLiteral("</p>"));
    EXPECT_EQ(broken.indexOf(zwsp), 3 + 64);

    const QString longUrl = QStringLiteral("http://example.org/") + QString(100, u'a');
    const QString longStyle =
        QStringLiteral("<style>p{font-family:") + QString(100, u'f') + QStringLiteral("}</style>");
    // Text inside a tag stays untouched, including a long href and a quoted title that holds '>'.
    // The content of a style element stays too, and runs of 60 characters split by a blank stay
    // under 64.
    const QString kept[] = {
        QStringLiteral("<a href=\"") + longUrl + QStringLiteral("\" title='a > b ") + QString(80, u't') +
            QStringLiteral("'>x</a>"),
        longStyle + QStringLiteral("<p>short words only, as plots are</p>"),
        QString(60, u'e') + QStringLiteral(" ") + QString(60, u'e'),
    };
    for (const QString &html : kept)
        EXPECT_EQ(breakLongRuns(html), html);
    // A character reference is never split.
    const QString refs = QString(62, u'r') + QStringLiteral("&amp;&#8364;") + QString(10, u'r');
    const QString out = breakLongRuns(refs);
    EXPECT_TRUE(out.contains(QStringLiteral("&amp;")));
    EXPECT_TRUE(out.contains(QStringLiteral("&#8364;")));
    EXPECT_EQ(out.count(zwsp), 1);
}

TEST(CardTemplate, LabelPass)
{
    struct Case
    {
        const char *text;
        const char *language;
        const char *expected;
    };
    // Only the upper-case LABEL_ prefix is replaced, and unknown labels stay as written. LABEL_ISO
    // gives a character set picked by the language code: "ru" and "sr" share one, "TR" matches in
    // upper case, and an unlisted code falls back to iso-8859-1. Tokens without the LABEL_ prefix
    // are left for the value pass.
    const Case cases[] = {
        { "[$LABEL_ORIGINAL_TITLE]:", "en", "Original Title:" },
        { "[$LABEL_original_title]", "en", "Original Title" },
        { "[$LABEL_PERSONAL DETAILS]", "en", "Personel Details" },
        { "[$LABEL_MIN.]", "en", "min." },
        { "[$LABEL_seen]", "en", "[$LABEL_seen]" },
        { "[$label_SEEN]", "en", "[$label_SEEN]" },
        { "[$LABEL_ISO]", "ru", "iso-8859-5" },
        { "[$LABEL_ISO]", "sr", "iso-8859-5" },
        { "[$LABEL_ISO]", "TR", "iso-8859-9" },
        { "[$LABEL_ISO]", "xx", "iso-8859-1" },
        { "[$ORIGINAL_TITLE] stays", "en", "[$ORIGINAL_TITLE] stays" },
        { "[$LABEL_UNKNOWN]", "en", "[$LABEL_UNKNOWN]" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(labelPass(QString::fromUtf8(c.text), QString::fromUtf8(c.language)).toStdString(),
                  std::string(c.expected))
            << c.text;
}

TEST(CardTemplate, TemplateFileLinesEndInCrLf)
{
    testsupport::TempDir dir;
    // Bare LF lines become CRLF, and a CRLF is added after the last line when it has none. Lines
    // that already end in CRLF are not doubled.
    EXPECT_EQ(readTemplateFile(dir.write(QStringLiteral("a.htm"), "one\ntwo")),
              QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_EQ(readTemplateFile(dir.write(QStringLiteral("b.htm"), "one\r\ntwo\r\n")),
              QStringLiteral("one\r\ntwo\r\n"));
    // A byte that is not valid UTF-8 still reads as a character, and the result also ends in CRLF.
    EXPECT_EQ(readTemplateFile(dir.write(QStringLiteral("c.htm"), "caf\xe9")), QString::fromUtf8("café\r\n"));
    // An empty file and a missing file both give an empty string with no CRLF added.
    EXPECT_EQ(readTemplateFile(dir.write(QStringLiteral("d.htm"), "")), QString());
    EXPECT_EQ(readTemplateFile(dir.file(QStringLiteral("missing.htm"))), QString());
}

TEST(CardImages, ResolvesReferencesAndCapsPictures)
{
    // Relative names are joined to the template folder. Absolute Unix paths and paths with a drive
    // letter are returned as they are.
    EXPECT_EQ(resolveImageReference(QStringLiteral("star_light.png"), QStringLiteral("/t/Default/")),
              QStringLiteral("/t/Default/star_light.png"));
    EXPECT_EQ(resolveImageReference(QStringLiteral("/pics/a.jpg"), QStringLiteral("/t/")),
              QStringLiteral("/pics/a.jpg"));
    EXPECT_EQ(resolveImageReference(QStringLiteral("C:/pics/a.jpg"), QStringLiteral("/t/")),
              QStringLiteral("C:/pics/a.jpg"));

    testsupport::TempDir dir;
    // A 600 × 400 picture comes back as 180 × 120, which keeps the 3:2 ratio, and it stays in PNG
    // format.
    QImage big(600, 400, QImage::Format_RGB32);
    big.fill(Qt::darkRed);
    const QString png = dir.file(QStringLiteral("big.png"));
    ASSERT_TRUE(big.save(png));
    const CardImage img = loadCardImage(png);
    EXPECT_EQ(img.format, QByteArray("png"));
    const QImage back = QImage::fromData(img.data);
    EXPECT_EQ(back.size(), QSize(180, 120));

    const QString jpg = dir.file(QStringLiteral("small.jpg"));
    ASSERT_TRUE(QImage(50, 40, QImage::Format_RGB32).save(jpg));
    // A 50 × 40 picture is small enough to keep its size.
    EXPECT_EQ(QImage::fromData(loadCardImage(jpg).data).size(), QSize(50, 40));

    // Missing files, web addresses and files that are no pictures are left to the viewer.
    EXPECT_TRUE(loadCardImage(dir.file(QStringLiteral("none.png"))).data.isEmpty());
    // A web address joined to the folder path does not name a local file, so it gives no data.
    EXPECT_TRUE(
        loadCardImage(resolveImageReference(QStringLiteral("http://x/y.png"), dir.path())).data.isEmpty());
    EXPECT_TRUE(loadCardImage(dir.write(QStringLiteral("fake.png"), "not a picture")).data.isEmpty());
}
