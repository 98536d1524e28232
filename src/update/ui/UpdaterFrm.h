#pragma once

#include "update/UpdaterSession.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The Updater's one window: a status text, a small status label and a
// progress bar shown during a download, "Up&date" (shown when an update is
// available) and "&Close", which cancels a running download and closes. The
// check runs once, when the window is first shown; the work is the session's.
class TUpdaterFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TUpdaterFrm(UpdaterConfig config, QWidget *parent = nullptr);

    UpdaterSession *session() const { return m_session; }

Q_SIGNALS:
    // The update was applied; the program starts what the list launches and ends.
    void completed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void runCheck();
    void runUpdate();
    void afterRun(UpdaterSession::Outcome outcome);
    void closeClicked();

    UpdaterSession *m_session;
    QLabel *lblStatus;
    QLabel *Label1;
    QProgressBar *ProgressBar;
    QPushButton *BtnUpdate;
    QPushButton *BtnCancel;
    bool m_started = false;
};
