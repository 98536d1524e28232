#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The text formats of the three multi-value columns CAST, SOUNDTRACKS and
// LINKS. Everything that reads or writes these columns (the movie editor, the
// movie card, scripts, exports and imports) goes through these functions, so
// the stored text is the same everywhere.
//
// CAST is one line: the first entry "Actor (Character)", every further entry
// appended as " , Actor(Character)". An entry without a character still gets
// its empty parentheses.
//   Reading: the text is cut at every ","; in each piece, when a "(" comes
//   before the first ")", the actor is the text before the "(" and the
//   character the text between "(" and ")"; when the piece has a ")" but no "("
//   the actor is empty and the character is the text before the ")";
//   otherwise (no parentheses, or only an opening one) the whole piece is the
//   actor. Actor and character are trimmed of white space at both ends (so
//   line breaks written by other programs vanish). A piece whose actor and
//   character are both empty gives no entry. A "," inside a name splits the
//   entry: such names do not survive a round trip.
//
// SOUNDTRACKS holds one entry per line; LINKS one link per line as the
// address, a tab and the description. Every line, the last included, ends
// with CR LF.
//   Reading: lines may end with CR LF, LF alone or CR alone; a line break at
//   the very end does not start another line. Soundtrack lines become entries
//   as they stand, empty lines included. A link line is cut at its first tab;
//   without a tab the whole line is the address and the description is empty.
//   Link lines that are empty or only white space give no entry.
//   Writing: a line break inside an entry (a soundtrack text, a link address
//   or description) would split it on reading, so it is written as one blank;
//   a tab inside a link address is written as a blank for the same reason.
//   With that, every list of entries survives a write and a read unchanged.

namespace editor {

struct TCastEntry
{
    QString Actor;
    QString Character;

    friend bool operator==(const TCastEntry &, const TCastEntry &) = default;
};

struct TLinkEntry
{
    QString Address;
    QString Description;

    friend bool operator==(const TLinkEntry &, const TLinkEntry &) = default;
};

using TCastList = QList<TCastEntry>;
using TLinkList = QList<TLinkEntry>;

QString FormatCast(const TCastList &entries);
TCastList ParseCast(const QString &text);

QString FormatSoundtracks(const QStringList &entries);
QStringList ParseSoundtracks(const QString &text);

QString FormatLinks(const TLinkList &entries);
TLinkList ParseLinks(const QString &text);

// The lines of a text as the formats above read them: CR LF, LF or CR end a
// line, and a break at the very end starts no further line.
QStringList SplitLines(const QString &text);

} // namespace editor
