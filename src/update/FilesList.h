#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

// One command of a release's files list. A line reads COMMAND=first|second;
// the second argument defaults to the file name of the first. Every path is
// relative to the program folder and must stay inside it.
//
//   REMFILE=path              remove a file (a missing one is no failure)
//   CREATEDIR=path            create a folder with its parents
//   RENAME=from|to            move a file inside the program folder
//   MOVEFILE=from|to          the same
//   COPYFILE=url|to|sha256|size   download url (https), check its SHA-256 and
//                             size, then move it to "to" (never overwriting)
//   LAUNCH=path               start the catalog program when all went well
//
// Lines without "=" and unknown commands are ignored.
struct FileCommand
{
    enum Kind { RemFile, CreateDir, Rename, MoveFile, CopyFile, Launch };
    Kind kind = RemFile;
    int line = 0; // 1-based line of the list
    QString text; // the line as written
    QString first;
    QString second;
    QUrl url; // COPYFILE
    QByteArray sha256; // COPYFILE, lower-case hex
    qint64 size = -1; // COPYFILE
    QString source; // absolute: RENAME/MOVEFILE source, COPYFILE staged download (set by the caller)
    QString target; // absolute: the path the command changes or starts
};

struct FilesPlan
{
    QList<FileCommand> commands;
    int lineCount = 0; // every line, also those ignored
    QString error; // non-empty: the list must not be applied
    bool ok() const { return error.isEmpty(); }
};

// Reads a files list (CR LF or LF line ends) against the program folder. A line
// that leaves the folder (absolute path, "..", a link leading out), a COPYFILE
// without https, hash or size, or a LAUNCH of anything but catalogProgram makes
// the whole plan fail with that line named.
FilesPlan ParseFilesList(const QByteArray &list, const QString &programFolder, const QString &catalogProgram);

// programFolder + relative when the result stays inside the folder (also after
// following links of the parts that exist); empty otherwise.
QString ResolveInside(const QString &programFolder, const QString &relative);

// All-or-nothing application of a parsed plan: each file replaced or removed
// is kept aside first; on any failure everything done so far is undone, the
// kept files come back and *error names the step. LAUNCH commands are not run
// here. COPYFILE commands need their verified download in source.
class UpdateApplier
{
public:
    explicit UpdateApplier(QString programFolder);
    bool apply(const QList<FileCommand> &commands, QString *error);

    // For tests: called before each step (1-based); false makes that step fail.
    std::function<bool(int step)> beforeStep;

private:
    QString m_folder;
};
