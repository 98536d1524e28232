// Translation of queries and data statements (SELECT, INSERT, UPDATE, DELETE)
// from the catalog's dialect to SQLite's: the grammar is in SqlDialect.h.
//
// Expressions are parsed by operator precedence so that operators whose
// meaning differs (&, +, MOD, \, ^, comparisons with NULL, ...) can be
// rewritten with their operands; everything the parser does not change keeps
// its text and spacing. What it does not understand is passed on unchanged,
// for the engine to report.

#include "catalog/CatalogError.h"
#include "catalog/SqlTokens.h"
#include "settings/Translation.h"

#include <QHash>
#include <QSet>

namespace catalog::sqltok {

namespace {

// One non-blank token with the blanks that stood before it, so that text the translator leaves
// alone is written back with its original spacing.
struct PTok
{
    QString lead; // blanks before the token
    Tok tok;
};

// A parsed operand or expression. `lead` holds the blanks before it and `body` its translated
// text. They are kept apart so a rewrite such as jet_concat(a, b) can drop the operands' own
// blanks and keep only the first lead in front of the whole call.
struct Node
{
    // The kind decides the rewrites. Only Column counts as a plain column in compare(), and Null
    // turns = and <> into IS NULL. A single-quoted Literal can become an old-style LIKE pattern.
    // None means nothing was consumed.
    enum Kind { None, Column, Literal, Null, Param, Call, Group, Subquery, Star, Expr };
    Kind kind = None;
    QString lead;
    QString body;
    QString text() const { return lead + body; }
};

// Words that begin or end clauses: never an operand.
bool isClauseWord(const Tok &t)
{
    // Compared upper-cased and only for Word tokens, so a bracketed or back-quoted name such as
    // [ORDER] is never taken for a clause word.
    static const QSet<QString> words = {
        "SELECT",      "FROM",  "WHERE",   "GROUP",     "BY",      "HAVING",    "ORDER",  "ASC",
        "DESC",        "AS",    "ON",      "JOIN",      "INNER",   "LEFT",      "RIGHT",  "OUTER",
        "FULL",        "CROSS", "NATURAL", "UNION",     "EXCEPT",  "INTERSECT", "ALL",    "DISTINCT",
        "DISTINCTROW", "TOP",   "PERCENT", "INTO",      "INSERT",  "UPDATE",    "DELETE", "SET",
        "VALUES",      "LIMIT", "OFFSET",  "TRANSFORM", "PIVOT",   "WITH",      "USING",  "ESCAPE",
        "WHEN",        "THEN",  "ELSE",    "END",       "COLLATE", "DEFAULT"
    };
    return t.type == Tok::Word && words.contains(t.text.toUpper());
}

// Clause words that are also functions when a parenthesis follows: Left(...).
bool isFunctionWord(const Tok &t)
{
    // Left(X, 2) and Asc(X) are calls; without the parenthesis these stay clause words, as in LEFT
    // JOIN or ORDER BY X ASC.
    return isWord(t, "LEFT") || isWord(t, "RIGHT") || isWord(t, "ASC");
}

// The dialect's functions: name -> the engine's function (its arguments as given).
const QHash<QString, QString> &functionNames()
{
    // Keys are upper-cased names. The arguments are passed through in the order given, so each
    // jet_ function takes the dialect's argument list. CDate and DateValue share jet_cdate; IIf
    // and Date are handled in functionCall and are not listed.
    static const QHash<QString, QString> names = {
        { "NZ", "jet_nz" },           { "ISNULL", "jet_isnull" },
        { "UCASE", "jet_ucase" },     { "LCASE", "jet_lcase" },
        { "LEN", "jet_len" },         { "MID", "jet_mid" },
        { "LEFT", "jet_left" },       { "RIGHT", "jet_right" },
        { "INSTR", "jet_instr" },     { "TRIM", "jet_trim" },
        { "LTRIM", "jet_ltrim" },     { "RTRIM", "jet_rtrim" },
        { "CSTR", "jet_cstr" },       { "CINT", "jet_cint" },
        { "CLNG", "jet_clng" },       { "CDBL", "jet_cdbl" },
        { "VAL", "jet_val" },         { "YEAR", "jet_year" },
        { "MONTH", "jet_month" },     { "DAY", "jet_day" },
        { "HOUR", "jet_hour" },       { "MINUTE", "jet_minute" },
        { "SECOND", "jet_second" },   { "WEEKDAY", "jet_weekday" },
        { "NOW", "jet_now" },         { "TIME", "jet_time" },
        { "DATEADD", "jet_dateadd" }, { "DATEDIFF", "jet_datediff" },
        { "FORMAT", "jet_format" },   { "ROUND", "jet_round" },
        { "INT", "jet_int" },         { "FIX", "jet_fix" },
        { "SGN", "jet_sgn" },         { "SQR", "jet_sqr" },
        { "CDATE", "jet_cdate" },     { "DATEVALUE", "jet_cdate" },
        { "STRCOMP", "jet_strcomp" }, { "SPACE", "jet_space" },
        { "ASC", "jet_asc" },         { "CHR", "jet_chr" },
    };
    return names;
}

// Functions the dialect refuses by name: the engine's function of that name
// means something else, and a quiet wrong answer is worse than an error.
const QSet<QString> &refusedFunctions()
{
    // Checked in functionCall only after the arguments are parsed, so an unclosed parenthesis is
    // reported before the refusal.
    static const QSet<QString> names = { "FIRST", "LAST",   "STDEV",    "STDEVP",   "VAR",
                                         "VARP",  "SWITCH", "CHOOSE",   "DLOOKUP",  "DCOUNT",
                                         "DSUM",  "PRINTF", "STRFTIME", "JULIANDAY" };
    return names;
}

// Translates by precedence climbing over the token list. sequence() walks the clauses and hands
// each operand to expression(), which builds on unary() and primary(). Parentheses recurse through
// group() and functionCall(). All methods share the cursor m_pos and the range end m_end, and
// nested ranges save and restore m_end.
class Translator
{
public:
    // Blanks are folded into the lead of the next token, so the parser never sees a Space token.
    // Blanks after the last token go to m_tail.
    explicit Translator(const Toks &toks)
    {
        QString lead;
        for (const Tok &t : toks) {
            if (t.type == Tok::Space) {
                lead += t.text;
                continue;
            }
            m_t.push_back({ lead, t });
            lead.clear();
        }
        m_tail = lead;
    }

    QString run()
    {
        // sequence() sets m_end itself, so the zero it holds before this call does not matter.
        QString out = sequence(m_t.size());
        return out + m_tail;
    }

private:
    bool at(size_t k) const { return m_pos + k < m_end; }
    // Reading beyond m_end gives an empty Space token, which matches no word or punctuation.
    // Lookahead past a subquery's closing parenthesis or past the statement's end therefore never
    // matches.
    const Tok &tok(size_t k = 0) const
    {
        static const Tok none { Tok::Space, {}, {} };
        return m_pos + k < m_end ? m_t[m_pos + k].tok : none;
    }
    const QString &lead(size_t k = 0) const
    {
        static const QString none;
        return m_pos + k < m_end ? m_t[m_pos + k].lead : none;
    }
    bool word(const char *w, size_t k = 0) const { return isWord(tok(k), w); }
    bool punct(char c, size_t k = 0) const { return isPunct(tok(k), c); }
    // Needs a token under the cursor: it indexes m_t without a range check and moves past it.
    QString take() // the current token with its blanks
    {
        const PTok &p = m_t[m_pos++];
        return p.lead + p.tok.text;
    }
    // Throws EDatabaseError naming the construct, which ends the whole translation.
    [[noreturn]] void refuse(const QString &construct) const
    {
        throw EDatabaseError(Tr("The catalog's SQL does not support %1.").arg(construct));
    }

    // The index of the parenthesis that closes the one at `open`.
    size_t matching(size_t open) const
    {
        // Counts depth from `open`, which must hold "(". For "(a, (b), c)" the depth goes 1, 2, 1,
        // 0 and the last ")" is returned. The search stops at m_end, so a parenthesis that closes
        // outside the current range counts as missing.
        int depth = 0;
        for (size_t i = open; i < m_end; ++i) {
            if (isPunct(m_t[i].tok, '('))
                ++depth;
            else if (isPunct(m_t[i].tok, ')') && --depth == 0)
                return i;
        }
        throw EDatabaseError(Tr("Missing closing parenthesis in the statement."));
    }

    // Looks from the cursor to `end` for a JOIN at the starting parenthesis depth, skipping any
    // inside nested parentheses.
    bool hasJoin(size_t end) const
    {
        int depth = 0;
        for (size_t i = m_pos; i < end; ++i) {
            const Tok &t = m_t[i].tok;
            depth += isPunct(t, '(') ? 1 : (isPunct(t, ')') ? -1 : 0);
            if (depth == 0 && isWord(t, "JOIN"))
                return true;
        }
        return false;
    }

    // A run of clauses up to `end` (a whole statement, or a subquery).
    QString sequence(size_t end)
    {
        // m_end is narrowed to `end` for the run and restored before returning, so a subquery's
        // clauses see only the tokens inside its parentheses. The LIMIT from a TOP likewise stays
        // inside the subquery that had it.
        const size_t savedEnd = m_end;
        m_end = end;
        QString out, limit;
        // inSet marks the SET list of an UPDATE until WHERE. afterOperand tells whether the last
        // thing written was an operand, which decides what a following ON means.
        bool inSet = false, afterOperand = false;
        while (m_pos < m_end) {
            const Tok &t = tok();
            if (word("TRANSFORM") || word("PIVOT"))
                refuse(QStringLiteral("TRANSFORM ... PIVOT (crosstab queries)"));
            // Matches "DELETE name .", as in "DELETE t.* FROM ...", where the second token is a
            // word or a bracketed name.
            if (word("DELETE") && (tok(1).type == Tok::Word || tok(1).type == Tok::Name) && punct('.', 2))
                refuse(
                    QStringLiteral("DELETE %1.* FROM (write DELETE FROM table WHERE ...)").arg(tok(1).text));
            if (word("SELECT")) {
                out += take();
                if (word("DISTINCTROW")) {
                    // Rows of one table are distinct already; over a join it
                    // keeps each combination of source rows once.
                    const QString l = lead();
                    ++m_pos;
                    // "SELECT DISTINCTROW a FROM t" becomes "SELECT a FROM t", while over "t1
                    // INNER JOIN t2" the word becomes DISTINCT with its blanks.
                    out += hasJoin(m_end) ? l + QStringLiteral("DISTINCT") : QString();
                } else if (word("DISTINCT") || word("ALL")) {
                    out += take();
                }
                // TOP and its number are dropped with their blanks, and the number is kept for the
                // LIMIT added at the end of this sequence. Only a numeric token is accepted after
                // TOP.
                if (word("TOP")) {
                    if (tok(1).type != Tok::Num)
                        refuse(QStringLiteral("TOP without a number"));
                    if (word("PERCENT", 2))
                        refuse(QStringLiteral("TOP ... PERCENT"));
                    limit = tok(1).text;
                    m_pos += 2;
                }
                afterOperand = false;
                continue;
            }
            if (word("SET")) {
                // From SET up to WHERE each operand goes through assignment(), so "SET Flag =
                // NULL" stays an assignment instead of becoming "Flag IS NULL".
                inSet = true;
                out += take();
                afterOperand = false;
                continue;
            }
            if (word("WHERE"))
                inSet = false;
            // ON after a name (JOIN t ON, INDEX i ON) is a keyword; where an
            // operand may stand it is the value -1.
            const bool onValue = word("ON") && !afterOperand;
            const bool functionWord = isFunctionWord(t) && punct('(', 1);
            // Punctuation that cannot start an operand (commas, ")", ";", "=") is copied as is.
            // "(" opens a group, "-", "+" and "~" are signs, and "*" is the star of SELECT *, so
            // those go to the parser.
            if (t.type == Tok::Punct && !punct('(') && !punct('-') && !punct('+') && !punct('*') &&
                !punct('~')) {
                out += take();
                afterOperand = false;
                continue;
            }
            // Clause words pass through and reset afterOperand. A function word before "(" and an
            // ON standing as a value are left for the parser.
            if (isClauseWord(t) && !functionWord && !onValue) {
                out += take();
                afterOperand = false;
                continue;
            }
            // Set before parsing, so a name such as a joined table makes a following ON count as
            // the keyword.
            afterOperand = true;
            const size_t before = m_pos;
            if (inSet) {
                out += assignment();
            } else {
                out += expression(0).text();
            }
            // If the parser consumed nothing, for example at a stray AND, the token is copied
            // verbatim so the loop always advances.
            if (m_pos == before)
                out += take();
        }
        m_end = savedEnd;
        if (!limit.isEmpty()) {
            // LIMIT goes before a closing semicolon.
            int cut = int(out.size());
            // Trailing blanks and semicolons are stepped over, so "SELECT TOP 5 * FROM t;" becomes
            // "SELECT * FROM t LIMIT 5;".
            while (cut > 0 && (out[cut - 1].isSpace() || out[cut - 1] == u';'))
                --cut;
            out = out.left(cut) + QStringLiteral(" LIMIT ") + limit + out.mid(cut);
        }
        return out;
    }

    // "column = value" of an UPDATE's SET: the = assigns, it does not compare.
    QString assignment()
    {
        // The target is read with primary() alone, so the = after it stays an assignment, while
        // the value after it is a full expression that gets every rewrite. Without "=", only the
        // target is returned and sequence() copies what follows.
        Node target = primary();
        QString out = target.text();
        if (punct('=')) {
            out += take();
            out += expression(0).text();
        }
        return out;
    }

    enum Prec {
        PNone = 0,
        POr = 1,
        PAnd = 2,
        PNot = 3,
        PCompare = 4,
        PConcat = 5,
        PAdd = 6,
        PMod = 7,
        PIntDiv = 8,
        PMul = 9,
        PUnary = 10,
        PPow = 11
    };

    // The binary operator at the cursor: its precedence and how many tokens it takes.
    Prec binaryOp(int &width, QString &op) const
    {
        // Reads without moving the cursor. `width` is 2 when the operator spans two tokens: NOT
        // LIKE, NOT IN, NOT BETWEEN, or two symbols written with no blank between them.
        width = 1;
        const Tok &t = tok();
        if (t.type == Tok::Word) {
            const QString w = t.text.toUpper();
            op = w;
            if (w == QLatin1String("OR") || w == QLatin1String("XOR"))
                return POr;
            if (w == QLatin1String("AND"))
                return PAnd;
            if (w == QLatin1String("LIKE") || w == QLatin1String("IN") || w == QLatin1String("BETWEEN") ||
                w == QLatin1String("IS"))
                return PCompare;
            if (w == QLatin1String("NOT") && (word("LIKE", 1) || word("IN", 1) || word("BETWEEN", 1))) {
                width = 2;
                op = QStringLiteral("NOT ") + tok(1).text.toUpper();
                return PCompare;
            }
            if (w == QLatin1String("MOD"))
                return PMod;
            if (w == QLatin1String("GLOB") || w == QLatin1String("REGEXP") || w == QLatin1String("MATCH"))
                return PCompare; // the engine's own, as they stand
            // Any other word, NOT alone included, ends the expression; FROM, AS and aliases stop
            // here.
            return PNone;
        }
        if (t.type != Tok::Punct)
            return PNone;
        const QChar c = t.text[0];
        // Two symbols form one operator only when the second has no blanks before it, so "<>" is
        // not-equal while "< >" reads as a lone "<".
        auto glued = [&](char next) {
            return punct(next, 1) && lead(1).isEmpty();
        };
        op = t.text;
        switch (c.unicode()) {
        case '<':
            if (glued('>') || glued('=')) {
                width = 2;
                op += tok(1).text;
            }
            return PCompare;
        case '>':
        case '=':
            if (glued('=')) {
                width = 2;
                op += tok(1).text;
            }
            return PCompare;
        case '!':
            if (glued('=')) {
                width = 2;
                op = QStringLiteral("!=");
                return PCompare;
            }
            return PNone;
        case '&':
            // & becomes jet_concat in expression(), while "||" stays the engine's own operator.
            return PConcat;
        case '|':
            if (glued('|')) {
                width = 2;
                op = QStringLiteral("||");
                return PConcat;
            }
            return PNone;
        // Both take the PAdd level, but only + is rewritten (to jet_add); - keeps its text.
        case '+':
        case '-':
            return PAdd;
        case '\\':
            return PIntDiv;
        case '*':
        case '/':
        case '%': // the engine's remainder, as it stands
            return PMul;
        case '^':
            return PPow;
        default:
            return PNone;
        }
    }

    // Builds name(arg1, arg2) from the bodies. The operands' own blanks are dropped and `lead`
    // goes in front of the whole call.
    static Node call(const QString &lead, const QString &function, const QStringList &args)
    {
        return { Node::Expr, lead, function + u'(' + args.join(QStringLiteral(", ")) + u')' };
    }

    // Only a bare or qualified column counts. "(X)", a parameter or a function of a column does
    // not, so comparisons with them go through jet_compare.
    static bool isPlain(const Node &n) { return n.kind == Node::Column; }

    Node compare(const Node &l, const QString &opLead, const QString &op, const Node &r)
    {
        const bool eq = op == QLatin1String("=") || op == QLatin1String("==");
        const bool ne = op == QLatin1String("<>") || op == QLatin1String("!=");
        // With a NULL literal on either side, "X = NULL" and "NULL = X" both give "X IS NULL", and
        // <> or != gives IS NOT NULL. Ordered comparisons do not take this path.
        if ((eq || ne) && (l.kind == Node::Null || r.kind == Node::Null)) {
            const Node &other = l.kind == Node::Null ? r : l;
            const QString lead = l.kind == Node::Null ? l.lead : other.lead;
            return { Node::Expr, lead,
                     other.body + (eq ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL")) };
        }
        // For example, "UCase(X) = 'ABC'" becomes "jet_compare(jet_ucase(X), 'ABC') = 0". Ordered
        // operators keep their sign against 0, and == and != are written as = and <>.
        if (!isPlain(l) && !isPlain(r)) {
            // Neither side is a column, so nothing gives the comparison a type
            // or the catalog's collation: compare as the dialect does.
            const QString sqlOp = eq ? QStringLiteral("=") : (ne ? QStringLiteral("<>") : op);
            return { Node::Expr, l.lead,
                     QStringLiteral("jet_compare(") + l.body + QStringLiteral(", ") + r.body +
                         QStringLiteral(") ") + sqlOp + QStringLiteral(" 0") };
        }
        // With a column on either side the comparison is copied with its spacing, so the engine
        // uses that column's type and collation.
        return { Node::Expr, l.lead, l.body + opLead + op + r.lead + r.body };
    }

    // "A*" and "[!a]b" are old-style; "A%" and "a_b" are not.
    static bool isJetPattern(const QString &pattern)
    {
        if (pattern.contains(u'%'))
            return false;
        for (QChar c : pattern)
            if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
                return true;
        return false;
    }

    // Parses one operand, then each binary operator that binds tighter than minPrec. On an
    // operator of equal or lower precedence it returns, and the caller's loop takes that operator,
    // so "a - b - c" groups as (a - b) - c.
    Node expression(int minPrec)
    {
        Node left = unary();
        if (left.kind == Node::None)
            return left;
        for (;;) {
            int width = 1;
            QString op;
            const Prec prec = binaryOp(width, op);
            if (prec == PNone || prec <= minPrec)
                return left;
            const QString opLead = lead();
            // For a two-token operator the blanks between its parts are kept, as in "NOT  LIKE".
            const QString opText = tok().text + (width == 2 ? lead(1) + tok(1).text : QString());
            m_pos += size_t(width);
            // IS takes an optional NOT and one operand, written back unchanged: "X IS NOT NULL".
            if (op == QLatin1String("IS")) {
                QString body = left.body + opLead + opText;
                if (word("NOT"))
                    body += take();
                const Node r = unary();
                left = { Node::Expr, left.lead, body + r.text() };
                continue;
            }
            if (op == QLatin1String("BETWEEN") || op == QLatin1String("NOT BETWEEN")) {
                // Bounds are parsed above the comparison level, so the lower one stops at AND.
                // That AND belongs to BETWEEN and is copied between the bounds: "X BETWEEN 1 AND
                // 5".
                const Node lo = expression(PCompare);
                QString body = left.body + opLead + opText + lo.text();
                if (word("AND"))
                    body += take();
                const Node hi = expression(PCompare);
                left = { Node::Expr, left.lead, body + hi.text() };
                continue;
            }
            // For ^ the right side is parsed one level lower so that a further ^ joins it: "2 ^ 3
            // ^ 2" gives jet_pow(2, jet_pow(3, 2)).
            const Node right = expression(prec == PPow ? prec - 1 : prec); // ^ binds to the right
            // An operator with nothing after it is written out and parsing stops, leaving the
            // error to the engine.
            if (right.kind == Node::None) {
                left = { Node::Expr, left.lead, left.body + opLead + opText };
                return left;
            }
            if (op == QLatin1String("LIKE") || op == QLatin1String("NOT LIKE")) {
                QString escape;
                if (word("ESCAPE")) {
                    escape = take();
                    escape += unary().text();
                }
                // Only a single-quoted literal without ESCAPE can be an old-style pattern; a
                // parameter, a column or a pattern with "%" keeps LIKE and its escape clause. The
                // quoted literal is passed to jet_like as written.
                if (right.kind == Node::Literal && right.body.startsWith(u'\'') && escape.isEmpty() &&
                    isJetPattern(stringValue(Tok { Tok::Str, right.body, {} }))) {
                    Node n = call(left.lead, QStringLiteral("jet_like"), { left.body, right.body });
                    // NOT LIKE becomes "(NOT jet_like(x, 'p'))".
                    if (op != QLatin1String("LIKE"))
                        n.body = QStringLiteral("(NOT ") + n.body + u')';
                    left = n;
                } else {
                    left = { Node::Expr, left.lead, left.body + opLead + opText + right.text() + escape };
                }
                continue;
            }
            static const QSet<QString> comparisons = { "=", "==", "<>", "!=", "<", ">", "<=", ">=" };
            if (comparisons.contains(op)) {
                left = compare(left, opLead, op, right);
                continue;
            }
            // Each operator becomes a call on the two bodies, and grouping to the left nests them:
            // "a & b & c" gives jet_concat(jet_concat(a, b), c).
            if (op == QLatin1String("&"))
                left = call(left.lead, QStringLiteral("jet_concat"), { left.body, right.body });
            else if (op == QLatin1String("+"))
                left = call(left.lead, QStringLiteral("jet_add"), { left.body, right.body });
            else if (op == QLatin1String("MOD"))
                left = call(left.lead, QStringLiteral("jet_mod"), { left.body, right.body });
            else if (op == QLatin1String("\\"))
                left = call(left.lead, QStringLiteral("jet_intdiv"), { left.body, right.body });
            else if (op == QLatin1String("^"))
                left = call(left.lead, QStringLiteral("jet_pow"), { left.body, right.body });
            else
                left = { Node::Expr, left.lead, left.body + opLead + opText + right.text() };
        }
    }

    Node unary()
    {
        if (!at(0))
            return {};
        // NOT's operand is parsed above PNot, so "NOT a = b" covers the comparison but "NOT a AND
        // b" stops at AND.
        if (word("NOT")) {
            const QString l = lead();
            const QString w = tok().text;
            ++m_pos;
            const Node operand = expression(PNot);
            return { Node::Expr, l, w + operand.text() };
        }
        // A sign's operand is parsed at PUnary, so only ^ binds tighter: "-2 ^ 2" gives
        // "-jet_pow(2, 2)".
        if (punct('-') || punct('+') || punct('~')) {
            const QString l = lead();
            const QString sign = tok().text;
            ++m_pos;
            const Node operand = expression(PUnary);
            return { Node::Expr, l, sign + operand.text() };
        }
        // EXISTS takes the parenthesised subquery that follows as its operand.
        if (word("EXISTS")) {
            const QString l = lead();
            const QString w = tok().text;
            ++m_pos;
            const Node operand = primary();
            return { Node::Expr, l, w + operand.text() };
        }
        return primary();
    }

    QString argumentList(size_t close, QStringList &args)
    {
        // The tokens between the parentheses, as translated arguments.
        const size_t savedEnd = m_end;
        // Narrowed to the closing parenthesis so no argument runs past it. A leading DISTINCT, as
        // in COUNT(DISTINCT X), is returned apart from the list. Each argument is trimmed, so
        // callers rejoin them with ", ", and "()" gives an empty list.
        m_end = close;
        QString distinct;
        if (word("DISTINCT"))
            distinct = take() + u' ';
        while (m_pos < m_end) {
            const size_t before = m_pos;
            Node a = expression(0);
            QString text = a.text();
            if (m_pos == before)
                text = take();
            // Tokens the parser stopped at before the next comma are appended, as "AS TEXT" in
            // CAST(x AS TEXT).
            while (m_pos < m_end && !punct(','))
                text += take(); // what the parser left: passed on as it stands
            args << text.trimmed();
            if (punct(','))
                ++m_pos;
        }
        m_end = savedEnd;
        return distinct;
    }

    Node functionCall()
    {
        // Expects the cursor on the name with "(" as the next token. The cursor ends just past the
        // closing parenthesis.
        const QString l = lead();
        const QString name = tok().text;
        const QString upper = name.toUpper();
        const size_t open = m_pos + 1;
        const size_t close = matching(open);
        const QString openLead = m_t[open].lead;
        m_pos = open + 1;
        QStringList args;
        const QString distinct = argumentList(close, args);
        m_pos = close + 1;
        if (refusedFunctions().contains(upper))
            refuse(QStringLiteral("the function %1").arg(name));
        // IIf(c, a, b) becomes "(CASE WHEN c THEN a ELSE b END)"; any other count of arguments is
        // an error.
        if (upper == QLatin1String("IIF")) {
            if (args.size() != 3)
                throw EDatabaseError(Tr("IIf takes three arguments."));
            return { Node::Call, l,
                     QStringLiteral("(CASE WHEN ") + args[0] + QStringLiteral(" THEN ") + args[1] +
                         QStringLiteral(" ELSE ") + args[2] + QStringLiteral(" END)") };
        }
        if (upper == QLatin1String("DATE") && args.isEmpty())
            return { Node::Call, l, QStringLiteral("jet_date()") };
        if (upper == QLatin1String("DATE"))
            refuse(QStringLiteral("Date() with arguments (use DateValue or CDate)"));
        const auto it = functionNames().find(upper);
        // A mapped function loses the blanks before its "(" and any DISTINCT; its arguments are
        // passed as translated.
        if (it != functionNames().end())
            return { Node::Call, l, *it + u'(' + args.join(QStringLiteral(", ")) + u')' };
        // Any other function (COUNT, SUM, ABS, ...) or a column list after a
        // table name: as it stands.
        return { Node::Call, l, name + openLead + u'(' + distinct + args.join(QStringLiteral(", ")) + u')' };
    }

    // Called on "(". A SELECT right after it makes a subquery, translated by a nested sequence();
    // otherwise the contents are parsed as a comma list. One item gives a Group and several give
    // an Expr, such as the list after IN.
    Node group()
    {
        const QString l = lead();
        const size_t open = m_pos;
        const size_t close = matching(open);
        // The blanks before ")" are kept, so "( SELECT ... )" keeps its layout.
        const QString closeLead = m_t[close].lead;
        m_pos = open + 1;
        if (word("SELECT")) {
            const QString inner = sequence(close);
            m_pos = close + 1;
            return { Node::Subquery, l, u'(' + inner + closeLead + u')' };
        }
        QStringList args;
        const QString distinct = argumentList(close, args);
        m_pos = close + 1;
        const bool single = args.size() == 1;
        return { single ? Node::Group : Node::Expr, l,
                 u'(' + distinct + args.join(QStringLiteral(", ")) + closeLead + u')' };
    }

    // Copies CASE ... END, translating each expression between the WHEN, THEN and ELSE words.
    // Without END it runs to the end of the range.
    Node caseExpression()
    {
        const QString l = lead();
        QString body = tok().text;
        ++m_pos;
        while (at(0) && !word("END")) {
            if (word("WHEN") || word("THEN") || word("ELSE")) {
                body += take();
                continue;
            }
            const size_t before = m_pos;
            body += expression(0).text();
            if (m_pos == before)
                body += take();
        }
        if (word("END"))
            body += take();
        return { Node::Expr, l, body };
    }

    // Reads one operand without operators. For anything that cannot begin one, it returns a None
    // node and consumes nothing: a clause word other than ON, an operator word, or punctuation
    // other than "(" and "*".
    Node primary()
    {
        if (!at(0))
            return {};
        const Tok &t = tok();
        const QString l = lead();
        switch (t.type) {
        case Tok::Num:
            ++m_pos;
            return { Node::Literal, l, t.text };
        case Tok::Str:
            ++m_pos;
            return { Node::Literal, l, t.text };
        // A parameter is not a plain column, so ":X = 'a'" goes through jet_compare.
        case Tok::Param:
            ++m_pos;
            return { Node::Param, l, t.text };
        case Tok::Punct:
            if (punct('('))
                return group();
            if (punct('*')) {
                ++m_pos;
                return { Node::Star, l, t.text };
            }
            return {};
        case Tok::Word:
        case Tok::Name:
            break;
        default:
            return {};
        }
        // A bracketed name (Tok::Name) skips these checks, so it is always read as a name.
        if (t.type == Tok::Word) {
            const QString w = t.text.toUpper();
            // A word before "(" is a call unless it is a clause word other than Left, Right or
            // Asc; "VALUES (1, 2)" leaves VALUES to sequence().
            if (punct('(', 1) && (!isClauseWord(t) || isFunctionWord(t)))
                return functionCall();
            if (isClauseWord(t) && w != QLatin1String("ON"))
                return {};
            if (w == QLatin1String("NULL")) {
                ++m_pos;
                return { Node::Null, l, t.text };
            }
            // ON gets here only where an operand stands, so it becomes -1.
            if (w == QLatin1String("TRUE") || w == QLatin1String("YES") || w == QLatin1String("ON")) {
                ++m_pos;
                return { Node::Literal, l, QStringLiteral("-1") };
            }
            if (w == QLatin1String("FALSE") || w == QLatin1String("NO") || w == QLatin1String("OFF")) {
                ++m_pos;
                return { Node::Literal, l, QStringLiteral("0") };
            }
            if (w == QLatin1String("CASE"))
                return caseExpression();
            // Operator words end the operand, so expression() sees them as operators.
            if (w == QLatin1String("AND") || w == QLatin1String("OR") || w == QLatin1String("NOT") ||
                w == QLatin1String("LIKE") || w == QLatin1String("IN") || w == QLatin1String("IS") ||
                w == QLatin1String("BETWEEN") || w == QLatin1String("MOD"))
                return {};
        }
        // A name, maybe qualified: A.[YEAR], T.*
        QString body = t.text;
        ++m_pos;
        // Joins dotted parts while a word, a bracketed name or * follows the dot: "A.[YEAR]",
        // "T.*".
        while (punct('.') && (tok(1).type == Tok::Word || tok(1).type == Tok::Name || isPunct(tok(1), '*'))) {
            body += take();
            body += take();
        }
        return { Node::Column, l, body };
    }

    // Non-blank tokens with their leading blanks; m_tail holds the blanks after the last one.
    std::vector<PTok> m_t;
    QString m_tail;
    // The cursor and the end of the range being parsed. Lookahead through at(), tok() and lead()
    // stops at m_end.
    size_t m_pos = 0;
    size_t m_end = 0;
};

} // namespace

// Translates a tokenised SELECT, INSERT, UPDATE or DELETE into SQLite text. It throws
// EDatabaseError for refused constructs and unclosed parentheses.
QString translateQuery(const Toks &toks)
{
    return Translator(toks).run();
}

} // namespace catalog::sqltok
