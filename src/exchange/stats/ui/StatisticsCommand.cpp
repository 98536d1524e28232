/*
 * Registers the Statistics action with the main window's command registry and opens the statistics
 * window as a modal dialog over the owner for the open catalog.
 */
#include "exchange/stats/ui/StatisticsCommand.h"

#include "catalog/CatalogSession.h"
#include "exchange/stats/ui/StatisticsFrm.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/ui/DialogRunner.h"

namespace exchange::stats::ui {

void StatisticsCommand::install(mainwindow::CommandRegistry &commands, QAction *statistics,
                                catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner)
{
    // The action is enabled only while context.catalogOpen holds; the handler captures the session
    // and settings by reference, so both must outlive the registered command.
    commands.add(
        statistics, [](const mainwindow::CommandContext &context) { return context.catalogOpen; },
        [&session, &settings, owner] { open(session, settings, owner); });
}

void StatisticsCommand::open(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner)
{
    // Checked again because open is public and can be called without going through the registry's
    // enabling.
    if (!session.isOpen())
        return;
    TStatisticsFrm window(owner, session, settings);
    RunDialog(window);
}

} // namespace exchange::stats::ui
