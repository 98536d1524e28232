#pragma once

#include "exchange/ui/ExportWindow.h"

class QAction;
class QWidget;
class TOrvikMcSettings;

namespace mainwindow {
class CommandRegistry;
}

namespace exchange::ui {

// File > Export..: the export window, modal, on the open catalog (enabled
// while one is open).
void InstallExportCommand(mainwindow::CommandRegistry &commands, QAction *action,
                          catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent,
                          MovieSource source);

// File > Import..: the import window, modal (enabled while the catalog can
// be written).
void InstallImportCommand(mainwindow::CommandRegistry &commands, QAction *action,
                          catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *parent);

} // namespace exchange::ui
