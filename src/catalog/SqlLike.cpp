// LIKE in both of its forms: "%" and "_" (any pattern that is not a literal
// of the old style), and "*", "?", "#" and [classes] (see SqlDialect.h).
// Both ignore letter case by the catalog's folding.

#include "catalog/CatalogError.h"
#include "catalog/SqlDialect.h"
#include "catalog/TextCollation.h"
#include "settings/Translation.h"

#include <sqlite3.h>
#include <string>
#include <vector>

namespace catalog {

namespace {

// Matches s against a LIKE pattern p with a single backtrack point: a "%" records the pattern
// position after it (starP) and the text position (starS), and a later mismatch retries with that
// "%" taking one more character. Example: text "abc", pattern "a%c": "a" matches, "%" sets
// starP=2, starS=1, "c" fails on "b", the retry sets si=2, then "c" matches and the pattern ends.
template<typename C> bool wildMatch(const C *s, size_t n, const C *p, size_t m, C esc, bool hasEsc)
{
    size_t si = 0, pi = 0, starP = size_t(-1), starS = 0;
    while (si < n) {
        if (pi < m) {
            const C pc = p[pi];
            // When the escaped character differs from the text, control drops to the backtrack
            // below, not to the "%" or "_" tests; an escape as the last pattern character gets no
            // special meaning.
            if (hasEsc && pc == esc && pi + 1 < m) {
                if (s[si] == p[pi + 1]) {
                    ++si;
                    pi += 2;
                    continue;
                }
            } else if (pc == C('%')) {
                starP = ++pi;
                starS = si;
                continue;
            } else if (pc == C('_') || pc == s[si]) {
                ++si;
                ++pi;
                continue;
            }
        }
        if (starP != size_t(-1)) {
            pi = starP;
            si = ++starS;
            continue;
        }
        // No "%" has been seen to fall back on, so the mismatch is final.
        return false;
    }
    // Trailing "%"s match the empty rest: "ab" matches "ab%%" but not "ab_".
    while (pi < m && p[pi] == C('%'))
        ++pi;
    return pi == m;
}

// Any byte at or above 0x80 belongs to a multi-byte UTF-8 sequence and sends the match to the
// folded path.
bool isAscii(const unsigned char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// SQLite passes the pattern first and the text second, the reverse of likeMatch's argument order.
void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // like(pattern, text[, escape])
    const auto *pat = sqlite3_value_text(argv[0]);
    // Lengths are read after sqlite3_value_text, so they count the UTF-8 bytes just produced.
    const int patLen = sqlite3_value_bytes(argv[0]);
    const auto *str = sqlite3_value_text(argv[1]);
    const int strLen = sqlite3_value_bytes(argv[1]);
    // A NULL on either side makes the result NULL.
    if (!pat || !str) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    bool hasEsc = false;
    if (argc == 3) {
        const auto *e = sqlite3_value_text(argv[2]);
        const QString es = e ? QString::fromUtf8(reinterpret_cast<const char *>(e)) : QString();
        // The escape is counted in UTF-16 units, so it must be one QChar; an empty or NULL escape
        // fails as well.
        if (es.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = es[0];
        hasEsc = true;
    }
    bool result;
    // When pattern, text and escape are all ASCII, folding is only A–Z to a–z and bytes are
    // matched directly. With two arguments esc is a null QChar (code 0), so only the two texts
    // decide.
    if (isAscii(pat, patLen) && isAscii(str, strLen) && esc.unicode() < 0x80) {
        // Each thread keeps its own pair of buffers, reused between calls.
        thread_local std::string a, b;
        a.assign(reinterpret_cast<const char *>(str), size_t(strLen));
        b.assign(reinterpret_cast<const char *>(pat), size_t(patLen));
        for (char &c : a)
            c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        for (char &c : b)
            c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
        // The escape is folded like the pattern, so an escape "X" still finds the "x" left in the
        // folded pattern.
        char e = char(esc.unicode());
        if (e >= 'A' && e <= 'Z')
            e = char(e + 32);
        result = wildMatch(a.data(), a.size(), b.data(), b.size(), e, hasEsc);
    } else {
        result =
            likeMatch(QString::fromUtf8(reinterpret_cast<const char *>(str), strLen),
                      QString::fromUtf8(reinterpret_cast<const char *>(pat), patLen), hasEsc ? esc : QChar());
    }
    sqlite3_result_int(ctx, result ? 1 : 0);
}

} // namespace

// Both sides are folded and then turned into UTF-32, so a character above U+FFFF is one unit and
// "_" matches it whole instead of half a surrogate pair.
bool likeMatch(const QString &text, const QString &pattern, QChar escape)
{
    const std::u32string s = foldCase(text).toStdU32String();
    const std::u32string p = foldCase(pattern).toStdU32String();
    const bool hasEsc = !escape.isNull();
    // front() takes the first code point of the folded escape.
    const char32_t e = hasEsc ? foldCase(QString(escape)).toStdU32String().front() : U'\0';
    return wildMatch(s.data(), s.size(), p.data(), p.size(), e, hasEsc);
}

namespace {

// One element of a pattern of the old style: * ? # [class] or a character.
struct JetElem
{
    // Any is "*", One "?", Digit "#", Class a bracket set and Char a literal character.
    enum Kind { Any, One, Digit, Class, Char };
    JetElem(Kind k, char32_t ch = 0)
        : kind(k)
        , c(ch)
    {
    }
    Kind kind;
    char32_t c = 0;
    bool negated = false;
    // Inclusive pairs; a single member is stored as (c, c).
    std::vector<std::pair<char32_t, char32_t>> ranges;
    // Any is handled by jetLikeMatch before matches is asked, so it falls to false here.
    bool matches(char32_t x) const
    {
        switch (kind) {
        case One:
            return true;
        case Digit:
            return x >= U'0' && x <= U'9';
        case Char:
            return x == c;
        case Class: {
            bool in = false;
            for (const auto &[lo, hi] : ranges)
                in = in || (x >= lo && x <= hi);
            // Comparing with negated flips membership for "[!...]"; an empty "[]" matches nothing
            // and "[!]" matches every character.
            return in != negated;
        }
        default:
            return false;
        }
    }
};

// Compiles the pattern into elements. Example "[!a-c]x" gives a negated Class with range (a, c),
// then Char "x". A "-" forms a range only with a member on each side, so "[a-]" holds "a" and "-".
std::vector<JetElem> compileJetPattern(const std::u32string &p)
{
    std::vector<JetElem> out;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            out.push_back({ JetElem::Any });
        } else if (c == U'?') {
            out.push_back({ JetElem::One });
        } else if (c == U'#') {
            out.push_back({ JetElem::Digit });
        } else if (c == U'[') {
            // The class ends at the first "]" after "[", so "]" can never be a member and a second
            // "[" inside is literal.
            const size_t end = p.find(U']', i + 1);
            if (end == std::u32string::npos)
                throw EDatabaseError(Tr("Invalid pattern string: a [ without its ]."));
            JetElem e { JetElem::Class };
            size_t k = i + 1;
            if (k < end && p[k] == U'!') {
                e.negated = true;
                ++k;
            }
            for (; k < end; ++k) {
                if (k + 2 < end && p[k + 1] == U'-') {
                    e.ranges.emplace_back(p[k], p[k + 2]);
                    k += 2;
                } else {
                    e.ranges.emplace_back(p[k], p[k]);
                }
            }
            out.push_back(std::move(e));
            // Jumps to the "]"; the loop's ++i moves past it.
            i = end;
        } else {
            out.push_back({ JetElem::Char, c });
        }
    }
    return out;
}

// Here argv[0] is the text and argv[1] the pattern, the opposite of like(). NULL is tested by type
// before conversion, so it is not read as empty text.
void jetLikeFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = [](sqlite3_value *v) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    };
    // A pattern error thrown while compiling becomes an SQL error for the statement instead of an
    // exception leaving the callback.
    try {
        sqlite3_result_int(ctx, jetLikeMatch(text(argv[0]), text(argv[1])) ? 1 : 0);
    } catch (const EDatabaseError &e) {
        sqlite3_result_error(ctx, e.message().toUtf8().constData(), -1);
    }
}

} // namespace

// Uses the same single backtrack as wildMatch, but over compiled elements. The pattern is folded
// before compiling, so class bounds compare against folded text.
bool jetLikeMatch(const QString &text, const QString &pattern)
{
    const std::u32string s = foldCase(text).toStdU32String();
    const std::vector<JetElem> p = compileJetPattern(foldCase(pattern).toStdU32String());
    size_t si = 0, pi = 0, starP = size_t(-1), starS = 0;
    const size_t n = s.size(), m = p.size();
    while (si < n) {
        if (pi < m) {
            if (p[pi].kind == JetElem::Any) {
                starP = ++pi;
                starS = si;
                continue;
            }
            if (p[pi].matches(s[si])) {
                ++si;
                ++pi;
                continue;
            }
        }
        if (starP != size_t(-1)) {
            pi = starP;
            si = ++starS;
            continue;
        }
        return false;
    }
    // Trailing "*"s match the empty rest.
    while (pi < m && p[pi].kind == JetElem::Any)
        ++pi;
    return pi == m;
}

// Registering "like" with two and three arguments replaces SQLite's LIKE operator and its ESCAPE
// form on this connection.
void registerLikeFunctions(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_like", 2, flags, nullptr, jetLikeFunction, nullptr, nullptr);
}

} // namespace catalog
