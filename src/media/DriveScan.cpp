/*
 * Turns the files found by a folder walk into proposed movies. Each video file's path yields a
 * group key from the folders that hold it, consecutive files with the same key form one movie, and
 * the key yields a proposed title. scanFolder and printScan do this on the calling thread.
 * DriveScanRun runs the walk on a detached std::thread and forwards progress, file batches and the
 * final report to its own thread through a Shared block that both sides hold. Each post is checked
 * twice: under Shared's mutex, and again on the owner's thread against the run's current Shared.
 */
#include "media/DriveScan.h"

#include "media/MediaNames.h"
#include "settings/Translation.h"

#include <QFileInfo>
#include <QLocale>
#include <QMetaObject>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace media {

namespace {

// Upper-cased (a to z only), everything but A-Z and 0-9 left out.
QString reduced(const QString &name)
{
    // Example: "cd 2" gives "CD2", and "Season.12" gives "SEASON12".
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            out += QChar(char16_t(u - u'a' + u'A'));
        else if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            out += c;
    }
    return out;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isPartFolder(const QString &name)
{
    // After reduction a part folder is one or two digits, three digits, "CD" and a digit, or "CD",
    // a digit and one more character, such as "CD1A".
    const QString a = reduced(name);
    switch (a.size()) {
    case 1:
        return isDigit(a[0]);
    case 2:
        return isDigit(a[0]) && isDigit(a[1]);
    case 3:
        return (isDigit(a[0]) && isDigit(a[1]) && isDigit(a[2])) || (a.startsWith(u"CD") && isDigit(a[2]));
    case 4:
        return a.startsWith(u"CD") && isDigit(a[2]);
    default:
        return false;
    }
}

bool isSeasonFolder(const QString &name)
{
    const QString a = reduced(name);
    // Matches seven or eight characters that start with "SEASON" and a digit, such as "SEASON1" or
    // "SEASON12"; the eighth character is not checked.
    return a.size() <= 8 && a.size() >= 7 && a.startsWith(u"SEASON") && isDigit(a[6]);
}

} // namespace

QString scanGroupKey(const QString &path)
{
    // Example: "/Lost/Season 1/02/x.mkv" drops "x.mkv". "02" is a part folder and "Season 1" is a
    // season folder, so the key is "Lost-Season 1". "/Movies/Alien/CD1/a.avi" gives "Alien".
    QList<QStringView> parts = QStringView(path).split(u'/', Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.removeLast(); // the file's own name
    const qsizetype n = parts.size();
    // Only a path with no folder part, such as "/a.avi", reaches this.
    if (n == 0)
        return QStringLiteral("/");
    const QString name = parts[n - 1].toString();
    if (!isPartFolder(name))
        return name;
    // The root folder has no name of its own: it stands as "/".
    const QString p1 = n >= 2 ? parts[n - 2].toString() : QStringLiteral("/");
    if (!isSeasonFolder(p1))
        return p1;
    const QString p2 = n >= 3 ? parts[n - 3].toString() : QStringLiteral("/");
    return p2 + u'-' + p1;
}

QString scanTitle(const QString &key)
{
    QString text = key;
    text.replace(u'.', u' ').replace(u'-', u' ');
    text = text.trimmed();
    const QString fallback = text;
    // Example: "The.Matrix.(1999).1080p" becomes "The Matrix (1999) 1080p", the cut moves back
    // onto the "(", and the title is "The Matrix". The key "2001" is cut to nothing, so the
    // fallback "2001" is kept.
    for (qsizetype i = 0; i + 4 <= text.size(); ++i) {
        if (isDigit(text[i]) && isDigit(text[i + 1]) && isDigit(text[i + 2]) && isDigit(text[i + 3])) {
            qsizetype cut = i;
            if (cut > 0 && (text[cut - 1] == u'(' || text[cut - 1] == u'['))
                --cut;
            text = text.left(cut).trimmed();
            break;
        }
    }
    while (text.contains(QStringLiteral("  ")))
        text.replace(QStringLiteral("  "), QStringLiteral(" "));
    return text.isEmpty() ? fallback : text;
}

ScanFile scanFileOf(const FoundFile &found)
{
    return { found.path, storedPathOf(found.nativePath), found.size, scanGroupKey(found.path) };
}

bool ScanGrouper::add(const ScanFile &file)
{
    // m_any lets the very first file start a movie even though m_lastKey starts empty. Only the
    // previous key is compared, so a key that comes back after another one starts a second movie.
    const bool fresh = !m_any || file.key != m_lastKey;
    if (fresh) {
        m_any = true;
        m_lastKey = file.key;
        m_movies.append({ scanTitle(file.key), file.key, {} });
    }
    m_movies.last().files.append(file);
    return fresh;
}

void ScanGrouper::clear()
{
    m_movies.clear();
    m_lastKey.clear();
    m_any = false;
}

void sortScanMovies(QList<ScanMovie> &movies)
{
    // stable_sort keeps movies with equal titles in their walk order.
    std::stable_sort(movies.begin(), movies.end(), [](const ScanMovie &a, const ScanMovie &b) {
        return compareNatural(a.title, b.title) < 0;
    });
}

QString scanSizeText(qint64 bytes, const QLocale &locale)
{
    // Trailing zeros and a bare decimal point are stripped only when the text holds the locale's
    // decimal point, so a whole number such as "120" keeps its zero.
    const auto number = [&locale](double value, int decimals) {
        QString text = locale.toString(value, 'f', decimals);
        const QString point = locale.decimalPoint();
        if (text.contains(point)) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
        return text;
    };
    // Example: 1610612736 bytes gives "1.50", trimmed to "1.5 GB".
    if (bytes >= 864026624)
        return number(double(bytes) / (1024.0 * 1024 * 1024), 2) + QStringLiteral(" GB");
    if (bytes >= 843776)
        return number(double(bytes) / (1024.0 * 1024), 1) + QStringLiteral(" MB");
    return number(double(bytes) / 1024.0, 1) + QStringLiteral(" KB");
}

QString scanFolderOf(const QString &path)
{
    const QFileInfo info(path);
    // A path that is not an existing folder, including a missing one, is treated as a file, and
    // the folder that holds it is used.
    QString folder = info.isDir() ? path : info.absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

namespace {

WalkOptions videoWalk(const WalkOptions &extra)
{
    WalkOptions options = extra;
    // The walker passes only names that isVideoFile accepts, judged on the readable name.
    options.accept = [](const QString &name) {
        return isVideoFile(name);
    };
    return options;
}

} // namespace

ScanResult scanFolder(const QString &folder, const WalkOptions &extra)
{
    ScanResult result;
    ScanGrouper grouper;
    WalkOptions options = videoWalk(extra);
    options.found = [&grouper](const std::vector<FoundFile> &batch) {
        for (const FoundFile &f : batch)
            grouper.add(scanFileOf(f));
    };
    result.report = walkFolder(folder, options);
    // grouper is local, so its list is moved out rather than copied.
    result.movies = std::move(grouper.movies());
    sortScanMovies(result.movies);
    return result;
}

int printScan(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const QString folder = args.value(0);
    // Fails before any walk when no argument is given or the argument is not a folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        err << Tr("Folder not found: %1").arg(folder) << '\n';
        return 1;
    }
    const ScanResult result = scanFolder(scanFolderOf(folder));
    for (const ScanMovie &movie : result.movies) {
        out << movie.title << '\n';
        for (const ScanFile &file : movie.files)
            out << "  " << file.stored << '\n';
    }
    out.flush();
    return 0;
}

// One per scan: the worker keeps it after its run was abandoned.
struct DriveScanRun::Shared
{
    // The walk reads cancel at each folder. Abandon clears owner under mutex, and post reads owner
    // under the same lock, so no post can target a run that has let go.
    std::atomic_bool cancel { false };
    std::mutex mutex;
    DriveScanRun *owner = nullptr;

    // Runs `fn` on the owner's thread, unless the scan was abandoned by then.
    template<typename Fn> void post(Fn fn, const std::shared_ptr<Shared> &self)
    {
        const std::lock_guard lock(mutex);
        if (!owner)
            return;
        DriveScanRun *target = owner;
        QMetaObject::invokeMethod(
            target,
            [target, self, fn = std::move(fn)] {
                // Runs on the owner's thread. A task posted before Abandon but delivered after a
                // new Start finds a different m_shared and is dropped. Capturing self keeps the
                // Shared alive until then.
                if (target->m_shared == self)
                    fn(target);
            },
            Qt::QueuedConnection);
    }
};

DriveScanRun::DriveScanRun(QObject *parent)
    : QObject(parent)
{
    // Registers the types carried by Found and Finished so that they can pass through queued
    // signal connections.
    qRegisterMetaType<media::ScanFile>();
    qRegisterMetaType<media::WalkReport>();
}

DriveScanRun::~DriveScanRun()
{
    Abandon();
}

void DriveScanRun::Start(const QString &folder)
{
    // The previous scan is let go without waiting. Its worker keeps its own Shared and can no
    // longer reach this run.
    Abandon();
    auto shared = std::make_shared<Shared>();
    shared->owner = this;
    m_shared = shared;
    m_running = true;
    // The thread captures shared, folder and a copy of the listable hook, never this. Everything
    // sent to the run goes through shared->post.
    std::thread([shared, folder, listable = m_listable] {
        using Clock = std::chrono::steady_clock;
        WalkOptions options = videoWalk({});
        options.cancel = &shared->cancel;
        options.listable = listable;
        int folders = 0, videos = 0;
        // folders, videos and shown live on the worker thread. Only the callbacks below touch
        // them, and the walk calls those callbacks on that same thread.
        Clock::time_point shown;
        options.entering = [&](const QString &at) {
            ++folders;
            const Clock::time_point now = Clock::now();
            // The first folder is always reported. After that, a folder is reported only when 100
            // ms or more have passed since the last one shown. videos counts only files found in
            // earlier folders, because entering runs before a folder's own files are listed.
            if (folders > 1 && now - shown < std::chrono::milliseconds(100))
                return;
            shown = now;
            shared->post(
                [at, folders, videos](DriveScanRun *run) { Q_EMIT run->Reading(at, folders, videos); },
                shared);
        };
        options.found = [&](const std::vector<FoundFile> &batch) {
            QList<ScanFile> files;
            files.reserve(qsizetype(batch.size()));
            for (const FoundFile &f : batch)
                files.append(scanFileOf(f));
            videos += int(files.size());
            shared->post([files = std::move(files)](DriveScanRun *run) { Q_EMIT run->Found(files); }, shared);
        };
        // Blocks the worker until the walk ends or is cancelled at a folder boundary. Finished is
        // posted in both cases, with report.cancelled set after Stop.
        const WalkReport report = walkFolder(folder, options);
        shared->post(
            [report](DriveScanRun *run) {
                // m_running is cleared on the owner's thread just before Finished is emitted.
                run->m_running = false;
                Q_EMIT run->Finished(report);
            },
            shared);
    }).detach();
}

void DriveScanRun::Stop()
{
    // Only asks the walk to stop. The run stays attached, so the files found so far and Finished
    // still arrive.
    if (m_shared)
        m_shared->cancel = true;
}

void DriveScanRun::Abandon()
{
    if (m_shared) {
        // Clearing owner under the lock waits for any post in progress to finish, so no new task
        // can be queued for this run afterwards.
        const std::lock_guard lock(m_shared->mutex);
        m_shared->owner = nullptr;
        m_shared->cancel = true;
    }
    m_shared.reset();
    m_running = false;
}

} // namespace media
