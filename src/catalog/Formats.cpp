#include "catalog/Formats.h"

#include <cmath>

namespace catalog {

QLocale userNumberLocale()
{
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString userShortDateFormat()
{
    QString f = QLocale::system().dateFormat(QLocale::ShortFormat);
    if (!f.contains(QStringLiteral("yyyy")))
        f.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return f;
}

QString formatShortDate(const QDate &date)
{
    return date.isValid() ? QLocale::system().toString(date, userShortDateFormat()) : QString();
}

QDate parseShortDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QLocale::system().toDate(t, userShortDateFormat());
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

double toOleDate(const QDateTime &value)
{
    if (!value.isValid())
        return 0;
    static const QDate epoch(1899, 12, 30);
    const double days = double(epoch.daysTo(value.date()));
    const double frac = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromOleDate(double days)
{
    static const QDate epoch(1899, 12, 30);
    const double whole = std::trunc(days);
    const double frac = std::fabs(days - whole);
    return QDateTime(epoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(std::llround(frac * 86400000.0)) % 86400000));
}

} // namespace catalog
