/*
 * Compiles each parsed routine into bytecode for the program. compileAll checks forward
 * declarations, then compileRoutine resets the per-routine state and emits the allocations, the
 * initializers and the body through stmt. It then resolves gotos and appends a constant-load block
 * that the routine's first jump reaches. stmt hands each statement kind to a helper that emits
 * instructions through emit and later backpatches jump targets with patch. A frame holds the
 * declared variables first, then temporaries tracked by m_kind, m_busy and m_temps; these are
 * released when the statement that took them ends. m_loops and m_finally record the enclosing
 * loops and try blocks, so Break, Continue and Exit know which finally parts to run on the way
 * out.
 */
#include "scripts/pascal/Compiler.h"

#include <algorithm>

namespace orvik::pascal {

Compiler::Compiler(Registry &reg, Program &prog, ParsedUnit &unit)
    : m_reg(reg)
    , m_prog(prog)
    , m_unit(unit)
{
}

// Reports the error at the node's position, or, with no node, at the last position recorded by
// at(); it always throws.
void Compiler::fail(const Node *n, const std::string &text) const
{
    throw CompileError { n ? n->row : m_pos.row, n ? n->col : m_pos.col, n ? n->file : m_file, text };
}

// Keeps code, pos and lineStart the same length and returns the new instruction's index, so a jump
// can be patched later.
size_t Compiler::emit(Op op, int a, int b, int c, uint8_t flag)
{
    m_rt->code.push_back(Instr { op, flag, a, b, c });
    m_rt->pos.push_back(m_pos);
    m_rt->lineStart.push_back(m_newLine ? 1 : 0);
    // Only the first instruction after stmt sets m_newLine is marked as the start of a line.
    m_newLine = false;
    return m_rt->code.size() - 1;
}

void Compiler::at(const Node *n)
{
    m_pos = SrcPos { n->row, n->col, n->file };
    m_file = n->file;
}

int Compiler::temp(bool managed)
{
    return tempOfKind(managed ? 1 : 0);
}

// Reuses the first free slot of the same kind at or above m_firstTemp, so managed and unmanaged
// temporaries never share a slot. Otherwise it grows the frame. Each slot it hands out is pushed
// on m_temps, so freeTo can release slots in reverse order.
int Compiler::tempOfKind(int kind)
{
    for (size_t s = size_t(m_firstTemp); s < m_kind.size(); ++s) {
        if (!m_busy[s] && m_kind[s] == kind) {
            m_busy[s] = 1;
            m_temps.push_back(int(s));
            return int(s);
        }
    }
    if (m_kind.size() > 60000)
        fail(nullptr, "Routine too large");
    m_kind.push_back(int8_t(kind));
    m_busy.push_back(1);
    m_temps.push_back(int(m_kind.size() - 1));
    return int(m_kind.size() - 1);
}

// The slots stay in the frame and only lose their busy flag. For example, if mark() was 3 and two
// temporaries were taken since, freeTo(3) frees both.
void Compiler::freeTo(size_t mark)
{
    while (m_temps.size() > mark) {
        m_busy[size_t(m_temps.back())] = 0;
        m_temps.pop_back();
    }
}

int Compiler::konst(Value v)
{
    // Compares the raw bits in i, so values with identical bits share one constant index.
    for (size_t k = 0; k < m_prog.consts.size(); ++k)
        if (m_prog.consts[k].i == v.i)
            return int(k);
    m_prog.consts.push_back(v);
    return int(m_prog.consts.size() - 1);
}

int Compiler::strConst(const std::string &s)
{
    // Unlike konst, this never reuses an entry; an empty string is stored as null.
    m_prog.strConsts.push_back(s.empty() ? nullptr : strNew(s));
    return int(m_prog.strConsts.size() - 1);
}

// Gives each distinct constant one frame slot. The slot has kind -1, so tempOfKind never hands it
// out, and it stays busy. Its LDK is held in m_kloads and emitted in the block at the end of the
// routine.
int Compiler::kslot(Value v)
{
    auto it = m_kslots.find(v.i);
    if (it != m_kslots.end())
        return it->second;
    m_kind.push_back(-1);
    m_busy.push_back(1);
    int slot = int(m_kind.size() - 1);
    m_kslots[v.i] = slot;
    m_kloads.push_back({ slot, konst(v) });
    return slot;
}

int Compiler::argList(std::vector<int32_t> list)
{
    m_prog.argLists.push_back(std::move(list));
    return int(m_prog.argLists.size() - 1);
}

const Symbol *Compiler::lookup(const std::string &name, const Node *at) const
{
    // Searches from the innermost scope outward. A Var found in a scope other than the current
    // one, the unit globals or the registry scope belongs to an enclosing routine.
    for (const Scope *sc = m_scope; sc; sc = sc->parent()) {
        const Symbol *s = sc->findLocal(name);
        if (!s)
            continue;
        bool enclosing = sc != m_scope && sc != m_unit.globals.get() && sc != &m_reg.scope;
        if (enclosing && s->kind == SymKind::Var) {
            // A nonzero cval marks the enclosing function's own name. The search goes on from the
            // scope above, so the function symbol is found instead of its result variable.
            if (s->cval.i != 0 && sc->parent()) // the enclosing function's name: the function itself
                return lookupFrom(sc->parent(), name);
            // Nested routines have no access to the frame of the routine around them.
            fail(at, "A nested routine cannot use '" + s->display + "', a variable of the routine around it");
        }
        m_used.insert(s);
        return s;
    }
    return nullptr;
}

const Symbol *Compiler::lookupFrom(const Scope *scope, const std::string &name) const
{
    const Symbol *s = scope->find(name);
    if (s)
        m_used.insert(s);
    return s;
}

void Compiler::compileAll()
{
    // Routine 0 is the main program, so it is not checked. Any other routine without a body fails
    // with position 0.
    for (size_t k = 1; k < m_unit.routines.size(); ++k) {
        RoutineSrc &src = *m_unit.routines[k];
        if (!src.body) {
            Routine &rt = *m_prog.routines[k];
            throw CompileError { 0, 0, 0, "Unsatisfied forward declaration '" + rt.name + "'" };
        }
    }
    for (size_t k = 0; k < m_unit.routines.size(); ++k)
        compileRoutine(*m_unit.routines[k]);
}

void Compiler::compileRoutine(RoutineSrc &src)
{
    m_src = &src;
    m_rt = m_prog.routines[size_t(src.index)].get();
    m_isMain = src.index == 0;
    m_scope = m_isMain ? m_unit.globals.get() : src.scope.get();
    // Slots below vars are the declared variables: kind -1 and always busy. Temporaries start at
    // m_firstTemp.
    int vars = m_isMain ? m_prog.globalCount : src.nextSlot;
    m_kind.assign(size_t(vars), -1);
    m_busy.assign(size_t(vars), 1);
    m_temps.clear();
    m_firstTemp = vars;
    m_labels.clear();
    m_gotos.clear();
    m_loops.clear();
    m_finally.clear();
    m_with.clear();
    m_kslots.clear();
    m_kloads.clear();
    m_pos = SrcPos { src.row, src.col, 0 };
    // Constants are only discovered while the body compiles, so their loads go after RET. This
    // jump reaches them, and the jump at the end of that block returns to prologue + 1.
    size_t prologue = emit(Op::JMP); // to the constant loads at the end
    m_newLine = true;

    for (auto &[slot, type] : src.allocs) {
        m_prog.typeRefs.push_back(type);
        emit(Op::NEWV, slot, int(m_prog.typeRefs.size() - 1));
    }
    for (Node *init : src.inits)
        stmt(init);
    std::vector<size_t> exits;
    // The base context at index 0 gathers Exit jumps, and its breaks are patched to just before
    // RET. Because of it, Break and Continue need at least two entries.
    m_loops.push_back(LoopCtx { {}, {}, 0, 0 }); // the routine itself: Exit jumps here
    stmt(src.body);
    for (size_t j : m_loops.back().breaks)
        patch(j, here());
    m_loops.pop_back();
    // Gotos are resolved once every label is known. A label at or before the jump turns JMP into
    // JMPB.
    for (auto &[label, pc] : m_gotos) {
        auto it = m_labels.find(label);
        if (it == m_labels.end())
            fail(nullptr, "Unknown label '" + label + "'");
        m_rt->code[pc].c = int32_t(it->second);
        if (it->second <= pc)
            m_rt->code[pc].op = Op::JMPB;
    }
    emit(Op::RET);
    patch(prologue, here());
    for (auto &[slot, k] : m_kloads)
        emit(Op::LDK, slot, k);
    patch(emit(Op::JMP), prologue + 1);
    m_rt->frameSize = int(m_kind.size());
    m_rt->managedSlots.clear();
    m_rt->pinSlots.clear();
    // Pins go to pinSlots. managedSlots gets managed temporaries, and, outside main, declared
    // variables whose debug record is by value with a managed type.
    for (size_t s = 0; s < m_kind.size(); ++s) {
        if (m_kind[s] == 2)
            m_rt->pinSlots.push_back(int(s));
        bool managed = m_kind[s] == 1;
        if (m_kind[s] == -1 && !m_isMain) {
            const DebugVar *dv = nullptr;
            for (const DebugVar &v : m_rt->vars)
                if (v.slot == int(s))
                    dv = &v;
            managed = dv && !dv->byRef && dv->type->managed();
        }
        if (managed)
            m_rt->managedSlots.push_back(int(s));
    }
    m_rt->compiled = true;
    if (!m_isMain) {
        std::vector<const Symbol *> unused;
        // Hints cover locals that are not parameters, not the result slot and not marked by cval,
        // and that lookup never returned. They are sorted by slot index.
        for (auto &[name, sym] : src.scope->symbols())
            if (sym.kind == SymKind::Var && sym.index > m_rt->nparams - 1 && sym.index != m_rt->resultSlot &&
                sym.cval.i == 0 && !m_used.count(&sym))
                unused.push_back(&sym);
        std::sort(unused.begin(), unused.end(),
                  [](const Symbol *a, const Symbol *b) { return a->index < b->index; });
        for (const Symbol *sym : unused) {
            CompilerMessage h;
            h.kind = CompilerMessage::Kind::Hint;
            h.row = sym->row;
            h.col = sym->col;
            h.text = "Variable '" + sym->display + "' never used";
            hints.push_back(h);
        }
    }
}

// ---- statements ----

void Compiler::stmt(Node *n)
{
    at(n);
    // Block and Empty do not mark a line start themselves, so the first instruction of a real
    // statement inside them does.
    m_newLine = n->k != NK::Block && n->k != NK::Empty;
    // Temporaries taken while compiling a statement are freed when it ends.
    size_t mk = mark();
    switch (n->k) {
    case NK::Empty:
        break;
    case NK::Block:
        for (Node *k : n->kids)
            stmt(k);
        break;
    case NK::Assign:
        assign(n);
        break;
    case NK::ExprStmt: {
        Node *e = n->kids[0];
        // Only calls, names and field accesses may stand as statements; they are compiled with no
        // destination and no wanted value.
        if (e->k == NK::Call || e->k == NK::Name || e->k == NK::Field)
            call(e, -1, nullptr, false);
        else
            fail(e, "Statement expected");
        break;
    }
    case NK::If:
        ifStmt(n);
        break;
    case NK::While:
        whileStmt(n);
        break;
    case NK::Repeat:
        repeatStmt(n);
        break;
    case NK::For:
        forStmt(n);
        break;
    case NK::Case:
        caseStmt(n);
        break;
    case NK::TryExcept:
        tryExcept(n);
        break;
    case NK::TryFinally:
        tryFinally(n);
        break;
    case NK::With:
        withStmt(n);
        break;
    case NK::Raise:
        if (n->kids.empty()) {
            emit(Op::RERAISE);
        } else {
            Ex e = expr(n->kids[0]);
            // If the raised class has a message property, the string is read through it and the
            // object goes in b with flag 1. Otherwise the value itself is converted to a string
            // and raised alone.
            if (e.t->kind == TK::Class && e.t->cls->findProp("message")) {
                LV lv;
                lv.kind = LV::Prop;
                lv.prop = e.t->cls->findProp("message");
                lv.t = lv.prop->type;
                int obj = slotOf(e);
                lv.args.push_back(obj);
                // The object goes along so that handlers can tell its class.
                emit(Op::RAISE, slotOf(coerce(load(lv, -1), m_reg.tStr, n->kids[0])), obj, 0, 1);
                break;
            }
            emit(Op::RAISE, slotOf(coerce(e, m_reg.tStr, n->kids[0])));
        }
        break;
    case NK::Break:
    case NK::Continue: {
        // Entry 0 of m_loops is the routine itself, so fewer than two entries means there is no
        // enclosing loop.
        if (m_loops.size() < 2)
            fail(n, n->k == NK::Break ? "BREAK outside a loop" : "CONTINUE outside a loop");
        LoopCtx &l = m_loops.back();
        jumpOut(n->k == NK::Break ? &l.breaks : &l.continues, l.finallyDepth, l.tryDepth);
        break;
    }
    case NK::Exit:
        // The value goes into the result slot first. Then the jump joins the routine-level list,
        // running every finally part on the way (depth 0).
        if (!n->kids.empty()) {
            if (m_rt->resultSlot < 0)
                fail(n, "Exit with a value in a procedure");
            exprTo(n->kids[0], m_rt->sig->result, m_rt->resultSlot);
        }
        jumpOut(&m_loops.front().breaks, 0, 0);
        break;
    case NK::Goto:
        // The target is filled in by compileRoutine once all labels are known.
        m_gotos.push_back({ n->s, emit(Op::JMP) });
        break;
    case NK::Label:
        if (m_labels.count(n->s))
            fail(n, "Duplicate label '" + n->s + "'");
        // The label marks the position of the next instruction emitted.
        m_labels[n->s] = here();
        stmt(n->kids[0]);
        break;
    default:
        fail(n, "Statement expected");
    }
    freeTo(mk);
}

// Each finally level above finallyDepth gets an ENDTRY and an inline copy of its finally body.
// Null entries come from try..except and get only ENDTRY. Each entry is popped before its body
// compiles, so a jump inside that body does not replay it. m_finally and m_loops are restored
// afterwards.
void Compiler::jumpOut(std::vector<size_t> *list, size_t finallyDepth, size_t)
{
    // Leave every try block between here and the target, running finally parts.
    std::vector<Node *> saved = m_finally;
    while (m_finally.size() > finallyDepth) {
        Node *fin = m_finally.back();
        m_finally.pop_back();
        emit(Op::ENDTRY);
        if (fin) {
            auto loops = m_loops;
            stmt(fin);
            m_loops = loops;
        }
    }
    m_finally = saved;
    list->push_back(emit(Op::JMP));
}

void Compiler::assign(Node *n)
{
    Node *target = n->kids[0];
    Node *value = n->kids[1];
    // f := value inside function f means Result := value.
    LV lv = lvalue(target);
    if (lv.kind == LV::Slot) {
        // s := s + a + b ... appends in place: the operands are evaluated first, then appended.
        if (lv.t->kind == TK::Str && target->k == NK::Name) {
            std::vector<Node *> parts;
            Node *v = value;
            while (v->k == NK::Binary && v->s == "+") {
                parts.push_back(v->kids[1]);
                v = v->kids[0];
            }
            if (!parts.empty() && v->k == NK::Name && v->s == target->s) {
                std::vector<int> slots;
                bool text = true;
                size_t codeMark = here();
                size_t mk = mark();
                // Goes through parts in reverse, so a is evaluated before b, as written.
                for (size_t k = parts.size(); k-- > 0;) {
                    Ex e = expr(parts[k]);
                    if (e.t->kind != TK::Str && e.t->kind != TK::Char) {
                        text = false;
                        break;
                    }
                    int sl = slotOf(coerce(e, m_reg.tStr, parts[k]));
                    // If an operand is s itself, it is copied first, so the append reads the old
                    // value rather than a partly appended one.
                    if (sl == lv.slot) { // s := s + s: append the old value
                        int t = temp(true);
                        emit(Op::MOVS, t, sl);
                        sl = t;
                    }
                    slots.push_back(sl);
                }
                if (text) {
                    for (int sl : slots)
                        emit(Op::APPEND, lv.slot, sl);
                    return;
                }
                // A non-text operand means the fast path cannot apply. The code emitted for it is
                // dropped from all three arrays, its temporaries are freed, and the general path
                // runs.
                m_rt->code.resize(codeMark);
                m_rt->pos.resize(codeMark);
                m_rt->lineStart.resize(codeMark);
                freeTo(mk);
            }
        }
        // The value must be built directly in the variable's slot. Any other slot means exprTo
        // broke that contract.
        Ex e = exprTo(value, lv.t, lv.slot);
        if (e.slot != lv.slot)
            fail(value, "Internal error: assignment target");
        return;
    }
    Ex e = exprTo(value, lv.t);
    store(lv, e, n);
}

void Compiler::ifStmt(Node *n)
{
    std::vector<size_t> toElse;
    // Collects the jumps taken when the condition is false; they are patched to the else part or
    // to the end.
    condJump(n->kids[0], false, toElse);
    stmt(n->kids[1]);
    if (n->kids.size() > 2) {
        size_t j = emit(Op::JMP);
        for (size_t p : toElse)
            patch(p, here());
        stmt(n->kids[2]);
        patch(j, here());
    } else {
        for (size_t p : toElse)
            patch(p, here());
    }
}

void Compiler::whileStmt(Node *n)
{
    size_t top = here();
    std::vector<size_t> exits;
    condJump(n->kids[0], false, exits);
    // finallyDepth records the current nesting, so Break and Continue replay only the finally
    // parts entered inside the loop.
    m_loops.push_back(LoopCtx { {}, {}, m_finally.size(), 0 });
    stmt(n->kids[1]);
    LoopCtx l = m_loops.back();
    m_loops.pop_back();
    for (size_t p : l.continues)
        patch(p, here());
    size_t back = emit(Op::JMPB);
    patch(back, top);
    for (size_t p : exits)
        patch(p, here());
    for (size_t p : l.breaks)
        patch(p, here());
}

void Compiler::repeatStmt(Node *n)
{
    size_t top = here();
    m_loops.push_back(LoopCtx { {}, {}, m_finally.size(), 0 });
    stmt(n->kids[0]);
    LoopCtx l = m_loops.back();
    m_loops.pop_back();
    for (size_t p : l.continues)
        patch(p, here());
    at(n->kids[1]);
    std::vector<size_t> done;
    // Leaves the loop when the condition is true; otherwise execution falls into the backward jump
    // to top.
    condJump(n->kids[1], true, done);
    size_t back = emit(Op::JMPB);
    patch(back, top);
    for (size_t p : done)
        patch(p, here());
    for (size_t p : l.breaks)
        patch(p, here());
}

void Compiler::forStmt(Node *n)
{
    Node *varN = n->kids[0];
    bool down = n->i == 1;
    LV lv = lvalue(varN);
    if (!lv.t->ordinal())
        fail(varN, "Ordinal loop variable expected");
    int var;
    // If the loop variable is not a plain local slot, the counter runs in a temporary. It is
    // stored into the variable at the start of each pass and read back after the body.
    bool direct = lv.kind == LV::Slot;
    var = direct ? lv.slot : temp(false);
    exprTo(n->kids[1], lv.t, var);
    int end = temp(false);
    exprTo(n->kids[2], lv.t, end);
    // The bounds are evaluated once. For example, for i := 5 to 3 jumps straight past the loop
    // because 5 > 3.
    size_t skip = emit(down ? Op::JLT : Op::JGT, var, end);
    size_t top = here();
    if (!direct) {
        Ex cur;
        cur.t = lv.t;
        cur.slot = var;
        store(lv, cur, varN);
    }
    m_loops.push_back(LoopCtx { {}, {}, m_finally.size(), 0 });
    stmt(n->kids[3]);
    LoopCtx l = m_loops.back();
    m_loops.pop_back();
    for (size_t p : l.continues)
        patch(p, here());
    at(n);
    if (!direct) // the body may have changed the variable
        emit(Op::MOV, var, load(lv, -1).slot);
    // Patched to top, so the loop instruction takes var and end and jumps back to the body.
    size_t back = emit(down ? Op::FORDN : Op::FORUP, var, end);
    patch(back, top);
    patch(skip, here());
    for (size_t p : l.breaks)
        patch(p, here());
}

void Compiler::caseStmt(Node *n)
{
    // The selector is evaluated once into s. Each arm's labels jump to its body, and when none
    // match, the JMP next moves on to the next arm's tests.
    Ex sel = expr(n->kids[0]);
    bool isStr = sel.t->kind == TK::Str;
    if (!isStr && !sel.t->ordinal())
        fail(n->kids[0], "Ordinal or string expression expected");
    int s = slotOf(sel);
    std::vector<size_t> ends;
    for (size_t k = 1; k < n->kids.size(); ++k) {
        Node *arm = n->kids[k];
        if (arm->i == 1) { // else
            stmt(arm->kids[0]);
            break;
        }
        std::vector<size_t> toBody;
        for (size_t j = 1; j < arm->kids.size(); ++j) {
            Node *label = arm->kids[j];
            // A string label is compared with SEQ into a bool temporary, followed by a jump if
            // true.
            if (isStr) {
                int c = slotOfTyped(label, m_reg.tStr);
                int b = temp(false);
                emit(Op::SEQ, b, s, c);
                toBody.push_back(emit(Op::JT, b));
                continue;
            }
            auto constOf = [&](Node *e) {
                ConstVal cv;
                std::string err;
                if (!Parser::fold(e, *m_scope, m_reg, cv, err) || !cv.type->ordinal())
                    fail(e, "Constant expression expected");
                return cv.v.i;
            };
            if (label->k == NK::Range) {
                int64_t lo = constOf(label->kids[0]), hi = constOf(label->kids[1]);
                // For 3..5 and s = 2, JLT jumps past the JLE to the next test; for s = 4, JLE
                // reaches the body.
                size_t miss = emit(Op::JLT, s, kslot(Value { lo }));
                toBody.push_back(emit(Op::JLE, s, kslot(Value { hi })));
                patch(miss, here());
            } else {
                toBody.push_back(emit(Op::JEQ, s, kslot(Value { constOf(label) })));
            }
        }
        size_t next = emit(Op::JMP);
        for (size_t p : toBody)
            patch(p, here());
        stmt(arm->kids[0]);
        ends.push_back(emit(Op::JMP));
        patch(next, here());
    }
    for (size_t p : ends)
        patch(p, here());
}

void Compiler::tryExcept(Node *n)
{
    size_t tryAt = emit(Op::TRY);
    // A null entry makes jumpOut emit ENDTRY for this block without running any code.
    m_finally.push_back(nullptr);
    stmt(n->kids[0]);
    m_finally.pop_back();
    emit(Op::ENDTRY);
    size_t skip = emit(Op::JMP);
    // TRY's a operand holds the handler start, which comes right after the normal path's skip.
    m_rt->code[tryAt].a = int32_t(here());
    Node *h = n->kids[1];
    if (h->k == NK::Block && !h->kids.empty() && h->kids[0]->k == NK::OnHandler) {
        // on [E:] Class do ...; ... [else ...]: the first handler whose class the exception
        // belongs to runs; with none and no else part the exception goes on outward.
        std::vector<size_t> done;
        bool hasElse = false;
        for (Node *on : h->kids) {
            if (on->k != NK::OnHandler) {
                hasElse = true;
                stmt(on);
                continue;
            }
            Node *cn = on->kids[1];
            const Symbol *cs = lookup(cn->s);
            if (!cs || cs->kind != SymKind::Type || cs->type->kind != TK::Class)
                fail(cn, cs ? "Class type expected" : "Unknown identifier '" + cn->orig + "'");
            m_prog.typeRefs.push_back(cs->type);
            int test = temp(false);
            at(on);
            // Tests the current exception against the handler's class and jumps to the next
            // handler if it does not belong.
            emit(Op::EXCIS, test, 0, int(m_prog.typeRefs.size() - 1));
            size_t skipHandler = emit(Op::JF, test);
            onHandler(on, cs->type);
            done.push_back(emit(Op::JMP));
            patch(skipHandler, here());
        }
        // With no else part and no match, the exception is raised again outward.
        if (!hasElse)
            emit(Op::RERAISE);
        for (size_t p : done)
            patch(p, here());
    } else {
        stmt(h);
    }
    patch(skip, here());
}

void Compiler::onHandler(Node *on, TypeP cls)
{
    if (on->s.empty()) {
        stmt(on->kids[0]);
        return;
    }
    {
        {
            // The exception object is bound to the handler's name in a scope on the stack whose
            // parent is the current scope. m_scope is restored even when compiling the body
            // throws, because handlerScope is destroyed on the way out.
            const Symbol *current = m_reg.scope.find("__currentexception");
            int e = temp(true);
            emit(Op::CALLN, e, current->index, argList({}));
            Scope handlerScope(m_scope);
            Symbol s;
            s.kind = SymKind::Var;
            s.type = cls;
            s.index = e;
            s.display = on->s;
            handlerScope.add(on->s, s);
            const Scope *outer = m_scope;
            m_scope = &handlerScope;
            try {
                stmt(on->kids[0]);
            } catch (...) {
                m_scope = outer;
                throw;
            }
            m_scope = outer;
            // Releases the reference the temporary holds to the exception object.
            emit(Op::CLR, e);
        }
    }
}

void Compiler::tryFinally(Node *n)
{
    size_t tryAt = emit(Op::TRY);
    // The finally body is on m_finally while the protected part compiles, so jumps out of it
    // replay that body. It is popped before the two copies below so they do not replay themselves.
    m_finally.push_back(n->kids[1]);
    stmt(n->kids[0]);
    m_finally.pop_back();
    emit(Op::ENDTRY);
    // The finally body compiles twice: inline for the normal path, and at the handler address
    // followed by RERAISE.
    stmt(n->kids[1]);
    size_t skip = emit(Op::JMP);
    m_rt->code[tryAt].a = int32_t(here());
    stmt(n->kids[1]);
    emit(Op::RERAISE);
    patch(skip, here());
}

void Compiler::withStmt(Node *n)
{
    size_t depth = m_with.size();
    std::vector<int> pins;
    // Expressions from kids[1] onward each push a pointer or object slot on m_with for name
    // resolution in the body. m_pins is set while a record lvalue is resolved, so its containers
    // get pinned.
    for (size_t k = 1; k < n->kids.size(); ++k) {
        Node *e = n->kids[k];
        Ex w;
        TypeP t = nullptr;
        {
            LV lv;
            bool isLv = e->k == NK::Name || e->k == NK::Field || e->k == NK::Index;
            if (isLv) {
                m_pins = &pins;
                lv = lvalue(e);
                m_pins = nullptr;
                t = lv.t;
            }
            if (isLv && t->kind == TK::Record) {
                w.slot = pointerOf(lv, e);
                w.t = t;
            } else {
                Ex v = expr(e);
                // A record value that is not a variable is copied into a managed temporary, and
                // the with refers to it through REF.
                if (v.t->kind == TK::Record) { // a record value (a call result): point into a copy
                    int s = temp(true);
                    slotOf(v, s);
                    m_busy[size_t(s)] = 1;
                    w.slot = temp(false);
                    emit(Op::REF, w.slot, s);
                } else if (v.t->kind == TK::Class) {
                    w.slot = slotOf(v);
                } else {
                    fail(e, "Record or object expected");
                }
                w.t = v.t;
            }
        }
        // Stays busy, so temporaries requested by later with expressions or by the body do not
        // reuse it.
        m_busy[size_t(w.slot)] = 1;
        m_with.push_back({ e, w });
    }
    for (int p : pins)
        m_busy[size_t(p)] = 1; // kept for the whole body
    stmt(n->kids[0]);
    // Truncating to the earlier depth restores the outer with context, and the pinned containers
    // are released.
    m_with.resize(depth);
    unpin(pins);
}

} // namespace orvik::pascal
