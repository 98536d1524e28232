/*
 * Reads a list of files with readMediaValues on one worker thread; each step comes back as a
 * queued call on the object's thread, which emits the signal. m_running is cleared only by the
 * final queued call, so Start is refused until Finished is emitted.
 */
#include "media/MediaReadRun.h"

#include <QMetaObject>
#include <QPointer>

namespace media {

MediaReadRun::MediaReadRun(QObject *parent)
    : QObject(parent)
{
}

MediaReadRun::~MediaReadRun()
{
    m_cancel = true;
    Join();
}

void MediaReadRun::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool MediaReadRun::Start(const QStringList &paths, const QList<QByteArray> &nativePaths)
{
    if (m_running)
        return false;
    Join();
    m_cancel = false;
    m_running = true;
    // The reader is copied, so a SetReader call during a run does not reach the worker.
    const Reader reader = m_reader;
    // Results are posted to this object: when it is gone, they are dropped
    // (the destructor waits for the thread, so `this` outlives it).
    m_thread = std::thread([this, paths, nativePaths, reader] {
        const int count = int(paths.size());
        bool cancelled = false;
        for (int i = 0; i < count; ++i) {
            if (m_cancel) {
                cancelled = true;
                break;
            }
            QMetaObject::invokeMethod(
                this, [this, i, count] { Q_EMIT Reading(i, count); }, Qt::QueuedConnection);
            MediaValues values =
                reader ? reader(paths.at(i)) : readMediaValues(paths.at(i), {}, nativePaths.value(i));
            QMetaObject::invokeMethod(
                this, [this, i, values = std::move(values)] { Q_EMIT FileRead(i, values); },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this,
            [this, cancelled] {
                m_running = false;
                Join();
                Q_EMIT Finished(cancelled);
            },
            Qt::QueuedConnection);
    });
    return true;
}

} // namespace media
