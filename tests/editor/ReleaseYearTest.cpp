#include "editor/ReleaseYear.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

TEST(ReleaseYearTest, YearTextOfReleaseDates)
{
    struct Case
    {
        const char *date;
        const char *year;
    };
    const Case cases[] = {
        { "12/05/2003", " 2003" }, // a date once the slashes are dots
        { "12\\05\\1987", " 1987" }, { "ca. 1999-2000", " 1999" }, // first run of four digits
        { "May 2001", " 2001" },     { "n/a", "" },
        { "Vol 123", "" }, // three digits are no year
        { "12345", " 1234" },        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReleaseYearText(QString::fromUtf8(c.date), QStringLiteral("dd.MM.yyyy")),
                  QString::fromUtf8(c.year))
            << c.date;
}

TEST(ReleaseYearTest, StoredYearIsZeroForNoNumber)
{
    EXPECT_EQ(StoredYear(" 2003"), 2003);
    EXPECT_EQ(StoredYear("19 99"), 1999);
    EXPECT_EQ(StoredYear(""), 0);
    EXPECT_EQ(StoredYear("n/a"), 0);
}

} // namespace
