/*
 * Splits a command line into arguments and answers argument queries, either for a given string or
 * for the running program. Index 0 is the program itself, so counts leave it out.
 */
#include "settings/CommandLine.h"

#include <QCoreApplication>

QStringList SplitCommandLine(const QString &commandLine)
{
    QStringList result;
    const qsizetype n = commandLine.size();
    qsizetype i = 0;
    while (i < n) {
        // Every character up to code 32 (space, tab and control characters) separates arguments.
        while (i < n && commandLine.at(i).unicode() <= 32)
            ++i;
        if (i >= n)
            break;
        QString arg;
        bool quoted = false;
        for (; i < n; ++i) {
            const QChar c = commandLine.at(i);
            // Quotes switch quoting on and off and are dropped, with no escape. Example: a"b c"d
            // gives the single argument "ab cd", and "" gives an empty argument.
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c.unicode() <= 32 && !quoted)
                break;
            else
                arg.append(c);
        }
        result << arg;
    }
    return result;
}

int CommandLineArgCount(const QString &commandLine)
{
    // The count leaves out argument 0, and an empty string gives 0.
    return std::max<int>(0, static_cast<int>(SplitCommandLine(commandLine).size()) - 1);
}

QString CommandLineArg(int k, const QString &commandLine)
{
    const QStringList args = SplitCommandLine(commandLine);
    return (k >= 0 && k < args.size()) ? args.at(k) : QString();
}

int CommandLineArgCount()
{
    if (!QCoreApplication::instance())
        return 0;
    return std::max<int>(0, static_cast<int>(QCoreApplication::arguments().size()) - 1);
}

QString CommandLineArg(int k)
{
    if (!QCoreApplication::instance() || k < 0)
        return QString();
    // Index 0 gives the executable's absolute path rather than the first argument as typed.
    if (k == 0)
        return QCoreApplication::applicationFilePath();
    const QStringList args = QCoreApplication::arguments();
    return k < args.size() ? args.at(k) : QString();
}
