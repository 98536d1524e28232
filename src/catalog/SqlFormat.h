#pragma once

// Conversions of the dialect's functions (Format, Val, DateAdd, DateDiff and
// the text form of numbers), in fixed forms that never follow the desktop's
// locale. Exposed for tests.
//
// Format(value, pattern):
//   - Named number formats: "General Number", "Fixed" (0.00), "Standard"
//     (#,##0.00), "Percent" (0.00%), "Scientific" (0.00E+00), "Yes/No",
//     "True/False", "On/Off".
//   - Named date formats, in the catalog's fixed forms: "Short Date"
//     (dd.mm.yyyy), "Medium Date" (dd-mmm-yy), "Long Date" (d mmmm yyyy),
//     "Short Time" (hh:nn), "Medium Time" (hh:nn AM/PM), "Long Time"
//     (hh:nn:ss), "General Date" (the short date and the long time, each only
//     when not zero).
//   - Number patterns: 0 # . , % E+ E- with up to four sections
//     (positive;negative;zero;null), "quoted" and \-escaped literals. Halves
//     round away from zero (Format(2.5, "0") is "3").
//   - Date patterns: yyyy yy y q mmmm mmm mm m dddd ddd dd d ww w hh h nn n ss s
//     AM/PM am/pm A/P a/p; m after an hour means minutes. Month and day names
//     are English. A pattern without 0 or # and with date letters formats the
//     value as a date (a number is then a day number from 30 December 1899).
//   - An empty pattern gives the value's plain text.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace catalog {

QString jetNumberText(double value); // 15 significant digits, "1E+20"
QDateTime parseJetDate(const QString &text); // stored form, ISO, M/d/yyyy [H:mm[:ss]], H:mm:ss
double jetVal(const QString &text); // the number at the start, blanks ignored; 0 when none
QDateTime jetDateAdd(const QString &interval, qint64 n, const QDateTime &date);
qint64 jetDateDiff(const QString &interval, const QDateTime &from, const QDateTime &to);
QString jetFormat(const QVariant &value, const QString &pattern);

} // namespace catalog
