#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The pages of the multi-purpose entry dialog and what each checks before OK
// lets the dialog close. The dialog widgets are in editor/ui; everything that
// decides is here so it runs headless.

namespace editor {

enum class EntryPage {
    ToolOptions = 1,
    ListWin = 2,
    Episode = 3,
    Url = 4,
    Soundtrack = 5,
    Cast = 6,
    DropdownValues = 7,
    ScriptPopupList = 8,
    AutoNumber = 9,
    CheckVersion = 10,
    ExDropDown = 11,
    Borrower = 12,
    Loan = 13,
    AutoAdvance = 15,
};

// The warning shown when OK is pressed while the page's required field is
// empty (blank counts as empty); nullptr when OK may close. On the
// soundtrack and cast pages the single-entry field is required only in
// single mode.
const char *CheckBeforeOk(EntryPage page, const QString &requiredText, bool multiMode = false);

// The media label the auto-numbering format gives for a number; empty when
// the format cannot be applied: a "%" that starts no conversion, a
// conversion other than one integer (%d, %i, %u, %x, %X with flags, width and
// precision), or more than one conversion. "%%" is a percent sign.
QString AutoNumberPreview(const QString &format, int number);

// The slideshow delay in seconds typed on the delay page: 0 when the text is
// not a number.
int DelaySeconds(const QString &text);
// The untranslated text after the seconds field: "No Delay" for 0, else
// "seconds".
const char *DelayUnitText(int seconds);
// The seconds field takes digits only, at most three.
inline constexpr int kDelayMaxDigits = 3;
inline constexpr int kDelayDefault = 2;
inline constexpr int kDelayTrackMax = 100;

// Tool page: the macros offered for the parameters; the player tools of the
// disc tab also get the path of the current video.
QStringList ToolMacros(bool playerTools);
// Tool page: the program suggestions, "Explorer.exe" and then, for each known
// browser, the first of the drives C to I on which its program exists.
QStringList ToolProgramSuggestions(const std::function<bool(const QString &)> &exists);

// The update-check notice page.
inline constexpr const char *kCheckVersionText =
    "Check for a new version of Orvik Movie Catalog\r\n\r\nPlease wait...";

} // namespace editor
