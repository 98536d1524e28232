/*
 * Tests the table that binds each movie field id to one dialog control, and the exchange of values
 * between a movie record and that dialog. MovieFieldBindings supplies the controls, MovieTabs the
 * tab order and FieldMaxLength the column widths. ReadMovieFields collects a value map from a
 * movie, and WriteMovieFields stores a map back and returns the ids it refused.
 * TakesPartInExchange and RefusedField decide which fields scripts may read or set and which
 * values cannot be stored.
 */
#include "editor/MovieFields.h"

#include "catalog/Movie.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace editor;
using namespace catalog;

namespace {

TEST(MovieFieldsTest, EveryEditableIdHasOneControl)
{
    QSet<int> ids;
    QSet<QString> names;
    // Ids and control names must each appear once across the bindings. Drop boxes and picture
    // boxes, and only they, name a drop list; every other binding carries DropList::Count instead.
    for (const TFieldBinding &b : MovieFieldBindings()) {
        EXPECT_FALSE(ids.contains(b.Id)) << b.Id;
        EXPECT_FALSE(names.contains(QString::fromLatin1(b.Control))) << b.Control;
        ids << b.Id;
        names << QString::fromLatin1(b.Control);
        const bool list = b.Kind == FieldControl::DropBox || b.Kind == FieldControl::PictureBox;
        EXPECT_EQ(list, b.List != DropList::Count) << b.Control;
    }
    // Every id from fMedia_Label through fLinks needs a binding, and entry i of MovieTabs must be
    // tab number i.
    for (int id = fMedia_Label; id <= fLinks; ++id)
        EXPECT_TRUE(ids.contains(id)) << id;
    ASSERT_EQ(MovieTabs().size(), kMovieTabCount);
    for (int i = 0; i < kMovieTabCount; ++i)
        EXPECT_EQ(int(MovieTabs().at(i).Tab), i);
}

struct WidthCase
{
    int id;
    int width;
};

TEST(MovieFieldsTest, WidthsComeFromTheColumns)
{
    // Text fields report the width of their column. Cast, covers, rating, year, dates, the seen
    // mark and ids outside the field range all report 0.
    const WidthCase cases[] = {
        { fMedia_Label, 30 },
        { fMedia_format, 16 },
        { fOriginal_Title, 60 },
        { fWriter, 80 },
        { fWebsite, 128 },
        { fRelease_Type, 10 },
        { fLanguage, 25 },
        { fUserText2, 50 },
        { fCast, 0 },
        { fCovers, 0 },
        { fRating, 0 },
        { fYear, 0 },
        { fEntry_Date, 0 },
        { fUser1_Seen, 0 },
        { 47, 0 },
        { -1, 0 },
    };
    for (const WidthCase &c : cases)
        EXPECT_EQ(FieldMaxLength(c.id), c.width) << c.id;
}

class MovieFieldsExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each edited field gets its own text "v<id>", so a swapped field shows up in the round
        // trip. The two ratings are skipped here because they must hold numbers.
        for (int id : EditedFieldIds()) {
            if (id != fRating && id != fPersonel_Rating)
                movie.SetField(id, QStringLiteral("v%1").arg(id));
        }
        movie.SetField(fRating, QStringLiteral("7,3"));
        movie.SetField(fPersonel_Rating, QStringLiteral("9"));
        // Numeric, mark and multi-value fields get values in their own formats: cast in the
        // written cast layout, and links as address, tab and description lines ending in CR LF.
        movie.SetField(fVotes, QStringLiteral("12345"));
        movie.SetField(fRunning_Time, QStringLiteral("95"));
        movie.SetField(fUser2_Seen, QStringLiteral("-1"));
        movie.SetField(fCast, QStringLiteral("A (X) , B() , C(Z)"));
        movie.SetField(fLinks, QStringLiteral("http://a\tone\r\nhttp://b\t\r\n"));
    }
    TMovie movie;
};

TEST_F(MovieFieldsExchangeTest, RoundTripKeepsEveryField)
{
    TMovie back;
    // A full read and then a write into an empty movie refuses nothing; picture and modified date
    // are left out of the comparison.
    EXPECT_TRUE(WriteMovieFields(back, ReadMovieFields(movie)).isEmpty());
    for (int id = fMedia_Label; id <= fLinks; ++id) {
        if (id != fPicture && id != fModified_Date) {
            EXPECT_EQ(back.Field(id), movie.Field(id)) << id;
        }
    }
}

TEST_F(MovieFieldsExchangeTest, OverlongTextIsCutToItsColumn)
{
    TFieldValues values = ReadMovieFields(movie);
    // The 100 characters are cut to the 60 of the Original_Title column, while 5000 characters of
    // comments stay whole.
    values[fOriginal_Title] = QString(100, u'x');
    values[fComments] = QString(5000, u'y');
    WriteMovieFields(movie, values);
    EXPECT_EQ(movie.Field(fOriginal_Title), QString(60, u'x'));
    EXPECT_EQ(movie.Field(fComments).size(), 5000);
}

TEST_F(MovieFieldsExchangeTest, RatingThatIsNoNumberIsRefusedAndKept)
{
    // A refused value leaves the stored one in place, while other values in the same map are still
    // written.
    const QList<int> refused =
        WriteMovieFields(movie, { { fRating, QStringLiteral("abc") }, { fDirector, "D" } });
    EXPECT_EQ(refused, QList<int> { fRating });
    EXPECT_EQ(movie.Field(fRating), QStringLiteral("7,3"));
    EXPECT_EQ(movie.Field(fDirector), QStringLiteral("D"));
}

TEST(MovieFieldsTest, ScriptExchangeSkipsDatesMarksAndPictureOnGet)
{
    struct Case
    {
        int id;
        bool get, set;
    };
    // Get and Set differ only for the picture, which scripts may set but not read. Dates, the seen
    // mark, archive id and disc name take no part either way.
    const Case cases[] = {
        { fArchiveID, false, false },     { fOriginal_Title, true, true }, { fPicture, false, true },
        { fModified_Date, false, false }, { fUser3_Seen, false, false },   { fEntry_Date, false, false },
        { fLinks, true, true },           { fDiscName, false, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TakesPartInExchange(c.id, Exchange::Get), c.get) << c.id;
        EXPECT_EQ(TakesPartInExchange(c.id, Exchange::Set), c.set) << c.id;
    }
}

TEST(MovieFieldsTest, RefusedFieldNamesTheFirstValueTheMovieCannotTake)
{
    struct Case
    {
        TFieldValues values;
        int refused;
    };
    // RefusedField returns the id of a value the movie cannot take, or 0, and fills the reason
    // only when it refuses. A dot rating, an empty personal rating, votes with trailing text and
    // running time text are accepted; "seven" and "1,2,3" are not.
    const Case cases[] = {
        { { { fRating, "7.5" }, { fPersonel_Rating, "" }, { fVotes, "12 votes" } }, 0 },
        { { { fRating, "seven" }, { fDirector, "x" } }, fRating },
        { { { fPersonel_Rating, "1,2,3" } }, fPersonel_Rating },
        { { { fRunning_Time, "about 90" }, { fRating, "8" } }, 0 },
    };
    for (const Case &c : cases) {
        QString reason;
        EXPECT_EQ(RefusedField(c.values, &reason), c.refused);
        EXPECT_EQ(reason.isEmpty(), c.refused == 0) << reason.toStdString();
    }
}

} // namespace
