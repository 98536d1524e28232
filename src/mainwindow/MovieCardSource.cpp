/*
 * Feeds the card renderer from one movie. Field texts come from the field helper, disc rows are
 * walked through the DISCS cursor, and the cast text is read straight from the ARCHIVE row.
 * setCastCursor stores the actor and character on the field helper.
 */
#include "mainwindow/MovieCardSource.h"

#include "catalog/FieldIds.h"
#include "catalog/MovieSQL.h"

#include <QFileInfo>

namespace mainwindow {

QString MovieCardSource::fieldText(int fieldId)
{
    const QString text = m_sql.FieldText(fieldId);
    // A movie without a year has 0 stored: the card shows no year.
    if (fieldId == catalog::fYear && text == QLatin1String("0"))
        return QString();
    return text;
}

void MovieCardSource::discsFirst()
{
    if (m_rows.discs.Active())
        m_rows.discs.First();
}

// An inactive DISCS cursor counts as being at its end, so a walk over the discs stops at once.
// discsFirst also does nothing in that case.
bool MovieCardSource::discsEof()
{
    return !m_rows.discs.Active() || m_rows.discs.Eof();
}

void MovieCardSource::discsNext()
{
    m_rows.discs.Next();
}

QString MovieCardSource::castText()
{
    if (!m_rows.archive.Active() || m_rows.archive.IsEmpty())
        return {};
    return m_rows.archive.FieldByName(QStringLiteral("CAST")).AsString();
}

void MovieCardSource::setCastCursor(const QString &actor, const QString &character)
{
    m_sql.CastActor = actor;
    m_sql.CastCharacter = character;
}

bool MovieCardSource::fileExists(const QString &path)
{
    // Only a regular file gives true, so a folder of that name gives false.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace mainwindow
