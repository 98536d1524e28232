#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// Colours as the settings keep them (signed 32-bit): 0x00BBGGRR for a plain
// colour, 0xFF000000 plus a number for a colour of the desktop's palette
// (the numbering of the classic system colours: 8 window text, 12
// application workspace, 13 highlight, 14 highlighted text, ...).
namespace SettingsColors {

constexpr int kSystemFlag = static_cast<int>(0xFF000000u);

// Whether the value is a plain colour or a known palette colour.
bool IsValid(int value);
bool IsSystem(int value);
// The palette colour number of a system value.
inline int SystemIndex(int value)
{
    return value & 0x00FFFFFF;
}
inline int SystemValue(int index)
{
    return kSystemFlag | index;
}

// The colour shown for a value; palette colours from `palette`.
QColor ToColor(int value, const QPalette &palette);
// The plain value of a colour (alpha dropped).
int FromColor(const QColor &color);

// The palette colours offered, in order, with their English names.
struct SystemColor
{
    int index;
    const char *name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
const QList<SystemColor> &SystemColors();

} // namespace SettingsColors
