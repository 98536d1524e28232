#pragma once

#include "settings/OleDate.h"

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
// The same rule for any locale.
QString shortDateFormatOf(const QLocale &locale);
// The locale's long time format without a time zone ("HH:mm:ss"): a time
// shown to the user reads back as the same time.
QString timeFormatOf(const QLocale &locale);
QString formatShortDate(const QDate &date); // empty for an invalid date
QDate parseShortDate(const QString &text); // also takes ISO dates; invalid when neither fits

// Day numbers since 30 December 1899: settings/OleDate.h (toOleDate,
// fromOleDate, OleEpoch).
// The date and time of a text shown in the short date (and long time) of the
// desktop, or in ISO form; invalid when neither fits.
QDateTime parseShortDateTime(const QString &text);

} // namespace catalog
