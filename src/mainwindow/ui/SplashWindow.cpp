/*
 * Draws the start-up splash: the product picture at 420×220 with the version, a framed progress
 * bar and the current step's text. Each step() call stores the text, moves the bar one of 14 steps
 * on, repaints and lets pending non-input events run. drawContents() paints from that stored text
 * and position.
 */
#include "mainwindow/ui/SplashWindow.h"

#include "mainwindow/ui/AboutBox.h"
#include "settings/AppInfo.h"
#include "settings/Translation.h"

#include <QApplication>
#include <QPainter>

namespace mainwindow {

namespace {
// The bar is full after this many step() calls; later calls leave it full.
constexpr int kSteps = 14;
}

SplashWindow::SplashWindow()
    : QSplashScreen(productPicture(QSize(420, 220)))
{
}

void SplashWindow::step(const QString &text)
{
    m_text = text;
    m_position = qMin(kSteps, m_position + 1);
    repaint();
    // During start-up the event loop is not yet running, so without this the repaint would not
    // reach the screen. User input stays queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashWindow::drawContents(QPainter *painter)
{
    const QRect r = rect();
    painter->setPen(Qt::white);
    painter->drawText(QRect(280, 140, r.width() - 285, 20), Qt::AlignLeft,
                      Tr("Version : %s").replace(QLatin1String("%s"), ProgramVersion()));
    const QRect bar(20, r.height() - 40 - 10, r.width() - 40, 10);
    painter->setPen(QColor(0xE0, 0xE0, 0xE0));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(bar);
    // The fill starts one pixel inside the frame, and its right edge is pulled in by the share of
    // steps not yet done. With the 380-pixel bar (420 − 40) and 7 of 14 steps done, it shrinks by
    // 379·7/14 = 189 pixels.
    painter->fillRect(
        bar.adjusted(1, 1, 0, 0).adjusted(0, 0, -(bar.width() - 1) * (kSteps - m_position) / kSteps, 0),
        QColor(0xF2, 0xB1, 0x34));
    painter->setPen(Qt::white);
    painter->drawText(QRect(0, r.height() - 30, r.width() - 10, 15), Qt::AlignHCenter | Qt::AlignBottom,
                      m_text);
    painter->setPen(Qt::black);
    // The -1 keeps the border's right and bottom lines inside the window's rect.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace mainwindow
