#pragma once

#include "settings/WorkWinState.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The progress window: one for the whole process, created at start-up and
// reused. Borderless and centred; a title strip, the status line with an icon,
// the position line, one or two bars and "Cancel". Every operation lets
// pending events through afterwards, so the window paints during long loops
// on the user-interface thread.
class TWorkWin : public QWidget
{
    Q_OBJECT
public:
    using CancelHandler = std::function<void(TWorkWin *)>;

    explicit TWorkWin(QWidget *parent = nullptr);
    ~TWorkWin() override;

    // Shows the window (not modal) in a mode (see WorkWinState) with the busy
    // cursor; `owner` is the window that started the operation.
    void Start(QWidget *owner, int mode);
    void SetTitle(const QString &text);
    void SetStatus(const QString &text);
    void SetPositionText(const QString &text);
    void SetMax(int n);
    void SetPosition(int n);
    void Step();
    void SetMax2(int n);
    void SetPosition2(int n);
    void Step2();
    // "Cancel" shows exactly while a handler is set; pressing it calls the
    // handler with this window.
    void SetCancelHandler(CancelHandler handler);
    // Brings the saved cursor back and hides the window.
    void Close();

    const WorkWinState &State() const { return m_state; }
    QWidget *Owner() const { return m_owner; }
    QPushButton *CancelButton() const { return m_cancel; }
    QLabel *PositionLabel() const { return m_position; }

private:
    void layoutByMode();
    void refresh();
    void centre();

    WorkWinState m_state;
    CancelHandler m_handler;
    QWidget *m_owner = nullptr;
    bool m_busyCursor = false;
    int m_languageListener = 0;
    QLabel *m_title;
    QLabel *m_icon;
    QLabel *m_status;
    QLabel *m_position;
    QProgressBar *m_bar;
    QProgressBar *m_bar2;
    QFrame *m_separator;
    QPushButton *m_cancel;
    QFrame *m_panel;
};
