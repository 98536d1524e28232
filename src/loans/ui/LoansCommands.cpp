/*
 * Registers the "Loans Manager" and "Tasks" actions with the command registry. Each is enabled
 * only while the context reports an open catalog. A trigger opens the matching window modally, and
 * the window lives only for the length of that call.
 */
#include "loans/ui/LoansCommands.h"

#include "catalog/CatalogSession.h"
#include "loans/ui/LoansFrm.h"
#include "loans/ui/TaskManagerFrm.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/ui/DialogRunner.h"

namespace loans::ui {

void LoansCommands::install(mainwindow::CommandRegistry &commands, QAction *loansAction, QAction *tasksAction,
                            catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                            TLoansFrm::MovieSource movies)
{
    const auto whileOpen = [](const mainwindow::CommandContext &context) {
        return context.catalogOpen;
    };
    // Session and settings are captured by reference, so they must outlive the registered
    // commands. The movie source is moved into the lambda.
    commands.add(loansAction, whileOpen, [&session, &settings, owner, movies = std::move(movies)] {
        openLoans(session, settings, owner, movies);
    });
    commands.add(tasksAction, whileOpen,
                 [&session, &settings, owner] { openTasks(session, settings, owner); });
}

void LoansCommands::openLoans(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                              const TLoansFrm::MovieSource &movies)
{
    // Checked again because openLoans and openTasks can also be called directly, outside the
    // registry's enable rule.
    if (!session.isOpen())
        return;
    TLoansFrm window(owner, session, settings);
    window.setMovieSource(movies);
    RunDialog(window);
}

void LoansCommands::openTasks(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner)
{
    if (!session.isOpen())
        return;
    TTaskManagerfrm window(owner, session, settings);
    RunDialog(window);
}

} // namespace loans::ui
