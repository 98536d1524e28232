/*
 * Checks the fixed field catalogue: each field id has a caption, a column name, a `$` placeholder
 * and a script constant, and belongs to named groups of ids. The tests cover several things in
 * turn: case-insensitive lookup by name, empty results for ids outside the catalogue, and name
 * round trips for every id. They then check group sizes, the mapping from declared SQL types to
 * short type words, and the locale-aware texts for ratings, file sizes and star rows. A lookup
 * that fails answers -1, and a text for an unknown id comes back empty.
 */
#include "catalog/FieldCatalogue.h"

#include <gtest/gtest.h>

using namespace catalog;

TEST(FieldCatalogue, NamesLookUpWithoutRegardToCase)
{
    EXPECT_EQ(FieldIdByPlaceholder(u"$original_title"), fOriginal_Title);
    // Lookup ignores case, so an all-capitals placeholder still finds its id.
    EXPECT_EQ(FieldIdByPlaceholder(u"$THUMBNAILPATH"), fThumbnailPath);
    // A column name need not match its placeholder: the column "ThumbnailsPath" and the
    // placeholder "$THUMBNAILPATH" name the same id.
    EXPECT_EQ(FieldIdByColumn(u"ThumbnailsPath"), fThumbnailPath);
    EXPECT_EQ(FieldIdByColumn(u"RATING STAR10"), fRating_star10);
    // A placeholder can differ from the constant's name; "$THUMB_INFOTEXT" resolves to fInfoText.
    EXPECT_EQ(FieldIdByPlaceholder(u"$THUMB_INFOTEXT"), fInfoText);
    EXPECT_EQ(FieldIdByPlaceholder(u"$NO_SUCH_FIELD"), -1);
    EXPECT_EQ(FieldIdByColumn(u""), -1);
}

TEST(FieldCatalogue, InvalidIdsGiveEmptyTexts)
{
    // ALL_FIELDS holds ids 0 to 76, so 77 is the first id past the end and 79 and 1000 lie further
    // out; -1 is the failed-lookup value.
    for (int id : { -1, 77, 79, 1000 }) {
        EXPECT_TRUE(FieldCaption(id).isEmpty()) << id;
        EXPECT_TRUE(FieldColumn(id).isEmpty()) << id;
        EXPECT_TRUE(FieldPlaceholder(id).isEmpty()) << id;
    }
    // The caption keeps the spelling of the constant, "Personel", and a maintainer must not
    // correct it in one place only.
    EXPECT_EQ(FieldCaption(fPersonel_Rating), QStringLiteral("Personel Rating"));
    EXPECT_EQ(FieldScriptConstant(fMedia_format), QStringLiteral("fMedia_format"));
}

TEST(FieldCatalogue, EveryIdHasDistinctNames)
{
    // If two ids shared a column or placeholder, the lookup would return only one of them, and the
    // other id would fail this round trip.
    for (int a = 0; a < kFieldCount; ++a) {
        EXPECT_EQ(FieldIdByColumn(FieldColumn(a)), a) << "column of " << a;
        EXPECT_EQ(FieldIdByPlaceholder(FieldPlaceholder(a)), a) << "placeholder of " << a;
        EXPECT_TRUE(FieldPlaceholder(a).startsWith(QLatin1Char('$')));
    }
}

TEST(FieldCatalogue, Groups)
{
    struct Case
    {
        const FieldSet *set;
        int count;
        std::vector<int> members;
        std::vector<int> outsiders;
    };
    // Each row gives a group's size, ids at its edges, and ids just outside it. For contiguous
    // groups, the edges plus the size pin the whole range: DISC_FIELDS runs from 47 to 60, which
    // is 14 ids. EXCHANGE_FIELDS has 59 ids: the 44 movie ids, the 14 disc ids and computed id 63.
    const Case cases[] = {
        { &ALL_FIELDS, 77, { 0, 76 }, { 77, 79 } },
        { &MOVIE_FIELDS, 44, { 1, 44 }, { 0, 45, 46 } },
        { &DISC_FIELDS, 14, { 47, 60 }, { 46, 61 } },
        { &THUMB_FIELDS, 2, { 61, 62 }, { 60, 63 } },
        { &COMPUTED_FIELDS, 14, { 63, 76 }, { 62, 77 } },
        { &QUICKFIND_FIELDS, 15, { 1, 9, 37, 38 }, { 6, 10, 16 } },
        { &SORT_FIELDS, 16, { 10, 20, 25, 28 }, { 8, 12, 29 } },
        { &EXCHANGE_FIELDS, 59, { 1, 44, 47, 60, 63 }, { 0, 45, 46, 61, 64 } },
        { &SCRIPT_FIELDS, 24, { 4, 24, 44, 45, 46 }, { 3, 25, 43 } },
        { &TOOL_FIELDS, 6, { 4, 5, 64, 67 }, { 6, 63, 68 } },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.set->count(), c.count);
        for (int id : c.members)
            EXPECT_TRUE(c.set->contains(id)) << id;
        for (int id : c.outsiders)
            EXPECT_FALSE(c.set->contains(id)) << id;
    }
}

TEST(FieldCatalogue, SqlTypeWords)
{
    // Matching ignores case ("integer" gives INT), some words shrink (VARCHAR to TEXT, BIT to
    // BOOL), and an unrecognised type such as GUID gives an empty word.
    const std::pair<const char *, const char *> cases[] = {
        { "VARCHAR", "TEXT" },          { "integer", "INT" },       { "BIT", "BOOL" },
        { "FLOAT", "FLOAT" },           { "DATETIME", "DATE" },     { "COUNTER", "COUNTER" },
        { "LONGCHAR", "LONGCHAR" },     { "SMALLINT", "SMALLINT" }, { "CURRENCY", "CURRENCY" },
        { "LONGBINARY", "LONGBINARY" }, { "WORD", "WORD" },         { "GUID", "" },
    };
    for (const auto &[declared, word] : cases)
        EXPECT_EQ(SqlTypeName(QString::fromLatin1(declared)), QString::fromLatin1(word)) << declared;
}

TEST(FieldCatalogue, DisplayFormats)
{
    const QLocale c = QLocale::c();
    // Ratings show exactly one decimal: 7.25 rounds up to 7.3, and whole values still get ".0".
    EXPECT_EQ(FormatRating(7.25, c), QStringLiteral("7.3"));
    EXPECT_EQ(FormatRating(10, c), QStringLiteral("10.0"));
    EXPECT_EQ(FormatRating(0, c), QStringLiteral("0.0"));
    EXPECT_EQ(FormatRating(12.34, c), QStringLiteral("12.0")); // two significant digits
    // 0.25 rounds up to 0.3, so a half rounds away from zero here.
    EXPECT_EQ(FormatRating(0.25, c), QStringLiteral("0.3"));
    EXPECT_EQ(FormatRating(7.25, QLocale(QLocale::German)), QStringLiteral("7,3"));

    EXPECT_EQ(FormatFileSizeMB(1023, c), QStringLiteral("1023 MB"));
    // 1024 MB is the first size shown in GB, with two decimals: 1536 / 1024 = 1.50.
    EXPECT_EQ(FormatFileSizeMB(1024, c), QStringLiteral("1.00 GB"));
    EXPECT_EQ(FormatFileSizeMB(1536, c), QStringLiteral("1.50 GB"));
    EXPECT_EQ(FormatFileSizeMB(700, c), QStringLiteral("700 MB"));
    EXPECT_EQ(FormatFileSizeMB(0, c), QStringLiteral("0 MB"));
    EXPECT_EQ(FormatFileSizeMB(1536, QLocale(QLocale::German)), QStringLiteral("1,50 GB"));
}

namespace {
// Compact form of a star row: L light, H half, G grey.
std::string stars(double rating, int scale)
{
    QString html = RatingStars(rating, scale);
    // Each star image tag becomes one letter. Any other markup RatingStars emits stays in the
    // string, so the comparison fails.
    html.replace(QStringLiteral("<img src=\"star_light.png\" border=\"0\">"), QStringLiteral("L"));
    html.replace(QStringLiteral("<img src=\"star_half.png\" border=\"0\">"), QStringLiteral("H"));
    html.replace(QStringLiteral("<img src=\"star_gray.png\" border=\"0\">"), QStringLiteral("G"));
    return html.toStdString();
}
} // namespace

TEST(FieldCatalogue, RatingStars)
{
    struct Case
    {
        double rating;
        const char *five;
        const char *ten;
    };
    // Each scale is rounded on its own. 7.5 fills four of five stars but shows seven full and one
    // half of ten; 0.5 shows no half on five but one half on ten. 6.5 gives three full and two
    // grey stars on five.
    const Case cases[] = {
        { 7.3, "LLLHG", "LLLLLLLHGG" }, { 6.5, "LLLGG", "LLLLLLHGGG" }, { 10, "LLLLL", "LLLLLLLLLL" },
        { 0, "GGGGG", "GGGGGGGGGG" },   { 0.5, "GGGGG", "HGGGGGGGGG" }, { 7.5, "LLLLG", "LLLLLLLHGG" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(stars(c.rating, 5), c.five) << c.rating;
        EXPECT_EQ(stars(c.rating, 10), c.ten) << c.rating;
    }
}
