#pragma once

// Tokens of the catalog's SQL dialect, shared by the statement translation,
// the expression translation and the table rebuild. Internal to the catalog.

#include "catalog/CatalogError.h"

#include <QString>
#include <vector>

namespace catalog::sqltok {

struct Tok
{
    enum Type { Space, Word, Name, Str, Param, Punct, Num };
    Type type;
    QString text;
    QString param; // Param: the name after the colon
};
using Toks = std::vector<Tok>;

// Splits a statement into tokens; literals, names, numbers and parameters are
// whole tokens, every other character a Punct of its own. String literals come
// back in SQLite's form ('...'), date literals as their stored text.
Toks tokenize(const QString &sql);

QString join(const Toks &toks, size_t from = 0, size_t to = size_t(-1));
bool isWord(const Tok &t, const char *upper);
bool isPunct(const Tok &t, char c);
// Indexes of the tokens that are not blanks.
std::vector<size_t> solid(const Toks &toks);
QString sqlString(const QString &value);
// The text of a string literal token without its quotes.
QString stringValue(const Tok &t);

// Translates a query or data statement (SELECT, INSERT, UPDATE, DELETE and
// anything else that is no table definition) into SQLite's text.
QString translateQuery(const Toks &toks);

} // namespace catalog::sqltok
