/*
 * Implements the dialect's Format, Val, DateAdd and DateDiff conversions and the plain text of
 * numbers, always in fixed English forms that ignore the locale. jetFormat is the entry point for
 * Format. It decides whether the value is a number, a date or plain text, then tries in order the
 * named number formats, the named date formats, a date pattern through formatDate, and finally a
 * ;-separated number pattern whose chosen section goes to formatNumber. Number rounding goes
 * through roundAway, so halves move away from zero. Unknown interval names in DateAdd and DateDiff
 * end in an EDatabaseError thrown by badInterval.
 */
#include "catalog/SqlFormat.h"

#include "catalog/CatalogError.h"
#include "catalog/Formats.h"
#include "catalog/SqliteDb.h"
#include "settings/Translation.h"

#include <cmath>

namespace catalog {

namespace {

// Indexed by month - 1, so QDate's months 1..12 map to 0..11.
const char *const monthNames[] = { "January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December" };
// Indexed by QDate::dayOfWeek() % 7; Qt numbers Monday 1 to Sunday 7, so Sunday lands on 0.
const char *const dayNames[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"
};

// Being noreturn lets jetDateAdd and jetDateDiff end after their last interval test without a
// return statement.
[[noreturn]] void badInterval(const QString &interval, const char *function)
{
    throw EDatabaseError(Tr("Invalid procedure call: %1 does not know the interval \"%2\".")
                             .arg(QLatin1String(function), interval));
}

// Rounds the magnitude half-up at the given decimals and restores the sign, so -2.5 at 0 decimals
// gives -3. The small bias is what makes 1.005 at 2 decimals give 1.01: 1.005 * 100 is
// 100.49999999999999, and with 0.5 and about 1e-7 added it reaches 101.
double roundAway(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double x = std::fabs(v) * scale;
    // A value a binary fraction below its half still counts as the half.
    const double r = std::floor(x + 0.5 + 1e-9 * std::max(1.0, x));
    return std::copysign(r / scale, v);
}

// Zero-pads to at least width digits and never truncates: pad(7, 2) is "07" and pad(2024, 2) is
// "2024".
QString pad(int v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QChar(u'0'));
}

// ---------------------------------------------------------------- dates

QString formatDate(const QDateTime &dt, const QString &pattern)
{
    // Reads the pattern left to right. Each branch consumes one token, usually a run of the same
    // letter in any case, and appends its text. afterHour remembers that the previous token was an
    // hour, so that a following m or mm means minutes.
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString out;
    bool afterHour = false;
    // Decided once for the whole pattern, so the h before a later AM/PM already uses the 12-hour
    // clock: 13:05 with "hh:nn AM/PM" gives "01:05 PM".
    const bool twelveHours = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
        pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    // Maps 0 and 12 to 12 and 13 to 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        // Counts how many characters from i equal ch, ignoring case; ch must be given in lower
        // case. "YYyy" gives 4.
        auto run = [&](QChar ch) {
            qsizetype k = i;
            while (k < pattern.size() && pattern[k].toLower() == ch)
                ++k;
            return k - i;
        };
        const QChar lc = c.toLower();
        // A backslash copies the next character literally. A trailing lone backslash falls through
        // to the final branch and is copied itself.
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
        } else if (c == u'"') {
            // Quoted text is copied without its quotes; an unclosed quote takes the rest of the
            // pattern.
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
        } else if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            // The case of the marker's first letter sets the output case, so "am/pm" gives "pm".
            out += pattern[i].isUpper() ? s : s.toLower();
            i += 5;
        } else if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += pattern[i].isUpper() ? s : s.toLower();
            i += 3;
        } else if (lc == u'y') {
            const qsizetype n = run(u'y');
            out += n >= 3 ? pad(d.year(), 4)
                          : (n == 2 ? pad(d.year() % 100, 2) : QString::number(d.dayOfYear()));
            i += n;
        } else if (lc == u'q') {
            // A quarter of any run length prints one digit: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            i += run(u'q');
        } else if (lc == u'm') {
            const qsizetype n = run(u'm');
            // After an hour only m and mm become minutes; mmm and mmmm still print month names.
            if (afterHour && n <= 2)
                out += n == 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            else if (n >= 4)
                out += QLatin1String(monthNames[d.month() - 1]);
            else if (n == 3)
                out += QLatin1String(monthNames[d.month() - 1]).left(3);
            else
                out += n == 2 ? pad(d.month(), 2) : QString::number(d.month());
            // Cleared so that only the first m run after an hour reads as minutes.
            afterHour = false;
            i += n;
        } else if (lc == u'd') {
            const qsizetype n = run(u'd');
            const int dow = d.dayOfWeek() % 7;
            if (n >= 4)
                out += QLatin1String(dayNames[dow]);
            else if (n == 3)
                out += QLatin1String(dayNames[dow]).left(3);
            else
                out += n == 2 ? pad(d.day(), 2) : QString::number(d.day());
            i += n;
        } else if (lc == u'w') {
            const qsizetype n = run(u'w');
            // ww is the week of the year, with weeks starting on Sunday and 1 January in week 1.
            // If 1 January is a Wednesday (offset 3), then 4 January gives (4 + 3 - 1) / 7 + 1 = 1
            // and Sunday 5 January gives 2. A single w is the weekday, 1 for Sunday to 7 for
            // Saturday.
            out += n >= 2
                ? QString::number((d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1)
                : QString::number(d.dayOfWeek() % 7 + 1);
            i += n;
        } else if (lc == u'h') {
            const qsizetype n = run(u'h');
            const int h = twelveHours ? hour12 : t.hour();
            out += n >= 2 ? pad(h, 2) : QString::number(h);
            afterHour = true;
            i += n;
            // Skips the reset at the end of the loop, so afterHour stays true for the next token.
            continue;
        } else if (lc == u'n') {
            const qsizetype n = run(u'n');
            out += n >= 2 ? pad(t.minute(), 2) : QString::number(t.minute());
            i += n;
        } else if (lc == u's') {
            const qsizetype n = run(u's');
            out += n >= 2 ? pad(t.second(), 2) : QString::number(t.second());
            i += n;
        } else {
            out += c;
            ++i;
            // A colon or a space between the hour and the m keeps the minute meaning ("hh:mm").
            // Any other literal cancels it, so "hh.mm" prints the month.
            if (c != u':' && c != u' ')
                afterHour = false;
            continue;
        }
        // Year, quarter, day, week, minute, second, quoted and escaped tokens all end any pending
        // hour.
        if (lc != u'h' && lc != u'm')
            afterHour = false;
    }
    return out;
}

// Matches the name ignoring case. It returns an empty string for an unknown name, and jetFormat
// treats that as "not a named date format".
QString namedDateFormat(const QString &name, const QDateTime &dt)
{
    const QString n = name.toLower();
    if (n == QLatin1String("short date"))
        return formatDate(dt, QStringLiteral("dd.mm.yyyy"));
    if (n == QLatin1String("medium date"))
        return formatDate(dt, QStringLiteral("dd-mmm-yy"));
    if (n == QLatin1String("long date"))
        return formatDate(dt, QStringLiteral("d mmmm yyyy"));
    if (n == QLatin1String("short time"))
        return formatDate(dt, QStringLiteral("hh:nn"));
    if (n == QLatin1String("medium time"))
        return formatDate(dt, QStringLiteral("hh:nn AM/PM"));
    if (n == QLatin1String("long time"))
        return formatDate(dt, QStringLiteral("hh:nn:ss"));
    // The date part is left out when it is the OleEpoch day and the time part when it is midnight,
    // but one part always remains: the OleEpoch day at midnight gives "00:00:00".
    if (n == QLatin1String("general date")) {
        QStringList parts;
        if (dt.date() != OleEpoch)
            parts << formatDate(dt, QStringLiteral("dd.mm.yyyy"));
        if (dt.time() != QTime(0, 0) || parts.isEmpty())
            parts << formatDate(dt, QStringLiteral("hh:nn:ss"));
        return parts.join(u' ');
    }
    return {};
}

// True when text outside quotes and escapes has at least one date letter and no 0 or #
// placeholder. "0 d" is false; "\"0\" d" is true.
bool looksLikeDatePattern(const QString &pattern)
{
    bool letters = false;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#')
            return false;
        if (QStringLiteral("ymdhnsqwYMDHNSQW").contains(c))
            letters = true;
    }
    return letters;
}

// ---------------------------------------------------------------- numbers

QString groupThousands(const QString &digits)
{
    // Puts a comma before each digit whose count of remaining digits is a multiple of three:
    // "1234567" becomes "1,234,567". Empty input gives empty output.
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Works in two passes. The first turns the pattern into pat, with each literal character replaced
// by 'L' and the real character kept in lits at the same index, and reads the layout: the exponent
// marker, the decimal point and the counts of placeholders. The second produces the rounded digits
// and walks pat again, putting the digits and the literals in place.
QString formatNumber(double v, QString pattern)
{
    // Literals become marked characters so that placeholders inside them are not read.
    QString lits; // for each position: the literal, or a null char for a pattern character
    // Always as long as lits, so the two strings can share each index i.
    QString pat;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            pat += u'L';
            lits += pattern[++i];
        } else if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const QString inner = pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            for (QChar ch : inner) {
                pat += u'L';
                lits += ch;
            }
            // Leaves i on the closing quote; the loop's ++i then steps past it.
            i = end < 0 ? pattern.size() : end;
        } else {
            pat += c;
            lits += QChar();
        }
    }
    // A % anywhere outside literals scales the value by 100; the % itself is printed later as a
    // literal.
    const bool percent = pat.contains(u'%');
    if (percent)
        v *= 100;
    // E or e counts as an exponent marker only when followed by + or -; otherwise it stays a
    // literal character.
    qsizetype ePos = -1;
    for (qsizetype i = 0; i + 1 < pat.size(); ++i)
        if ((pat[i] == u'E' || pat[i] == u'e') && (pat[i + 1] == u'+' || pat[i + 1] == u'-')) {
            ePos = i;
            break;
        }
    const qsizetype mantEnd = ePos < 0 ? pat.size() : ePos;
    const qsizetype dot = pat.left(mantEnd).indexOf(u'.');
    const qsizetype intEnd = dot < 0 ? mantEnd : dot;
    int intZeros = 0, intPlaces = 0, decPlaces = 0, decZeros = 0;
    bool thousands = false;
    qsizetype firstPlace = -1, lastIntPlace = -1;
    // Counts the integer placeholders. A comma counts as the thousands flag only after the first
    // placeholder. "#,##0" gives intPlaces 4, intZeros 1, thousands true, firstPlace 0.
    for (qsizetype i = 0; i < intEnd; ++i) {
        if (pat[i] == u'0' || pat[i] == u'#') {
            ++intPlaces;
            intZeros += pat[i] == u'0';
            if (firstPlace < 0)
                firstPlace = i;
            lastIntPlace = i;
        } else if (pat[i] == u',' && firstPlace >= 0) {
            thousands = true;
        }
    }
    // decZeros becomes the position of the last decimal 0. "0.0#0#" gives decPlaces 4 and decZeros
    // 3, so the first three decimals always print.
    for (qsizetype i = intEnd + 1; i < mantEnd && dot >= 0; ++i)
        if (pat[i] == u'0' || pat[i] == u'#') {
            ++decPlaces;
            if (pat[i] == u'0')
                decZeros = decPlaces;
        }
    int exponent = 0;
    if (ePos >= 0 && v != 0) {
        // Picks the exponent so that the mantissa has max(intPlaces, 1) integer digits. 12345 with
        // "0.00E+00" gives exponent 4 and mantissa 1.2345, which prints "1.23E+04".
        exponent = int(std::floor(std::log10(std::fabs(v)))) - std::max(intPlaces, 1) + 1;
        v /= std::pow(10.0, exponent);
        // Rounding can carry into one more digit. 9.996 with "0.00E+00" rounds to 10.00, so the
        // value shifts to 0.9996 and the exponent to 1, and the result is "1.00E+01".
        if (std::fabs(roundAway(v, decPlaces)) >= std::pow(10.0, std::max(intPlaces, 1))) {
            v /= 10;
            ++exponent;
        }
    }
    const double r = roundAway(std::fabs(v), decPlaces);
    const QString fixed = QString::number(r, 'f', decPlaces);
    // Splits the fixed text at the point: 1.5 with two decimals gives "1" and "50".
    QString intDigits = fixed.left(decPlaces > 0 ? fixed.size() - decPlaces - 1 : fixed.size());
    QString decDigits = decPlaces > 0 ? fixed.right(decPlaces) : QString();
    // A lone integer zero is dropped so that # placeholders print nothing; the padding below
    // brings it back when the pattern has 0 placeholders.
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    while (intDigits.size() < intZeros)
        intDigits.prepend(u'0');
    if (thousands)
        intDigits = groupThousands(intDigits);
    // Optional decimal places drop their trailing zeros.
    while (decDigits.size() > decZeros && decDigits.endsWith(u'0'))
        decDigits.chop(1);

    QString out;
    // Prints one pattern position as a literal: marked literals from lits, any other character as
    // is, except for commas and points.
    auto literal = [&](qsizetype i) {
        if (pat[i] == u'L')
            out += lits[i];
        else if (pat[i] != u',' && pat[i] != u'.')
            out += pat[i];
    };
    for (qsizetype i = 0; i < intEnd; ++i) {
        // All integer digits are printed at the first placeholder. Literals between integer
        // placeholders therefore come after the digits: 12 with "0-0" gives "12-".
        if (i == firstPlace)
            out += intDigits;
        if (pat[i] == u'0' || pat[i] == u'#' || (pat[i] == u',' && firstPlace >= 0 && i < lastIntPlace))
            continue;
        literal(i);
    }
    // A pattern with no integer placeholder still shows the integer digits, after its leading
    // literals: 1.5 with ".00" gives "1.50".
    if (firstPlace < 0)
        out += intDigits;
    if (dot >= 0) {
        // The point is printed only if a decimal digit remains or some decimals are required: 3
        // with "0.##" gives "3".
        if (!decDigits.isEmpty() || decZeros > 0)
            out += u'.';
        qsizetype k = 0;
        for (qsizetype i = dot + 1; i < mantEnd; ++i) {
            if (pat[i] == u'0' || pat[i] == u'#') {
                if (k < decDigits.size())
                    out += decDigits[k];
                ++k;
            } else {
                literal(i);
            }
        }
    }
    // Keeps the case of the E. A minus is printed for a negative exponent and a plus only for E+.
    // The exponent is padded to as many digits as there are 0s after the sign, at least one:
    // exponent 4 with E+00 gives "E+04".
    if (ePos >= 0) {
        out += pat[ePos];
        if (exponent < 0)
            out += u'-';
        else if (pat[ePos + 1] == u'+')
            out += u'+';
        qsizetype i = ePos + 2;
        int expZeros = 0;
        for (; i < pat.size() && (pat[i] == u'0' || pat[i] == u'#'); ++i)
            expZeros += pat[i] == u'0';
        out += pad(std::abs(exponent), std::max(expZeros, 1));
        for (; i < pat.size(); ++i)
            literal(i);
    }
    return out;
}

// known tells the caller whether the name matched, because a match may still return an empty
// string. Most named formats route back through jetFormat with a fixed pattern.
QString namedNumberFormat(const QString &name, double v, bool &known)
{
    known = true;
    const QString n = name.toLower();
    if (n == QLatin1String("general number"))
        return jetNumberText(v);
    if (n == QLatin1String("fixed"))
        return jetFormat(v, QStringLiteral("0.00"));
    if (n == QLatin1String("standard"))
        return jetFormat(v, QStringLiteral("#,##0.00"));
    if (n == QLatin1String("percent"))
        return jetFormat(v, QStringLiteral("0.00%"));
    if (n == QLatin1String("scientific"))
        return jetFormat(v, QStringLiteral("0.00E+00"));
    if (n == QLatin1String("yes/no"))
        return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (n == QLatin1String("true/false"))
        return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (n == QLatin1String("on/off"))
        return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    known = false;
    return {};
}

} // namespace

QString jetNumberText(double value)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1String("e+"), QLatin1String("E+")).replace(QLatin1String("e-"), QLatin1String("E-"));
    return s;
}

QDateTime parseJetDate(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime dt = dateTimeFromStorage(t);
    if (dt.isValid())
        return dt;
    // QDateTime::fromString accepts only a full match, so each form is tried in turn, the longer
    // ones first.
    for (const char *f :
         { "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy" }) {
        dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    for (const char *f : { "H:mm:ss", "H:mm" }) {
        const QTime time = QTime::fromString(t, QLatin1String(f));
        // A time alone is placed on the OleEpoch day. A text that matches no form gives an invalid
        // QDateTime.
        if (time.isValid())
            return QDateTime(OleEpoch, time);
    }
    return {};
}

// Drops every blank anywhere before reading, so " - 4 . 5" reads as -4.5 and "1 2" as 12. It then
// reads a &H or &O prefixed integer, or else a sign, digits, a fraction and an exponent written
// with e or d. Reading stops at the first character that does not fit: "12.5e3abc" gives 12500.
double jetVal(const QString &text)
{
    QString s;
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == u'H' ? 16 : 8;
        qsizetype k = 2;
        // Stops at the first character that is not a digit in the base: "&HFFzz" gives 255 and
        // "&O78" gives 7. With no digits the empty text converts to 0.
        for (bool ok = true; k < s.size(); ++k) {
            QString(s[k]).toInt(&ok, base);
            if (!ok)
                break;
        }
        return double(s.mid(2, k - 2).toLongLong(nullptr, base));
    }
    qsizetype k = 0;
    auto digits = [&] {
        const qsizetype from = k;
        while (k < s.size() && s[k] >= u'0' && s[k] <= u'9')
            ++k;
        return k > from;
    };
    if (k < s.size() && (s[k] == u'+' || s[k] == u'-'))
        ++k;
    bool any = digits();
    if (k < s.size() && s[k] == u'.') {
        ++k;
        any = digits() || any;
    }
    // A text with no mantissa digit, such as "abc" or "-.", gives 0.
    if (!any)
        return 0;
    const qsizetype mantissaEnd = k;
    if (k < s.size() && (s[k] == u'e' || s[k] == u'E' || s[k] == u'd' || s[k] == u'D')) {
        ++k;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-'))
            ++k;
        // An exponent marker with no digits after it is not part of the number: "1e" reads as 1.
        if (!digits())
            k = mantissaEnd;
    }
    QString number = s.left(k);
    number.replace(u'd', u'e').replace(u'D', u'e');
    return number.toDouble();
}

// The interval name is trimmed and matched ignoring case. y, d and w all add days, ww adds weeks
// and q adds three months. Month and year steps follow QDateTime, which clamps to the month's last
// day: 31 January plus one month gives the end of February.
QDateTime jetDateAdd(const QString &interval, qint64 n, const QDateTime &date)
{
    const QString i = interval.trimmed().toLower();
    if (i == QLatin1String("yyyy"))
        return date.addYears(int(n));
    if (i == QLatin1String("q"))
        return date.addMonths(int(n * 3));
    if (i == QLatin1String("m"))
        return date.addMonths(int(n));
    if (i == QLatin1String("y") || i == QLatin1String("d") || i == QLatin1String("w"))
        return date.addDays(n);
    if (i == QLatin1String("ww"))
        return date.addDays(n * 7);
    if (i == QLatin1String("h"))
        return date.addSecs(n * 3600);
    if (i == QLatin1String("n"))
        return date.addSecs(n * 60);
    if (i == QLatin1String("s"))
        return date.addSecs(n);
    badInterval(interval, "DateAdd");
}

// Counts calendar boundaries crossed, not elapsed whole units. With yyyy, 31 December 2023 to 1
// January 2024 gives 1. The h, n and s intervals work on whole seconds counted from the OleEpoch
// day; milliseconds are dropped.
qint64 jetDateDiff(const QString &interval, const QDateTime &from, const QDateTime &to)
{
    const QString i = interval.trimmed().toLower();
    const QDate a = from.date(), b = to.date();
    const qint64 days = a.daysTo(b);
    auto seconds = [](const QDateTime &dt) {
        return OleEpoch.daysTo(dt.date()) * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
    };
    // Rounds toward minus infinity for a positive y, so floorDiv(-1, 7) is -1. Times before the
    // reference day therefore fall into the right bucket.
    auto floorDiv = [](qint64 x, qint64 y) {
        return x >= 0 ? x / y : -((-x + y - 1) / y);
    };
    if (i == QLatin1String("yyyy"))
        return b.year() - a.year();
    if (i == QLatin1String("q"))
        return (b.year() * 4 + (b.month() - 1) / 3) - (a.year() * 4 + (a.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (b.year() * 12 + b.month()) - (a.year() * 12 + a.month());
    if (i == QLatin1String("y") || i == QLatin1String("d"))
        return days;
    // Whole seven-day spans, truncated toward zero.
    if (i == QLatin1String("w"))
        return days / 7;
    if (i == QLatin1String("ww")) // Sundays crossed
        return floorDiv(QDate(1899, 12, 31).daysTo(b), 7) - floorDiv(QDate(1899, 12, 31).daysTo(a), 7);
    if (i == QLatin1String("h"))
        return floorDiv(seconds(to), 3600) - floorDiv(seconds(from), 3600);
    if (i == QLatin1String("n"))
        return floorDiv(seconds(to), 60) - floorDiv(seconds(from), 60);
    if (i == QLatin1String("s"))
        return seconds(to) - seconds(from);
    badInterval(interval, "DateDiff");
}

QString jetFormat(const QVariant &value, const QString &pattern)
{
    // Only integer and double variants count as numbers. Text is tried later as a number after
    // trimming.
    const bool isNumber = value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double ||
        value.typeId() == QMetaType::Int;
    const QString text = value.toString();
    if (pattern.isEmpty())
        return isNumber ? jetNumberText(value.toDouble()) : text;
    std::optional<double> number;
    if (isNumber) {
        number = value.toDouble();
    } else {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok)
            number = d;
    }
    // Named number formats apply only to numeric values; a non-numeric text with "Yes/No" falls
    // through to the date and text handling.
    if (number) {
        bool known = false;
        const QString named = namedNumberFormat(pattern, *number, known);
        if (known)
            return named;
    }
    // Text that reads as a number is never parsed as a date. A number becomes a date through
    // fromOleDate.
    const QDateTime date = number ? QDateTime() : parseJetDate(text);
    if (const QDateTime dt = date.isValid() ? date : (number ? fromOleDate(*number) : QDateTime());
        dt.isValid()) {
        const QString named = namedDateFormat(pattern, dt);
        if (!named.isEmpty())
            return named;
        // A parsed date text is formatted by any pattern. A number is formatted as a date only
        // when the pattern looks like a date pattern, so 45000 with "0.00" is still formatted as a
        // number.
        if (date.isValid() || looksLikeDatePattern(pattern))
            return formatDate(dt, pattern);
    }
    if (!number)
        return text; // a text the pattern cannot apply to stays as it is
    // Sections 0, 1 and 2 are used for positive, negative and zero values; an empty section falls
    // back to the first.
    const QStringList sections = pattern.split(u';');
    const double v = *number;
    if (v == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatNumber(0, sections[2]);
    // The negative section receives the magnitude and adds no minus of its own: -5 with "0;(0)"
    // gives "(5)".
    if (v < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatNumber(-v, sections[1]);
    QString s = formatNumber(std::fabs(v), sections[0]);
    // The minus is left off only when v rounds to zero at 15 decimals: -1e-20 with "0" gives "0",
    // while -0.001 with "0.00" gives "-0.00".
    if (v < 0 && roundAway(v, 15) != 0)
        s.prepend(u'-');
    return s;
}

} // namespace catalog
