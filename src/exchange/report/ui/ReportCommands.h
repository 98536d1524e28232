#pragma once

#include "exchange/report/ui/ReportTempf.h"

class QAction;
class QWidget;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}
namespace mainwindow {
class CommandRegistry;
}

namespace exchange::report::ui {

// Brings "Report Templates" (Ctrl+P) to the main window: enabled while a
// catalog is open, it opens the report window modally over `owner` with the
// movie choice of the main window's list.
class ReportCommands
{
public:
    static void install(mainwindow::CommandRegistry &commands, QAction *printTemplates,
                        catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                        ReportMovieLinks links);
    static void open(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner,
                     const ReportMovieLinks &links);
};

} // namespace exchange::report::ui
