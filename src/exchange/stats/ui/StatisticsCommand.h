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

namespace exchange::stats::ui {

// Brings "Statistics" to the main window: enabled while a catalog is open,
// it opens the statistics window modally over `owner`.
class StatisticsCommand
{
public:
    static void install(mainwindow::CommandRegistry &commands, QAction *statistics,
                        catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner);
    static void open(catalog::CatalogSession &session, TOrvikMcSettings &settings, QWidget *owner);
};

} // namespace exchange::stats::ui
