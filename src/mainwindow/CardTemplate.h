#pragma once

#include <QString>
#include <QStringView>

// The movie card's template language. A template is HTML with tokens found by
// plain text search (no HTML parsing); a token runs from "[$" to the first "]":
//
//   [$NAME]                       the value of placeholder $NAME (any case)
//   [$LABEL_NAME]                 a caption, resolved once per template load
//   [$ITEM_DISCBEGIN]..[$ITEM_DISCEND]   repeated for each disc of the movie
//   [$ITEM_CASTBEGIN]..[$ITEM_CASTEND]   repeated for the first five cast entries
//   [$FILEEXISTS("path")THEN="text"ELSE="text"]
//                                 the THEN text when the file exists, else the
//                                 ELSE text; inside, values are written <$NAME>
//
// Any other token is copied through unchanged, brackets included. Values are
// inserted as they are, without escaping: markup in a value stays markup.

namespace card {

// Where the value pass gets its data: the shown movie with its disc rows.
class CardDataSource
{
public:
    virtual ~CardDataSource() = default;
    // The display text of a field id for the current rows.
    virtual QString fieldText(int fieldId) = 0;
    // The disc rows of the shown movie, as a cursor that stays on the last
    // row after running past it.
    virtual void discsFirst() = 0;
    virtual bool discsEof() = 0;
    virtual void discsNext() = 0;
    // The movie's CAST column as stored.
    virtual QString castText() = 0;
    // The cast cursor read by $CAST_ACTOR and $CAST_CHARACTER.
    virtual void setCastCursor(const QString &actor, const QString &character) = 0;
    virtual bool fileExists(const QString &path) = 0;
};

// The HTML character-set name for a language code ("ru" -> "iso-8859-5");
// "iso-8859-1" for codes without an entry.
QString htmlCharsetFor(const QString &languageCode);

// Resolves the [$LABEL_...] tokens: field captions (translated) and the
// special labels; anything else stays as written.
QString labelPass(const QString &templateText, const QString &languageCode);

// Expands value tokens, blocks and file tests for the current rows. Blocks
// nested more than three deep are left out, and the card ends at 8 million
// characters, so a template cannot grow without end.
QString valuePass(const QString &preparedText, CardDataSource &source);

// The page with a zero-width space after every `maxRun` characters of text
// that has no blank (outside tags, character references, style sheets and
// scripts): a long word can then be wrapped, and laying out a page with a
// huge one takes no longer than with ordinary words.
QString breakLongRuns(const QString &html, int maxRun = 64);

// A template file as the card engine reads it: its lines (in UTF-8, or
// Latin-1 when the bytes are no valid UTF-8) joined by CR LF, the last line
// included. An unreadable file gives an empty text.
QString readTemplateFile(const QString &path);

} // namespace card
