// Short dates as users type them, in the desktop's format.
#include "catalog/Formats.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace catalog;

TEST(ShortDateTest, TwoDigitYearsTakeTheNearestCentury)
{
    // The desktop's short format with a two-digit year, however it spells it.
    QString twoDigits = userShortDateFormat();
    twoDigits.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    const int now = QDate::currentDate().year();
    const struct
    {
        QDate typed, read;
    } cases[] = {
        { QDate(now - 1, 3, 4), QDate(now - 1, 3, 4) },
        { QDate(1999, 12, 31), QDate(now - 1999 < 50 ? 1999 : 2099, 12, 31) },
        { QDate(now + 10, 1, 2), QDate(now + 10, 1, 2) },
    };
    for (const auto &c : cases) {
        const QString text = QLocale::system().toString(c.typed, twoDigits);
        EXPECT_EQ(parseShortDate(text), c.read) << text.toStdString();
    }
    // Four digits and ISO dates read as written.
    EXPECT_EQ(parseShortDate(formatShortDate(QDate(1925, 6, 7))), QDate(1925, 6, 7));
    EXPECT_EQ(parseShortDate(QStringLiteral("1925-06-07")), QDate(1925, 6, 7));
}
