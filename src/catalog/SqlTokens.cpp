/*
 * Turns a statement in the catalog's dialect into a flat list of tokens that join back into SQLite
 * text. Single- and double-quoted texts come back as single-quoted literals, date literals as
 * their stored text, line comments as one space, and named or bare parameters as "?" with the name
 * kept beside. The helpers join, solid, isWord, isPunct and stringValue read that list;
 * stringValue undoes the quoting that sqlString adds. tokenize throws EDatabaseError on an
 * unterminated literal or an unreadable date.
 */
#include "catalog/SqlTokens.h"

#include "catalog/SqliteDb.h"
#include "settings/Translation.h"

#include <QDateTime>

namespace catalog::sqltok {

namespace {

bool isWordChar(QChar c)
{
    // "$" counts as part of a word, so "a$b" stays one Word token.
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

QString sqlString(const QString &value)
{
    // Doubling each quote keeps the text literal, e.g. O'Hara becomes 'O''Hara'.
    QString s = value;
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

// Splits a statement into tokens; literals, names and parameters are whole tokens.
Toks tokenize(const QString &sql)
{
    Toks toks;
    const int n = int(sql.size());
    int i = 0;
    // Expects i on the opening character and leaves it just past the closing one; a "]" is never
    // doubled, so "[a]]" ends at its first "]".
    auto quoted = [&](QChar close) {
        // Reads up to the closing character; a doubled one stands for itself.
        QString inner;
        ++i;
        while (i < n) {
            if (sql[i] == close) {
                if (i + 1 < n && sql[i + 1] == close && close != u']') {
                    inner += close;
                    i += 2;
                    continue;
                }
                ++i;
                return inner;
            }
            inner += sql[i++];
        }
        throw EDatabaseError(Tr("Unterminated text or name in the statement: %1").arg(sql));
    };
    while (i < n) {
        const QChar c = sql[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            // A run of blanks is kept as one token with its text unchanged.
            toks.push_back({ Tok::Space, sql.mid(start, i - start), {} });
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // The newline is not consumed, so it becomes the next Space token.
            while (i < n && sql[i] != u'\n')
                ++i;
            toks.push_back({ Tok::Space, QStringLiteral(" "), {} });
        } else if (c == u'\'') {
            const QString inner = quoted(u'\'');
            toks.push_back({ Tok::Str, sqlString(inner), {} });
        } else if (c == u'"') {
            // A double-quoted text is a string literal here, not a name, so it is requoted with
            // single quotes like the branch above.
            const QString inner = quoted(u'"');
            toks.push_back({ Tok::Str, sqlString(inner), {} });
        } else if (c == u'#') {
            // A date literal (#4/22/2008#, #2008-04-22 10:30:00#) is stored text.
            const int end = int(sql.indexOf(u'#', i + 1));
            // Without a closing "#" the inner text is empty and no format parses it, so the throw
            // below comes before i = end + 1 could use -1.
            const QString inner = end < 0 ? QString() : sql.mid(i + 1, end - i - 1).trimmed();
            QDateTime dt;
            // Formats are tried in order and the first that parses wins: "#4/22/2008#" matches
            // "M/d/yyyy".
            for (const char *f :
                 { "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm", "M/d/yyyy", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd" }) {
                dt = QDateTime::fromString(inner, QLatin1String(f));
                if (dt.isValid())
                    break;
            }
            if (!dt.isValid())
                throw EDatabaseError(
                    Tr("Not a valid date in the statement: %1").arg(sql.mid(i, end < 0 ? -1 : end - i + 1)));
            i = end + 1;
            toks.push_back({ Tok::Str, sqlString(dateTimeToStorage(dt)), {} });
        } else if (c == u'[' || c == u'`') {
            // Bracketed and backquoted names keep their delimiters in the token text; only the
            // scan to the end is needed.
            quoted(c == u'[' ? QChar(u']') : QChar(u'`'));
            toks.push_back({ Tok::Name, sql.mid(start, i - start), {} });
        } else if (c == u':' && i + 1 < n && (isWordChar(sql[i + 1]) || sql[i + 1] == u'[')) {
            ++i;
            while (i < n) {
                if (isWordChar(sql[i]) || sql[i] == u'.') {
                    ++i;
                } else if (sql[i] == u'[') {
                    // A "[" with no "]" runs the name to the end of the statement.
                    while (i < n && sql[i] != u']')
                        ++i;
                    if (i < n)
                        ++i;
                } else {
                    break;
                }
            }
            toks.push_back({ Tok::Param, QStringLiteral("?"), sql.mid(start + 1, i - start - 1) });
        } else if (c == u'?') {
            ++i;
            toks.push_back({ Tok::Param, QStringLiteral("?"), QString() });
        } else if (c.isDigit() && c.unicode() < 0x80) {
            // A number: digits, a decimal part and an exponent ("1.5", "2E-3").
            auto digits = [&] {
                while (i < n && sql[i].unicode() < 0x80 && sql[i].isDigit())
                    ++i;
            };
            auto digitAt = [&](int k) {
                return k < n && sql[k].unicode() < 0x80 && sql[k].isDigit();
            };
            digits();
            // "1." followed by a non-digit leaves the "." as a Punct token.
            if (i < n && sql[i] == u'.' && digitAt(i + 1)) {
                ++i;
                digits();
            }
            if (i < n && (sql[i] == u'e' || sql[i] == u'E') &&
                (digitAt(i + 1) ||
                 (i + 2 < n && (sql[i + 1] == u'+' || sql[i + 1] == u'-') && digitAt(i + 2)))) {
                // Skips the "e" plus either the sign or the first exponent digit; digits() then
                // takes the rest.
                i += 2;
                digits();
            }
            Tok::Type type = Tok::Num;
            while (i < n && isWordChar(sql[i])) { // "2nd" is a word
                ++i;
                type = Tok::Word;
            }
            toks.push_back({ type, sql.mid(start, i - start), {} });
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            toks.push_back({ Tok::Word, sql.mid(start, i - start), {} });
        } else {
            ++i;
            // Each remaining character is its own token, so "<>" gives two Punct tokens.
            toks.push_back({ Tok::Punct, QString(c), {} });
        }
    }
    return toks;
}

QString join(const Toks &toks, size_t from, size_t to)
{
    QString s;
    // to is exclusive and may exceed the list; the defaults join every token.
    for (size_t i = from; i < toks.size() && i < to; ++i)
        s += toks[i].text;
    return s;
}

bool isWord(const Tok &t, const char *upper)
{
    return t.type == Tok::Word && t.text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

std::vector<size_t> solid(const Toks &toks)
{
    std::vector<size_t> idx;
    for (size_t i = 0; i < toks.size(); ++i)
        if (toks[i].type != Tok::Space)
            idx.push_back(i);
    return idx;
}

bool isPunct(const Tok &t, char c)
{
    return t.type == Tok::Punct && t.text == QLatin1Char(c);
}

QString stringValue(const Tok &t)
{
    // Only meaningful for a Str token: the first and last characters are dropped and doubled
    // quotes undone, so 'O''Hara' gives O'Hara.
    QString s = t.text.mid(1, t.text.size() - 2);
    s.replace(QStringLiteral("''"), QStringLiteral("'"));
    return s;
}

} // namespace catalog::sqltok
