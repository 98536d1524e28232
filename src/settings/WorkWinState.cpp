/*
 * Holds the progress window's texts and bar positions. Start resets them for a mode. The mode
 * decides how SetPosition writes the position line and which panel height is used.
 */
#include "settings/WorkWinState.h"

#include "settings/Translation.h"

#include <cmath>

WorkWinState::WorkWinState()
{
    Start(1);
}

void WorkWinState::Start(int mode)
{
    m_mode = mode;
    m_title.clear();
    // The default texts pass through Tr when Start runs, so they come out in the current language.
    m_status = Tr("Status");
    m_positionText = Tr("Please wait...");
    m_max = m_position = m_max2 = m_position2 = 0;
}

void WorkWinState::SetStatus(const QString &text)
{
    m_title.clear();
    m_status = text;
}

bool WorkWinState::SetPosition(int n)
{
    // Rejected when no maximum is set or n exceeds it; a negative n is accepted.
    if (m_max <= 0 || n > m_max)
        return false;
    if (m_mode == 0) {
        // Mode 0 shows a rounded percentage with at least two digits: 7 of 20 gives "35 %", and 1
        // of 200 rounds 0.5 up to "01 %". Modes other than 0 and 3 keep the text set before.
        const int percent = static_cast<int>(std::lround(100.0 * n / m_max));
        m_positionText = QString::asprintf("%02d %%", percent);
    } else if (m_mode == 3) {
        m_positionText = QString::asprintf("%d / %d", n, m_max);
    }
    m_position = n;
    return true;
}

bool WorkWinState::SetPosition2(int n)
{
    if (m_max2 <= 0 || n > m_max2)
        return false;
    m_position2 = n;
    return true;
}

void WorkWinState::Cancel()
{
    if (m_cancel)
        m_cancel();
}

int WorkWinState::PanelHeight() const
{
    switch (m_mode) {
    case 0:
        return 150;
    case 1:
        return 117;
    case 2:
        return 133;
    case 3:
        return 117;
    default:
        return 97;
    }
}
