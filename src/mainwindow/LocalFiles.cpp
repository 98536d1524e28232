#include "mainwindow/LocalFiles.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mainwindow {

namespace {

// Reads at most `limit` bytes of a regular file. The file is opened without
// waiting (a FIFO would wait for a writer) and checked on the open handle, so
// it cannot be swapped between the check and the read. `whole`: the file must
// not be longer than `limit`.
std::optional<QByteArray> readLimited(const QString &path, qint64 limit, bool whole)
{
    if (path.isEmpty() || limit < 0)
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (whole && st.st_size > limit))
        return std::nullopt;
    QByteArray data;
    data.resize(qsizetype(qMin<qint64>(limit, st.st_size)));
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break; // the file got shorter meanwhile
        done += n;
    }
    data.truncate(qsizetype(done));
    return data;
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes)
{
    return readLimited(path, maxBytes, true);
}

std::optional<QByteArray> headOfRegularFile(const QString &path, qint64 count)
{
    return readLimited(path, count, false);
}

CatalogFileKind catalogFileKind(const QString &path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return CatalogFileKind::Missing;
    if (!S_ISREG(st.st_mode))
        return CatalogFileKind::NoFile;
    const std::optional<QByteArray> head = headOfRegularFile(path, 32);
    if (!head)
        return CatalogFileKind::NoFile;
    if (head->startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return CatalogFileKind::Catalog;
    if (head->size() >= 20 && head->mid(4, 15) == "Standard Jet DB")
        return CatalogFileKind::OldFormat;
    return CatalogFileKind::Other;
}

} // namespace mainwindow
