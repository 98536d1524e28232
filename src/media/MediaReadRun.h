#pragma once

// Reads the technical data of video files one after another on a worker
// thread, so the window stays responsive. Results arrive on the thread that
// owns the run, in file order. Cancel stops after the file being read; the
// files read so far have been handed over already.

#include "media/MediaReader.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <thread>

namespace media {

class MediaReadRun : public QObject
{
    Q_OBJECT
public:
    using Reader = std::function<MediaValues(const QString &path)>;

    explicit MediaReadRun(QObject *parent = nullptr);
    // Cancels a run still going and waits for the file being read.
    ~MediaReadRun() override;

    // The reader (a seam for tests); readMediaValues by default.
    void SetReader(Reader reader) { m_reader = std::move(reader); }
    // Starts reading; false while a run is going. `nativePaths`, when given,
    // holds the bytes each file is known by (names that are not UTF-8, from
    // the folder walker).
    bool Start(const QStringList &paths, const QList<QByteArray> &nativePaths = {});
    void Cancel() { m_cancel = true; }
    bool IsRunning() const { return m_running; }

Q_SIGNALS:
    // Before file `index` (from 0) of `count` is read.
    void Reading(int index, int count);
    void FileRead(int index, const media::MediaValues &values);
    // After the last file, or after the file being read when cancelled.
    void Finished(bool cancelled);

private:
    void Join();

    Reader m_reader;
    std::thread m_thread;
    std::atomic_bool m_cancel { false };
    bool m_running = false;
};

} // namespace media
