#pragma once

#include "catalog/Movie.h"

#include <memory>

class TMovieInfoFrm;
class TOrvikMcSettings;
namespace editor {
class TDropDownLists;
}

namespace mainwindow {

class TOrvikMainFrm;

// Connects the main window's Add and Edit to the movie editor: the editor
// window is built on first use and kept; each showing loads the current movie
// (a new one for Add, the ARCHIVE row the list stands on for Edit), and OK
// stores it in the catalog. The editor shows the main window's media icons
// and keeps the numbering of media labels in the settings.
class MovieEditorLink
{
public:
    MovieEditorLink(TOrvikMainFrm &window, TOrvikMcSettings &settings);
    ~MovieEditorLink();

    // mode 0 adds, 1 edits; true when the editor closed with OK.
    bool run(int mode);
    // Sets the window's movieEditor seam to this link and takes the media
    // label numbering from the settings.
    void install();
    // The editor window, built on first use.
    TMovieInfoFrm *editor();

private:
    TOrvikMainFrm &m_window;
    TOrvikMcSettings &m_settings;
    std::unique_ptr<editor::TDropDownLists> m_lists;
    TMovieInfoFrm *m_editor = nullptr;
    catalog::TMovie m_movie;
};

} // namespace mainwindow
