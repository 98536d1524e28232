#pragma once

#include "catalog/Movie.h"
#include "mainwindow/ui/MainWindow.h"

#include <functional>
#include <memory>

class TMovieInfoFrm;
class TOrvikMcSettings;
namespace editor {
class TDropDownLists;
}

namespace mainwindow {

// Connects the main window's Add and Edit to the movie editor: the editor
// window is built on first use and kept; each showing loads the movie by its
// id (a new one for Add) through the catalog session, and OK stores it there
// (the session announces it to the list and the card). The editor shows the
// main window's media icons and keeps the numbering of media labels in the
// settings.
class MovieEditorLink
{
public:
    MovieEditorLink(TOrvikMainFrm &window, TOrvikMcSettings &settings);
    ~MovieEditorLink();

    // The id of the movie stored with OK; 0 when cancelled, when the save
    // failed (the editor has said why) or when the movie is gone.
    qint64 run(EditorMode mode, qint64 id);
    // Sets the window's movieEditor seam to this link and takes the media
    // label numbering from the settings.
    void install();
    // The title the next new movie starts with (the drive scan's movie
    // node); used once.
    QString proposedTitle;
    // Opens the script editor on a file (the list page's "Open Script Editor").
    std::function<void(const QString &path)> openScriptEditor;
    // The editor window, built on first use.
    TMovieInfoFrm *editor();
    // Opens the options window on a page (0 General, 1 Picture, 2 Personel)
    // for the editor's settings button.
    void setOptionsOpener(std::function<void(int page)> opener);

private:
    void fillSearchMenu(class QMenu *menu);
    // Runs an information script on the edited values; the fields the user
    // ticks go into the editor's controls.
    void runScript(const QString &path);
    // "Configure List": the scripts the search menu offers.
    void configureScripts();

    TOrvikMainFrm &m_window;
    TOrvikMcSettings &m_settings;
    std::unique_ptr<editor::TDropDownLists> m_lists;
    TMovieInfoFrm *m_editor = nullptr;
    catalog::TMovie m_movie;
    std::function<void(int page)> m_options;
};

} // namespace mainwindow
