#pragma once

#include <QDate>
#include <QDateTime>

// Days since 30 December 1899, the fraction being the time of day: the one
// conversion of the program (stored day numbers of the settings, scripts'
// TDateTime, list records, the old engine's dates). For days before the
// epoch the fraction still counts forward from midnight.
inline const QDate OleEpoch { 1899, 12, 30 };

double toOleDate(const QDateTime &value); // 0 for an invalid value
QDateTime fromOleDate(double days); // invalid for a value out of range
// Whole days since the epoch.
inline qint64 oleDayNumber(const QDate &date)
{
    return OleEpoch.daysTo(date);
}
inline QDate fromOleDayNumber(qint64 days)
{
    return OleEpoch.addDays(days);
}
