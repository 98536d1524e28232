#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

// Waiting on work outside the window (a child process): "Please wait..."
// with Cancel, modal to `parent`'s window, shows after a moment. Until it
// shows, windows keep painting but take no input; then it takes the clicks
// (Cancel) while `parent` takes none. The busy cursor shows until then.
class TWaitDialog
{
public:
    explicit TWaitDialog(QWidget *parent, const QString &title);
    ~TWaitDialog();
    TWaitDialog(const TWaitDialog &) = delete;
    TWaitDialog &operator=(const TWaitDialog &) = delete;

    // Lets pending events through; false once the user has cancelled. The
    // wait callback of the work.
    bool poll();
    bool cancelled() const;
    QProgressDialog *dialog() const { return m_dialog.get(); }

    // How long the work runs before the dialog shows.
    static constexpr int kShowAfterMs = 300;

private:
    std::unique_ptr<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;
    bool m_busyCursor = true;
};
