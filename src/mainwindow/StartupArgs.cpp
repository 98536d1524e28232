/*
 * Parses the command line in one pass. Switches match case-insensitively, the first non-switch
 * argument becomes the catalog path, and any error returns at once as a Fail result with its
 * reason.
 */
#include "mainwindow/StartupArgs.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow {

namespace {

bool isSwitch(const QString &arg, const char *name)
{
    return arg.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool looksLikePath(const QString &arg)
{
    // A slash past the first character marks a path: "/home/a.ovk" has one at index 5, while "/DP"
    // has none.
    return arg.indexOf(QLatin1Char('/'), 1) > 0 || QFileInfo::exists(arg);
}

StartupArgs refuse(const QString &why)
{
    StartupArgs result;
    result.action = StartAction::Fail;
    result.error = why;
    return result;
}

} // namespace

StartupArgs parseStartupArgs(const QStringList &args, const QString &workingFolder)
{
    StartupArgs result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // These end parsing at once and ignore every later argument, even ones that would be
        // refused.
        if (isSwitch(arg, "/ASSOC") || isSwitch(arg, "/UNASSOC")) {
            StartupArgs done;
            done.action = isSwitch(arg, "/ASSOC") ? StartAction::Assoc : StartAction::Unassoc;
            return done;
        }
        if (isSwitch(arg, "/DP")) {
            result.dp = true;
            continue;
        }
        if (isSwitch(arg, "/WIZARD")) {
            if (i + 1 >= args.size())
                return refuse(QStringLiteral("/WIZARD needs a value"));
            result.wizard = args.at(++i);
            continue;
        }
        if (arg.startsWith(QLatin1Char('/')) && !looksLikePath(arg))
            return refuse(QStringLiteral("unknown switch ") + arg);
        if (arg.isEmpty())
            continue;
        if (!result.catalog.isEmpty())
            return refuse(QStringLiteral("a second catalog argument"));
        // A relative argument resolves against workingFolder, and cleanPath folds "..":
        // "x/../a.ovk" in "/w" gives "/w/a.ovk".
        result.catalog = QDir::cleanPath(QDir(workingFolder).absoluteFilePath(arg));
    }
    // Checked after the loop, so /DP may come before or after the catalog.
    if ((result.dp || !result.wizard.isEmpty()) && result.catalog.isEmpty())
        return refuse(QStringLiteral("/DP and /WIZARD need a catalog"));
    return result;
}

} // namespace mainwindow
