#include "catalog/jet/JetIsolated.h"

#include "catalog/CatalogError.h"
#include "catalog/jet/JetConverter.h"
#include "settings/Translation.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/resource.h>

namespace catalog {

namespace {

// A database file a child ended midway may leave: the file itself, or the
// converter's unfinished copy beside it, each with the engine's side files.
void removeLeftovers(const QString &target)
{
    for (const QString &file : { target, QString(target + QStringLiteral(".converting")) })
        for (const char *suffix : { "", "-wal", "-shm", "-journal" })
            QFile::remove(file + QLatin1String(suffix));
}

// How a child run ended.
struct ChildEnd
{
    enum class How { Finished, NotStarted, TooLong, Cancelled, OutOfMemory, OutOfTime, Crashed, Failed };
    How how = How::Finished;
    QString message; // the child's own message, or why it could not be started
    int code = 0; // the exit status, or the signal that ended it
};

// The last part of what the child writes to its error channel is kept: a
// damaged file can make the reader warn without end.
constexpr qsizetype kKeptErrorBytes = 64 * 1024;

// What the child's run time, the loader or a library says when memory runs
// out under the address-space limit (before the child ends, or by ending it).
bool ranOutOfMemory(const QString &message)
{
    static const char *const signs[] = { "bad_alloc", "failed to allocate", "failed to map segment",
                                         "cannot allocate memory", "out of memory" };
    for (const char *sign : signs)
        if (message.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

// The child's own message: the lines it (or the loader) starts with the
// program's name, without that name; else the last lines it wrote (a
// library's complaint before a crash). Warnings of the reader are left out.
QString childMessage(const QString &errors, const QString &program)
{
    const QString prefixes[] = { program + QStringLiteral(": "),
                                 QFileInfo(program).fileName() + QStringLiteral(": ") };
    const QStringList lines = errors.trimmed().split(u'\n', Qt::SkipEmptyParts);
    QStringList own;
    for (const QString &line : lines)
        for (const QString &prefix : prefixes)
            if (line.startsWith(prefix)) {
                own << line.mid(prefix.size()).trimmed();
                break;
            }
    return (own.isEmpty() ? lines.mid(qMax<qsizetype>(0, lines.size() - 5)) : own).join(u'\n').trimmed();
}

// Runs `program` with `arguments` under the limits and tells how it ended.
ChildEnd runLimitedChild(const QString &program, const QStringList &arguments, const ChildLimits &limits,
                         const ChildWait &wait)
{
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    child.setStandardOutputFile(QProcess::nullDevice());
    const rlim_t memory = rlim_t(limits.memoryBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);
    child.setChildProcessModifier([memory, cpu] {
        // Only async-signal-safe calls here: the child has just forked.
        const rlimit as { memory, memory };
        const rlimit seconds { cpu, cpu + 5 };
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_CPU, &seconds);
    });
    ChildEnd end;
    child.start();
    if (!child.waitForStarted(10000)) {
        end.how = ChildEnd::How::NotStarted;
        end.message = child.errorString();
        child.kill();
        child.waitForFinished(5000);
        return end;
    }
    QByteArray errors;
    const auto keepErrors = [&] {
        errors += child.readAllStandardError();
        if (errors.size() > kKeptErrorBytes)
            errors = errors.right(kKeptErrorBytes);
    };
    QDeadlineTimer deadline(limits.wallMilliseconds);
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (child.waitForFinished(left < 0 ? 100 : int(qBound(qint64(1), left, qint64(100)))))
            break;
        keepErrors();
        if (child.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            child.kill();
            child.waitForFinished(5000);
            end.how = ChildEnd::How::TooLong;
            return end;
        }
        if (wait && !wait()) {
            child.kill();
            child.waitForFinished(5000);
            end.how = ChildEnd::How::Cancelled;
            return end;
        }
    }
    keepErrors();
    const QString written = QString::fromUtf8(errors);
    end.message = childMessage(written, program);
    end.code = child.exitCode(); // the signal after a crash
    if (ranOutOfMemory(written))
        end.how = ChildEnd::How::OutOfMemory;
    else if (child.exitStatus() == QProcess::CrashExit)
        end.how = end.code == SIGXCPU ? ChildEnd::How::OutOfTime : ChildEnd::How::Crashed;
    else if (end.code != 0)
        end.how = ChildEnd::How::Failed;
    return end;
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString jetConverterProgram()
{
    if (!QCoreApplication::instance())
        return QString();
    const QFileInfo program(QCoreApplication::applicationDirPath() + QStringLiteral("/orvikmc-cli"));
    return program.isFile() && program.isExecutable() ? program.filePath() : QString();
}

QString convertJetCatalogInChild(const QString &path, const QString &program, const ChildLimits &limits,
                                 const QString &command, const ChildWait &wait)
{
    // The child picks the first free backup name; so does this.
    const QString backup = jetBackupPath(path);
    const ChildEnd end = runLimitedChild(program, { command, path }, limits, wait);
    const QString unfinished = path + QStringLiteral(".new");
    switch (end.how) {
    case ChildEnd::How::Finished:
        return backup;
    case ChildEnd::How::NotStarted:
        throw EDatabaseError(
            Tr("The conversion program %1 could not be started: %2").arg(program, end.message));
    case ChildEnd::How::TooLong:
        removeLeftovers(unfinished);
        throw EDatabaseError(
            Tr("The conversion of %1 took too long and was stopped; the file is as it was.").arg(path));
    case ChildEnd::How::Cancelled:
        removeLeftovers(unfinished);
        throw EDatabaseError(Tr("The conversion of %1 was cancelled; the file is as it was.").arg(path));
    case ChildEnd::How::OutOfMemory:
    case ChildEnd::How::OutOfTime:
    case ChildEnd::How::Crashed:
        removeLeftovers(unfinished);
        throw EDatabaseError(
            Tr("The file %1 could not be converted: reading it needed more memory or time than "
               "allowed, so it is probably damaged. The file is as it was.")
                .arg(path));
    case ChildEnd::How::Failed:
        break;
    }
    throw EDatabaseError(end.message.isEmpty() ? Tr("The file %1 could not be converted.").arg(path)
                                               : end.message);
}

void mirrorJetDatabaseInChild(const QString &jetPath, const QString &outPath, const QString &program,
                              const ChildLimits &limits, const ChildWait &wait)
{
    const auto fail = [&](const QString &reason) {
        return EDatabaseError(Tr("The file %1 cannot be read: %2").arg(shown(jetPath), reason));
    };
    // Whatever stands there already is not ours to remove after a failure.
    if (QFileInfo::exists(outPath))
        throw fail(Tr("the file %1 exists already").arg(shown(outPath)));
    const ChildEnd end =
        runLimitedChild(program, { QStringLiteral("internal-convert-any"), jetPath, outPath }, limits, wait);
    if (end.how == ChildEnd::How::Finished && QFileInfo::exists(outPath))
        return;
    removeLeftovers(outPath);
    switch (end.how) {
    case ChildEnd::How::Finished:
        throw fail(Tr("the program reading it made no copy"));
    case ChildEnd::How::NotStarted:
        throw fail(
            Tr("the program %1 that reads it could not be started (%2)").arg(shown(program), end.message));
    case ChildEnd::How::TooLong:
        throw fail(Tr("reading it took too long and was stopped"));
    case ChildEnd::How::Cancelled:
        throw fail(Tr("reading it was cancelled"));
    case ChildEnd::How::OutOfMemory:
        throw fail(Tr("reading it needed more memory than the %1 MB allowed, so the file is probably damaged")
                       .arg(limits.memoryBytes >> 20));
    case ChildEnd::How::OutOfTime:
        throw fail(Tr("reading it needed more processor time than the %1 seconds allowed, so the file is "
                      "probably damaged")
                       .arg(limits.cpuSeconds));
    case ChildEnd::How::Crashed:
        throw fail(
            Tr("the program reading it crashed (signal %1), so the file is probably damaged").arg(end.code));
    case ChildEnd::How::Failed:
        break;
    }
    throw fail(end.message.isEmpty() ? Tr("the program reading it ended with status %1").arg(end.code)
                                     : end.message);
}

void mirrorJetDatabase(const QString &jetPath, const QString &outPath, const ChildWait &wait)
{
    const QString program = jetConverterProgram();
    if (!program.isEmpty()) {
        mirrorJetDatabaseInChild(jetPath, outPath, program, {}, wait);
        return;
    }
    try {
        convertJetCatalog(jetPath, outPath, {}, JetSource::AnyDatabase);
    } catch (const EDatabaseError &e) {
        throw EDatabaseError(Tr("The file %1 cannot be read: %2").arg(shown(jetPath), e.message()), e.kind());
    }
}

} // namespace catalog
