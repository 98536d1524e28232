#pragma once

// Walks a folder tree for video files, for the drive scan and Multi Disc Add.
//
// - Folders are read with the system's calls (readdir): Qt's directory
//   classes leave out names that are not UTF-8.
// - An explicit stack, so a deep tree cannot overflow the call stack.
// - Each folder's entries in the file manager's order: by name, letter case
//   ignored, numbers as numbers (CD2 before CD10).
// - Only regular files and folders count (devices, pipes and sockets are
//   passed over), and neither ".Trash", ".Trash-<uid>", "lost+found" nor the
//   kernel's pseudo file systems (proc, sysfs) are entered.
// - Links are followed (a linked video keeps the link's path), but each real
//   folder (device and inode) is walked once: a link to an ancestor or a loop
//   of links ends there. Dangling links are passed over.
// - A folder that cannot be read is passed over and counted.
//
// Names that are not UTF-8: `path` shows each byte that is no part of a UTF-8
// character as the Windows-1252 character of that byte (readable, and what
// the title rules work on); `nativePath` keeps the bytes, which open the file.
//
// Where a path must travel as text and still open the file (the drive scan's
// hand-off to the editor, a disc's stored full path, the command line's
// output), `storedPathOf` gives a reversible form: each character of valid
// UTF-8 stands as itself, and each byte that is no part of one as the
// private-use character U+EF00 + byte (U+EF80 to U+EFFF). A name that really
// holds characters of that range has their bytes written the same way, so
// `nativePathOf` gives back exactly the bytes for every name; for names that
// are UTF-8 (nearly all) both forms are the plain path.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

namespace media {

struct FoundFile
{
    QString path; // readable
    QByteArray nativePath; // the bytes the system knows the file by
    qint64 size = 0;
};

struct WalkReport
{
    int folders = 0;
    int files = 0;
    QStringList unreadable; // folders passed over
    bool cancelled = false;
};

struct WalkOptions
{
    // Files kept (by name); empty: every regular file.
    std::function<bool(const QString &name)> accept;
    // Told each folder as it is entered (readable path).
    std::function<void(const QString &folder)> entering;
    // Told the files found, a batch at a time (at the end of each folder).
    std::function<void(const std::vector<FoundFile> &batch)> found;
    // Set from another thread to stop after the current folder.
    const std::atomic_bool *cancel = nullptr;
    // Whether a folder (its bytes) may be listed; a seam for tests, which run
    // as root where permissions do not stop reading. False counts the folder
    // as unreadable, as a failing opendir does.
    std::function<bool(const QByteArray &nativeFolder)> listable;
};

WalkReport walkFolder(const QString &root, const WalkOptions &options);

// The readable form of a name's bytes (see above), and the natural order of names.
QString readableName(const QByteArray &bytes);
QString storedPathOf(const QByteArray &bytes);
QByteArray nativePathOf(const QString &stored);
int compareNatural(const QString &a, const QString &b);

} // namespace media
