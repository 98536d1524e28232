/*
 * Walks a folder tree depth first with POSIX calls on the raw byte names, and converts names
 * between bytes and text. Each folder is listed once; its regular files are filtered by
 * options.accept, sorted naturally and handed to options.found as one batch. Its subfolders are
 * pushed so that each one is walked in name order before the folder's later siblings. readableName
 * turns bytes into display text, while storedPathOf and nativePathOf form a round trip that keeps
 * names that are not valid UTF-8. compareNatural orders names with numbers compared by value and
 * letters compared case-folded, both here and for scan movie titles.
 */
#include "media/FolderWalker.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

namespace media {

namespace {

// walkFolder skips folders on file systems whose statfs f_type equals one of these.
constexpr long ProcMagic = 0x9fa0;
constexpr long SysfsMagic = 0x62656572;

// Windows-1252's characters for the bytes 0x80 to 0x9F (the rest is Latin-1).
const char16_t cp1252High[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                  0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };

// Such folders are dropped from the subfolder list, so they appear neither as walked folders nor
// as unreadable ones.
bool skippedFolderName(const QByteArray &name)
{
    if (name == ".Trash" || name == "lost+found")
        return true;
    return name.startsWith(".Trash-");
}

struct Entry
{
    QString name;
    QByteArray native;
};

// The length of the valid UTF-8 character at p (at most n bytes), 0 if none.
int utf8Length(const unsigned char *p, qsizetype n)
{
    // The lead byte gives the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3 and
    // 11110xxx gives 4; a continuation byte or 0xF8 and up gives 0.
    const unsigned char b = p[0];
    const int len = b < 0x80 ? 1
        : (b & 0xE0) == 0xC0 ? 2
        : (b & 0xF0) == 0xE0 ? 3
        : (b & 0xF8) == 0xF0 ? 4
                             : 0;
    if (len == 0 || len > n)
        return 0;
    char32_t cp = len == 1 ? b : (len == 2 ? b & 0x1F : (len == 3 ? b & 0x0F : b & 0x07));
    for (int k = 1; k < len; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[k] & 0x3F);
    }
    // least[len] is the smallest code point that needs len bytes, so a smaller value is an
    // overlong form, such as C0 80 encoding 0. Values above 0x10FFFF and surrogates are rejected
    // as well.
    static const char32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (len > 1 && (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
        return 0;
    return len;
}

// Expects len bytes at p that utf8Length has already accepted.
char32_t decodeUtf8(const unsigned char *p, int len)
{
    char32_t cp = len == 1 ? p[0] : (len == 2 ? p[0] & 0x1F : (len == 3 ? p[0] & 0x0F : p[0] & 0x07));
    for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (p[k] & 0x3F);
    return cp;
}

} // namespace

QString readableName(const QByteArray &bytes)
{
    QString out;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        // Applies the same UTF-8 checks as utf8Length, done inline.
        int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = len > 0 && i + len <= n;
        char32_t cp = len == 1 ? b : (len == 2 ? b & 0x1F : (len == 3 ? b & 0x0F : b & 0x07));
        for (int k = 1; valid && k < len; ++k) {
            valid = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        static const char32_t least[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (valid && len > 1 && (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            valid = false;
        if (valid) {
            out += QString::fromUcs4(&cp, 1);
            i += len;
        } else {
            // Any byte that does not start a valid character becomes one character on its own, and
            // decoding resumes at the next byte. For example, a lone 0xE9 becomes U+00E9.
            out += b >= 0x80 && b < 0xA0 ? QChar(cp1252High[b - 0x80]) : QChar(char16_t(b));
            ++i;
        }
    }
    return out;
}

QString storedPathOf(const QByteArray &bytes)
{
    QString out;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const int len = utf8Length(p + i, n - i);
        const char32_t cp = len > 0 ? decodeUtf8(p + i, len) : 0;
        // Invalid bytes are always 0x80 or above, since ASCII is always valid, so they become
        // U+EF80 to U+EFFF (0xEF00 plus the byte). A valid character already in that range is
        // escaped byte by byte as well. Every such character in the result therefore stands for
        // exactly one raw byte, which lets nativePathOf restore the input.
        if (len > 0 && !(cp >= 0xEF80 && cp <= 0xEFFF)) {
            out += QString::fromUcs4(&cp, 1);
            i += len;
        } else {
            for (int k = 0; k < std::max(len, 1); ++k)
                out += QChar(char16_t(0xEF00 + p[i + k]));
            i += std::max(len, 1);
        }
    }
    return out;
}

QByteArray nativePathOf(const QString &stored)
{
    QByteArray out;
    out.reserve(stored.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const char16_t c = stored[i].unicode();
        // Each escaped character goes back to its single byte. The text between escapes is encoded
        // as UTF-8, which gives back the original bytes of the valid characters.
        if (c >= 0xEF80 && c <= 0xEFFF) {
            out += QStringView(stored).mid(start, i - start).toUtf8();
            out += char(c - 0xEF00);
            start = i + 1;
        }
    }
    out += QStringView(stored).mid(start).toUtf8();
    return out;
}

int compareNatural(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Example: "Part 2" sorts before "Part 10", because once leading zeros are dropped the
        // runs "2" and "10" differ in length.
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            // Compare the runs as numbers: without leading zeros, the longer is larger.
            qsizetype si = i, sj = j;
            // The condition si + 1 < ei keeps at least one digit, so "000" compares as "0".
            while (si + 1 < ei && a[si] == u'0')
                ++si;
            while (sj + 1 < ej && b[sj] == u'0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            for (; si < ei; ++si, ++sj)
                if (a[si] != b[sj])
                    return a[si] < b[sj] ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        // Other characters compare case-folded, so "alien" and "Alien" tie here.
        const QChar x = a[i].toCaseFolded(), y = b[j].toCaseFolded();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is a prefix of the other, the shorter one sorts first.
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Example: "007" and "7" tie above, so QString::compare then orders them by code unit.
    return QString::compare(a, b); // names equal but for case or zeros: a fixed order
}

WalkReport walkFolder(const QString &root, const WalkOptions &options)
{
    WalkReport report;
    // seen holds the device and inode of every folder walked, so a folder reached twice through
    // links is walked only once.
    std::set<std::pair<dev_t, ino_t>> seen;
    // Folders still to walk, the next one last.
    std::vector<std::pair<QString, QByteArray>> stack;
    QByteArray rootNative = QFile::encodeName(root);
    // Trailing slashes are dropped except from "/" itself, so "x//" becomes "x".
    while (rootNative.size() > 1 && rootNative.endsWith('/'))
        rootNative.chop(1);
    stack.emplace_back(root, rootNative);
    while (!stack.empty()) {
        if (options.cancel && options.cancel->load()) {
            report.cancelled = true;
            break;
        }
        auto [folder, native] = std::move(stack.back());
        stack.pop_back();
        struct stat st;
        // stat follows links, so a link to a folder is walked as that folder. Anything that is no
        // longer a folder is skipped silently.
        if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (!seen.insert({ st.st_dev, st.st_ino }).second)
            continue; // walked already (a link to it, or a loop)
        struct statfs fs;
        if (::statfs(native.constData(), &fs) == 0 && (fs.f_type == ProcMagic || fs.f_type == SysfsMagic))
            continue;
        // When listable is set, it can mark a folder unreadable without opening it. Such folders,
        // and those opendir fails on, are recorded by readable name and are not counted.
        DIR *dir = options.listable && !options.listable(native) ? nullptr : ::opendir(native.constData());
        if (!dir) {
            report.unreadable << folder;
            continue;
        }
        ++report.folders;
        // entering runs before the folder is listed, so its callback sees the folder before any of
        // its files.
        if (options.entering)
            options.entering(folder);
        std::vector<Entry> files, folders;
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name == "." || name == "..")
                continue;
            // Entry paths are built from bytes, so names that are not valid UTF-8 still reach stat
            // and opendir.
            const QByteArray path = native + (native.endsWith('/') ? "" : "/") + name;
            struct stat target;
            if (::stat(path.constData(), &target) != 0)
                continue; // dangling link, or gone meanwhile
            if (S_ISDIR(target.st_mode)) {
                if (!skippedFolderName(name))
                    folders.push_back({ readableName(name), path });
            } else if (S_ISREG(target.st_mode)) {
                const QString readable = readableName(name);
                // With no accept filter every regular file is kept. Entries that are neither
                // folders nor regular files are ignored.
                if (!options.accept || options.accept(readable))
                    files.push_back({ readable, path });
            }
        }
        ::closedir(dir);
        auto byName = [](const Entry &x, const Entry &y) {
            return compareNatural(x.name, y.name) < 0;
        };
        std::sort(files.begin(), files.end(), byName);
        std::sort(folders.begin(), folders.end(), byName);
        std::vector<FoundFile> batch;
        // Using prefix avoids a doubled slash when the root is "/" or ends with one.
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        for (const Entry &f : files) {
            struct stat target;
            ::stat(f.native.constData(), &target);
            batch.push_back({ prefix + f.name, f.native, qint64(target.st_size) });
        }
        report.files += int(batch.size());
        // A folder with no accepted files sends no batch.
        if (options.found && !batch.empty())
            options.found(batch);
        // Subfolders are walked where they are met, in order: pushed last first.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            stack.emplace_back(prefix + it->name, it->native);
    }
    return report;
}

} // namespace media
