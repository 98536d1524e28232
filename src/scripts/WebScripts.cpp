/*
 * Reads and writes the search menu's scripts as WebScript child elements of a settings node, with
 * titles and paths in UTF-8.
 */
#include "scripts/WebScripts.h"

namespace scripts {

TWebScriptList LoadWebScripts(pugi::xml_node node)
{
    TWebScriptList list;
    for (pugi::xml_node child : node.children("WebScript")) {
        const QString title = QString::fromUtf8(child.attribute("Title").value());
        // A script with an empty path is still kept.
        if (!title.isEmpty())
            list.append({ title, QString::fromUtf8(child.attribute("Path").value()) });
    }
    return list;
}

void SaveWebScripts(pugi::xml_node node, const TWebScriptList &scripts)
{
    // Every child is removed, other elements included, before the list is appended in order.
    while (pugi::xml_node child = node.first_child())
        node.remove_child(child);
    for (const TWebScript &script : scripts) {
        pugi::xml_node child = node.append_child("WebScript");
        child.append_attribute("Title").set_value(script.Title.toUtf8().constData());
        child.append_attribute("Path").set_value(script.Path.toUtf8().constData());
    }
}

} // namespace scripts
