/*
 * Builds the text of a files list from a folder of release files. It walks the folder recursively,
 * hidden entries included, and refuses any link. It writes CREATEDIR lines for the sorted folders,
 * then a REMFILE and COPYFILE pair for each sorted file, then LAUNCH when the catalog program is
 * among the files. Each COPYFILE carries the file's URL under baseUrl, its lower-case SHA-256 and
 * its size, in the four-field form ParseFilesList accepts.
 */
#include "update/ReleaseList.h"

#include "update/Signature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

QByteArray MakeReleaseList(const QString &folder, const QUrl &baseUrl, const QString &catalogProgram,
                           QString *error)
{
    if (!baseUrl.isValid() || baseUrl.scheme() != QLatin1String("https") || baseUrl.host().isEmpty()) {
        *error = QStringLiteral("the base address must be an https address");
        return {};
    }
    const QDir root(QFileInfo(folder).absoluteFilePath());
    QStringList dirs;
    QStringList files;
    QDirIterator it(root.absolutePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (it.fileInfo().isSymLink()) {
            *error = QStringLiteral("%1 is a link; a release holds files and folders only").arg(rel);
            return {};
        }
        (it.fileInfo().isDir() ? dirs : files) << rel;
    }
    // Sorting makes the output repeatable and puts each folder before its subfolders, since "a"
    // sorts before "a/b".
    dirs.sort();
    files.sort();
    QString base = baseUrl.toString();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QByteArray list;
    for (const QString &dir : std::as_const(dirs))
        list += "CREATEDIR=" + dir.toUtf8() + "\r\n";
    for (const QString &rel : std::as_const(files)) {
        QFile file(root.filePath(rel));
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("%1: %2").arg(rel, file.errorString());
            return {};
        }
        const QByteArray data = file.readAll();
        // The relative path is percent-encoded with slashes kept, so "docs/read me.txt" becomes
        // "docs/read%20me.txt".
        const QUrl url(base + QString::fromLatin1(QUrl::toPercentEncoding(rel, "/")));
        // REMFILE comes first because COPYFILE refuses an existing target. The old file is set
        // aside and its permissions pass to the new one.
        list += "REMFILE=" + rel.toUtf8() + "\r\n";
        list += "COPYFILE=" + url.toEncoded() + '|' + rel.toUtf8() + '|' + UpdateSignature::Sha256Hex(data) +
            '|' + QByteArray::number(data.size()) + "\r\n";
    }
    // This compares whole relative paths, so only a file directly in the folder matches a bare
    // program name.
    if (files.contains(catalogProgram))
        list += "LAUNCH=" + catalogProgram.toUtf8() + "\r\n";
    return list;
}
