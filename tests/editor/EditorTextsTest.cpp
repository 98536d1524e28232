/*
 * Checks three text helpers of the editor: splitting a rating into integer and decimal text,
 * building the cast search address of a site, and narrowing dropped paths down to video files.
 * Each test feeds fixed inputs and compares exact output strings.
 */
#include "editor/EditorTexts.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

struct RatingCase
{
    const char *rating, *integer, *decimal;
};

TEST(EditorTextsTest, RatingSplitsIntoIntegerAndDecimalParts)
{
    // Comma and dot both separate, and in every case here the decimal part comes back with a
    // comma, so "7.3" gives ",3". Spaces around the parts go, a missing part reads "0", and only
    // the first separator splits, so "1,2,3" keeps ",2,3".
    const RatingCase cases[] = {
        { "7,3", "7", ",3" }, { "7.3", "7", ",3" }, { " 8 , 25 ", "8", ",25" }, { "9", "9", "0" },
        { "", "0", "0" },     { ",5", "0", ",5" },  { "10,", "10", "," },       { "1,2,3", "1", ",2,3" },
    };
    for (const RatingCase &c : cases) {
        const TRatingParts parts = SplitRating(QString::fromUtf8(c.rating));
        EXPECT_EQ(parts.Integer.toStdString(), c.integer) << c.rating;
        EXPECT_EQ(parts.Decimal.toStdString(), c.decimal) << c.rating;
    }
}

TEST(EditorTextsTest, CastSearchFormEncodesTheActor)
{
    // Spaces in the name become '+', and ";s=nm" follows the query.
    EXPECT_EQ(CastSearchAddress(kDefaultImdbSite, QStringLiteral("Jean Dujardin")).toStdString(),
              "https://www.imdb.com/find?q=Jean+Dujardin;s=nm");
    // Non-ASCII letters are percent-encoded as UTF-8 bytes, and '&' and ';' are encoded too, so
    // they cannot end the query early.
    EXPECT_EQ(
        CastSearchAddress(QStringLiteral("http://imdb.example/"), QStringLiteral("Zoë & Co;x")).toStdString(),
        "http://imdb.example/find?q=Zo%C3%AB+%26+Co%3Bx;s=nm");
}

TEST(EditorTextsTest, VideoFilesAreTakenByWholeExtensionAsWritten)
{
    const QStringList dropped {
        "/v/a.avi", "/v/b.mkv", "/v/c.mpeg",    "/v/d.asf", "/v/e.AVI",     "/v/f.m",
        "/v/g.txt", "/v/noext", "/v/dir.avi/h", "/v/i.",    "/v/j.tar.wmv", "/v/k.jpg",
    };
    // The whole suffix after the last dot of the file name must match as written: "e.AVI" fails on
    // case, "f.m" is no full extension, and "dir.avi/h" fails because the extension belongs to a
    // folder. "j.tar.wmv" passes on ".wmv", and input order is kept.
    EXPECT_EQ(VideoFiles(dropped),
              (QStringList { "/v/a.avi", "/v/b.mkv", "/v/c.mpeg", "/v/d.asf", "/v/j.tar.wmv" }));
    EXPECT_TRUE(VideoFiles({}).isEmpty());
}

} // namespace
