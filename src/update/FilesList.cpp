/*
 * Turns a release's files list into checked commands and applies them all-or-nothing.
 * ParseFilesList splits the text into lines, keeps the known commands and passes every path
 * through ResolveInside, so each target, and each RENAME or MOVEFILE source, is an absolute path
 * inside the canonical program folder. The first bad line empties the plan and is named in its
 * error. UpdateApplier::apply then runs the commands in order, moving each removed file into a
 * kept folder and recording one undo action per step, and replays those actions backwards when a
 * step fails. For COPYFILE, apply expects source to hold the staged download.
 */
#include "update/FilesList.h"

#include "update/UpdateText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace {

// Canonical path with a trailing slash, or empty when the folder does not exist, because
// canonicalFilePath is empty then. The slash makes prefix tests exact: "/opt/app2/x/" does not
// start with "/opt/app/".
QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QString() : canonical + QLatin1Char('/');
}

// Last component after either kind of slash: "sub\\tool" and "sub/tool" both give "tool", and a
// name without a slash comes back whole.
QString fileNamePart(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

} // namespace

QString ResolveInside(const QString &programFolder, const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Absolute paths, anything with a colon (drive letters, URL schemes) and embedded NULs are
    // refused before the file system is touched.
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.contains(QLatin1Char(':')) ||
        rel.contains(QChar(0)))
        return {};
    // Empty parts are dropped, so "a//b" and "a/b/" both give a and b; text made only of slashes
    // is refused.
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return {};
    }
    const QString root = canonicalFolder(programFolder);
    if (root.isEmpty())
        return {};
    // Every part that exists must, links followed, stay inside the folder.
    QString path = root;
    // Each prefix is checked in turn. For "sub/x.txt" under "/opt/app/", "/opt/app/sub" is checked
    // first, then "/opt/app/sub/x.txt". Parts that do not exist yet pass, so CREATEDIR and
    // downloads can name new paths.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        path += parts[i];
        const QFileInfo info(path);
        if (info.isSymLink() || info.exists()) {
            const QString canonical = info.canonicalFilePath();
            if (info.isSymLink() && canonical.isEmpty())
                return {}; // a dangling link could lead anywhere once its target appears
            // An existing part whose links resolve outside the folder rejects the whole path, for
            // example a link "sub" that points to a system folder.
            if (!canonical.isEmpty() && !QString(canonical + QLatin1Char('/')).startsWith(root))
                return {};
        }
        if (i + 1 < parts.size())
            path += QLatin1Char('/');
    }
    // The result keeps the parts as written, not their canonical form, so a link inside the folder
    // stays in the path.
    return path;
}

FilesPlan ParseFilesList(const QByteArray &list, const QString &programFolder, const QString &catalogProgram)
{
    FilesPlan plan;
    // Lines may end in CR LF or LF. A final line end leaves one empty entry, which is dropped so
    // lineCount matches the lines written.
    QStringList lines = QString::fromUtf8(list).split(QRegularExpression(QStringLiteral("\r\n|\n")));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    plan.lineCount = int(lines.size());
    // On the first bad line the commands gathered so far are discarded, and the error names the
    // line number, its text and the reason passed through UpdateTr; the returned plan carries only
    // that error.
    auto refuse = [&plan](int line, const QString &text, const char *reason) {
        plan.error = UpdateTr("Line %1 of the files list, \"%2\": %3").arg(line).arg(text, UpdateTr(reason));
        plan.commands.clear();
        return plan;
    };
    // The digest must be 64 lower-case hex digits. It is matched after lower-casing, so upper-case
    // digits in the list also pass.
    static const QRegularExpression hashForm(QStringLiteral("^[0-9a-f]{64}$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString &text = lines[i];
        // Only the first "=" separates the name from the arguments, and the name is upper-cased,
        // so "remfile=a" counts as REMFILE. The arguments split on "|", and fields that are absent
        // read as empty strings.
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = text.left(eq).toUpper();
        FileCommand c;
        c.line = i + 1;
        c.text = text;
        const QString args = text.mid(eq + 1);
        QStringList fields = args.split(QLatin1Char('|'));
        c.first = fields.value(0);
        c.second = fields.value(1);
        if (name == QLatin1String("REMFILE"))
            c.kind = FileCommand::RemFile;
        else if (name == QLatin1String("CREATEDIR"))
            c.kind = FileCommand::CreateDir;
        else if (name == QLatin1String("RENAME"))
            c.kind = FileCommand::Rename;
        else if (name == QLatin1String("MOVEFILE"))
            c.kind = FileCommand::MoveFile;
        else if (name == QLatin1String("COPYFILE"))
            c.kind = FileCommand::CopyFile;
        else if (name == QLatin1String("LAUNCH"))
            c.kind = FileCommand::Launch;
        else
            continue;
        // Only COPYFILE may have more than two fields; further down it must have exactly four.
        if (c.kind != FileCommand::CopyFile && fields.size() > 2)
            return refuse(c.line, text, UpdateTrNoop("too many arguments."));
        if (c.kind == FileCommand::RemFile || c.kind == FileCommand::CreateDir ||
            c.kind == FileCommand::Launch) {
            c.target = ResolveInside(programFolder, c.first);
            if (c.target.isEmpty())
                return refuse(c.line, text, UpdateTrNoop("the path leaves the program folder."));
            // Only the file-name part of the path is compared with catalogProgram.
            if (c.kind == FileCommand::Launch && fileNamePart(c.first) != catalogProgram)
                return refuse(c.line, text, UpdateTrNoop("only the catalog program may be started."));
        } else {
            if (c.second.isEmpty())
                c.second = fileNamePart(c.kind == FileCommand::CopyFile ? QUrl(c.first).path() : c.first);
            c.target = ResolveInside(programFolder, c.second);
            if (c.target.isEmpty())
                return refuse(c.line, text, UpdateTrNoop("the path leaves the program folder."));
            if (c.kind == FileCommand::CopyFile) {
                // StrictMode leaves a malformed address invalid instead of repairing it. Only
                // https with a host passes.
                c.url = QUrl(c.first, QUrl::StrictMode);
                if (!c.url.isValid() || c.url.scheme().toLower() != QLatin1String("https") ||
                    c.url.host().isEmpty())
                    return refuse(c.line, text,
                                  UpdateTrNoop("files are downloaded from https addresses only."));
                bool sizeOk = false;
                // Fields three and four are trimmed. A non-numeric or negative size, a digest of
                // the wrong form, or any field count other than four refuses the line.
                c.sha256 = fields.value(2).trimmed().toLower().toLatin1();
                c.size = fields.value(3).trimmed().toLongLong(&sizeOk);
                if (fields.size() != 4 || !hashForm.match(QString::fromLatin1(c.sha256)).hasMatch() ||
                    !sizeOk || c.size < 0)
                    return refuse(c.line, text, UpdateTrNoop("a download needs its SHA-256 and size."));
            } else {
                // The source of a rename or move must also stay inside the program folder.
                c.source = ResolveInside(programFolder, c.first);
                if (c.source.isEmpty())
                    return refuse(c.line, text, UpdateTrNoop("the path leaves the program folder."));
            }
        }
        plan.commands.append(c);
    }
    return plan;
}

UpdateApplier::UpdateApplier(QString programFolder)
    : m_folder(std::move(programFolder))
{
}

// keep is a QTemporaryDir, so its folder and whatever is still in it are deleted when apply
// returns, on success or after a rollback.
bool UpdateApplier::apply(const QList<FileCommand> &commands, QString *error)
{
    // Files replaced or removed wait in a folder of their own inside the
    // program folder (same file system, so keeping and restoring are renames).
    QTemporaryDir keep(m_folder + QLatin1String("/.update-kept-XXXXXX"));
    if (!keep.isValid()) {
        *error = UpdateTr("The program folder cannot be written: %1").arg(keep.errorString());
        return false;
    }
    // Each successful step pushes the action that reverses it, and rollBack runs them newest
    // first. A COPYFILE to a path is therefore removed before the REMFILE that cleared that path
    // moves the kept file back.
    std::vector<std::function<void()>> undo;
    auto rollBack = [&undo] {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it)
            (*it)();
    };
    int kept = 0;
    int step = 0;
    // A file that replaces another takes over its permissions (a program stays
    // executable); the catalog program is always executable.
    QHash<QString, QFileDevice::Permissions> replaced;
    // LAUNCH targets are collected before any step runs, so a COPYFILE can mark its file
    // executable even though the LAUNCH line comes later.
    QSet<QString> launched;
    for (const FileCommand &c : commands) {
        if (c.kind == FileCommand::Launch)
            launched.insert(c.target);
    }
    for (const FileCommand &c : commands) {
        ++step;
        auto failed = [&](const QString &why) {
            rollBack();
            *error = UpdateTr("Step %1 failed (line %2, \"%3\"): %4").arg(step).arg(c.line).arg(c.text, why);
            return false;
        };
        // When beforeStep returns false, that step fails and everything done before it is undone.
        if (beforeStep && !beforeStep(step))
            return failed(QStringLiteral("stopped before this step"));
        switch (c.kind) {
        case FileCommand::RemFile: {
            const QFileInfo info(c.target);
            // A missing file is nothing to do. A dangling link still counts as present and is
            // moved aside like a file.
            if (!info.exists() && !info.isSymLink())
                break;
            if (info.isDir() && !info.isSymLink())
                return failed(UpdateTr("\"%1\" is a folder, not a file.").arg(c.first));
            // Kept files are named 1, 2, 3 and so on inside the kept folder, so two removals never
            // collide.
            const QString aside = keep.filePath(QString::number(++kept));
            replaced.insert(c.target, QFile::permissions(c.target));
            if (!QFile::rename(c.target, aside))
                return failed(UpdateTr("\"%1\" cannot be removed.").arg(c.first));
            undo.push_back([aside, target = c.target] { QFile::rename(aside, target); });
            break;
        }
        case FileCommand::CreateDir: {
            // Remember the topmost folder this step creates.
            QString top;
            // Walks up until an existing folder is found. For target /p/a/b/c where only /p/a
            // exists, top becomes /p/a/b/c and then /p/a/b, and the undo removes /p/a/b with
            // everything under it.
            for (QString p = c.target; !QFileInfo::exists(p); p = QFileInfo(p).path())
                top = p;
            // Nothing was missing, so the path already exists. That is fine only when it is a
            // folder, and no undo is recorded.
            if (top.isEmpty()) {
                if (!QFileInfo(c.target).isDir())
                    return failed(UpdateTr("\"%1\" exists and is no folder.").arg(c.first));
                break;
            }
            if (!QDir().mkpath(c.target))
                return failed(UpdateTr("The folder \"%1\" cannot be created.").arg(c.first));
            undo.push_back([top] { QDir(top).removeRecursively(); });
            break;
        }
        case FileCommand::Rename:
        case FileCommand::MoveFile:
        case FileCommand::CopyFile: {
            // Nothing is overwritten: an existing file, or even a dangling link, at the target
            // fails the step, so a REMFILE has to clear the path first.
            if (QFileInfo::exists(c.target) || QFileInfo(c.target).isSymLink())
                return failed(UpdateTr("\"%1\" already exists.").arg(c.second));
            if (!QFileInfo(c.source).isFile())
                return failed(UpdateTr("\"%1\" does not exist.").arg(c.first));
            if (!QFileInfo(QFileInfo(c.target).path()).isDir())
                return failed(UpdateTr("The folder of \"%1\" does not exist.").arg(c.second));
            if (c.kind == FileCommand::CopyFile) {
                // The download may sit on another file system: copy, then drop it.
                if (!QFile::copy(c.source, c.target)) {
                    QFile::remove(c.target);
                    return failed(UpdateTr("\"%1\" cannot be written.").arg(c.second));
                }
                undo.push_back([target = c.target] { QFile::remove(target); });
                // Without a removed file to inherit from, the new file gets owner read/write and
                // group and other read.
                QFileDevice::Permissions mode =
                    replaced.value(c.target,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
                if (launched.contains(c.target))
                    mode |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
                // Owner read and write are added to every mode, including one inherited from a
                // removed file.
                QFile::setPermissions(c.target, mode | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
            } else {
                // A rename stays on the same file system, and its undo renames the file back to
                // its source.
                if (!QFile::rename(c.source, c.target))
                    return failed(UpdateTr("\"%1\" cannot be moved.").arg(c.first));
                undo.push_back([from = c.source, to = c.target] { QFile::rename(to, from); });
            }
            break;
        }
        // A LAUNCH changes nothing here.
        case FileCommand::Launch:
            break;
        }
    }
    // On success the kept files go away with keep, and the undo actions are simply dropped.
    return true;
}
