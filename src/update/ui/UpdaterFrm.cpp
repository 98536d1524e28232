/*
 * The Updater's window, built around an UpdaterSession. The session's signals drive the status
 * text, the download label and the progress bar, and the buttons call back into the session. The
 * check starts once, right after the first show, and runs to its end inside runCheck. afterRun
 * then emits completed, closes the window on cancel, or re-enables the Update button for another
 * try. Closing the window or pressing Close during a download cancels the session.
 */
#include "update/ui/UpdaterFrm.h"

#include "update/UpdateText.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

TUpdaterFrm::TUpdaterFrm(UpdaterConfig config, QWidget *parent)
    : QDialog(parent)
    , m_session(new UpdaterSession(std::move(config), this))
{
    setWindowTitle(UpdateTr("Orvikmc - Software Update"));
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblStatus = new QLabel(this);
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumHeight(90);
    lblStatus->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1 = new QLabel(UpdateTr("Status"), this);
    QFont small = Label1->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label1->setFont(small);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    Label1->hide();
    ProgressBar->hide();

    BtnUpdate = new QPushButton(UpdateTr("Up&date"), this);
    BtnUpdate->hide();
    BtnCancel = new QPushButton(UpdateTr("&Close"), this);
    BtnCancel->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUpdate);
    buttons->addWidget(BtnCancel);
    auto *right = new QVBoxLayout;
    right->addWidget(lblStatus, 1);
    right->addWidget(Label1);
    right->addWidget(ProgressBar);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    setFixedSize(460, 210);

    connect(m_session, &UpdaterSession::statusChanged, lblStatus, &QLabel::setText);
    connect(m_session, &UpdaterSession::detailChanged, Label1, &QLabel::setText);
    connect(m_session, &UpdaterSession::downloadStarted, this, [this] {
        Label1->show();
        // A 0..0 range shows a busy bar until the first progress signal supplies a total.
        ProgressBar->setRange(0, 0);
        ProgressBar->show();
    });
    connect(m_session, &UpdaterSession::downloadEnded, this, [this] {
        Label1->hide();
        ProgressBar->hide();
    });
    connect(m_session, &UpdaterSession::progress, this, [this](qint64 received, qint64 total) {
        // The bar counts kilobytes: an int holds files of any size that way.
        ProgressBar->setRange(0, int(total > 0 ? total / 1024 + 1 : 0));
        ProgressBar->setValue(int(received / 1024));
    });
    connect(m_session, &UpdaterSession::updateAvailable, this, [this] {
        BtnUpdate->show();
        // Shown but disabled, because the session goes straight from Check into Update; the button
        // only becomes usable after a failure.
        BtnUpdate->setEnabled(false);
    });
    connect(BtnUpdate, &QPushButton::clicked, this, &TUpdaterFrm::runUpdate);
    connect(BtnCancel, &QPushButton::clicked, this, &TUpdaterFrm::closeClicked);
}

void TUpdaterFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    raise();
    activateWindow();
    QApplication::alert(this);
    if (!m_started) {
        m_started = true;
        // Posted on a zero timer so the window is painted before the blocking check starts;
        // m_started keeps later shows from starting another check.
        QTimer::singleShot(0, this, &TUpdaterFrm::runCheck);
    }
}

void TUpdaterFrm::closeEvent(QCloseEvent *event)
{
    // Closing the window during a download cancels it; nothing is applied.
    if (m_session->isDownloading())
        m_session->Cancel();
    QDialog::closeEvent(event);
}

void TUpdaterFrm::runCheck()
{
    afterRun(m_session->Check());
}

void TUpdaterFrm::runUpdate()
{
    // Disabled while the run lasts, so a second click cannot start another update.
    BtnUpdate->setEnabled(false);
    afterRun(m_session->Update());
}

void TUpdaterFrm::afterRun(UpdaterSession::Outcome outcome)
{
    if (outcome == UpdaterSession::Completed) {
        Q_EMIT completed();
        return;
    }
    if (outcome == UpdaterSession::Cancelled) {
        // A cancelled run closes the window; closeClicked relies on this when it cancels a
        // download.
        close();
        return;
    }
    // A failed update may be tried again.
    if (outcome == UpdaterSession::Failed && BtnUpdate->isVisible())
        BtnUpdate->setEnabled(true);
}

void TUpdaterFrm::closeClicked()
{
    if (m_session->isDownloading()) {
        m_session->Cancel(); // the run ends and closes the window
        return;
    }
    close();
}
