#pragma once

#include <QList>
#include <functional>
#include <vector>

class QAction;

namespace mainwindow {

// What a command's enabling rule may look at.
struct CommandContext
{
    bool catalogOpen = false;
    bool writable = false; // open and not read-only
    qint64 selectedId = -1; // the movie the list stands on; -1 for none
    QList<qint64> checkedIds;
};

// The commands other windows bring to the main window: each has an action of
// the main window's menus, a rule for when it is enabled and what it does
// when triggered. A window registers itself this way instead of adding a
// member to the main window.
class CommandRegistry
{
public:
    using Rule = std::function<bool(const CommandContext &)>;
    using Run = std::function<void()>;

    // The action's triggered signal runs `run`; the rule decides its enabling
    // (no rule: enabled while a catalog is open). An action registered again
    // gets the new rule and run.
    void add(QAction *action, Rule enabled, Run run);
    bool contains(const QAction *action) const;
    // Applies every rule.
    void updateEnabled(const CommandContext &context) const;

private:
    struct Command
    {
        QAction *action;
        Rule enabled;
        Run run;
    };
    std::vector<Command> m_commands;
};

} // namespace mainwindow
