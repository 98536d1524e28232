#pragma once

#include "settings/ui/ToolsMenu.h"

#include <QPointer>

class TOrvikMcSettings;
class TToolsMenu;
struct TOptionContext;

namespace mainwindow {

class MovieEditorLink;
class TOrvikMainFrm;

// Brings the Tools menu (the user's programs, "Configure Tool Menu") and the
// options window (" Options", from "General Options.." and from the movie
// editor's settings button) to the main window through its command
// registry. The tool list is read at install and written whenever the main
// window stores its settings; what OK changed in the options is applied at
// once (list, card, toolbars, media label numbering, the editor).
class OptionsLink
{
public:
    OptionsLink(TOrvikMainFrm &window, TOrvikMcSettings &settings, MovieEditorLink &editor);
    ~OptionsLink();

    void install();
    // The options window on a page (0 General, 1 Picture, 2 Personel, 3 Connection).
    void showOptions(int page);
    TToolsMenu *tools() const { return m_tools; }

private:
    TOptionContext context();

    TOrvikMainFrm &m_window;
    TOrvikMcSettings &m_settings;
    MovieEditorLink &m_editor;
    QPointer<TToolsMenu> m_tools; // owned by the Tools menu
};

} // namespace mainwindow
