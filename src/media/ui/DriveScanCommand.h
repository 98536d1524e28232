#pragma once

#include "media/ui/MultiMovieFrm.h"

#include <QPointer>

class QAction;
class QWidget;
class TOrvikMcSettings;

namespace catalog {
class CatalogSession;
}
namespace mainwindow {
class CommandRegistry;
}

namespace media::ui {

// Brings "Multi Movie Add" to the main window: "Scan Drive for Movies..."
// (enabled while a writable catalog is open) and a folder dropped on the
// window open it beside `owner`; one window at a time, freed when closed.
// The files the catalog has already are looked up in its DISCS rows.
class DriveScanCommand
{
public:
    DriveScanCommand(QWidget *owner, catalog::CatalogSession &session, TOrvikMcSettings &settings);
    ~DriveScanCommand();

    // Adds one movie through the main window's Add (see TMultiMoviefrm).
    TMultiMoviefrm::AddMovie addMovie;

    void install(mainwindow::CommandRegistry &commands, QAction *scanAction);
    // Shows the window (creating it when needed) and scans `folder` when given.
    TMultiMoviefrm *open(const QString &folder = {});
    TMultiMoviefrm *window() const { return m_window; }

private:
    QSet<QString> catalogFiles() const;

    QWidget *m_owner;
    catalog::CatalogSession &m_session;
    TOrvikMcSettings &m_settings;
    QPointer<TMultiMoviefrm> m_window;
};

} // namespace media::ui
