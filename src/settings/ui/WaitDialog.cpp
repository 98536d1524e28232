#include "settings/ui/WaitDialog.h"

#include "settings/Translation.h"

#include <QApplication>
#include <QProgressDialog>

TWaitDialog::TWaitDialog(QWidget *parent, const QString &title)
    : m_dialog(std::make_unique<QProgressDialog>(Tr("Please wait..."), Tr("Cancel"), 0, 0,
                                                 parent ? parent->window() : nullptr))
{
    // Shown by poll(), not by the dialog's own timer, so that the busy
    // cursor goes when it shows.
    m_dialog->setWindowTitle(title);
    m_dialog->setMinimumWidth(m_dialog->fontMetrics().horizontalAdvance(title) + 160);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(1 << 30); // restarts that timer far off
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_clock.start();
}

TWaitDialog::~TWaitDialog()
{
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

bool TWaitDialog::poll()
{
    if (!m_dialog->isVisible() && m_clock.elapsed() >= kShowAfterMs) {
        // The pointer is an arrow over Cancel.
        if (m_busyCursor) {
            QApplication::restoreOverrideCursor();
            m_busyCursor = false;
        }
        m_dialog->show();
    }
    QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                          : QEventLoop::ExcludeUserInputEvents);
    return !cancelled();
}

bool TWaitDialog::cancelled() const
{
    return m_dialog->wasCanceled();
}
