#pragma once

// How the catalog compares texts. One folding and one order for the whole
// program: LIKE, quick find, the list's sort and every SQL comparison of text
// columns agree.
//
//   - Folding: Unicode simple case folding, one code point at a time
//     (QChar::toCaseFolded), so "É" and "é" fold alike and a text keeps its
//     length in UTF-16 units.
//   - Order: letter case never counts; a letter with an accent sorts beside its
//     base letter ("Amélie", "Éclair", "metropolis", "The General", "Zorro"),
//     and before the next base letter. Texts that differ only in accents are
//     told apart (the plain letter first), so "resume" and "résumé" are two
//     values while "USA" and "usa" are one.

#include <QChar>
#include <QString>
#include <QStringView>

struct sqlite3;

namespace catalog {

// The name of the collation every text column of a catalog declares.
inline constexpr const char *TextCollationName = "ORVIKTEXT";

inline char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}
QString foldCase(QStringView text);

// The folded base letter of a code point: accents (canonical decomposition)
// removed, then folded. Combining marks give 0 (they weigh nothing).
char32_t baseLetter(char32_t c);

// <0, 0 or >0 by the catalog's order.
int collateText(QStringView a, QStringView b);
int collateUtf8(const char *a, int aLen, const char *b, int bLen);

// Registers the collation on a connection.
void registerTextCollation(sqlite3 *db);

} // namespace catalog
