#pragma once
// Tokenizer with the preprocessor built in: conditional directives skip
// tokens, {$I name} pushes the included text, and every token keeps the row
// and column of the file it came from.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace orvik::pascal {

enum class Tok : uint8_t { Eof, Ident, Int, Real, Str, Sym };

struct Token
{
    Tok kind = Tok::Eof;
    std::string text; // identifiers: lower case; symbols: the symbol; strings: the bytes
    std::string orig; // identifiers as written
    int64_t ival = 0;
    double fval = 0;
    int row = 1, col = 1;
    int file = 0; // 0: main text, else index into Lexer::files()
    bool is(const char *s) const { return (kind == Tok::Sym || kind == Tok::Ident) && text == s; }
};

struct LexError
{
    int row, col, file;
    std::string text;
};

class Lexer
{
public:
    using Resolver = std::function<bool(const std::string &, std::string &)>;
    Lexer(std::string source, std::set<std::string> defines, Resolver resolver);
    Token next(); // throws LexError
    const std::vector<std::string> &files() const { return m_fileNames; }

private:
    struct Src
    {
        std::string text;
        size_t p = 0;
        int row = 1, col = 1;
        int file = 0;
    };
    std::vector<Src> m_stack;
    std::vector<std::string> m_fileNames;
    std::set<std::string> m_defines;
    Resolver m_resolver;
    std::vector<uint8_t> m_cond; // per open $IF: 1 active, 0 skipping, 2 done (else branch skipped)

    bool skipping() const;
    void skipBom(); // a UTF-8 byte order mark at the start of a text
    int peekc(size_t ahead = 0) const;
    int getc();
    void skipSpaceAndComments(bool &directiveFound, std::string &directive, int &drow, int &dcol);
    void directive(const std::string &text, int row, int col);
    Token lexToken();
    [[noreturn]] void fail(int row, int col, const std::string &text) const;
};

} // namespace orvik::pascal
