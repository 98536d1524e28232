#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading files named by outside input (card templates and movie values,
// paths handed over by another start) without ever blocking or reading
// without end: only regular files are read, a FIFO is never waited on, and
// devices such as /dev/zero are refused.

namespace mainwindow {

// The whole file when it is a regular file of at most maxBytes; nullopt for
// anything else (missing, a folder, a device, a FIFO, a socket, too big).
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes);

// The first `count` bytes (fewer when the file is shorter) of a regular
// file; nullopt when the path names no regular file.
std::optional<QByteArray> headOfRegularFile(const QString &path, qint64 count);

enum class CatalogFileKind {
    Missing, // nothing of that name
    NoFile, // a folder, device, FIFO or socket
    Catalog, // a database file of the catalog's engine
    OldFormat, // a Jet 4.0 file of older versions
    Other, // any other file (empty ones too)
};

// What a path names, told from the first bytes only (nothing is written).
CatalogFileKind catalogFileKind(const QString &path);

} // namespace mainwindow
