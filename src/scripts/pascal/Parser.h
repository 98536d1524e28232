#pragma once
// Recursive-descent parser: declarations go straight into scopes and the
// program; routine bodies become trees compiled later.

#include "scripts/pascal/Ast.h"
#include "scripts/pascal/Bytecode.h"
#include "scripts/pascal/Lexer.h"
#include "scripts/pascal/Registry.h"

#include <memory>

namespace orvik::pascal {

struct CompileError
{
    int row, col, file;
    std::string text;
};

struct RoutineSrc
{
    int index = 0;
    std::unique_ptr<Scope> scope;
    Node *body = nullptr;
    std::vector<Node *> inits; // initialised variables, as assignments
    std::vector<std::pair<int, TypeP>> allocs; // local records and static arrays
    int nextSlot = 0;
    int row = 0, col = 0;
};

struct ParsedUnit
{
    std::unique_ptr<Scope> globals;
    std::vector<std::unique_ptr<RoutineSrc>> routines; // aligned with Program::routines
};

struct ConstVal
{
    TypeP type = nullptr;
    Value v {};
    std::string s;
};

class Parser
{
public:
    Parser(Lexer &lexer, Registry &reg, Program *prog, NodePool &pool);
    void parseFile(ParsedUnit &out);
    void parseHeading(Signature &sig); // registration texts
    TypeP parseTypeText(const std::string &name);
    // Folds a constant expression; false when it is not constant.
    static bool fold(const Node *n, const Scope &scope, const Registry &reg, ConstVal &out, std::string &err);

private:
    Lexer &m_lex;
    Registry &m_reg;
    Program *m_prog;
    NodePool &m_pool;
    Token m_tok;
    Token m_prev;
    Scope *m_scope = nullptr;
    ParsedUnit *m_unit = nullptr;
    bool m_inRoutine = false;
    int m_depth = 0; // nesting of statements and expressions
    // Deeply nested text would exhaust the stack of the recursive parser and compiler.
    static constexpr int kMaxParserDepth = 200;
    struct DepthGuard
    {
        Parser &p;
        explicit DepthGuard(Parser &parser)
            : p(parser)
        {
            if (++p.m_depth > kMaxParserDepth)
                p.fail("Nesting too deep");
        }
        ~DepthGuard() { --p.m_depth; }
    };
    bool m_interface = false; // headings in a unit's interface need no body

    void advance();
    bool accept(const char *s);
    void expect(const char *s);
    std::string ident(std::string *display = nullptr);
    bool atIdent() const;
    [[noreturn]] void fail(const std::string &text) const;
    [[noreturn]] void failAt(const Node *n, const std::string &text) const;
    Type *newType(TK k, const std::string &name = {});

    void declarations(RoutineSrc &r, bool global);
    void constSection(RoutineSrc &r, bool global);
    void typeSection();
    void structuredInit(RoutineSrc &r, Node *target, TypeP t);
    void varSection(RoutineSrc &r, bool global);
    void routineDecl(bool isFunction);
    void params(Signature &sig);
    int addVar(RoutineSrc &r, bool global, const std::string &name, const std::string &display, TypeP t,
               int row = 0, int col = 0);

    TypeP typeSpec(const std::string &name = {});
    TypeP typeName();
    ConstVal constExpr();

    Node *block();
    Node *statement();
    Node *statementList(const char *end1, const char *end2 = nullptr);
    Node *forStmt();
    Node *caseStmt();
    Node *tryStmt();
    Node *withStmt();

public:
    Node *expr();

private:
    Node *simpleExpr();
    Node *term();
    Node *factor();
    Node *designator(Node *base);
    Node *node(NK k);
    Node *node(NK k, const Token &t);
};

} // namespace orvik::pascal
