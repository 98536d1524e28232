#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace catalog {

// The desktop's number format without group separators (ratings, sizes).
QLocale userNumberLocale();

// The desktop's short date format, always with a four-digit year: a two-digit
// year would not read back as the same date.
QString userShortDateFormat();
QString formatShortDate(const QDate &date); // empty for an invalid date
QDate parseShortDate(const QString &text);  // also takes ISO dates; invalid when neither fits

// Days since 30 December 1899, the fraction being the time of day.
double toOleDate(const QDateTime &value);
QDateTime fromOleDate(double days);

} // namespace catalog
