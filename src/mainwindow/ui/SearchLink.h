#pragma once

#include "mainwindow/ui/SearchWindow.h"

class TOrvikMcSettings;

namespace catalog {
struct FilterNode;
}

namespace mainwindow {

class FilterPanel;
class TOrvikMainFrm;

// Brings the search window to the main window: Find (Ctrl+F) through the
// command registry, "Filter Add" and "Filter Edit" through the filter
// panel. A search fills the shared id list and the list shows it; a filter
// made in the window joins the filter tree (written at once).
class SearchLink
{
public:
    SearchLink(TOrvikMainFrm &window, TOrvikMcSettings &settings, FilterPanel &filters);

    void install();
    // Opens the window (one at a time); `node` is the filter tree's node
    // for Filter Add (the group to add into, may be null) and Filter Edit.
    void open(TSearchf::Mode mode, catalog::FilterNode *node = nullptr);
    // Runs a search and shows its result; false after an error (shown).
    bool runSearch(const catalog::SearchQuery &query);

private:
    TOrvikMainFrm &m_window;
    TOrvikMcSettings &m_settings;
    FilterPanel &m_filters;
    bool m_open = false;
};

} // namespace mainwindow
