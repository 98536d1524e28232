#include "catalog/jet/JetIsolated.h"

#include "catalog/CatalogError.h"
#include "catalog/jet/JetConverter.h"
#include "settings/Translation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <sys/resource.h>

namespace catalog {

namespace {

// What a child ended midway leaves beside the file: the unfinished new catalog.
void removeLeftovers(const QString &path)
{
    const QString unfinished = path + QStringLiteral(".new");
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(unfinished + QLatin1String(suffix));
}

} // namespace

QString convertJetCatalogInChild(const QString &path, const QString &program, const ChildLimits &limits,
                                 const QString &command, const std::function<void()> &wait)
{
    // The child picks the first free backup name; so does this.
    const QString backup = jetBackupPath(path);
    QProcess child;
    child.setProgram(program);
    child.setArguments({ command, path });
    const rlim_t memory = rlim_t(limits.memoryBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);
    child.setChildProcessModifier([memory, cpu] {
        // Only async-signal-safe calls here: the child has just forked.
        const rlimit as { memory, memory };
        const rlimit seconds { cpu, cpu + 5 };
        setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_CPU, &seconds);
    });
    child.start();
    if (!child.waitForStarted(10000))
        throw EDatabaseError(
            Tr("The conversion program %1 could not be started: %2").arg(program, child.errorString()));
    QDeadlineTimer deadline(limits.wallMilliseconds);
    while (!child.waitForFinished(100)) {
        if (child.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            child.kill();
            child.waitForFinished(5000);
            removeLeftovers(path);
            throw EDatabaseError(
                Tr("The conversion of %1 took too long and was stopped; the file is as it was.").arg(path));
        }
        if (wait)
            wait();
    }
    const QString message = QString::fromUtf8(child.readAllStandardError()).trimmed();
    if (child.exitStatus() == QProcess::CrashExit || message.contains(QLatin1String("bad_alloc"))) {
        removeLeftovers(path);
        throw EDatabaseError(
            Tr("The file %1 could not be converted: reading it needed more memory or time than "
               "allowed, so it is probably damaged. The file is as it was.")
                .arg(path));
    }
    if (child.exitCode() != 0) {
        QString reason = message;
        reason.remove(QStringLiteral("orvikmc-cli: "));
        throw EDatabaseError(reason.isEmpty() ? Tr("The file %1 could not be converted.").arg(path) : reason);
    }
    return backup;
}

} // namespace catalog
