/*
 * Shows the progress of long work in a frameless tool window that stays on top. It has a grey
 * title band, a status line with an icon, a position text, one or two bars and an optional Cancel
 * button. All values live in m_state: each setter changes the state, and refresh copies it into
 * the labels and bars and, while the window is shown, processes pending events so the window
 * paints during the work. layoutByMode sets the bar range, the second bar, the separator and the
 * fixed height from the mode passed to Start. Start sets the busy cursor and shows the window
 * centred on the owner's screen; Close restores the cursor and hides the window.
 */
#include "settings/ui/WorkWin.h"

#include "settings/Translation.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Fixed width of the window; its height comes from the state in layoutByMode.
constexpr int kWidth = 360;
}

TWorkWin::TWorkWin(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WorkWin"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setFrameShape(QFrame::Box);
    outer->addWidget(m_panel);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(1, 1, 1, 8);
    m_title = new QLabel(m_panel);
    m_title->setAutoFillBackground(true);
    // The title band is hidden by refresh whenever the title is empty.
    m_title->setStyleSheet(QStringLiteral("QLabel { background: #808080; color: white; padding: 3px; }"));
    layout->addWidget(m_title);

    auto *statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(8, 4, 8, 0);
    m_icon = new QLabel(m_panel);
    m_icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    m_status = new QLabel(m_panel);
    m_status->setWordWrap(true);
    statusRow->addWidget(m_icon);
    statusRow->addWidget(m_status, 1);
    layout->addLayout(statusRow);

    m_position = new QLabel(m_panel);
    m_position->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_position);

    m_bar = new QProgressBar(m_panel);
    m_bar->setTextVisible(false);
    m_bar2 = new QProgressBar(m_panel);
    m_bar2->setTextVisible(false);
    m_bar2->setMaximumHeight(8);
    for (QProgressBar *bar : { m_bar, m_bar2 }) {
        bar->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(bar);
    }
    m_separator = new QFrame(m_panel);
    m_separator->setFrameShape(QFrame::HLine);
    layout->addWidget(m_separator);

    m_cancel = new QPushButton(m_panel);
    // Cancel passes this window to the handler and does nothing when no handler is set.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_handler)
            m_handler(this);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();

    // Refreshing on a language change translates the Cancel caption again.
    m_languageListener = Translation::addLanguageListener([this] { refresh(); });
    // The state gets a mode until Start supplies the real one, so the first layout and refresh
    // have values to show.
    m_state.Start(1);
    layoutByMode();
    refresh();
}

TWorkWin::~TWorkWin()
{
    // The listener is removed first so that it never calls refresh on a destroyed window.
    Translation::removeLanguageListener(m_languageListener);
    // The cursor is restored only if Start set it and Close has not restored it yet, because
    // override cursors stack and each set needs exactly one restore.
    if (m_busyCursor)
        QGuiApplication::restoreOverrideCursor();
}

void TWorkWin::layoutByMode()
{
    const bool running = m_state.Indeterminate();
    // A range of 0..0 makes QProgressBar show a busy indicator; a negative maximum is clamped to
    // 0.
    m_bar->setRange(0, running ? 0 : std::max(0, m_state.Max()));
    m_bar2->setVisible(m_state.BarCount() == 2);
    m_separator->setVisible(running);
    // The height is the panel height from the state plus the Cancel button's size hint while
    // Cancel is shown.
    setFixedSize(kWidth,
                 m_state.PanelHeight() + (m_state.CancelVisible() ? m_cancel->sizeHint().height() : 0));
}

void TWorkWin::refresh()
{
    m_title->setText(m_state.Title());
    m_title->setVisible(!m_state.Title().isEmpty());
    m_status->setText(m_state.Status());
    m_position->setText(m_state.PositionText());
    // In indeterminate mode the 0..0 range set by layoutByMode is kept, so the busy indicator
    // stays.
    if (!m_state.Indeterminate()) {
        m_bar->setRange(0, std::max(0, m_state.Max()));
        m_bar->setValue(m_state.Position());
    }
    m_bar2->setRange(0, std::max(0, m_state.Max2()));
    m_bar2->setValue(m_state.Position2());
    m_cancel->setText(Tr("Cancel"));
    m_cancel->setVisible(m_state.CancelVisible());
    // Events are processed only while the window is shown, so setters called while it is hidden do
    // not run the event loop.
    if (isVisible())
        QCoreApplication::processEvents();
}

void TWorkWin::centre()
{
    // Uses the owner's screen, otherwise the primary screen; with no screen at all the position is
    // left unchanged.
    QScreen *screen = (m_owner && m_owner->screen()) ? m_owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // For a 1920x1080 area, the 360-wide window's left edge goes to about 960 - 180 = 780.
    move(area.center() - rect().center());
}

void TWorkWin::Start(QWidget *owner, int mode)
{
    m_owner = owner;
    m_state.Start(mode);
    // The flag makes a repeated Start set the override cursor only once.
    if (!m_busyCursor) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_busyCursor = true;
    }
    // The layout comes before centre, so the fixed size is final when the position is worked out.
    layoutByMode();
    centre();
    show();
    raise();
    refresh();
}

void TWorkWin::SetTitle(const QString &text)
{
    m_state.SetTitle(text);
    refresh();
}

void TWorkWin::SetStatus(const QString &text)
{
    m_state.SetStatus(text);
    refresh();
}

void TWorkWin::SetPositionText(const QString &text)
{
    m_state.SetPositionText(text);
    refresh();
}

void TWorkWin::SetMax(int n)
{
    m_state.SetMax(n);
    refresh();
}

void TWorkWin::SetPosition(int n)
{
    // refresh runs only when the state reports a change, so setting the same value again costs no
    // repaint and no event processing.
    if (m_state.SetPosition(n))
        refresh();
}

void TWorkWin::Step()
{
    SetPosition(m_state.Position() + 1);
}

void TWorkWin::SetMax2(int n)
{
    m_state.SetMax2(n);
    refresh();
}

void TWorkWin::SetPosition2(int n)
{
    if (m_state.SetPosition2(n))
        refresh();
}

void TWorkWin::Step2()
{
    SetPosition2(m_state.Position2() + 1);
}

void TWorkWin::SetCancelHandler(CancelHandler handler)
{
    m_handler = std::move(handler);
    if (m_handler)
        m_state.SetCancelHandler([this] { m_handler(this); });
    else
        m_state.SetCancelHandler(nullptr);
    // Showing or hiding Cancel changes the height, so the layout is redone while visible; Start
    // redoes it anyway.
    if (isVisible())
        layoutByMode();
    refresh();
}

void TWorkWin::Close()
{
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    hide();
    // Processing events lets the hide take effect before the caller's work goes on.
    QCoreApplication::processEvents();
}
