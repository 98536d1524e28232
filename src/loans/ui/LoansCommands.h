#pragma once

#include "loans/ui/LoansFrm.h"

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
// while a catalog is open and open their window modally over `owner`. With a
// movie source the loans window copies the caller's movie records instead of
// reading them from the catalog again (see TLoansFrm::setMovieSource).
class LoansCommands
{
public:
    static void install(mainwindow::CommandRegistry &commands, QAction *loansAction, QAction *tasksAction,
                        catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                        TLoansFrm::MovieSource movies = {});

    static void openLoans(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                          const TLoansFrm::MovieSource &movies = {});
    static void openTasks(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner);
};

} // namespace loans::ui
