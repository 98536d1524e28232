#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT (a desktop logout, Ctrl+C) become a Qt signal, so the
// program closes its window as Exit does and writes its settings. The signal
// handler only writes one byte to a pipe; the event loop reads it.

namespace mainwindow {

class ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void shutdownRequested(int signalNumber);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace mainwindow
