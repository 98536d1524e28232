#pragma once

#include <QByteArray>
#include <pugixml.hpp>
#include <vector>

// How the main window keeps its layouts in the settings file:
//  - the list header in FilesListColumns, one element
//      <Column Nr="4" Position="2" Width="120" Visible="-1"/>
//    per column in column order (Visible -1 for true, 0 for false); on
//    reading, entries whose Nr is no column are skipped and a negative
//    Position or Width leaves that value as it was;
//  - the toolbars and docks in Toolbars, as the window's own saved state:
//      <MainWindow State="<base64>"/>

namespace mainwindow {

struct ColumnState
{
    int position = 0;
    int width = 0;
    bool visible = true;
};

void readColumnLayout(pugi::xml_node element, std::vector<ColumnState> &columns);
void writeColumnLayout(pugi::xml_node element, const std::vector<ColumnState> &columns);

QByteArray readToolbarState(pugi::xml_node element);
void writeToolbarState(pugi::xml_node element, const QByteArray &state);

} // namespace mainwindow
