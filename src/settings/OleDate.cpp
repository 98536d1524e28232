/*
 * Converts between QDateTime and day numbers counted from OleEpoch, with the time of day as a
 * fraction.
 */
#include "settings/OleDate.h"

#include <cmath>

double toOleDate(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    const double days = double(OleEpoch.daysTo(value.date()));
    const double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Example: 29 Dec 1899 at 06:00 is day -1 with fraction 0.25, so -1.25; fromOleDate reads that
    // back as day -1 at 06:00.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromOleDate(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return {};
    const double whole = std::trunc(days);
    qint64 dayCount = qint64(whole);
    qint64 ms = std::llround(std::fabs(days - whole) * 86400000.0);
    // A fraction that rounds up to a whole day is the next day's midnight.
    if (ms >= 86400000) {
        ms -= 86400000;
        dayCount += days < 0 ? -1 : 1;
    }
    return QDateTime(OleEpoch.addDays(dayCount), QTime::fromMSecsSinceStartOfDay(int(ms)));
}
