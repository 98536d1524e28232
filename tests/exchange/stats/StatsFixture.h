#pragma once

// A new catalog open in a session, filled by plain INSERTs so that empty,
// null and zero values are exactly what each case needs.

#include "catalog/CatalogFixture.h"
#include "catalog/CatalogSession.h"
#include "exchange/stats/Statistics.h"

#include <QVariant>

namespace statstest {

class StatsCatalog : public catalogtest::CatalogFiles
{
public:
    StatsCatalog() { session.open(newCatalog()); }

    catalog::SqlConnection &db() { return session.dataModule().Connection(); }

    // A movie with the given columns (names as in ARCHIVE); gives its id.
    qint64 movie(const QVariantMap &columns)
    {
        QStringList names { QStringLiteral("ORIGINAL_TITLE") };
        QVariantList values { QStringLiteral("Movie %1").arg(++m_count) };
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << u'[' + it.key() + u']';
            values << it.value();
        }
        db().execute(QStringLiteral("INSERT INTO ARCHIVE (%1) VALUES (%2)")
                         .arg(names.join(u','), QStringList(names.size(), QStringLiteral("?")).join(u',')),
                     values);
        return db().lastInsertId();
    }
    void disc(qint64 movieId, const QString &videoCodec, const QString &audioCodec = {})
    {
        db().execute(QStringLiteral("INSERT INTO DISCS (ARCHIVEID, DISCNAME, VIDEO_CODEC, AUDIO_CODEC) "
                                    "VALUES (?, 'CD1', ?, ?)"),
                     { movieId, videoCodec, audioCodec });
    }

    QList<exchange::stats::StatPoint> run(int index, const QStringList &users = {})
    {
        return exchange::stats::RunStatistic(db(), exchange::stats::BuiltInStatistics().at(index), users);
    }
    // "label=value;label=value" for short comparisons.
    QString points(int index, const QStringList &users = {})
    {
        QStringList parts;
        for (const auto &p : run(index, users))
            parts << p.label + u'=' + p.valueText();
        return parts.join(u';');
    }

    catalog::CatalogSession session;

private:
    int m_count = 0;
};

} // namespace statstest
