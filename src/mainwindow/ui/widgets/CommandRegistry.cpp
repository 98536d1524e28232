/*
 * Keeps one entry per action, each holding an enabling rule and a run function, and connects the
 * action's triggered signal to a lookup of its entry. add() first drops an action's old entry and
 * all its triggered connections, so only the newest rule and run apply. updateEnabled() evaluates
 * every rule against the context it is given.
 */
#include "mainwindow/ui/widgets/CommandRegistry.h"

#include <QAction>
#include <algorithm>

namespace mainwindow {

void CommandRegistry::add(QAction *action, Rule enabled, Run run)
{
    if (!action)
        return;
    auto same = [action](const Command &c) {
        return c.action == action;
    };
    m_commands.erase(std::remove_if(m_commands.begin(), m_commands.end(), same), m_commands.end());
    // This removes every receiver of triggered, not only an earlier registration, so the lambda
    // below is the only one left.
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    m_commands.push_back({ action, std::move(enabled), std::move(run) });
    // The registry outlives no action: the connection ends with the action.
    QObject::connect(action, &QAction::triggered, action, [this, action] {
        for (const Command &c : m_commands)
            if (c.action == action && c.run) {
                c.run();
                return;
            }
    });
}

bool CommandRegistry::contains(const QAction *action) const
{
    return std::any_of(m_commands.begin(), m_commands.end(),
                       [action](const Command &c) { return c.action == action; });
}

void CommandRegistry::updateEnabled(const CommandContext &context) const
{
    for (const Command &c : m_commands) {
        const bool on = c.enabled ? c.enabled(context) : context.catalogOpen;
        // Only states that differ are written back.
        if (c.action->isEnabled() != on)
            c.action->setEnabled(on);
    }
}

} // namespace mainwindow
