#pragma once

#include "settings/Translation.h"

// Visible texts of the update subsystem, translated when shown.
inline QString UpdateTr(const char *text)
{
    return Tr(text);
}

// Marks a text that is translated later, when shown.
constexpr const char *UpdateTrNoop(const char *text)
{
    return text;
}
