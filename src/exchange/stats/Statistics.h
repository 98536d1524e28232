#pragma once

// The statistics of a catalog: a fixed list of seventeen counts, each a
// caption and one SELECT in the catalog's SQL dialect (see
// catalog/SqlDialect.h). Running one gives at most ten chart points, the
// first rows of its result; the grouped counts order by count, so these are
// the ten largest groups.
//
// "User Seen" and "User Not Seen" count the seen marks of the five users.
// Their statements carry the user names as the parameters :USER1 ... :USER5,
// bound when the statistic runs, never pasted into the text.

#include <QList>
#include <QString>
#include <QStringList>

namespace catalog {
class SqlConnection;
}

namespace exchange::stats {

constexpr int kStatisticCount = 17;
constexpr int kMaxPoints = 10;
constexpr int kUserCount = 5;

struct Statistic
{
    int index; // built-in index, to which a saved order refers
    const char *caption; // untranslated
    QString statement;
};

// The seventeen statistics in built-in order.
const QList<Statistic> &BuiltInStatistics();

// The translated caption of a built-in index; empty for any other number.
QString StatisticCaption(int index);

struct StatPoint
{
    QString label;
    double value = 0;
    bool floating = false; // the result column held a REAL

    QString valueText() const;
    bool operator==(const StatPoint &other) const = default;
};

// Runs a statistic and gives its points: the label is result column 0 as
// text, the value column 1 (a floating value when SQLite stored it as REAL,
// else a whole number; NULL counts 0). At most `maxPoints` rows are read;
// without any row the single point "None" (translated) with 0 stands in.
// `userNames` fill :USER1 ... :USER5 (missing ones are empty). Raises
// catalog::EDatabaseError when the statement fails.
QList<StatPoint> RunStatistic(catalog::SqlConnection &db, const Statistic &statistic,
                              const QStringList &userNames, int maxPoints = kMaxPoints);

// The window's list from a saved order (the Name values of the Fields items,
// in file order): the built-in index shown at each position, -1 for an item
// that shows nothing. A saved order of exactly kStatisticCount entries puts
// each statistic at the first position holding its index as decimal text;
// any other length gives the built-in order.
QList<int> ListFromSavedOrder(const QStringList &saved);

// The order to save: each item's built-in index as decimal text, -1 for an
// item that shows nothing.
QStringList SavedOrderFromList(const QList<int> &items);

} // namespace exchange::stats
