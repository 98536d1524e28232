#pragma once

#include "settings/DropFieldSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

// The fourteen drop-down value lists of the movie editor over the drop-down
// value file. Lists keep the order the user gave them; they are sorted only
// on request (TDropValuesEditor::Sort). The Format and Media lists hold
// pictures: each stored value is the text, a tab and the number of a picture
// of the media icon set (-1, a missing or a non-numeric number: no picture).

namespace editor {

struct TPictureValue
{
    QString Text;
    int Picture = -1;

    // "text\tnumber"; a value without a tab is all text with no picture.
    static TPictureValue Parse(const QString &stored);
    // Always "text\tnumber", also for -1.
    QString ToStored() const;

    friend bool operator==(const TPictureValue &, const TPictureValue &) = default;
};
using TPictureValues = QList<TPictureValue>;

struct TDropListInfo
{
    DropList List;
    const char *AddCaption; // the first item of the box, translated when shown
    bool Pictures; // edited on the list page with pictures
};

// Table of the lists in file order.
const TDropListInfo &DropListInfo(DropList list);

// The separator item between the add entry and the values of a box.
inline const QString kBoxSeparator = QStringLiteral("-");

class TDropDownLists
{
public:
    explicit TDropDownLists(TDropFieldSettings &file)
        : m_file(file)
    {
    }

    // The stored values in list order.
    QStringList Values(DropList list) const;
    // Values parsed as text and picture (any list; plain lists give -1).
    TPictureValues PictureValues(DropList list) const;

    // Replaces a whole list, in the given order. Empty texts are dropped
    // (the file cannot keep them). Picture lists are stored as text, tab,
    // number.
    void Replace(DropList list, const QStringList &values);
    void Replace(DropList list, const TPictureValues &values);

    // The items of the editor's box: the translated add entry, then, when the
    // list has values, the separator and the values (text and picture).
    TPictureValues BoxItems(DropList list) const;

    // Writes the drop-down value file.
    void Save();

private:
    TDropFieldSettings &m_file;
};

// After the add entry of a box was used, the box shows again the text it had:
// the index of the item with that text (letter case ignored, the add entry
// and the separator never match); otherwise a non-empty text is appended as an
// item and its index given; -1 for an empty text that is not found.
int RestoreBoxText(TPictureValues &items, const QString &text);

// Typing in the value fields of the list pages: a character typed first in
// the text or after a blank or a "." becomes upper case, with the Turkish
// letters i and ı becoming İ and I. `previous` is the character before the
// cursor, a null QChar at the start.
QChar CapitalizeTyped(QChar previous, QChar typed);

} // namespace editor
