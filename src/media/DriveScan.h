#pragma once

// The drive scan: the video files under a folder grouped into the movies they
// probably are, each with a proposed title. Only names are looked at; the
// files are read later, when the editor turns them into discs.
//
// Grouping: each file has a group key, taken from the folder that holds it
// (see scanGroupKey). Files follow one another in the walk's order; a file
// whose key equals the previous file's key joins that file's movie, any other
// starts a new movie. The same key met again later starts a second movie.

#include "media/FolderWalker.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLocale;
class QTextStream;

namespace media {

// The group key of a video file's path (readable form, "/" separators):
// - a file directly in the root folder gives "/";
// - otherwise the name of the folder that holds it, unless that is a part
//   folder ("1", "02", "123", "CD1", "cd 2", "CD1a", ...: its letters
//   upper-cased and everything but A-Z and 0-9 removed, then one or two
//   digits, three digits, "CD" and a digit, or "CD", a digit and any one
//   more); then the name of the folder above, and when that is a season
//   folder ("Season 1", "season.12": reduced the same way at most eight long,
//   "SEASON" and a digit) the name above it, "-" and the season folder's.
QString scanGroupKey(const QString &path);

// The title proposed for a key: "." and "-" made blanks, the text cut before
// its first run of four digits (and before a "(" or "[" right in front of
// it), double blanks made single; when nothing is left, the text before the
// cut.
QString scanTitle(const QString &key);

struct ScanFile
{
    QString path; // readable: what the window shows and the key is taken from
    QString stored; // reversible (storedPathOf): what the catalog keeps
    qint64 size = 0;
    QString key;
};

struct ScanMovie
{
    QString title;
    QString key;
    QList<ScanFile> files;
};

ScanFile scanFileOf(const FoundFile &found);

// Groups files in the walk's order (see above).
class ScanGrouper
{
public:
    // True when the file started a new movie.
    bool add(const ScanFile &file);
    void clear();
    QList<ScanMovie> &movies() { return m_movies; }

private:
    QList<ScanMovie> m_movies;
    QString m_lastKey;
    bool m_any = false;
};

// Movies in the window's order: by title as the file manager orders names;
// movies of equal titles keep their walk order, and files stay in theirs.
void sortScanMovies(QList<ScanMovie> &movies);

// A file's size in the information box: from 864026624 bytes on gibibytes
// ("1.5 GB", up to two decimals), from 843776 on mebibytes (one decimal),
// below that kibibytes (one decimal), with the locale's separators.
QString scanSizeText(qint64 bytes, const QLocale &locale);

// The folder a dropped item stands for: a folder itself, otherwise the
// folder that holds it. Always ends with "/".
QString scanFolderOf(const QString &path);

// Walks `folder` and groups what it finds, all on the calling thread.
struct ScanResult
{
    QList<ScanMovie> movies;
    WalkReport report;
};
ScanResult scanFolder(const QString &folder, const WalkOptions &extra = {});

// The command line's "scan FOLDER": each proposed movie's title on a line,
// then its files (stored form), each on a line indented by two blanks, in
// the window's order. 0 when done; 1 (with a message on `err`) when the
// folder is missing.
int printScan(const QStringList &args, QTextStream &out, QTextStream &err);

// The scan on a worker thread. Files reach the owner's thread in batches
// (a folder's files at a time) with their keys; the folder being read at
// most ten times a second.
//
// Stop ends the walk at the next folder and keeps what was found (Finished
// follows). Abandon lets the worker go without waiting: it may hang in a dead
// network folder; whatever it sends later is dropped, also when a new scan
// has started meanwhile. Destroying the run abandons a running scan.
class DriveScanRun : public QObject
{
    Q_OBJECT
public:
    explicit DriveScanRun(QObject *parent = nullptr);
    ~DriveScanRun() override;

    // A seam for tests: passed to the walker (unreadable folders).
    void SetListable(std::function<bool(const QByteArray &)> listable) { m_listable = std::move(listable); }

    // Starts scanning `folder` (any scan running is abandoned).
    void Start(const QString &folder);
    void Stop();
    void Abandon();
    bool IsRunning() const { return m_running; }

Q_SIGNALS:
    void Reading(const QString &folder, int folders, int videos);
    void Found(const QList<media::ScanFile> &files);
    void Finished(const media::WalkReport &report);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::function<bool(const QByteArray &)> m_listable;
    bool m_running = false;
};

} // namespace media

Q_DECLARE_METATYPE(media::ScanFile)
Q_DECLARE_METATYPE(media::WalkReport)
