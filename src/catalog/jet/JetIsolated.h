#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace catalog {

// Limits of a conversion run in a child process. A damaged file can make the
// Jet reader allocate without end or walk pages for a long time; the child
// then ends, never the program that asked for the conversion.
struct ChildLimits
{
    qint64 memoryBytes = qint64(4) << 30; // address space of the child
    int cpuSeconds = 600;
    int wallMilliseconds = 15 * 60 * 1000;
};

// Called now and then while a child runs, to keep windows painted; false
// stops the child (the user cancelled).
using ChildWait = std::function<bool()>;

// The program that reads Jet files in a child process: orvikmc-cli beside the
// running program, when it is there and executable; empty otherwise (a test
// program without it, for one), and the caller then reads in its own process.
QString jetConverterProgram();

// Converts an older catalog in place as `orvikmc-cli convert` does, in a child
// process running `program` with `command` (normally "convert") under the
// limits. Returns the path the original is kept under. Raises
// EDatabaseError with the child's message, or with a text naming the limit
// when the child was ended by one; the file at `path` is then the original.
// `wait` is called now and then while the child runs; when it says stop, the
// child is ended and EDatabaseError says the conversion was cancelled.
QString convertJetCatalogInChild(const QString &path, const QString &program, const ChildLimits &limits = {},
                                 const QString &command = QStringLiteral("convert"),
                                 const ChildWait &wait = {});

// Copies every table and row of any Jet database into a new SQLite file at
// `outPath` (which must not exist), in a child process running `program
// internal-convert-any jetPath outPath` under the limits. Raises
// EDatabaseError naming the file and the reason (the child's message, the
// limit that ended it, or its crash); nothing is then left at `outPath`.
void mirrorJetDatabaseInChild(const QString &jetPath, const QString &outPath, const QString &program,
                              const ChildLimits &limits = {}, const ChildWait &wait = {});

// The same through jetConverterProgram(), or in this process when there is
// no such program.
void mirrorJetDatabase(const QString &jetPath, const QString &outPath, const ChildWait &wait = {});

} // namespace catalog
