/*
 * Parses a script or unit into the registry-backed scopes and the Program, and keeps routine
 * bodies as node trees in ParsedUnit for later compilation. parseFile creates the unit's global
 * scope under the registry scope and reserves routine 0 as "Main", which holds host variables and
 * the main body. It then loops over uses, interface, implementation and declaration sections until
 * nothing more is consumed. declarations hands each section to the const, type, var or routine
 * parser, and every variable goes through addVar, which assigns its slot. routineDecl links
 * forward bodies and overloads by index, keeps m_prog->routines and m_unit->routines aligned, and
 * swaps m_scope for the routine's own scope while it parses the body.
 */
#include "scripts/pascal/Parser.h"

#include <algorithm>

namespace orvik::pascal {

namespace {
// Words that atIdent refuses as identifiers, compared by exact equality with Token::text. Words
// such as string, out, forward, overload, otherwise, on, break and exit are absent, so they stay
// identifiers and are recognised by their text where the grammar expects them.
const char *const kReserved[] = { "and",
                                  "array",
                                  "as",
                                  "begin",
                                  "case",
                                  "const",
                                  "div",
                                  "do",
                                  "downto",
                                  "else",
                                  "end",
                                  "except",
                                  "finally",
                                  "for",
                                  "function",
                                  "goto",
                                  "if",
                                  "implementation",
                                  "in",
                                  "interface",
                                  "is",
                                  "label",
                                  "mod",
                                  "nil",
                                  "not",
                                  "of",
                                  "or",
                                  "procedure",
                                  "program",
                                  "record",
                                  "repeat",
                                  "set",
                                  "shl",
                                  "shr",
                                  "then",
                                  "to",
                                  "try",
                                  "type",
                                  "unit",
                                  "until",
                                  "uses",
                                  "var",
                                  "while",
                                  "with",
                                  "xor",
                                  "raise",
                                  "initialization",
                                  "finalization",
                                  "packed",
                                  "class" };
// Linear scan over kReserved, run on every atIdent call.
bool reserved(const std::string &s)
{
    return std::find_if(std::begin(kReserved), std::end(kReserved), [&](const char *r) { return s == r; }) !=
        std::end(kReserved);
}
} // namespace

Parser::Parser(Lexer &lexer, Registry &reg, Program *prog, NodePool &pool)
    : m_lex(lexer)
    , m_reg(reg)
    , m_prog(prog)
    , m_pool(pool)
{
    // The parser starts in the registry's scope, so parseHeading and parseTypeText, which never
    // call parseFile, resolve names there.
    m_scope = &reg.scope;
    try {
        // Reads the first token so every method can rely on m_tok; a lexing failure here becomes a
        // CompileError, the same as later ones.
        advance();
    } catch (const LexError &e) {
        throw CompileError { e.row, e.col, e.file, e.text };
    }
}

void Parser::advance()
{
    // m_prev keeps the token just consumed; it gives the position for errors reported after an
    // ident or accept (unknown unit, unknown type) and for the statement nodes built once their
    // keyword is consumed.
    m_prev = m_tok;
    try {
        m_tok = m_lex.next();
    } catch (const LexError &e) {
        throw CompileError { e.row, e.col, e.file, e.text };
    }
}

bool Parser::accept(const char *s)
{
    // Consumes the token only on a match; on false the position is unchanged, so callers can try
    // alternatives in turn.
    if (m_tok.is(s)) {
        advance();
        return true;
    }
    return false;
}

void Parser::expect(const char *s)
{
    if (!accept(s)) {
        // The message shows the word in upper case, e.g. expect("end") reports "'END' expected".
        std::string up = s;
        std::transform(up.begin(), up.end(), up.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        fail("'" + up + "' expected");
    }
}

bool Parser::atIdent() const
{
    // Words such as "string" or "break" pass this test; their callers handle them.
    return m_tok.kind == Tok::Ident && !reserved(m_tok.text);
}

std::string Parser::ident(std::string *display)
{
    // Fails without consuming anything. Returns text, the name used for scope lookups, and when
    // asked stores orig, the spelling used in messages and debug info.
    if (!atIdent())
        fail("Identifier expected");
    std::string s = m_tok.text;
    if (display)
        *display = m_tok.orig;
    advance();
    return s;
}

void Parser::fail(const std::string &text) const
{
    // Reports at the current token; failAt reports at a node and is used after an expression has
    // been parsed, when the current token has moved past it.
    throw CompileError { m_tok.row, m_tok.col, m_tok.file, text };
}
void Parser::failAt(const Node *n, const std::string &text) const
{
    throw CompileError { n->row, n->col, n->file, text };
}

Type *Parser::newType(TK k, const std::string &name)
{
    // Without a Program the type belongs to the registry; otherwise the program owns it through a
    // unique_ptr, so the returned pointer stays valid as more types are added.
    if (!m_prog)
        return m_reg.newType(k, name);
    m_prog->types.push_back(std::make_unique<Type>());
    Type *t = m_prog->types.back().get();
    t->kind = k;
    t->name = name;
    return t;
}

Node *Parser::node(NK k)
{
    // Takes its position from the current token; the overload below takes it from a saved token
    // when the node's first token is already consumed.
    return m_pool.make(k, m_tok.row, m_tok.col, m_tok.file);
}
Node *Parser::node(NK k, const Token &t)
{
    return m_pool.make(k, t.row, t.col, t.file);
}

void Parser::parseFile(ParsedUnit &out)
{
    // Requires a Program and expects its routine list to be empty, since the Routine pushed here
    // is addressed as routines[0], "Main". The RoutineSrc at out.routines[0] keeps the default
    // index 0 and so matches it.
    m_unit = &out;
    // Lookups in the unit's globals fall back to the registry scope.
    out.globals = std::make_unique<Scope>(&m_reg.scope);
    m_scope = out.globals.get();
    auto main = std::make_unique<RoutineSrc>();
    m_prog->routines.push_back(std::make_unique<Routine>());
    m_prog->routines[0]->name = "Main";
    // Host variables become the first globals of the unit scope, so a script that declares one of
    // these names fails with a duplicate identifier.
    for (auto &[name, type] : m_reg.hostVars)
        addVar(*main, true, name, name, type);
    RoutineSrc &m = *main;
    out.routines.push_back(std::move(main));

    // The program name and any parenthesised list after it are skipped token by token; reaching
    // end of file inside the list fails.
    if (accept("program")) {
        ident();
        if (accept("(")) {
            while (!accept(")")) {
                if (m_tok.kind == Tok::Eof)
                    fail("')' expected");
                advance();
            }
        }
        expect(";");
    } else if (accept("unit")) {
        ident();
        expect(";");
    }
    // Sections may repeat and come in any order. Each pass handles one uses clause, one interface
    // or implementation marker, or one run of declarations.
    for (;;) {
        if (accept("uses")) {
            do {
                std::string name = ident();
                // When a resolver is set, it decides whether a unit name is known; without one,
                // any name is accepted.
                if (m_reg.unitResolver && !m_reg.unitResolver(name))
                    throw CompileError { m_prev.row, m_prev.col, m_prev.file,
                                         "Unknown unit '" + m_prev.orig + "'" };
            } while (accept(","));
            expect(";");
            continue;
        }
        if (accept("interface")) {
            m_interface = true;
            continue;
        }
        if (accept("implementation")) {
            m_interface = false;
            continue;
        }
        // A position key that detects progress: if declarations consumed nothing, the key is
        // unchanged and the loop stops at the main body. For example, row 3 column 7 gives 300007.
        size_t before = m_tok.row * 100000 + m_tok.col;
        declarations(m, true);
        if (size_t(m_tok.row * 100000 + m_tok.col) == before)
            break;
    }
    m.row = m_tok.row;
    m.col = m_tok.col;
    // The main body is a begin block, an initialization section closed by END, or a bare END that
    // yields an empty Block.
    if (m_tok.is("begin")) {
        m.body = block();
    } else if (accept("initialization")) {
        m.body = statementList("end");
        expect("end");
    } else {
        Node *b = node(NK::Block);
        expect("end");
        m.body = b;
    }
    // The final '.' must be the current token, but it is not consumed.
    if (!m_tok.is("."))
        fail("'.' expected");
}

void Parser::declarations(RoutineSrc &r, bool global)
{
    // Loops until a token opens no section. Labels, whether integers or identifiers, are read and
    // then dropped. The global flag is passed on, so typed constants and variables land in global
    // or local storage.
    for (;;) {
        if (accept("const")) {
            constSection(r, global);
        } else if (accept("type")) {
            typeSection();
        } else if (accept("var")) {
            varSection(r, global);
        } else if (accept("label")) {
            do {
                if (m_tok.kind == Tok::Int)
                    advance();
                else
                    ident();
            } while (accept(","));
            expect(";");
        } else if (m_tok.is("procedure") || m_tok.is("function")) {
            bool fn = m_tok.is("function");
            advance();
            routineDecl(fn);
        } else {
            return;
        }
    }
}

int Parser::addVar(RoutineSrc &r, bool global, const std::string &name, const std::string &display, TypeP t,
                   int row, int col)
{
    // The duplicate check covers only the current scope, so a local may shadow an outer or global
    // name.
    if (m_scope->findLocal(name))
        fail("Duplicate identifier '" + display + "'");
    Symbol s;
    s.kind = SymKind::Var;
    s.type = t;
    s.global = global;
    s.display = display;
    s.row = row;
    s.col = col;
    // Records and static arrays are queued under their index (globalInits or r.allocs) so that
    // storage can be made for them.
    bool needsAlloc = t->kind == TK::Record || t->kind == TK::SArray;
    if (global) {
        // A global takes the next program-wide index; a local takes the next slot of r, and its
        // debug entry goes on Routine r.index. The index is returned.
        s.index = m_prog->globalCount++;
        m_prog->globals.push_back(DebugVar { display, t, s.index, false });
        m_prog->globalTypes.push_back(t);
        if (needsAlloc)
            m_prog->globalInits.push_back({ s.index, t });
    } else {
        s.index = r.nextSlot++;
        m_prog->routines[r.index]->vars.push_back(DebugVar { display, t, s.index, false });
        if (needsAlloc)
            r.allocs.push_back({ s.index, t });
    }
    m_scope->add(name, s);
    return s.index;
}

void Parser::constSection(RoutineSrc &r, bool global)
{
    while (atIdent()) {
        Token at = m_tok;
        std::string display;
        std::string name = ident(&display);
        // A typed constant "Name: T = value" is stored as an initialised variable: addVar creates
        // it, and structuredInit queues its assignments.
        if (accept(":")) {
            TypeP t = typeSpec();
            expect("=");
            addVar(r, global, name, display, t, at.row, at.col);
            Node *target = node(NK::Name, at);
            target->s = name;
            structuredInit(r, target, t);
        } else {
            expect("=");
            // For an untyped constant the duplicate check comes only after '='; typed constants
            // are checked inside addVar.
            if (m_scope->findLocal(name))
                fail("Duplicate identifier '" + display + "'");
            Symbol s;
            s.kind = SymKind::Const;
            s.display = display;
            // A set constant keeps its node and takes the void type; any other untyped constant is
            // folded now, and its type, value and string are stored on the symbol.
            if (m_tok.is("[")) {
                // A set constant, characters included: kept as written, expanded where used.
                s.setNode = expr();
                s.type = m_reg.tVoid;
            } else {
                ConstVal cv = constExpr();
                s.type = cv.type;
                s.cval = cv.v;
                s.sval = cv.s;
            }
            m_scope->add(name, s);
        }
        expect(";");
    }
}

// An initial value: an expression, "(a, b, c)" for a static array, or
// "(Field: value; ...)" for a record; each part becomes an assignment.
void Parser::structuredInit(RoutineSrc &r, Node *target, TypeP t)
{
    // Each nested aggregate level counts toward kMaxParserDepth.
    DepthGuard guard(*this);
    if (t->kind == TK::SArray && m_tok.is("(")) {
        advance();
        // One value for each index from lo to hi, separated by commas. For array[1..3], "(a, b,
        // c)" yields assignments to target[1], target[2] and target[3]; too few or too many values
        // fail at expect. Every element's Index node shares the same target node as its kid.
        for (int64_t k = t->lo; k <= t->hi; ++k) {
            Node *idx = node(NK::IntLit);
            idx->i = k;
            Node *elem = m_pool.make(NK::Index, target->row, target->col, target->file);
            elem->kids = { target, idx };
            structuredInit(r, elem, t->elem);
            if (k < t->hi)
                expect(",");
        }
        expect(")");
        return;
    }
    // Fields may come in any order and may be left out. Each named field gets a Field node on the
    // target and recurses with its own type. A ';' just before ')' is accepted, because the loop
    // stops when no identifier follows.
    if (t->kind == TK::Record && m_tok.is("(")) {
        advance();
        while (atIdent()) {
            Token ft = m_tok;
            std::string field = ident();
            int f = t->fieldIndex(field);
            if (f < 0)
                throw CompileError { ft.row, ft.col, ft.file, "Unknown field '" + ft.orig + "'" };
            expect(":");
            Node *fn = m_pool.make(NK::Field, target->row, target->col, target->file);
            fn->s = field;
            fn->kids = { target };
            structuredInit(r, fn, t->fields[size_t(f)].type);
            if (!accept(";"))
                break;
        }
        expect(")");
        return;
    }
    // Any other type, or an aggregate that does not start with '(', becomes one Assign. It is
    // appended to r.inits, so initialisations keep their source order.
    Node *as = m_pool.make(NK::Assign, target->row, target->col, target->file);
    as->kids = { target, expr() };
    r.inits.push_back(as);
}

void Parser::typeSection()
{
    while (atIdent()) {
        std::string display;
        std::string name = ident(&display);
        expect("=");
        // The type is parsed before the symbol is added, so inside its own definition the name
        // resolves only to an outer symbol, if one exists. The display name becomes the new type's
        // name.
        TypeP t = typeSpec(display);
        if (m_scope->findLocal(name))
            fail("Duplicate identifier '" + display + "'");
        Symbol s;
        s.kind = SymKind::Type;
        s.type = t;
        s.display = display;
        m_scope->add(name, s);
        expect(";");
    }
}

void Parser::varSection(RoutineSrc &r, bool global)
{
    while (atIdent()) {
        std::vector<std::pair<std::string, std::string>> names;
        std::vector<Token> at;
        Token first = m_tok;
        do {
            std::string display;
            // Each name is checked before it is consumed, so the error points at it; addVar checks
            // again.
            if (atIdent() && m_scope->findLocal(m_tok.text))
                fail("Duplicate identifier '" + m_tok.orig + "'");
            at.push_back(m_tok);
            std::string name = ident(&display);
            names.push_back({ name, display });
        } while (accept(","));
        expect(":");
        TypeP t = typeSpec();
        bool init = accept("=");
        // In "a, b: T", the type is shared. An initial value is allowed only for a single name,
        // and its target Name node takes the first name's position.
        if (init && names.size() > 1)
            fail("Only one variable can be initialised");
        for (size_t k = 0; k < names.size(); ++k) {
            auto &[name, display] = names[k];
            // addVar must run before structuredInit, so the target exists in scope when its
            // assignments are built.
            addVar(r, global, name, display, t, at[k].row, at[k].col);
            if (init) {
                Node *target = node(NK::Name, first);
                target->s = name;
                structuredInit(r, target, t);
            }
        }
        expect(";");
    }
}

void Parser::params(Signature &sig)
{
    // Called after '('; an empty "()" is accepted. Groups are separated by ';'. Each group has an
    // optional mode, a list of names, an optional type (none means Variant) and an optional
    // default, which is folded as a constant. Every name in the group gets a copy of the same
    // Param, stored under its display spelling.
    if (accept(")"))
        return;
    do {
        ParamMode mode = ParamMode::Value;
        if (accept("var"))
            mode = ParamMode::Var;
        else if (accept("const"))
            mode = ParamMode::Const;
        else if (accept("out"))
            mode = ParamMode::Out;
        std::vector<std::string> names;
        do {
            std::string display;
            ident(&display);
            names.push_back(display);
        } while (accept(","));
        TypeP t = m_reg.tVariant;
        if (accept(":")) {
            // "array of const" gives the registry's tConstArray; "array of T" gives a new
            // open-array type.
            if (accept("array")) {
                expect("of");
                if (accept("const")) {
                    t = m_reg.tConstArray;
                } else {
                    Type *oa = newType(TK::OpenArray, "array of");
                    oa->elem = typeName();
                    t = oa;
                }
            } else {
                t = typeName();
            }
        }
        Param p;
        p.type = t;
        p.mode = mode;
        if (accept("=")) {
            ConstVal cv = constExpr();
            p.hasDefault = true;
            p.defaultValue = cv.v;
            p.defaultString = cv.s;
        }
        for (auto &n : names) {
            p.name = n;
            sig.params.push_back(p);
        }
    } while (accept(";"));
    expect(")");
}

void Parser::parseHeading(Signature &sig)
{
    // Reads one heading from a registration text, and the text must end there; a trailing ';' is
    // optional. A constructor is read like a procedure and gets no result type.
    bool fn = false;
    if (accept("function"))
        fn = true;
    else if (accept("constructor"))
        fn = false;
    else
        expect("procedure");
    ident(&sig.name);
    if (accept("("))
        params(sig);
    if (fn) {
        expect(":");
        sig.result = typeName();
    }
    accept(";");
    if (m_tok.kind != Tok::Eof)
        fail("Unexpected text after the declaration");
}

TypeP Parser::parseTypeText(const std::string &name)
{
    // Reads one type spec named name; the text must end after it, with an optional ';'.
    TypeP t = typeSpec(name);
    accept(";");
    if (m_tok.kind != Tok::Eof)
        fail("Unexpected text after the type");
    return t;
}

void Parser::routineDecl(bool isFunction)
{
    Token at = m_tok;
    // rt.sig keeps a pointer to this element, so the element must stay at its address as more
    // signatures are added.
    auto *sigp = &m_prog->sigs.emplace_back();
    Signature &sig = *sigp;
    std::string name = ident(&sig.name);
    if (accept("."))
        fail("Scripts cannot declare methods");
    if (accept("("))
        params(sig);
    if (isFunction) {
        expect(":");
        sig.result = typeName();
    }
    expect(";");
    // In a unit's interface, every heading is forward. forward and overload are recorded; stdcall,
    // register and cdecl are read and ignored. Each directive must be followed by ';'.
    bool forward = m_interface, overload = false;
    for (;;) {
        if (m_tok.is("forward")) {
            forward = true;
        } else if (m_tok.is("overload")) {
            overload = true;
        } else if (!(m_tok.is("stdcall") || m_tok.is("register") || m_tok.is("cdecl"))) {
            break;
        }
        advance();
        expect(";");
    }
    int index = -1;
    // When the name already exists in this scope, the overload chain is walked through
    // nextOverload until a negative index. Without overload, the first routine in the chain is
    // taken. With overload, the first one whose parameter types and by-reference flags match is
    // taken.
    if (const Symbol *old = m_scope->findLocal(name)) {
        auto sameParams = [&](const Signature *o) {
            if (!o || o->params.size() != sig.params.size())
                return false;
            for (size_t k = 0; k < sig.params.size(); ++k)
                if (o->params[k].type != sig.params[k].type || o->params[k].byRef() != sig.params[k].byRef())
                    return false;
            return true;
        };
        int last = -1;
        if (old->kind == SymKind::Routine)
            for (int k = old->index; k >= 0; k = m_prog->routines[size_t(k)]->nextOverload) {
                last = k;
                if (index < 0 && (!overload || sameParams(m_prog->routines[size_t(k)]->sig)))
                    index = k; // the body of a forward declaration
            }
        // Fails when the name is not a routine, or when the routine found is already compiled or
        // has a body. For "procedure P; forward;" followed by "procedure P; begin end;", the
        // second heading finds P without a body and reuses its index.
        if (old->kind != SymKind::Routine ||
            (index >= 0 &&
             (m_prog->routines[size_t(index)]->compiled || m_unit->routines[size_t(index)]->body)))
            throw CompileError { at.row, at.col, at.file, "Duplicate identifier '" + sig.name + "'" };
        // No match was found, which can only happen with overload. A routine is appended to both
        // aligned lists and linked at the end of the chain.
        if (index < 0) { // another overload
            index = int(m_prog->routines.size());
            m_prog->routines.push_back(std::make_unique<Routine>());
            m_unit->routines.push_back(std::make_unique<RoutineSrc>());
            m_prog->routines[size_t(last)]->nextOverload = index;
        }
    } else {
        index = int(m_prog->routines.size());
        m_prog->routines.push_back(std::make_unique<Routine>());
        m_unit->routines.push_back(std::make_unique<RoutineSrc>());
        Symbol s;
        s.kind = SymKind::Routine;
        s.index = index;
        s.display = sig.name;
        m_scope->add(name, s);
    }
    Routine &rt = *m_prog->routines[index];
    rt.name = sig.name;
    rt.sig = &sig;
    // A forward heading only names the routine and sets its signature; the body arrives with a
    // later matching heading.
    if (forward)
        return;
    RoutineSrc &r = *m_unit->routines[index];
    r.index = index;
    r.row = at.row;
    r.col = at.col;
    // A nested routine sees the types, constants and routines of the routines
    // around it; the compiler refuses their variables (see Compiler::lookup).
    r.scope = std::make_unique<Scope>(m_scope);
    Scope *outer = m_scope;
    bool wasInRoutine = m_inRoutine;
    m_scope = r.scope.get();
    // Starts the debug variable list afresh, so it begins with the parameters.
    rt.vars.clear();
    // Parameters take slots 0..n-1 in order, under their lower-cased names. The by-reference flag
    // is copied onto the symbol and the debug entry. Any allocation that addVar queued for a
    // record or array parameter is removed in both branches, so a parameter is never allocated by
    // the routine itself.
    for (const Param &p : sig.params) {
        std::string lower = toLower(p.name);
        int slot = addVar(r, false, lower, p.name, p.type);
        // findLocal returns a const pointer; the symbol just added is edited in place.
        Symbol &s = const_cast<Symbol &>(*m_scope->findLocal(lower));
        s.byRef = p.byRef();
        rt.vars.back().byRef = s.byRef;
        if (s.byRef)
            r.allocs.erase(
                std::remove_if(r.allocs.begin(), r.allocs.end(), [&](auto &a) { return a.first == slot; }),
                r.allocs.end());
        else
            r.allocs.erase(
                std::remove_if(r.allocs.begin(), r.allocs.end(), [&](auto &a) { return a.first == slot; }),
                r.allocs.end());
    }
    rt.nparams = int(sig.params.size());
    // Result takes the slot after the parameters. Unless a parameter already uses the function's
    // name, that name becomes a copy of the Result symbol with cval.i = index + 1, e.g. 4 for
    // routine 3, which is at least 1.
    if (sig.result) {
        rt.resultSlot = addVar(r, false, "result", "Result", sig.result);
        if (!m_scope->findLocal(name)) {
            Symbol alias = *m_scope->findLocal("result");
            alias.cval.i = index + 1; // the function's own name stands for Result
            m_scope->add(name, alias);
        }
    }
    // Nested declarations are locals. The body must be a begin block followed by ';', and then the
    // outer scope and flag are restored.
    m_inRoutine = true;
    declarations(r, false);
    if (!m_tok.is("begin"))
        fail("'BEGIN' expected");
    r.body = block();
    expect(";");
    m_inRoutine = wasInRoutine;
    m_scope = outer;
}

TypeP Parser::typeName()
{
    // Reads a parameter or result type: 'string', an inline array, set, record or enumeration, or
    // an identifier that must resolve to a Type symbol in some enclosing scope.
    if (accept("string")) // reserved in some dialects; a type name here
        return m_reg.tStr;
    if (m_tok.is("array") || m_tok.is("set") || m_tok.is("record") || m_tok.is("(")) {
        return typeSpec();
    }
    std::string display;
    std::string name = ident(&display);
    const Symbol *s = m_scope->find(name);
    if (!s || s->kind != SymKind::Type)
        throw CompileError { m_prev.row, m_prev.col, m_prev.file, "Unknown type '" + display + "'" };
    return s->type;
}

ConstVal Parser::constExpr()
{
    // Parses a whole expression and then folds it in the current scope. On failure it reports at
    // the expression's start, with fold's message or a generic one.
    Node *n = expr();
    ConstVal cv;
    std::string err;
    if (!fold(n, *m_scope, m_reg, cv, err))
        failAt(n, err.empty() ? "Constant expression expected" : err);
    return cv;
}

TypeP Parser::typeSpec(const std::string &name)
{
    // name is given only to the type created at this level; nested specs are anonymous.
    DepthGuard guard(*this);
    accept("packed");
    // Each enumeration name becomes a Const of the new type, valued by the count of names so far.
    // An explicit "= v" must be an ordinal, not below that count and at most 65535, and it pads
    // enumNames with empty strings up to v. For (a, b = 5, c), a is 0, b is 5 and c is 6, with lo
    // 0 and hi 6.
    if (accept("(")) {
        Type *t = newType(TK::Enum, name);
        do {
            std::string display;
            std::string n = ident(&display);
            if (m_scope->findLocal(n))
                fail("Duplicate identifier '" + display + "'");
            Symbol s;
            s.kind = SymKind::Const;
            s.type = t;
            s.cval.i = int64_t(t->enumNames.size());
            if (accept("=")) { // an explicit value; the values between have no name
                ConstVal v = constExpr();
                if (!v.type || !v.type->ordinal() || v.v.i < s.cval.i || v.v.i > 65535)
                    fail("Enumeration values must be ascending ordinals up to 65535");
                s.cval.i = v.v.i;
                t->enumNames.resize(size_t(v.v.i));
            }
            s.display = display;
            m_scope->add(n, s);
            t->enumNames.push_back(display);
        } while (accept(","));
        expect(")");
        t->lo = 0;
        t->hi = int64_t(t->enumNames.size()) - 1;
        return t;
    }
    if (accept("set")) {
        expect("of");
        TypeP base = typeSpec();
        // Sets need an ordinal base within 0..255; both base and elem hold it.
        if (!base->ordinal() || base->lo < 0 || base->hi > 255)
            fail("Sets are limited to ordinal values 0..255");
        Type *t = newType(TK::Set, name);
        t->base = base;
        t->elem = base;
        return t;
    }
    if (accept("record")) {
        Type *t = newType(TK::Record, name);
        // Duplicate fields are checked on lower-cased names. Each field keeps its lower-cased name
        // and its display name. A ';' before END is accepted.
        while (atIdent()) {
            std::vector<std::string> names;
            do {
                std::string display;
                ident(&display);
                names.push_back(display);
            } while (accept(","));
            expect(":");
            TypeP ft = typeSpec();
            for (auto &n : names) {
                if (t->fieldIndex(toLower(n)) >= 0)
                    fail("Duplicate field '" + n + "'");
                t->fields.push_back(Field { toLower(n), n, ft });
            }
            if (!accept(";"))
                break;
        }
        expect("end");
        return t;
    }
    if (accept("array")) {
        // "array of T" is a dynamic array. Otherwise each dimension is an ordinal type or range
        // with hi - lo below 2^24.
        if (accept("of")) {
            Type *t = newType(TK::DArray, name);
            t->elem = typeSpec();
            return t;
        }
        expect("[");
        std::vector<std::pair<int64_t, int64_t>> ranges;
        do {
            TypeP rt = typeSpec();
            if (!rt->ordinal())
                fail("Ordinal range expected");
            if (rt->hi < rt->lo || rt->hi - rt->lo >= (int64_t(1) << 24))
                fail("Array too large");
            ranges.push_back({ rt->lo, rt->hi });
        } while (accept(","));
        expect("]");
        expect("of");
        TypeP elem = typeSpec();
        // Nested SArray types are built from the last dimension inward. array[1..2, 0..3] of X
        // gives an SArray 1..2 whose elem is an SArray 0..3 of X, and only the outermost one gets
        // the name.
        for (size_t k = ranges.size(); k-- > 0;) {
            Type *t = newType(TK::SArray, k == 0 ? name : std::string());
            t->lo = ranges[k].first;
            t->hi = ranges[k].second;
            t->elem = elem;
            elem = t;
        }
        return elem;
    }
    if (m_tok.is("procedure") || m_tok.is("function")) {
        bool fn = m_tok.is("function");
        advance();
        // A procedural type's signature goes to the program, or to the registry when parsing
        // without one.
        auto *sig = m_prog ? &m_prog->sigs.emplace_back() : &m_reg.sigs.emplace_back();
        if (accept("("))
            params(*sig);
        if (fn) {
            expect(":");
            sig->result = typeName();
        }
        Type *t = newType(TK::Proc, name);
        t->sig = sig;
        return t;
    }
    if (accept("string")) {
        if (accept("[")) {
            // In string[N], the length is folded and then discarded; every string form gives the
            // registry's string type.
            constExpr();
            expect("]");
        }
        return m_reg.tStr;
    }
    if (m_tok.is("class") || m_tok.is("^"))
        fail("Scripts cannot declare classes or pointers");
    // An identifier that names a type is taken directly, and an unknown one fails. One that names
    // something else, such as a constant, falls through and is read as the low bound of a range.
    if (atIdent()) {
        const Symbol *s = m_scope->find(m_tok.text);
        if (s && s->kind == SymKind::Type) {
            advance();
            return s->type;
        }
        if (!s)
            fail("Unknown type '" + m_tok.orig + "'");
    }
    Node *lo = simpleExpr();
    expect("..");
    Node *hi = simpleExpr();
    ConstVal a, b;
    std::string err;
    // Both bounds must fold to ordinal constants, with hi not below lo.
    if (!fold(lo, *m_scope, m_reg, a, err) || !fold(hi, *m_scope, m_reg, b, err) || !a.type->ordinal() ||
        !b.type->ordinal())
        failAt(lo, "Constant range expected");
    if (b.v.i < a.v.i)
        failAt(lo, "Invalid range");
    // The copy overwrites every field, kind included, so the name, bounds and base are set
    // afterwards. For 1..10, the result is a copy of the bound's type with lo 1, hi 10 and that
    // type as base.
    Type *t = newType(a.type->kind, name);
    *t = *a.type;
    t->name = name;
    t->lo = a.v.i;
    t->hi = b.v.i;
    t->base = a.type;
    return t;
}

} // namespace orvik::pascal
