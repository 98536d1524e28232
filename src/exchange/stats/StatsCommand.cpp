/*
 * Runs the command-line stats command. It parses the arguments into a catalog path and up to five
 * user names, and fills the missing names with User3 to User5 style defaults. It then opens the
 * catalog and writes each built-in statistic's caption and its points to `out`.
 */
#include "exchange/stats/StatsCommand.h"

#include "catalog/CatalogError.h"
#include "catalog/CatalogSession.h"
#include "exchange/stats/Statistics.h"
#include "settings/Translation.h"

#include <QTextStream>

namespace exchange::stats {

namespace {

QString usage()
{
    return Tr("Usage: orvikmc-cli stats CATALOG [--user NAME]...");
}

} // namespace

int runStatsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString catalogPath;
    QStringList users;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // A "--user" must have a following value, and only five are taken. A sixth "--user", or
        // one at the end of the arguments, falls through to the usage error.
        if (a == u"--user" && i + 1 < args.size() && users.size() < kUserCount) {
            users << args.at(++i);
        } else if (!a.startsWith(u"--") && catalogPath.isEmpty()) {
            catalogPath = a;
        } else {
            err << usage() << '\n';
            err.flush();
            return 1;
        }
    }
    if (catalogPath.isEmpty()) {
        err << usage() << '\n';
        err.flush();
        return 1;
    }
    // If two names were given, this adds User3, User4 and User5.
    for (int n = int(users.size()) + 1; n <= kUserCount; ++n)
        users << QStringLiteral("User%1").arg(n);
    try {
        catalog::CatalogSession session;
        session.open(catalogPath, false, true);
        for (const Statistic &s : BuiltInStatistics()) {
            const QList<StatPoint> points = RunStatistic(session.dataModule().Connection(), s, users);
            out << Tr(s.caption) << '\n';
            for (const StatPoint &p : points)
                out << "  " << p.label << '\t' << p.valueText() << '\n';
        }
        out.flush();
        return 0;
    } catch (const catalog::EDatabaseError &e) {
        err << e.message() << '\n';
    }
    err.flush();
    return 1;
}

} // namespace exchange::stats
