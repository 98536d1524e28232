/*
 * Converts dates, times and numbers between the desktop's formats and Qt values. The format
 * helpers derive patterns from the system locale that read back to the same value. The parse
 * functions try these patterns in turn and fall back to ISO forms. formatShortDate writes with the
 * same pattern that parseShortDate tries first.
 */
#include "catalog/Formats.h"

#include <cmath>

namespace catalog {

QLocale userNumberLocale()
{
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString shortDateFormatOf(const QLocale &locale)
{
    // Only a pattern without "yyyy" is widened, so "dd.MM.yy" becomes "dd.MM.yyyy" while
    // "dd.MM.yyyy" stays as it is.
    QString f = locale.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

QString userShortDateFormat()
{
    return shortDateFormatOf(QLocale::system());
}

QString timeFormatOf(const QLocale &locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    // In Qt time formats "t" is the time zone, so "HH:mm:ss t" becomes "HH:mm:ss" once the
    // trailing blank is trimmed.
    f.remove(u't');
    return f.trimmed();
}

QDateTime parseShortDateTime(const QString &text)
{
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt;
    const QDate d = parseShortDate(t);
    if (d.isValid())
        return d.startOfDay();
    // A date followed by a time: try each blank as the place where the time starts.
    const QLocale l = QLocale::system();
    // Each blank is tried from the first one on. A split at a blank inside the date part gives a
    // date that does not parse, and the search moves to the next blank.
    for (qsizetype at = t.indexOf(u' '); at > 0; at = t.indexOf(u' ', at + 1)) {
        const QDate date = parseShortDate(t.left(at));
        if (!date.isValid())
            continue;
        const QString timeText = t.mid(at + 1).trimmed();
        // The long format comes first so that seconds are kept; the fixed 24-hour patterns catch
        // times typed in other shapes.
        for (const QString &f : { timeFormatOf(l), l.timeFormat(QLocale::ShortFormat),
                                  QStringLiteral("H:mm:ss"), QStringLiteral("H:mm") }) {
            const QTime time = l.toTime(timeText, f);
            if (time.isValid())
                return QDateTime(date, time);
        }
    }
    return {};
}

QString formatShortDate(const QDate &date)
{
    return date.isValid() ? QLocale::system().toString(date, userShortDateFormat()) : QString();
}

QDate parseShortDate(const QString &text)
{
    const QString t = text.trimmed();
    const QString format = userShortDateFormat();
    QDate d = QLocale::system().toDate(t, format);
    if (!d.isValid() && format.contains(QStringLiteral("yyyy"))) {
        // A two-digit year is taken in the century nearest today (the
        // locale reads "25" as 1925).
        QString twoDigits = format;
        twoDigits.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
        d = QLocale::system().toDate(t, twoDigits);
        if (d.isValid()) {
            const int now = QDate::currentDate().year();
            // Example: if today's year ends in 30 and the text gives 95, the first sum lands 65
            // years ahead, so one century is taken off; a text of 40 stays in today's century.
            int year = now - now % 100 + d.year() % 100;
            if (year > now + 50)
                year -= 100;
            else if (year <= now - 50)
                year += 100;
            d = QDate(year, d.month(), d.day());
        }
    }
    // The last try reads only the first ten characters as an ISO date, so an ISO date with a time
    // after it still gives its date.
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

} // namespace catalog
