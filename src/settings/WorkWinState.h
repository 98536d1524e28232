#pragma once

#include <QString>
#include <functional>

// What the progress window shows, without the window: the texts, the bars and
// whether "Cancel" is offered. The window (settings/ui/WorkWin.h) draws it.
//
// Modes: 0 a running bar with no position, a separator and the cancel area;
// 1 one bar; 2 two bars; 3 one bar with "position / maximum" as position line;
// any other value one bar in a smaller panel.
class WorkWinState
{
public:
    WorkWinState();

    // Back to the initial texts and empty bars, in the given mode.
    void Start(int mode);

    void SetTitle(const QString &text) { m_title = text + QLatin1Char(' '); }
    void SetStatus(const QString &text);
    void SetPositionText(const QString &text) { m_positionText = text; }
    void SetMax(int n) { m_max = n; }
    // Only when the maximum is above 0 and n is at most the maximum: rewrites
    // the position line by mode and moves the first bar. Returns whether it did.
    bool SetPosition(int n);
    bool Step() { return SetPosition(m_position + 1); }
    void SetMax2(int n) { m_max2 = n; }
    bool SetPosition2(int n);
    bool Step2() { return SetPosition2(m_position2 + 1); }

    using CancelHandler = std::function<void()>;
    void SetCancelHandler(CancelHandler handler) { m_cancel = std::move(handler); }
    bool CancelVisible() const { return static_cast<bool>(m_cancel); }
    // Calls the handler, if any.
    void Cancel();

    int Mode() const { return m_mode; }
    QString Title() const { return m_title; }
    QString Status() const { return m_status; }
    QString PositionText() const { return m_positionText; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    int Max2() const { return m_max2; }
    int Position2() const { return m_position2; }

    // Layout by mode.
    bool Indeterminate() const { return m_mode == 0; }
    int BarCount() const { return m_mode == 2 ? 2 : 1; }
    int PanelHeight() const;

private:
    int m_mode = 1;
    QString m_title;
    QString m_status;
    QString m_positionText;
    int m_max = 0;
    int m_position = 0;
    int m_max2 = 0;
    int m_position2 = 0;
    CancelHandler m_cancel;
};
