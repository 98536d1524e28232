/*
 * Registers the File menu's export and import commands: each pairs an action with an enabling test
 * on the command context and a handler that builds its window on the stack and runs it modally.
 */
#include "exchange/ui/ExchangeCommands.h"

#include "exchange/ui/ImportWindow.h"
#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/ui/DialogRunner.h"

namespace exchange::ui {

void InstallExportCommand(mainwindow::CommandRegistry &commands, QAction *action,
                          catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent,
                          MovieSource source)
{
    // session and settings are captured by reference, so both must outlive the registered command;
    // export is enabled while a catalog is open.
    commands.add(
        action, [](const mainwindow::CommandContext &context) { return context.catalogOpen; },
        [&session, &settings, parent, source] {
            TExportf window(session, settings, source, parent);
            RunDialog(window);
        });
}

void InstallImportCommand(mainwindow::CommandRegistry &commands, QAction *action,
                          catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent)
{
    // Import is enabled only while the context reports the catalog writable.
    commands.add(
        action, [](const mainwindow::CommandContext &context) { return context.writable; },
        [&session, &settings, parent] {
            TImportFrm window(session, settings, parent);
            RunDialog(window);
        });
}

} // namespace exchange::ui
