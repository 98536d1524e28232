/*
 * Turns Pascal source into tokens and applies the preprocessor as it reads. A stack of Src entries
 * holds the main text and every included text; peekc and getc always read the top entry, and
 * reaching the end of an included text pops it so reading resumes after its {$I} directive. next()
 * loops: skipSpaceAndComments hands any {$...} or (*$...*) body to directive(), which changes the
 * conditional stack m_cond, the define set or the include stack, and tokens lexed while a branch
 * is off are dropped. Errors are thrown as LexError with the row, column and file index of the
 * text being read.
 */
#include "scripts/pascal/Lexer.h"

#include "scripts/pascal/NumText.h"

#include <cctype>
#include <cerrno>
#include <cmath>

namespace orvik::pascal {

namespace {
std::string lower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool identStart(int c)
{
    return std::isalpha(c) || c == '_';
}
bool identChar(int c)
{
    return std::isalnum(c) || c == '_';
}
// Deepest include nesting: directive() fails once the stack holds more than this many texts, so at
// most 16 includes sit on top of the main text.
constexpr int kMaxIncludeDepth = 16;
} // namespace

Lexer::Lexer(std::string source, std::set<std::string> defines, Resolver resolver)
    : m_defines(std::move(defines))
    , m_resolver(std::move(resolver))
{
    // Slot 0 stands for the main text, so each included file gets an index of 1 or more, matching
    // Token::file and LexError::file.
    m_fileNames.push_back({});
    m_stack.push_back(Src { std::move(source), 0, 1, 1, 0 });
    skipBom();
}

void Lexer::skipBom()
{
    Src &s = m_stack.back();
    if (s.text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        s.p = 3;
}

void Lexer::fail(int row, int col, const std::string &text) const
{
    throw LexError { row, col, m_stack.empty() ? 0 : m_stack.back().file, text };
}

bool Lexer::skipping() const
{
    // Any entry other than 1, at any nesting level, turns tokens off; an inner active branch
    // inside an outer skipped one still skips.
    for (uint8_t c : m_cond)
        if (c != 1)
            return true;
    return false;
}

int Lexer::peekc(size_t ahead) const
{
    const Src &s = m_stack.back();
    return s.p + ahead < s.text.size() ? static_cast<unsigned char>(s.text[s.p + ahead]) : -1;
}

int Lexer::getc()
{
    Src &s = m_stack.back();
    if (s.p >= s.text.size())
        return -1;
    int c = static_cast<unsigned char>(s.text[s.p++]);
    if (c == '\n') {
        ++s.row;
        s.col = 1;
    } else if ((c & 0xC0) != 0x80) { // columns count characters: UTF-8 continuation bytes add none
        ++s.col;
    }
    return c;
}

void Lexer::skipSpaceAndComments(bool &found, std::string &dir, int &drow, int &dcol)
{
    found = false;
    for (;;) {
        int c = peekc();
        if (c == -1)
            return;
        // The 0x1A byte is skipped exactly like whitespace.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0x1a) {
            getc();
            continue;
        }
        Src &s = m_stack.back();
        // The newline is left in place and is consumed by the whitespace branch on the next pass.
        if (c == '/' && peekc(1) == '/') {
            while (peekc() != -1 && peekc() != '\n')
                getc();
            continue;
        }
        bool brace = c == '{';
        bool paren = c == '(' && peekc(1) == '*';
        if (!brace && !paren)
            return;
        // The opener's position is kept for the unterminated-comment error and as the position of
        // a directive.
        int row = s.row, col = s.col;
        getc();
        if (paren)
            getc();
        // Only a '$' directly after the opener makes a directive, so "{ $X}" is a plain comment.
        bool isDir = peekc() == '$';
        std::string body;
        // Comments do not nest: the first closing brace, or "*)" for a paren comment, ends it.
        for (;;) {
            int d = getc();
            if (d == -1)
                fail(row, col, "Unterminated comment");
            if (brace && d == '}')
                break;
            if (paren && d == '*' && peekc() == ')') {
                getc();
                break;
            }
            if (isDir)
                body += char(d);
        }
        // Returning at once lets the caller apply the directive before more text is read, which is
        // what makes an include take effect right here.
        if (isDir) {
            found = true;
            dir = body.substr(1);
            drow = row;
            dcol = col;
            return;
        }
    }
}

void Lexer::directive(const std::string &text, int row, int col)
{
    size_t k = 0;
    while (k < text.size() && identChar(static_cast<unsigned char>(text[k])))
        ++k;
    std::string name = lower(text.substr(0, k));
    std::string arg = text.substr(k);
    size_t a = arg.find_first_not_of(" \t\r\n");
    arg = a == std::string::npos ? std::string() : arg.substr(a);
    size_t e = arg.find_last_not_of(" \t\r\n");
    arg = e == std::string::npos ? std::string() : arg.substr(0, e + 1);
    // The symbol is the first word of the argument, lower-cased; the defines given to the
    // constructor match only if they are lower case too.
    std::string sym = lower(arg.substr(0, arg.find_first_of(" \t")));

    if (name == "ifdef" || name == "ifndef") {
        bool on = m_defines.count(sym) > 0;
        // Inside a skipped region a new conditional gets 2, so its $ELSE cannot switch it on;
        // otherwise 1 when the test holds, else 0.
        m_cond.push_back(skipping() ? 2 : ((on == (name == "ifdef")) ? 1 : 0));
    } else if (name == "else") {
        if (m_cond.empty())
            fail(row, col, "$ELSE without $IFDEF");
        // 0 becomes 1 (the untaken branch starts), while 1 or 2 becomes 2, so a second $ELSE never
        // reopens a branch.
        m_cond.back() = m_cond.back() == 0 ? 1 : 2;
    } else if (name == "endif") {
        if (m_cond.empty())
            fail(row, col, "$ENDIF without $IFDEF");
        m_cond.pop_back();
    } else if (skipping()) {
        return;
    } else if (name == "define") {
        m_defines.insert(sym);
    } else if (name == "undef") {
        m_defines.erase(sym);
    } else if (name == "i" || name == "include") {
        if (arg.size() >= 2 && arg.front() == '\'' && arg.back() == '\'')
            arg = arg.substr(1, arg.size() - 2);
        if (arg.empty())
            fail(row, col, "Missing file name in include");
        if (int(m_stack.size()) > kMaxIncludeDepth)
            fail(row, col, "Includes nested too deeply");
        std::string content;
        // An empty resolver, or one that returns false, makes every include fail; on success the
        // resolver has filled content with the text.
        if (!m_resolver || !m_resolver(arg, content))
            fail(row, col, "Cannot open include file '" + arg + "'");
        // Each include appends a new name, even when the same file was included before.
        m_fileNames.push_back(arg);
        m_stack.push_back(Src { std::move(content), 0, 1, 1, int(m_fileNames.size() - 1) });
        skipBom();
    }
    // Other directives ($R, $H, $MODE ...) are accepted and ignored.
}

Token Lexer::next()
{
    for (;;) {
        bool found;
        std::string dir;
        int drow = 0, dcol = 0;
        skipSpaceAndComments(found, dir, drow, dcol);
        if (found) {
            directive(dir, drow, dcol);
            continue;
        }
        if (peekc() == -1) {
            // End of an included text: pop it and continue in the text that included it.
            if (m_stack.size() > 1) {
                m_stack.pop_back();
                continue;
            }
            Token t;
            t.row = m_stack.back().row;
            t.col = m_stack.back().col;
            // The open-conditional check runs only at the end of the main text, so a conditional
            // may open in one file and close in another.
            if (!m_cond.empty())
                fail(t.row, t.col, "Missing $ENDIF");
            return t;
        }
        // Skipped text is still tokenized, so it must lex without error; only the resulting token
        // is discarded.
        Token t = lexToken();
        if (!skipping())
            return t;
    }
}

Token Lexer::lexToken()
{
    Src &s = m_stack.back();
    Token t;
    t.row = s.row;
    t.col = s.col;
    t.file = s.file;
    int c = peekc();
    if (identStart(c)) {
        while (identChar(peekc()))
            t.orig += char(getc());
        t.kind = Tok::Ident;
        // text is the lower-cased form used for matching, while orig keeps the spelling as
        // written.
        t.text = lower(t.orig);
        return t;
    }
    if (std::isdigit(c) || c == '$') {
        std::string digits;
        if (c == '$') {
            getc();
            while (std::isxdigit(peekc()))
                digits += char(getc());
            // Up to 16 hex digits fit in 64 bits; the unsigned value is then cast, so
            // $FFFFFFFFFFFFFFFF gives -1.
            if (digits.empty() || digits.size() > 16)
                fail(t.row, t.col, "Invalid number");
            t.kind = Tok::Int;
            t.ival = int64_t(std::stoull(digits, nullptr, 16));
            return t;
        }
        while (std::isdigit(peekc()))
            digits += char(getc());
        bool real = false;
        // A dot counts only when a digit follows, so "1..5" lexes as 1, "..", 5.
        if (peekc() == '.' && std::isdigit(peekc(1))) {
            real = true;
            digits += char(getc());
            while (std::isdigit(peekc()))
                digits += char(getc());
        }
        // An exponent needs a digit after the optional sign: "2e" lexes as Int 2 followed by the
        // identifier e.
        if ((peekc() == 'e' || peekc() == 'E') &&
            (std::isdigit(peekc(1)) || ((peekc(1) == '+' || peekc(1) == '-') && std::isdigit(peekc(2))))) {
            real = true;
            digits += char(getc());
            digits += char(getc());
            while (std::isdigit(peekc()))
                digits += char(getc());
        }
        if (real) {
            t.kind = Tok::Real;
            t.fval = literalToFloat(digits);
        } else {
            t.kind = Tok::Int;
            errno = 0;
            unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
            // Integers beyond INT64_MAX become Real tokens, e.g. 9223372036854775808 yields a Real
            // near 9.22e18.
            if (errno == ERANGE || v > uint64_t(INT64_MAX)) {
                t.kind = Tok::Real;
                t.fval = literalToFloat(digits);
            } else {
                t.ival = int64_t(v);
            }
        }
        return t;
    }
    // A string literal is any run of quoted pieces and #codes with nothing between them:
    // #65'b'#$43 gives "AbC".
    if (c == '\'' || c == '#') {
        t.kind = Tok::Str;
        for (;;) {
            if (peekc() == '\'') {
                getc();
                for (;;) {
                    int d = getc();
                    if (d == -1 || d == '\n')
                        fail(t.row, t.col, "Unterminated string");
                    if (d == '\'') {
                        // A doubled quote inside a piece stands for one quote: 'it''s' gives it's.
                        if (peekc() == '\'') {
                            getc();
                            t.text += '\'';
                            continue;
                        }
                        break;
                    }
                    t.text += char(d);
                }
            } else if (peekc() == '#') {
                getc();
                int64_t v = 0;
                std::string digits;
                if (peekc() == '$') {
                    getc();
                    // At most 8 digits are read; any further digits are left in the input and end
                    // the literal.
                    while (std::isxdigit(peekc()) && digits.size() < 8)
                        digits += char(getc());
                    if (!digits.empty())
                        v = std::stoll(digits, nullptr, 16);
                } else {
                    while (std::isdigit(peekc()) && digits.size() < 8)
                        digits += char(getc());
                    if (!digits.empty())
                        v = std::stoll(digits);
                }
                if (digits.empty())
                    fail(t.row, t.col, "Invalid character code");
                // Only the low byte is kept: #256 gives byte 0 and #$141 gives 0x41.
                t.text += char(v & 0xff);
            } else {
                break;
            }
        }
        return t;
    }
    // Two-character symbols are tried before single ones so ":=" is not split into ':' and '='.
    static const char *two[] = { ":=", "<=", ">=", "<>", "..", "+=", "-=", "*=", "/=" };
    for (const char *op : two) {
        if (c == op[0] && peekc(1) == op[1]) {
            getc();
            getc();
            t.kind = Tok::Sym;
            t.text = op;
            return t;
        }
    }
    if (std::string_view("+-*/=<>()[].,;:^@").find(char(c)) != std::string_view::npos) {
        getc();
        t.kind = Tok::Sym;
        t.text = std::string(1, char(c));
        return t;
    }
    // The bad character is consumed before failing.
    getc();
    fail(t.row, t.col, std::string("Invalid character '") + char(c) + "'");
}

} // namespace orvik::pascal
