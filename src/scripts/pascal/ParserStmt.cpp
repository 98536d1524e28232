// Statements and expressions.
#include "scripts/pascal/Parser.h"

namespace orvik::pascal {

namespace {
// Limit on operators chained in one simpleExpr or term loop. Those loops are iterative, so this
// limits the length of the chain, not the recursion depth.
constexpr int kMaxTerms = 2000;
} // namespace

Node *Parser::block()
{
    // Reads BEGIN, a statement list and END, and returns the Block.
    expect("begin");
    Node *b = statementList("end");
    expect("end");
    return b;
}

Node *Parser::statementList(const char *end1, const char *end2)
{
    // Stops before either terminator without consuming it. In "a; end", the ';' is consumed and
    // the next pass stops, adding nothing. Two ';' in a row produce an Empty statement node.
    Node *b = node(NK::Block);
    for (;;) {
        if (m_tok.is(end1) || (end2 && m_tok.is(end2)))
            break;
        if (m_tok.kind == Tok::Eof)
            fail(std::string("'") + end1 + "' expected");
        b->kids.push_back(statement());
        if (m_tok.is(end1) || (end2 && m_tok.is(end2)))
            break;
        if (!accept(";")) {
            if (m_tok.kind == Tok::Eof)
                fail("'END' expected");
            fail("';' expected");
        }
    }
    return b;
}

Node *Parser::statement()
{
    // Guards recursion through nested statements.
    DepthGuard guard(*this);
    Token at = m_tok;
    // A leading integer must start a numeric label "10: stmt". The label keeps its digits as text,
    // and goto stores numeric targets the same way.
    if (m_tok.kind == Tok::Int) {
        advance();
        expect(":");
        Node *l = node(NK::Label, at);
        l->s = std::to_string(at.ival);
        l->kids.push_back(statement());
        return l;
    }
    if (m_tok.is("begin"))
        return block();
    if (accept("if")) {
        Node *n = node(NK::If, at);
        n->kids.push_back(expr());
        expect("then");
        // Kids are the condition, the then-branch and an optional else-branch. In "if c then else
        // s", an Empty node fills the then-branch.
        n->kids.push_back(m_tok.is("else") ? node(NK::Empty) : statement());
        if (accept("else"))
            n->kids.push_back(statement());
        return n;
    }
    if (accept("while")) {
        Node *n = node(NK::While, at);
        n->kids.push_back(expr());
        expect("do");
        n->kids.push_back(statement());
        return n;
    }
    if (accept("repeat")) {
        Node *n = node(NK::Repeat, at);
        // Kids are the body Block and the condition.
        n->kids.push_back(statementList("until"));
        expect("until");
        n->kids.push_back(expr());
        return n;
    }
    if (accept("for"))
        return forStmt();
    if (accept("case"))
        return caseStmt();
    if (accept("try"))
        return tryStmt();
    if (accept("with"))
        return withStmt();
    if (accept("raise")) {
        Node *n = node(NK::Raise, at);
        // Without an operand, raise produces a Raise node with no kids.
        if (!m_tok.is(";") && !m_tok.is("end") && !m_tok.is("else") && !m_tok.is("until") &&
            !m_tok.is("except") && !m_tok.is("finally"))
            n->kids.push_back(expr());
        return n;
    }
    if (accept("goto")) {
        Node *n = node(NK::Goto, at);
        if (m_tok.kind == Tok::Int) {
            n->s = std::to_string(m_tok.ival);
            advance();
        } else {
            n->s = ident();
        }
        return n;
    }
    // These tokens mean an empty statement, and nothing is consumed.
    if (m_tok.is(";") || m_tok.is("end") || m_tok.is("until") || m_tok.is("else") || m_tok.is("except") ||
        m_tok.is("finally"))
        return node(NK::Empty);
    // break and continue are statements only when no symbol of that name is visible; otherwise
    // they are read as expressions. exit follows the same rule and may take a parenthesised value.
    if (atIdent() && (m_tok.text == "break" || m_tok.text == "continue")) {
        const Symbol *s = m_scope->find(m_tok.text);
        if (!s) {
            Node *n = node(m_tok.text == "break" ? NK::Break : NK::Continue);
            advance();
            return n;
        }
    }
    if (atIdent() && m_tok.text == "exit" && !m_scope->find("exit")) {
        Node *n = node(NK::Exit);
        advance();
        if (accept("(")) {
            if (!m_tok.is(")"))
                n->kids.push_back(expr());
            expect(")");
        }
        return n;
    }
    // Everything else starts with an expression; a plain Name followed by ':' is an identifier
    // label.
    Node *lhs = expr();
    if (lhs->k == NK::Name && m_tok.is(":")) {
        advance();
        Node *l = node(NK::Label, at);
        l->s = lhs->s;
        l->kids.push_back(statement());
        return l;
    }
    // A compound assignment becomes a plain one: "x += 1" gives Assign(x, Binary "+"(x, 1)), with
    // the same lhs node used twice.
    for (const char *op : { ":=", "+=", "-=", "*=", "/=" }) {
        if (m_tok.is(op)) {
            Token opTok = m_tok;
            advance();
            Node *rhs = expr();
            if (op[0] != ':') {
                Node *bin = node(NK::Binary, opTok);
                bin->s = std::string(1, op[0]);
                bin->kids = { lhs, rhs };
                rhs = bin;
            }
            Node *n = node(NK::Assign, opTok);
            n->kids = { lhs, rhs };
            return n;
        }
    }
    if (m_tok.is("="))
        fail("':=' expected");
    // Anything else, such as a call, becomes an expression statement.
    Node *n = node(NK::ExprStmt, at);
    n->kids.push_back(lhs);
    return n;
}

Node *Parser::forStmt()
{
    // Positioned at the FOR token. Kids are the variable Name, the start, the end and the body; i
    // is set to 1 for downto.
    Node *n = node(NK::For, m_prev);
    Node *var = node(NK::Name);
    var->s = ident();
    expect(":=");
    Node *from = expr();
    if (accept("downto"))
        n->i = 1;
    else
        expect("to");
    Node *to = expr();
    expect("do");
    n->kids = { var, from, to, statement() };
    return n;
}

Node *Parser::caseStmt()
{
    // Each arm's kids are its statement first, followed by its labels (values or Range nodes).
    // Arms are separated by ';', and a ';' before ELSE or END is accepted.
    Node *n = node(NK::Case, m_prev);
    n->kids.push_back(expr());
    expect("of");
    while (!m_tok.is("else") && !m_tok.is("end")) {
        Node *arm = node(NK::CaseArm);
        do {
            Node *a = expr();
            if (accept("..")) {
                Node *r = node(NK::Range);
                r->kids = { a, expr() };
                a = r;
            }
            arm->kids.push_back(a);
        } while (accept(","));
        expect(":");
        Node *body = statement();
        arm->kids.insert(arm->kids.begin(), body); // kid 0: the statement
        n->kids.push_back(arm);
        if (!accept(";"))
            break;
    }
    // The else (or otherwise) arm has i = 1 and a single kid, a statement list closed by END.
    if (accept("else") || accept("otherwise")) {
        Node *e = statementList("end");
        Node *arm = node(NK::CaseArm);
        arm->i = 1; // else arm
        arm->kids.push_back(e);
        n->kids.push_back(arm);
    }
    expect("end");
    return n;
}

Node *Parser::tryStmt()
{
    Token at = m_prev;
    // The body runs up to EXCEPT or FINALLY. A finally statement has two kids, the body and the
    // finally list.
    Node *body = statementList("except", "finally");
    if (accept("finally")) {
        Node *n = node(NK::TryFinally, at);
        n->kids = { body, statementList("end") };
        expect("end");
        return n;
    }
    expect("except");
    // Kids are the body, then either a Block of OnHandler nodes or a plain statement list. An else
    // part, when present, is the last kid of that Block.
    Node *n = node(NK::TryExcept, at);
    n->kids.push_back(body);
    if (m_tok.is("on")) {
        // on [E:] Exception do statement; ... [else statements]
        Node *handlers = node(NK::Block);
        while (accept("on")) {
            // s holds the variable name in the "E: Class" form. The class Name is created again
            // after ':', so its position is the class name. Kids are the statement and then the
            // class Name.
            Node *h = node(NK::OnHandler, m_prev);
            Node *cls = node(NK::Name);
            std::string shown;
            std::string first = ident(&shown);
            if (accept(":")) {
                h->s = first;
                cls = node(NK::Name);
                first = ident(&shown);
            }
            cls->s = first;
            cls->orig = shown;
            expect("do");
            h->kids.push_back(statement());
            h->kids.push_back(cls); // the exception class the handler takes
            handlers->kids.push_back(h);
            if (!accept(";"))
                break;
        }
        if (accept("else"))
            handlers->kids.push_back(statementList("end"));
        n->kids.push_back(handlers);
    } else {
        n->kids.push_back(statementList("end"));
    }
    expect("end");
    return n;
}

Node *Parser::withStmt()
{
    // Kids are the body statement first, then each with-expression in order.
    Node *n = node(NK::With, m_prev);
    do {
        n->kids.push_back(expr());
    } while (accept(","));
    expect("do");
    n->kids.insert(n->kids.begin(), statement());
    return n;
}

// ---- expressions ----

Node *Parser::expr()
{
    // Allows at most one relational operator (including in and is) between two simple expressions,
    // so "a = b = c" leaves the second '=' unparsed. Precedence runs from this level through
    // additive operators and multiplicative ones down to factor.
    DepthGuard guard(*this);
    Node *l = simpleExpr();
    for (const char *op : { "=", "<>", "<", ">", "<=", ">=", "in", "is" }) {
        if (m_tok.is(op)) {
            Node *n = node(NK::Binary);
            n->s = op;
            advance();
            n->kids = { l, simpleExpr() };
            return n;
        }
    }
    return l;
}

Node *Parser::simpleExpr()
{
    Node *l;
    // A leading sign covers only the first term, which includes its multiplicative operators:
    // "-a*b" is Unary(-, a*b), and "-a+b" is (-a)+b. Operators associate to the left, so a-b-c is
    // (a-b)-c.
    if (m_tok.is("-") || m_tok.is("+")) {
        Node *u = node(NK::Unary);
        u->s = m_tok.text;
        advance();
        u->kids.push_back(term());
        l = u;
    } else {
        l = term();
    }
    for (int terms = 0;; ++terms) {
        if (!(m_tok.is("+") || m_tok.is("-") || m_tok.is("or") || m_tok.is("xor")))
            return l;
        if (terms > kMaxTerms)
            fail("Expression too complex");
        Node *n = node(NK::Binary);
        n->s = m_tok.text;
        advance();
        n->kids = { l, term() };
        l = n;
    }
}

Node *Parser::term()
{
    // Left-associative, like simpleExpr: a*b/c is (a*b)/c.
    Node *l = factor();
    for (int factors = 0;; ++factors) {
        if (factors > kMaxTerms)
            fail("Expression too complex");
        if (!(m_tok.is("*") || m_tok.is("/") || m_tok.is("div") || m_tok.is("mod") || m_tok.is("and") ||
              m_tok.is("shl") || m_tok.is("shr") || m_tok.is("as")))
            return l;
        Node *n = node(NK::Binary);
        n->s = m_tok.text;
        advance();
        n->kids = { l, factor() };
        l = n;
    }
}

Node *Parser::factor()
{
    // Guards recursion through parentheses, not and unary signs.
    DepthGuard guard(*this);
    Token t = m_tok;
    switch (t.kind) {
    // Integer and string literals may take postfix parts, e.g. 'abc'[1]; a real literal cannot.
    case Tok::Int: {
        advance();
        Node *n = node(NK::IntLit, t);
        n->i = t.ival;
        return designator(n);
    }
    case Tok::Real: {
        advance();
        Node *n = node(NK::RealLit, t);
        n->f = t.fval;
        return n;
    }
    case Tok::Str: {
        advance();
        Node *n = node(NK::StrLit, t);
        n->s = t.text;
        return designator(n);
    }
    case Tok::Eof:
        fail("Unexpected end of file");
    default:
        break;
    }
    if (accept("not")) {
        Node *n = node(NK::Unary, t);
        n->s = "not";
        n->kids.push_back(factor());
        return n;
    }
    // Signs nested inside a factor, as in "a * -b".
    if (m_tok.is("-") || m_tok.is("+")) {
        advance();
        Node *n = node(NK::Unary, t);
        n->s = t.text;
        n->kids.push_back(factor());
        return n;
    }
    if (accept("nil"))
        return node(NK::NilLit, t);
    if (accept("(")) {
        Node *e = expr();
        expect(")");
        return designator(e);
    }
    if (accept("[")) {
        Node *n = node(NK::SetCons, t);
        if (!m_tok.is("]")) {
            do {
                Node *a = expr();
                if (accept("..")) {
                    Node *r = node(NK::Range);
                    r->kids = { a, expr() };
                    a = r;
                }
                n->kids.push_back(a);
            } while (accept(","));
        }
        expect("]");
        return n;
    }
    if (accept("@")) {
        Node *n = node(NK::AddrOf, t);
        n->s = ident();
        return n;
    }
    // A Name node "string" is produced so that string(x) parses as a call.
    if (m_tok.is("string")) { // string(x) cast
        advance();
        Node *n = node(NK::Name, t);
        n->s = "string";
        return designator(n);
    }
    if (!atIdent())
        fail(m_tok.kind == Tok::Sym || m_tok.kind == Tok::Ident
                 ? "Syntax error: unexpected '" + m_tok.text + "'"
                 : "Syntax error");
    Node *n = node(NK::Name, t);
    n->s = ident(&n->orig);
    return designator(n);
}

Node *Parser::designator(Node *base)
{
    // Postfix parts are read in a loop, capped at kMaxParserDepth.
    for (int parts = 0;; ++parts) {
        if (parts > kMaxParserDepth)
            fail("Nesting too deep");
        Token t = m_tok;
        if (accept(".")) {
            Node *n = node(NK::Field, t);
            // Only the token kind is checked, so a reserved word is accepted as a field name.
            if (m_tok.kind != Tok::Ident)
                fail("Identifier expected");
            n->s = m_tok.text;
            n->orig = m_tok.orig;
            advance();
            n->kids.push_back(base);
            base = n;
        } else if (accept("[")) {
            // Each index becomes its own node: a[i, j] gives Index(Index(a, i), j).
            do {
                Node *n = m_pool.make(NK::Index, base->row, base->col, base->file);
                n->kids = { base, expr() };
                base = n;
            } while (accept(","));
            expect("]");
        } else if (accept("(")) {
            Node *n = m_pool.make(NK::Call, base->row, base->col, base->file);
            n->kids.push_back(base);
            if (!m_tok.is(")")) {
                do {
                    Node *a = expr();
                    // For X:Width:Decimals, the Width node's kids are the value and up to two more
                    // expressions.
                    if (m_tok.is(":")) { // Str(X:Width:Decimals, S)
                        Node *w = m_pool.make(NK::Width, a->row, a->col, a->file);
                        w->kids.push_back(a);
                        while (accept(":") && w->kids.size() < 3)
                            w->kids.push_back(expr());
                        a = w;
                    }
                    n->kids.push_back(a);
                } while (accept(","));
            }
            expect(")");
            base = n;
        } else if (accept("^")) {
            Node *n = node(NK::Deref, t);
            n->kids.push_back(base);
            base = n;
        } else {
            return base;
        }
    }
}

} // namespace orvik::pascal
