/*
 * Converts the integer colours kept in settings to and from QColor. A value whose top byte is 0xFF
 * names a palette colour: its low 24 bits are looked up in a fixed table that maps each number to
 * a QPalette group and role. Any other value is read as a plain colour, with red in the low byte,
 * then green, then blue. IsValid accepts plain values only when their top byte is zero.
 */
#include "settings/SettingsColors.h"

#include "settings/Translation.h"

namespace SettingsColors {

const QList<SystemColor> &SystemColors()
{
    // Built once on the first call and shared by every later lookup. No entry has number 25, so
    // SystemValue(25) is invalid.
    static const QList<SystemColor> list {
        { 0, TrNoop("Scroll Bar"), QPalette::Active, QPalette::Mid },
        { 1, TrNoop("Desktop"), QPalette::Active, QPalette::Dark },
        { 2, TrNoop("Active Caption"), QPalette::Active, QPalette::Highlight },
        { 3, TrNoop("Inactive Caption"), QPalette::Inactive, QPalette::Mid },
        { 4, TrNoop("Menu"), QPalette::Active, QPalette::Window },
        { 5, TrNoop("Window"), QPalette::Active, QPalette::Base },
        { 6, TrNoop("Window Frame"), QPalette::Active, QPalette::Shadow },
        { 7, TrNoop("Menu Text"), QPalette::Active, QPalette::WindowText },
        { 8, TrNoop("Window Text"), QPalette::Active, QPalette::Text },
        { 9, TrNoop("Caption Text"), QPalette::Active, QPalette::HighlightedText },
        { 10, TrNoop("Active Border"), QPalette::Active, QPalette::Button },
        { 11, TrNoop("Inactive Border"), QPalette::Inactive, QPalette::Button },
        { 12, TrNoop("Application Workspace"), QPalette::Active, QPalette::Dark },
        { 13, TrNoop("Highlight"), QPalette::Active, QPalette::Highlight },
        { 14, TrNoop("Highlighted Text"), QPalette::Active, QPalette::HighlightedText },
        { 15, TrNoop("Button Face"), QPalette::Active, QPalette::Button },
        { 16, TrNoop("Button Shadow"), QPalette::Active, QPalette::Dark },
        { 17, TrNoop("Gray Text"), QPalette::Disabled, QPalette::Text },
        { 18, TrNoop("Button Text"), QPalette::Active, QPalette::ButtonText },
        { 19, TrNoop("Inactive Caption Text"), QPalette::Inactive, QPalette::WindowText },
        { 20, TrNoop("Button Highlight"), QPalette::Active, QPalette::Light },
        { 21, TrNoop("3D Dark Shadow"), QPalette::Active, QPalette::Shadow },
        { 22, TrNoop("3D Light"), QPalette::Active, QPalette::Midlight },
        { 23, TrNoop("Info Text"), QPalette::Active, QPalette::ToolTipText },
        { 24, TrNoop("Info Background"), QPalette::Active, QPalette::ToolTipBase },
        { 26, TrNoop("Hot Light"), QPalette::Active, QPalette::Link },
        { 27, TrNoop("Gradient Active Caption"), QPalette::Active, QPalette::Highlight },
        { 28, TrNoop("Gradient Inactive Caption"), QPalette::Inactive, QPalette::Mid },
        { 29, TrNoop("Menu Highlight"), QPalette::Active, QPalette::Highlight },
        { 30, TrNoop("Menu Bar"), QPalette::Active, QPalette::Window },
    };
    return list;
}

namespace {

const SystemColor *systemColor(int value)
{
    // Without this check, a plain colour such as 0x0000000D would match number 13 and show the
    // highlight colour.
    if (!IsSystem(value))
        return nullptr;
    // A linear search. The returned pointer points into the static table, so it stays valid for
    // the program's lifetime.
    for (const SystemColor &c : SystemColors()) {
        if (c.index == SystemIndex(value))
            return &c;
    }
    return nullptr;
}

} // namespace

bool IsSystem(int value)
{
    // Cast to unsigned so the mask test does not depend on the sign bit. For example, 0xFF00000D
    // (negative as an int) is a system value, while 0x7F000000 is not.
    return (static_cast<quint32>(value) & 0xFF000000u) == 0xFF000000u;
}

bool IsValid(int value)
{
    const quint32 v = static_cast<quint32>(value);
    if ((v & 0xFF000000u) == 0)
        return true;
    // A top byte other than 0 or 0xFF is invalid. With 0xFF, the value is valid only if its number
    // is in the table.
    return systemColor(value) != nullptr;
}

QColor ToColor(int value, const QPalette &palette)
{
    // A system value with an unknown number, such as 0xFF000019, falls through and is decoded as a
    // plain colour.
    if (const SystemColor *c = systemColor(value))
        return palette.color(c->group, c->role);
    const quint32 v = static_cast<quint32>(value);
    // Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int FromColor(const QColor &color)
{
    // The inverse of the plain decoding. Each component is 0..255, so the top byte stays zero and
    // the result always passes IsValid.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace SettingsColors
