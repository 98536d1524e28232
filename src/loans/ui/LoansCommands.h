#pragma once

class QAction;
class QWidget;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}
namespace mainwindow {
class CommandRegistry;
}

namespace loans::ui {

// Brings "Loans Manager" and "Tasks" to the main window: both are enabled
// while a catalog is open and open their window modally over `owner`.
class LoansCommands
{
public:
    static void install(mainwindow::CommandRegistry &commands, QAction *loansAction, QAction *tasksAction,
                        catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner);

    static void openLoans(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner);
    static void openTasks(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner);
};

} // namespace loans::ui
