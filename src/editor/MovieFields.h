#pragma once

#include "settings/DropFieldSettings.h"

#include <QList>
#include <QMap>
#include <QString>

namespace catalog {
class TMovie;
}

// Which control of the movie editor shows which movie field, how long a typed
// value may be, and the exchange between a TMovie and the plain values the
// controls hold. No widgets: the window's tabs read this table.

namespace editor {

// The tabs of the movie editor in their order.
enum class MovieTab {
    MovieInfo = 0,
    Cast = 1,
    Pilot = 2,
    DiscAvi = 3,
    Soundtrack = 4,
    Personel = 5,
    Thumbnails = 6,
    Links = 7,
};
inline constexpr int kMovieTabCount = 8;

struct TMovieTabInfo
{
    MovieTab Tab;
    const char *Name; // object name of the tab page
    const char *Caption; // "&&" shows as one "&"
};
const QList<TMovieTabInfo> &MovieTabs();

enum class FieldControl {
    Text, // one line of text
    TitleBox, // editable drop-down of title suggestions
    DropBox, // drop-down of a value list (DropList)
    PictureBox, // drop-down of a value list with pictures (Format, Media)
    Memo, // multi-line text
    Number, // decimal number
    Integer, // whole number
    Date, // date picker
    Check, // check mark ("True"/"False")
    Display, // shown only
    Picture, // the movie picture
    CastList, // rows of actor and character, CAST format
    SoundList, // rows of text, SOUNDTRACKS format
    LinkList, // rows of address and description, LINKS format
};

struct TFieldBinding
{
    int Id; // catalog::FieldId
    MovieTab Tab;
    const char *Control; // object name of the control
    FieldControl Kind;
    DropList List = DropList::Count; // DropBox and PictureBox only
};

// Every field the editor shows, tab by tab in the order of the tabs.
const QList<TFieldBinding> &MovieFieldBindings();
// The binding of a field id, or null when the editor has no control for it.
const TFieldBinding *FieldBinding(int id);

// The width of the field's ARCHIVE column as the schema declares it; 0 when
// the column has no width (long texts, numbers, dates, marks). The editor
// limits its text controls to it, so a stored value is never cut.
int FieldMaxLength(int id);

// The values of the controls, by field id, as TMovie holds them as text.
using TFieldValues = QMap<int, QString>;

// The fields the editor loads into its controls and writes back: every bound
// field except those only shown (picture, modification date).
QList<int> EditedFieldIds();

// Movie -> values of the edited fields.
TFieldValues ReadMovieFields(const catalog::TMovie &movie);
// Values -> movie, for the edited fields present in `values`; a text longer
// than its column is cut to the width. A rating or votes text that is not a
// number leaves the field as it was. Returns the ids not taken.
QList<int> WriteMovieFields(catalog::TMovie &movie, const TFieldValues &values);

// The first edited field whose text the movie would not take (a rating that
// is no number), with the reason in `reason`; 0 when every value is taken.
int RefusedField(const TFieldValues &values, QString *reason = nullptr);

// The ids a script run exchanges with the controls: get (controls -> movie)
// and set (movie -> controls).
enum class Exchange { Get, Set };
bool TakesPartInExchange(int id, Exchange direction);

} // namespace editor
