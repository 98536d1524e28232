/*
 * Registers the report templates command and opens its window. install ties the action to a rule
 * that enables it only while a catalog is open, and to a handler that keeps the links in its
 * capture and calls open. session and settings are captured by reference, so they must outlive the
 * registry.
 */
#include "exchange/report/ui/ReportCommands.h"

#include "catalog/CatalogSession.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/ui/DialogRunner.h"

namespace exchange::report::ui {

void ReportCommands::install(mainwindow::CommandRegistry &commands, QAction *printTemplates,
                             catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                             ReportMovieLinks links)
{
    commands.add(
        printTemplates, [](const mainwindow::CommandContext &context) { return context.catalogOpen; },
        [&session, &settings, owner, links = std::move(links)] { open(session, settings, owner, links); });
}

void ReportCommands::open(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                          const ReportMovieLinks &links)
{
    // The handler may still run after the catalog closed; nothing opens then.
    if (!session.isOpen())
        return;
    TReportTempf window(owner, session, settings, links);
    RunDialog(window);
}

} // namespace exchange::report::ui
