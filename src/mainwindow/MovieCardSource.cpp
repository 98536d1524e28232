#include "mainwindow/MovieCardSource.h"

#include "catalog/DataModule.h"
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
    if (m_mm.QDiscs.Active())
        m_mm.QDiscs.First();
}

bool MovieCardSource::discsEof()
{
    return !m_mm.QDiscs.Active() || m_mm.QDiscs.Eof();
}

void MovieCardSource::discsNext()
{
    m_mm.QDiscs.Next();
}

QString MovieCardSource::castText()
{
    if (!m_mm.QArchive.Active() || m_mm.QArchive.IsEmpty())
        return {};
    return m_mm.QArchive.FieldByName(QStringLiteral("CAST")).AsString();
}

void MovieCardSource::setCastCursor(const QString &actor, const QString &character)
{
    m_sql.CastActor = actor;
    m_sql.CastCharacter = character;
}

bool MovieCardSource::fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace mainwindow
