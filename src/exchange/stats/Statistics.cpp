/*
 * Builds the fixed list of statistics as SQL text, runs one against a connection, and converts the
 * window's item order to and from saved text. BuiltInStatistics builds its list once, on the first
 * call. RunStatistic prepares a statement, binds all five user names, reads at most maxPoints rows
 * into StatPoints and resets the statement. ListFromSavedOrder and SavedOrderFromList map between
 * built-in indices and their decimal text, with -1 marking a position that shows nothing.
 */
#include "exchange/stats/Statistics.h"

#include "catalog/SqliteDb.h"
#include "settings/Translation.h"

#include <QMetaType>

namespace exchange::stats {

namespace {

QString grouped(const char *table, const char *column)
{
    const QString c = QLatin1String(column);
    // The column fills all four %1 places and the table fills %2. For example, grouped("ARCHIVE",
    // "COUNTRY") groups and filters on A.COUNTRY, and ORDER BY 2 sorts by the count, largest
    // first.
    return QStringLiteral("SELECT A.%1,Count(*)AS TOTAL FROM %2 A WHERE A.%1 <> null AND A.%1 <> '' "
                          "GROUP BY A.%1 ORDER BY 2 DESC")
        .arg(c, QLatin1String(table));
}

// Five counts joined by UNION, one per user column, the user's name being
// the parameter :USERn. The five counts are taken in one pass over ARCHIVE
// (a movie row is wide; five passes cost five times as much); the UNION of
// (name, count) rows is the same as five separate counts would give. Names
// compare as the catalog's texts do (letter case ignored).
QString perUser(const char *condition)
{
    QStringList counts, parts;
    for (int n = 1; n <= kUserCount; ++n) {
        QString where = QLatin1String(condition);
        where.replace(QLatin1String("%n"), QString::number(n));
        // For n = 2 and "USER%n_SEEN = TRUE" this gives "Count(IIf(USER2_SEEN = TRUE, 1, NULL)) AS
        // T2". Count skips the NULLs, so only matching rows are counted.
        counts << QStringLiteral("Count(IIf(%1, 1, NULL)) AS T%2").arg(where).arg(n);
        // Each UNION branch reads its own Tn column from the single row of C, beside the bound
        // name.
        parts << QStringLiteral("SELECT :USER%1 COLLATE ORVIKTEXT,T%1 AS TOTAL FROM C").arg(n);
    }
    return QStringLiteral("WITH C AS (SELECT %1 FROM ARCHIVE A)\r\n").arg(counts.join(QStringLiteral(", "))) +
        parts.join(QStringLiteral("\r\n UNION\r\n")) + QStringLiteral("\r\n ORDER BY 1 DESC");
}

} // namespace

const QList<Statistic> &BuiltInStatistics()
{
    static const QList<Statistic> list = {
        { 0, TrNoop("Year"),
          QStringLiteral(
              "SELECT A.[YEAR],Count(*)AS TOTAL FROM ARCHIVE A WHERE A.[YEAR] <> null AND A.[YEAR] <> 0 "
              "GROUP BY A.[YEAR] ORDER BY 2 DESC") },
        { 1, TrNoop("Country"), grouped("ARCHIVE", "COUNTRY") },
        { 2, TrNoop("Release Group"), grouped("ARCHIVE", "RELEASE_GROUP") },
        { 3, TrNoop("Release Type"), grouped("ARCHIVE", "RELEASE_TYPE") },
        { 4, TrNoop("Dub"), grouped("ARCHIVE", "DUB") },
        { 5, TrNoop("Genre"), grouped("ARCHIVE", "GENRE") },
        { 6, TrNoop("Language"), grouped("ARCHIVE", "[LANGUAGE]") },
        { 7, TrNoop("Subtitles"), grouped("ARCHIVE", "SUBTITLES") },
        { 8, TrNoop("Directory"), grouped("ARCHIVE", "DIRECTOR") },
        { 9, TrNoop("User Seen"), perUser("USER%n_SEEN = TRUE") },
        { 10, TrNoop("User Not Seen"), perUser("USER%n_SEEN = null OR USER%n_SEEN = FALSE") },
        { 11, TrNoop("Average Rating"),
          QStringLiteral(
              "SELECT 'Average Rating',ROUND(AVG(A.RATING),1) FROM ARCHIVE A WHERE A.RATING <> NULL "
              "AND A.RATING <> 0") },
        { 12, TrNoop("Media Format"), grouped("ARCHIVE", "MEDIA_FORMAT") },
        { 13, TrNoop("Media"), grouped("ARCHIVE", "MEDIA") },
        { 14, TrNoop("Video Codec"), grouped("DISCS", "VIDEO_CODEC") },
        { 15, TrNoop("Audio Codec"), grouped("DISCS", "AUDIO_CODEC") },
        { 16, TrNoop("Total Disc"), QStringLiteral("SELECT 'Total Disc',COUNT(*) FROM DISCS A") },
    };
    return list;
}

QString StatisticCaption(int index)
{
    const QList<Statistic> &list = BuiltInStatistics();
    return index >= 0 && index < list.size() ? Tr(list.at(index).caption) : QString();
}

QString StatPoint::valueText() const
{
    return floating ? QString::number(value, 'g', 15) : QString::number(qint64(value));
}

QList<StatPoint> RunStatistic(catalog::SqlConnection &db, const Statistic &statistic,
                              const QStringList &userNames, int maxPoints)
{
    catalog::SqlStatement st = db.prepare(statistic.statement);
    // All five parameters are bound for every statement, and a name missing from userNames is
    // bound as an empty string.
    for (int n = 1; n <= kUserCount; ++n)
        st.bindName(QStringLiteral("USER%1").arg(n), n <= userNames.size() ? userNames.at(n - 1) : QString());
    QList<StatPoint> points;
    // The size test comes before step(), so no row past maxPoints is fetched.
    while (points.size() < maxPoints && st.step()) {
        StatPoint p;
        p.label = st.text(0);
        const QVariant v = st.value(1);
        // Only a Double result keeps its fraction. Any other type, a NULL included, goes through
        // toLongLong, and a NULL reads as 0.
        p.floating = v.typeId() == QMetaType::Double;
        p.value = p.floating ? v.toDouble() : double(v.toLongLong());
        points << p;
    }
    // The statement is reset after the last row read, whether the loop ended at maxPoints or at
    // the end of the result.
    st.reset();
    if (points.isEmpty())
        points << StatPoint { Tr("None"), 0, false };
    return points;
}

QList<int> ListFromSavedOrder(const QStringList &saved)
{
    QList<int> items;
    // A saved list of the wrong length, for example 16 entries, is ignored, and the built-in order
    // 0 to 16 is used.
    if (saved.size() != kStatisticCount) {
        for (int i = 0; i < kStatisticCount; ++i)
            items << i;
        return items;
    }
    items.fill(-1, kStatisticCount);
    for (int i = 0; i < kStatisticCount; ++i) {
        // indexOf finds the first position holding the index. If "3" appears at positions 0 and 4,
        // items[0] becomes 3 and position 4 stays -1. A position holding text that matches no
        // index also stays -1.
        const int at = int(saved.indexOf(QString::number(i)));
        if (at >= 0 && at < items.size())
            items[at] = i;
    }
    return items;
}

QStringList SavedOrderFromList(const QList<int> &items)
{
    QStringList saved;
    // A -1 item is saved as "-1". ListFromSavedOrder never looks for that text, so after a round
    // trip the position stays empty.
    for (int index : items)
        saved << QString::number(index);
    return saved;
}

} // namespace exchange::stats
