/*
 * Runs the Updater's work as a series of blocking downloads. Check fetches the server's version
 * and compares it with the running one; when it is newer, Check goes straight into Update. Update
 * fetches the files list and its signature and verifies them with the configured public key. It
 * then downloads each copy command's file into a temporary staging folder, checks its size and
 * SHA-256, and hands the whole command list to UpdateApplier. Cancel sets a flag and cancels the
 * waiter; the loops notice the flag between steps. LaunchPrograms starts what a completed Update
 * collected.
 */
#include "update/UpdaterSession.h"

#include "scripts/download/DownloadWaiter.h"
#include "update/Signature.h"
#include "update/UpdateSchedule.h"
#include "update/UpdateText.h"
#include "update/Version.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

std::optional<UpdaterArgs> ParseUpdaterArguments(const QStringList &arguments)
{
    // arguments[0] is the program itself.
    QStringList args = arguments.mid(1);
    // A single argument "-SOFTVERSION 1.2.3" is split into the two-argument form. mid(13) skips
    // the 12-character switch and its space, giving "-SOFTVERSION" and "1.2.3".
    if (!args.isEmpty() && args.first().toUpper().startsWith(QLatin1String("-SOFTVERSION "))) {
        const QString joined = args.takeFirst();
        args.prepend(joined.mid(13).trimmed());
        args.prepend(QStringLiteral("-SOFTVERSION"));
    }
    if (args.size() < 2 || args[0].toUpper() != QLatin1String("-SOFTVERSION") || args[1].trimmed().isEmpty())
        return std::nullopt;
    UpdaterArgs result;
    result.version = args[1].trimmed();
    // The remaining arguments are read in switch/value pairs. Unknown switches are skipped, a
    // final switch without a value is ignored, and a repeated switch keeps its last value.
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (args[i].toUpper() == QLatin1String("-SERVER"))
            result.server = args[i + 1];
        else if (args[i].toUpper() == QLatin1String("-LANG"))
            result.language = args[i + 1];
    }
    return result;
}

UpdaterSession::UpdaterSession(UpdaterConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_waiter(new DownloadWaiter(&m_client, TDownloadThread::UpdaterVariant, this))
{
    m_client.setUserAgent(UpdateUserAgent(m_config.runningVersion));
    m_client.setHttpsOnly(true);
    m_client.setLimits(m_config.limits);
    m_client.addCaCertificates(m_config.extraCaCertificates);
    m_client.contentType = "*/*";
    m_client.setAccept("*/*");
    connect(m_waiter, &DownloadWaiter::statusChanged, this, &UpdaterSession::detailChanged);
    connect(m_waiter, &DownloadWaiter::progress, this, &UpdaterSession::progress);
    connect(m_waiter, &DownloadWaiter::waitStarted, this, &UpdaterSession::downloadStarted);
    connect(m_waiter, &DownloadWaiter::waitEnded, this, &UpdaterSession::downloadEnded);
}

UpdaterSession::~UpdaterSession() = default;

bool UpdaterSession::isDownloading() const
{
    return m_waiter->isWaiting();
}

void UpdaterSession::setStatus(const QString &text)
{
    m_status = text;
    Q_EMIT statusChanged(text);
}

UpdaterSession::Outcome UpdaterSession::finish(Outcome outcome, const QString &failure)
{
    // Once Cancel was called, any ending counts as Cancelled and its failure text is dropped, so
    // an error caused by the cancel is not reported as a failure.
    m_outcome = m_cancelled ? Cancelled : outcome;
    m_failure = m_cancelled ? QString() : failure;
    if (m_outcome == Failed || m_outcome == Cancelled) {
        QString text = UpdateTr("Error encountered.  Please check manually for new updates.");
        if (!m_failure.isEmpty())
            text += QLatin1String("\r\n\r\n") + m_failure;
        setStatus(text);
    }
    return m_outcome;
}

void UpdaterSession::Cancel()
{
    m_cancelled = true;
    m_waiter->Cancel();
}

bool UpdaterSession::fetch(const QUrl &url, QByteArray *body, const QString &label)
{
    // Blocks in the waiter until the download ends. The buffer writes into *body, and a false
    // return leaves the reason in m_waiter->LastFailure.
    Q_EMIT detailChanged(label);
    // The exact bytes: signatures and hashes are taken over them.
    QBuffer buffer(body);
    buffer.open(QIODevice::WriteOnly);
    return m_waiter->Request(TDownloadThread::GetStream, url, {}, &buffer);
}

UpdaterSession::Outcome UpdaterSession::Check()
{
    m_outcome = Running;
    setStatus(UpdateTr("ORVIKMC now checking for updates..."));
    QString reason;
    const QUrl server = UpdateServerUrl(m_config.server, &reason);
    // An empty URL means the setting was refused; reason holds the text UpdateServerUrl gave.
    if (server.isEmpty())
        return finish(Failed, reason);
    QByteArray content;
    if (!fetch(VersionFileUrl(server), &content, UpdateTr("ORVIKMC now checking new version...")))
        return finish(Failed, m_waiter->LastFailure);
    const auto version = ReadVersionFile(content, &reason);
    if (!version)
        return finish(Failed, reason);
    // If the running version is unreadable, any readable offered version counts as newer, because
    // CompareVersions ranks unreadable versions lowest.
    if (!IsNewerVersion(*version, m_config.runningVersion)) {
        setStatus(
            UpdateTr("There are no new updates available. ORVIKMC may check periodically for new updates."));
        // Set directly rather than through finish, so the status keeps the no-update text.
        return m_outcome = NoUpdate;
    }
    setStatus(UpdateTr("There is an update available,\r\n\r\nwould you like to get it now?"));
    Q_EMIT updateAvailable();
    // Check continues into Update within the same call.
    return Update();
}

UpdaterSession::Outcome UpdaterSession::Update()
{
    m_outcome = Running;
    // Cleared so that a retried run cannot launch programs from an earlier list.
    m_launches.clear();
    setStatus(UpdateTr("Please wait..."));
    QString reason;
    const QUrl server = UpdateServerUrl(m_config.server, &reason);
    if (server.isEmpty())
        return finish(Failed, reason);
    // Checked before any download, so a build without a key of the right size never fetches or
    // applies anything.
    if (m_config.publicKey.size() != UpdateSignature::kPublicKeyBytes)
        return finish(Failed, UpdateTr("This build has no key to check updates with; nothing was changed."));

    QByteArray list;
    QByteArray signature;
    if (!fetch(FilesListUrl(server), &list, UpdateTr("ORVIKMC now checking new version...")))
        return finish(Failed, m_waiter->LastFailure);
    if (m_cancelled)
        return finish(Cancelled);
    if (!fetch(FilesListSignatureUrl(server), &signature, UpdateTr("ORVIKMC now checking new version...")))
        return finish(Failed,
                      m_waiter->LastFailure.isEmpty()
                          ? QString()
                          : UpdateTr("The files list has no signature: %1").arg(m_waiter->LastFailure));
    // The signature covers the exact list bytes fetched above; a mismatch stops before the list is
    // parsed.
    if (!UpdateSignature::Verify(list, UpdateSignature::SignatureFromFile(signature), m_config.publicKey))
        return finish(Failed,
                      UpdateTr("The files list is not signed by the publisher; nothing was changed."));

    FilesPlan plan = ParseFilesList(list, m_config.programFolder, m_config.catalogProgram);
    if (!plan.ok())
        return finish(Failed, plan.error + QLatin1Char('\n') + UpdateTr("Nothing was changed."));

    // First pass: every file downloaded and checked before anything changes.
    const QString parent = m_config.stagingParent.isEmpty() ? QDir::tempPath() : m_config.stagingParent;
    // QTemporaryDir replaces XXXXXX to make a unique name. It removes the folder and the staged
    // files when staging goes out of scope, which happens after the applier has used them.
    QTemporaryDir staging(parent + QLatin1String("/~orvik-update-XXXXXX"));
    if (!staging.isValid())
        return finish(Failed, staging.errorString());
    int commandIndex = 0;
    // Steps count the list's lines rather than its commands, so the status shows every line. The
    // while loop relies on the commands being ordered by line and moves commandIndex to this
    // line's command, if there is one.
    for (int line = 1; line <= plan.lineCount; ++line) {
        setStatus(UpdateTr("Step %1 / %2").arg(line).arg(plan.lineCount));
        if (m_cancelled)
            return finish(Cancelled);
        while (commandIndex < plan.commands.size() && plan.commands[commandIndex].line < line)
            ++commandIndex;
        if (commandIndex >= plan.commands.size() || plan.commands[commandIndex].line != line)
            continue;
        FileCommand &c = plan.commands[commandIndex];
        setStatus(QStringLiteral("%1  [%2]")
                      .arg(m_status, QFileInfo(c.second.isEmpty() ? c.first : c.second).fileName()));
        // Only copy commands download anything here; other kinds are just shown in the status and
        // are carried out by the applier.
        if (c.kind != FileCommand::CopyFile)
            continue;
        QByteArray data;
        if (!fetch(c.url, &data, UpdateTr("Downloading \"%1\" file").arg(QFileInfo(c.target).fileName())))
            return finish(Failed, m_waiter->LastFailure);
        // Both size and hash must match the list entry. A truncated download, for example, fails
        // the size test before anything is written to staging.
        if (data.size() != c.size || UpdateSignature::Sha256Hex(data) != c.sha256)
            return finish(Failed,
                          UpdateTr("The download of \"%1\" does not match the files list (size or SHA-256); "
                                   "nothing was changed.")
                              .arg(c.second));
        // Staged files are named by command index, so each copy command gets its own file;
        // c.source tells the applier where to take it from.
        c.source = staging.filePath(QString::number(commandIndex));
        QFile out(c.source);
        // A failed open, a short write or a failed flush all stop the run, so no partial file is
        // left for the applier.
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.flush())
            return finish(Failed, UpdateTr("The download could not be kept: %1").arg(out.errorString()));
    }
    // A cancel during the last download is caught here, before the program folder is touched.
    if (m_cancelled)
        return finish(Cancelled);

    // Second pass: all or nothing.
    UpdateApplier applier(m_config.programFolder);
    // On failure the applier's reason is shown together with the note that the program folder was
    // restored.
    if (!applier.apply(plan.commands, &reason))
        return finish(Failed, reason + QLatin1Char('\n') + UpdateTr("The program folder was restored."));
    // Launch targets are collected only after a successful apply; LaunchPrograms starts them
    // later.
    for (const FileCommand &c : std::as_const(plan.commands)) {
        if (c.kind == FileCommand::Launch)
            m_launches << c.target;
    }
    setStatus(UpdateTr("Update completed."));
    return m_outcome = Completed;
}

bool UpdaterSession::LaunchPrograms() const
{
    bool ok = true;
    for (const QString &program : m_launches)
        ok = QProcess::startDetached(program, {}, m_config.programFolder) && ok;
    return ok;
}
