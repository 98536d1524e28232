/*
 * Maps a window's geometry and state to a Forms section and back. On restore, State 0 is normal, 1
 * minimised and 2 maximised. Storing never writes 1: minimised and full screen windows are saved
 * as 2 and keep the last normal geometry stored. An AlwaysOnTop form also gets the stays-on-top
 * flag.
 */
#include "settings/ui/FormPlacement.h"

#include "settings/SettingsBase.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void RestorePlacement(QWidget *window, const TSettingsForm &form)
{
    const int state = form.State();
    if (state == 0) {
        const int width = form.Width();
        const int height = form.Height();
        // A zero or negative stored size keeps the window's own size.
        if (width > 0 && height > 0)
            window->resize(width, height);
        const int left = form.Left();
        const int top = form.Top();
        if (left == -1 && top == -1) {
            QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            if (screen)
                window->move(screen->availableGeometry().center() - window->rect().center());
        } else {
            window->move(left, top);
        }
    }
    // Other state bits are kept; only the two bits this code may set are cleared first.
    Qt::WindowStates states = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1)
        states |= Qt::WindowMinimized;
    else if (state == 2)
        states |= Qt::WindowMaximized;
    window->setWindowState(states);
    if (form.AlwaysOnTop())
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void StorePlacement(const QWidget *window, TSettingsForm &form)
{
    const Qt::WindowStates states = window->windowState();
    const bool normal = !(states & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    form.SetState(normal ? 0 : 2);
    if (!normal)
        return;
    form.SetWidth(window->width());
    form.SetHeight(window->height());
    form.SetLeft(window->x());
    form.SetTop(window->y());
}
