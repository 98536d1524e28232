/*
 * Derives the year shown beside a release date and reads that year text back as a number.
 */
#include "editor/ReleaseYear.h"

#include "catalog/Formats.h"

#include <QDate>

namespace editor {

QString ReleaseYearText(const QString &releaseDate, const QString &shortDateFormat)
{
    QString text = releaseDate;
    text.replace(u'\\', u'.').replace(u'/', u'.').remove(u' ');
    const QDate date = QDate::fromString(text, shortDateFormat);
    if (date.isValid())
        return QStringLiteral(" %1").arg(date.year());
    int run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Counts consecutive ASCII digits. "May1999" reaches 4 at the last "9" and gives " 1999";
        // "12345" gives "1234".
        run = text.at(i).isDigit() && text.at(i).unicode() < 128 ? run + 1 : 0;
        if (run == 4)
            return u' ' + text.mid(i - 3, 4);
    }
    return QString();
}

QString ReleaseYearText(const QString &releaseDate)
{
    return ReleaseYearText(releaseDate, catalog::userShortDateFormat());
}

int StoredYear(const QString &yearText)
{
    bool ok = false;
    const int year = QString(yearText).remove(u' ').toInt(&ok);
    return ok ? year : 0;
}

} // namespace editor
