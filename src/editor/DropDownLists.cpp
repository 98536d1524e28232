/*
 * Reads and replaces the movie editor's drop-down lists in TDropFieldSettings, with a fixed table
 * giving each list its add caption and whether its values carry pictures. Values of picture lists
 * are kept as text, tab and number, split by TPictureValue::Parse and joined by ToStored. BoxItems
 * builds what an editor box shows, and RestoreBoxText finds the box's text again after the add
 * entry was used. Save writes the value file.
 */
#include "editor/DropDownLists.h"

#include "settings/Translation.h"

namespace editor {

namespace {

// Indexed by the DropList value, so the rows must follow the enum's order; the static_assert
// catches a wrong count but not two swapped rows.
const TDropListInfo kLists[] = {
    { DropList::MediaFormat, TrNoop("#Add Format"), true },
    { DropList::Media, TrNoop("#Add Media"), true },
    { DropList::Genre, TrNoop("#Add Genre"), false },
    { DropList::Subtitle, TrNoop("#Add Subtitle"), false },
    { DropList::ReleaseGroup, TrNoop("#Add ReleaseGroup"), false },
    { DropList::ReleaseType, TrNoop("#Add ReleaseType"), false },
    { DropList::Dub, TrNoop("#Add Dub"), false },
    { DropList::Cover, TrNoop("#Add Cover"), false },
    { DropList::Country, TrNoop("#Add Country"), false },
    { DropList::Language, TrNoop("#Add Language"), false },
    { DropList::Source, TrNoop("#Add Source"), false },
    { DropList::Tag, TrNoop("#Add Tag"), false },
    { DropList::Lookup1, TrNoop("#Add UserLookup1"), false },
    { DropList::Lookup2, TrNoop("#Add UserLookup2"), false },
};
static_assert(std::size(kLists) == static_cast<size_t>(DropList::Count));

} // namespace

TPictureValue TPictureValue::Parse(const QString &stored)
{
    // Only the first tab splits, e.g. "DVD\t 3 " gives DVD with picture 3 after trimming, "DVD\tx"
    // gives picture -1, and "DVD" without a tab keeps all its text.
    const qsizetype tab = stored.indexOf(u'\t');
    if (tab < 0)
        return { stored, -1 };
    bool ok = false;
    const int picture = stored.mid(tab + 1).trimmed().toInt(&ok);
    return { stored.left(tab), ok ? picture : -1 };
}

QString TPictureValue::ToStored() const
{
    return Text % u'\t' % QString::number(Picture);
}

const TDropListInfo &DropListInfo(DropList list)
{
    return kLists[static_cast<size_t>(list)];
}

QStringList TDropDownLists::Values(DropList list) const
{
    return m_file.DropValues().List(list).Load();
}

TPictureValues TDropDownLists::PictureValues(DropList list) const
{
    TPictureValues values;
    for (const QString &stored : Values(list)) {
        // In a plain list a tab stays part of the text and no picture is read.
        if (DropListInfo(list).Pictures)
            values << TPictureValue::Parse(stored);
        else
            values << TPictureValue { stored, -1 };
    }
    return values;
}

void TDropDownLists::Replace(DropList list, const QStringList &values)
{
    QStringList kept;
    for (const QString &value : values)
        if (!value.isEmpty())
            kept << value;
    m_file.DropValues().List(list).SaveFrom(kept);
}

void TDropDownLists::Replace(DropList list, const TPictureValues &values)
{
    QStringList stored;
    for (const TPictureValue &value : values) {
        if (value.Text.isEmpty())
            continue;
        // A plain list stores only the text, so pictures given for its values are not kept.
        stored << (DropListInfo(list).Pictures ? value.ToStored() : value.Text);
    }
    m_file.DropValues().List(list).SaveFrom(stored);
}

TPictureValues TDropDownLists::BoxItems(DropList list) const
{
    // The add caption is translated at each call; the separator is added only when values follow,
    // so an empty list gives a box of one item.
    TPictureValues items { { Tr(DropListInfo(list).AddCaption), -1 } };
    const TPictureValues values = PictureValues(list);
    if (!values.isEmpty())
        items << TPictureValue { kBoxSeparator, -1 } << values;
    return items;
}

void TDropDownLists::Save()
{
    m_file.Save();
}

int RestoreBoxText(TPictureValues &items, const QString &text)
{
    // The search starts after the add entry and, when present, the separator, e.g. items (add,
    // "-", "DVD") with text "dvd" return 2.
    const qsizetype first = items.size() > 1 && items[1].Text == kBoxSeparator ? 2 : 1;
    for (qsizetype i = first; i < items.size(); ++i)
        if (items[i].Text.compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    if (text.isEmpty())
        return -1;
    items << TPictureValue { text, -1 };
    return int(items.size() - 1);
}

QChar CapitalizeTyped(QChar previous, QChar typed)
{
    // Only the first character, or one after a blank or a period, is changed; after any other
    // character typed is returned as it is.
    if (!previous.isNull() && previous != u' ' && previous != u'.')
        return typed;
    switch (typed.unicode()) {
    // i becomes dotted İ and dotless ı becomes I, where QChar::toUpper would turn i into plain I.
    case u'i':
        return QChar(0x0130); // İ
    case 0x0131: // ı
        return u'I';
    // Other Turkish lower-case letters and a to z go through toUpper; any other letter, such as é,
    // is left as typed.
    case 0x00E7: // ç
    case 0x011F: // ğ
    case 0x00F6: // ö
    case 0x00FC: // ü
    case 0x015F: // ş
        return typed.toUpper();
    default:
        break;
    }
    if (typed >= u'a' && typed <= u'z')
        return typed.toUpper();
    return typed;
}

} // namespace editor
