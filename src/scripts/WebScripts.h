#pragma once

#include "scripts/ScriptList.h"

#include <pugixml.hpp>

namespace scripts {

// The search menu's scripts in the settings: <WebScript Title=".." Path=".."/>
// children of the movie editor's WebScripts node, in menu order. Loading
// skips other elements and those without a title; saving replaces them all.
TWebScriptList LoadWebScripts(pugi::xml_node node);
void SaveWebScripts(pugi::xml_node node, const TWebScriptList &scripts);

} // namespace scripts
