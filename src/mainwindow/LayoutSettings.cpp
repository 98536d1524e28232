/*
 * Reads and writes the main window's layouts as XML: the list header as one Column element per
 * column, and the toolbar and dock state as one base64 attribute. Element and attribute names are
 * matched without regard to letter case. The column reader changes only the values it can parse
 * and leaves the rest as the caller set them. The writers only append children, so writing into an
 * element that already has entries leaves the old ones in place.
 */
#include "mainwindow/LayoutSettings.h"

#include "settings/SettingsBase.h"

#include <QString>

namespace mainwindow {

namespace {

// Returns false when the attribute is missing or its text does not parse. Callers then keep their
// own value.
bool readInt(pugi::xml_node node, const char *name, int &value)
{
    const pugi::xml_attribute a = FindAttributeNoCase(node, name);
    return a && TSettingsBase::ParseInteger(QString::fromUtf8(a.value()), value);
}

} // namespace

// The vector's size decides how many columns exist, and each Column child whose Nr indexes an
// entry updates that entry. Example with 29 columns: Nr="30" is skipped, and Nr="4" Position="-1"
// Width="120" changes only the width of entry 4.
void readColumnLayout(pugi::xml_node element, std::vector<ColumnState> &columns)
{
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        if (QString::fromUtf8(node.name()).compare(QLatin1String("Column"), Qt::CaseInsensitive) != 0)
            continue;
        int nr = -1;
        if (!readInt(node, "Nr", nr) || nr < 0 || nr >= int(columns.size()))
            continue;
        ColumnState &c = columns[size_t(nr)];
        int value = 0;
        if (readInt(node, "Position", value) && value >= 0)
            c.position = value;
        if (readInt(node, "Width", value) && value >= 0)
            c.width = value;
        // Any non-zero number counts as visible, so the -1 written below reads back as true.
        if (readInt(node, "Visible", value))
            c.visible = value != 0;
    }
}

void writeColumnLayout(pugi::xml_node element, const std::vector<ColumnState> &columns)
{
    for (size_t i = 0; i < columns.size(); ++i) {
        pugi::xml_node node = element.append_child("Column");
        node.append_attribute("Nr") = int(i);
        node.append_attribute("Position") = columns[i].position;
        node.append_attribute("Width") = columns[i].width;
        node.append_attribute("Visible") = columns[i].visible ? -1 : 0;
    }
}

// Returns an empty array when there is no MainWindow child or it has no State attribute.
QByteArray readToolbarState(pugi::xml_node element)
{
    const pugi::xml_node node = FindChildNoCase(element, "MainWindow");
    const pugi::xml_attribute a = FindAttributeNoCase(node, "State");
    return a ? QByteArray::fromBase64(QByteArray(a.value())) : QByteArray();
}

void writeToolbarState(pugi::xml_node element, const QByteArray &state)
{
    pugi::xml_node node = element.append_child("MainWindow");
    node.append_attribute("State") = state.toBase64().constData();
}

} // namespace mainwindow
