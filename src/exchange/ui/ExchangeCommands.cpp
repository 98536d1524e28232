#include "exchange/ui/ExchangeCommands.h"

#include "mainwindow/ui/widgets/CommandRegistry.h"
#include "settings/ui/DialogRunner.h"

namespace exchange::ui {

void InstallExportCommand(mainwindow::CommandRegistry &commands, QAction *action,
                          catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent,
                          MovieSource source)
{
    commands.add(
        action, [](const mainwindow::CommandContext &context) { return context.catalogOpen; },
        [&session, &settings, parent, source] {
            TExportf window(session, settings, source, parent);
            RunDialog(window);
        });
}

} // namespace exchange::ui
