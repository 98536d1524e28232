// Binary operators, comparisons, sets and conditional jumps.
#include "scripts/pascal/Compiler.h"

#include <algorithm>

namespace orvik::pascal {

namespace {
// Operation codes carried in VAROP's last operand. vEq..vGe follow cmpIndex order, so vEq + k
// selects a comparison.
enum VarOpCode : uint8_t {
    vAdd,
    vSub,
    vMul,
    vDiv,
    vIDiv,
    vMod,
    vAnd,
    vOr,
    vXor,
    vConcat,
    vEq,
    vNe,
    vLt,
    vLe,
    vGt,
    vGe
};
// Maps = <> < <= > >= to 0..5 and anything else to -1. Both compare and condJump index their
// opcode tables with it.
int cmpIndex(const std::string &op)
{
    static const char *ops[] = { "=", "<>", "<", "<=", ">", ">=" };
    for (int k = 0; k < 6; ++k)
        if (op == ops[k])
            return k;
    return -1;
}
bool isText(TypeP t)
{
    return t->kind == TK::Str || t->kind == TK::Char;
}
} // namespace

// Tries constant folding first. Of the fold failures, only division by zero becomes a compile
// error; the others fall through to code generation. Dispatch then goes by operator and operand
// types: in, is/as, short-circuit boolean and/or, comparisons, variant, text +, sets, boolean xor,
// currency, float division and general arithmetic.
Compiler::Ex Compiler::binary(Node *n, int dst, TypeP dt)
{
    ConstVal cv;
    std::string err;
    if (Parser::fold(n, *m_scope, m_reg, cv, err))
        return constant(cv);
    if (!err.empty() && err == "Division by zero")
        fail(n, err);
    const std::string &op = n->s;
    if (op == "in")
        return inExpr(n, dst, dt);
    if (op == "is" || op == "as") {
        Ex obj = expr(n->kids[0]);
        const Symbol *cs = n->kids[1]->k == NK::Name ? lookup(n->kids[1]->s) : nullptr;
        if (obj.t->kind != TK::Class || !cs || cs->kind != SymKind::Type || cs->type->kind != TK::Class)
            fail(n, "Class type expected");
        // The class type is stored in typeRefs, and OBJIS/OBJAS refer to it by index.
        m_prog.typeRefs.push_back(cs->type);
        int o = slotOf(obj);
        Ex r;
        r.t = op == "is" ? m_reg.tBool : cs->type;
        r.slot = out(dst, dt, r.t);
        at(n);
        emit(op == "is" ? Op::OBJIS : Op::OBJAS, r.slot, o, int(m_prog.typeRefs.size() - 1));
        return r;
    }
    Ex a = expr(n->kids[0]);
    // Short-circuit: the left value goes into the result, and JF (and) or JT (or) skips the right
    // side when the left already decides. Otherwise the right side overwrites the result. For
    // example, false and X yields false without evaluating X.
    if ((op == "and" || op == "or") && a.t->kind == TK::Bool) {
        Ex r;
        r.t = m_reg.tBool;
        r.slot = out(dst, dt, r.t);
        slotOf(a, r.slot);
        size_t j = emit(op == "and" ? Op::JF : Op::JT, r.slot);
        exprTo(n->kids[1], m_reg.tBool, r.slot);
        patch(j, here());
        m_rt->code[j].c = int32_t(here());
        return r;
    }
    Ex b = expr(n->kids[1]);
    if (cmpIndex(op) >= 0)
        return compare(n, op, a, b, dst, dt);
    Ex r;
    // Any variant operand makes the operation variant. Both sides are converted and VAROP receives
    // the operator code; operators missing from the map, such as shl, are a type mismatch.
    if (a.t->kind == TK::Variant || b.t->kind == TK::Variant) {
        static const std::pair<const char *, VarOpCode> map[] = {
            { "+", vAdd },   { "-", vSub },   { "*", vMul }, { "/", vDiv },  { "div", vIDiv },
            { "mod", vMod }, { "and", vAnd }, { "or", vOr }, { "xor", vXor }
        };
        int code = -1;
        for (auto &[s, c] : map)
            if (op == s)
                code = c;
        if (code < 0)
            fail(n, "Type mismatch");
        int x = slotOf(coerce(a, m_reg.tVariant, n));
        int y = slotOf(coerce(b, m_reg.tVariant, n));
        r.t = m_reg.tVariant;
        r.slot = out(dst, dt, r.t);
        emit(Op::VAROP, r.slot, x, y, uint8_t(code));
        return r;
    }
    // Char and string operands concatenate as strings, so 'a' + 'b' yields the string 'ab'.
    if (op == "+" && isText(a.t) && isText(b.t)) {
        int x = slotOf(coerce(a, m_reg.tStr, n));
        int y = slotOf(coerce(b, m_reg.tStr, n));
        r.t = m_reg.tStr;
        r.slot = out(dst, dt, r.t);
        emit(Op::CONCAT, r.slot, x, y);
        return r;
    }
    // The set type comes from whichever side is a set, and the other is coerced to it. Small sets
    // are bit masks: union is OR, intersection AND, and difference is x AND NOT y. For example,
    // [1,2] - [2] is 0b110 & ~0b100 = 0b010, which is [1]. Big sets use BSOP codes 0..2.
    if (a.t->kind == TK::Set || b.t->kind == TK::Set) {
        TypeP st = a.t->kind == TK::Set ? a.t : b.t;
        int x = slotOf(coerce(a, st, n));
        int y = slotOf(coerce(b, st, n));
        r.t = st;
        r.slot = out(dst, dt, st);
        if (st->bigSet()) {
            int code = op == "+" ? 0 : op == "*" ? 1 : op == "-" ? 2 : -1;
            if (code < 0)
                fail(n, "Type mismatch");
            emit(Op::BSOP, r.slot, x, y, uint8_t(code));
            return r;
        }
        if (op == "+") {
            emit(Op::OR, r.slot, x, y);
        } else if (op == "*") {
            emit(Op::AND, r.slot, x, y);
        } else if (op == "-") {
            int t = temp(false);
            emit(Op::BNOT, t, y);
            emit(Op::AND, r.slot, x, t);
        } else {
            fail(n, "Type mismatch");
        }
        return r;
    }
    // Only xor reaches here for booleans, since and/or with a boolean left operand returned
    // earlier; XOR on two booleans is their exclusive or.
    if ((op == "and" || op == "or" || op == "xor") && a.t->kind == TK::Bool) {
        if (b.t->kind != TK::Bool)
            fail(n, "Type mismatch");
        r.t = m_reg.tBool;
        int x = slotOf(a), y = slotOf(b);
        r.slot = out(dst, dt, r.t);
        emit(Op::XOR, r.slot, x, y);
        return r;
    }
    at(n);
    TypeP t = arith(a.t, b.t, n);
    bool f = t->kind == TK::Float;
    bool i32 = t == m_reg.tInt;
    if (t->kind == TK::Currency) {
        // Currency: sums and differences are integer operations on the scaled counts.
        Op co;
        if (op == "+")
            co = Op::ADD;
        else if (op == "-")
            co = Op::SUB;
        else if (op == "*")
            co = Op::CMUL;
        else if (op == "/")
            co = Op::CDIV;
        else
            fail(n, "Type mismatch");
        // Currency also allows * and / through CMUL/CDIV; div, mod and the others are rejected.
        int x = slotOf(coerce(a, t, n)), y = slotOf(coerce(b, t, n));
        r.t = t;
        r.slot = out(dst, dt, t);
        emit(co, r.slot, x, y);
        return r;
    }
    // When arith's type is not Float, / falls through to the integer DIV below.
    if (op == "/" && f) {
        int x = slotOf(coerce(a, t, n)), y = slotOf(coerce(b, t, n));
        r.t = t;
        r.slot = out(dst, dt, t);
        emit(Op::FDIV, r.slot, x, y);
        return r;
    }
    Op o;
    // The common Int type uses the 32-bit opcodes; other integer types use the general ones.
    if (op == "+")
        o = f ? Op::FADD : i32 ? Op::ADD32 : Op::ADD;
    else if (op == "-")
        o = f ? Op::FSUB : i32 ? Op::SUB32 : Op::SUB;
    else if (op == "*")
        o = f ? Op::FMUL : i32 ? Op::MUL32 : Op::MUL;
    else if (f)
        fail(n, "Type mismatch");
    else if (op == "/" || op == "div")
        o = Op::DIV;
    else if (op == "mod")
        o = Op::MOD;
    else if (op == "and")
        o = Op::AND;
    else if (op == "or")
        o = Op::OR;
    else if (op == "xor")
        o = Op::XOR;
    else if (op == "shl")
        o = i32 ? Op::SHL32 : Op::SHL;
    else if (op == "shr")
        o = Op::SHR;
    else
        fail(n, "Unknown operator '" + op + "'");
    int x = slotOf(coerce(a, t, n)), y = slotOf(coerce(b, t, n));
    r.t = t;
    r.slot = out(dst, dt, t);
    // SHR on 32-bit ints gets flag 4; every other operator gets 0.
    emit(o, r.slot, x, y, uint8_t(o == Op::SHR && i32 ? 4 : 0));
    if (i32 && (o == Op::DIV)) // MinInt div -1 wraps like the hardware
        emit(Op::NARROW, r.slot, r.slot, 0, uint8_t(4 | 0x10));
    return r;
}

// Chooses opcodes by operand types. Variants use VAROP. Text compares as strings unless both sides
// are chars. Any float compares as float, and any currency as scaled integers. The rest must share
// a kind other than record or array, or pair nil with a class, a procedural value or nil.
Compiler::Ex Compiler::compare(Node *n, const std::string &op, Ex a, Ex b, int dst, TypeP dt)
{
    int k = cmpIndex(op);
    Ex r;
    r.t = m_reg.tBool;
    at(n);
    if (a.t->kind == TK::Variant || b.t->kind == TK::Variant) {
        int x = slotOf(coerce(a, m_reg.tVariant, n));
        int y = slotOf(coerce(b, m_reg.tVariant, n));
        r.slot = out(dst, dt, r.t);
        emit(Op::VAROP, r.slot, x, y, uint8_t(vEq + k));
        return r;
    }
    static const Op intOps[] = { Op::EQ, Op::NE, Op::LT, Op::LE, Op::GT, Op::GE };
    static const Op fOps[] = { Op::FEQ, Op::FNE, Op::FLT, Op::FLE, Op::FGT, Op::FGE };
    static const Op sOps[] = { Op::SEQ, Op::SNE, Op::SLT, Op::SLE, Op::SGT, Op::SGE };
    Op o;
    int x, y;
    if (isText(a.t) && isText(b.t) && !(a.t->kind == TK::Char && b.t->kind == TK::Char)) {
        x = slotOf(coerce(a, m_reg.tStr, n));
        y = slotOf(coerce(b, m_reg.tStr, n));
        o = sOps[k];
    } else if ((a.t->kind == TK::Float || b.t->kind == TK::Float)) {
        x = slotOf(coerce(a, m_reg.tFloat, n));
        y = slotOf(coerce(b, m_reg.tFloat, n));
        o = fOps[k];
    } else if ((a.t->kind == TK::Currency || b.t->kind == TK::Currency)) {
        x = slotOf(coerce(a, m_reg.tCurrency, n));
        y = slotOf(coerce(b, m_reg.tCurrency, n));
        o = intOps[k];
    } else {
        bool ok =
            (a.t->kind == b.t->kind && a.t->kind != TK::Record && !a.t->isArray() && a.t->kind != TK::Str) ||
            (a.t->kind == TK::Nil && (b.t->kind == TK::Class || b.t->kind == TK::Proc)) ||
            (b.t->kind == TK::Nil && (a.t->kind == TK::Class || a.t->kind == TK::Proc)) ||
            (a.t->kind == TK::Nil && b.t->kind == TK::Nil);
        if (!ok)
            fail(n, "Type mismatch");
        if (a.t->bigSet() || b.t->bigSet()) {
            TypeP st = a.t->bigSet() ? a.t : b.t;
            // Big sets support only =, <>, <= and >=, as BSOP codes 3..6; < and > are type errors.
            static const int codes[] = { 3, 4, -1, 5, -1, 6 };
            if (codes[k] < 0)
                fail(n, "Type mismatch");
            x = slotOf(coerce(a, st, n));
            y = slotOf(coerce(b, st, n));
            r.slot = out(dst, dt, r.t);
            emit(Op::BSOP, r.slot, x, y, uint8_t(codes[k]));
            return r;
        }
        // Sets, classes and nil allow only = and <>, with set inclusion as the exception.
        if ((a.t->kind == TK::Set || a.t->kind == TK::Class || a.t->kind == TK::Nil) && k > 1) {
            if (a.t->kind == TK::Set && (k == 3 || k == 5)) {
                // a <= b: a is a subset of b; a >= b: a is a superset.
                int s1 = slotOf(k == 3 ? a : b), s2 = slotOf(k == 3 ? b : a);
                // a is a subset of b when a AND NOT b is zero. For [1] <= [1,2], 0b010 & ~0b110 =
                // 0, so the test is true. For >= the operands are swapped.
                int t = temp(false);
                emit(Op::BNOT, t, s2);
                emit(Op::AND, t, s1, t);
                r.slot = out(dst, dt, r.t);
                emit(Op::EQ, r.slot, t, kslot(Value { 0 }));
                return r;
            }
            fail(n, "Type mismatch");
        }
        x = slotOf(a);
        y = slotOf(b);
        o = intOps[k];
    }
    r.slot = out(dst, dt, r.t);
    emit(o, r.slot, x, y);
    return r;
}

// Compiles a condition into jumps taken when its value equals jumpIf, appending each unpatched
// jump for the caller to patch. not flips jumpIf. Boolean and/or become jump chains without
// materialising a bool. Int comparisons use fused compare-and-jump opcodes.
void Compiler::condJump(Node *n, bool jumpIf, std::vector<size_t> &jumps)
{
    // Compiles e only for its type, then rolls back code and temps. Unlike probeType it leaves
    // pins untouched.
    auto probe = [&](Node *e) {
        size_t codeMark = here();
        size_t mk = mark();
        TypeP t = expr(e).t;
        m_rt->code.resize(codeMark);
        m_rt->pos.resize(codeMark);
        m_rt->lineStart.resize(codeMark);
        freeTo(mk);
        return t;
    };
    if (n->k == NK::Unary && n->s == "not" && probe(n->kids[0])->kind == TK::Bool) {
        condJump(n->kids[0], !jumpIf, jumps);
        return;
    }
    if (n->k == NK::Binary && (n->s == "and" || n->s == "or") && probe(n->kids[0])->kind == TK::Bool) {
        bool isAnd = n->s == "and";
        // Jumping when (a and b) is false needs a jump if either side is false. Jumping when it is
        // true needs a skip past b when a is false, then a jump on b.
        if (isAnd != jumpIf) { // and/false or or/true: either side decides
            condJump(n->kids[0], jumpIf, jumps);
            condJump(n->kids[1], jumpIf, jumps);
        } else {
            std::vector<size_t> skip;
            condJump(n->kids[0], !jumpIf, skip);
            condJump(n->kids[1], jumpIf, jumps);
            for (size_t p : skip)
                patch(p, here());
        }
        return;
    }
    int k = n->k == NK::Binary ? cmpIndex(n->s) : -1;
    if (k >= 0) {
        ConstVal cv;
        std::string err;
        // Foldable comparisons skip this block and reach the constant branch below.
        if (!Parser::fold(n, *m_scope, m_reg, cv, err)) {
            Ex a = expr(n->kids[0]);
            Ex b = expr(n->kids[1]);
            bool ord = a.t->ordinal() && b.t->ordinal() && a.t->kind == b.t->kind && a.t->kind != TK::Float;
            if (ord && a.t->kind == TK::Int && b.t->kind == TK::Int) {
                static const Op jt[] = { Op::JEQ, Op::JNE, Op::JLT, Op::JLE, Op::JGT, Op::JGE };
                // Negates a comparison when jumping on false: = and <> swap, < becomes >=, <=
                // becomes >, and so on.
                static const int inv[] = { 1, 0, 5, 4, 3, 2 };
                int x = slotOf(a), y = slotOf(b);
                jumps.push_back(emit(jt[jumpIf ? k : inv[k]], x, y));
                return;
            }
            Ex r = compare(n, n->s, a, b, -1, nullptr);
            jumps.push_back(emit(jumpIf ? Op::JT : Op::JF, r.slot));
            return;
        }
    }
    Ex e = exprTo(n, m_reg.tBool);
    // A constant condition gives either an unconditional jump or no code.
    if (e.cst) {
        if (bool(e.cv.v.i) == jumpIf)
            jumps.push_back(emit(Op::JMP));
        return;
    }
    jumps.push_back(emit(jumpIf ? Op::JT : Op::JF, e.slot));
}

// Builds a set value. Constant members and ranges are folded into a 256-bit bitmap. Non-constant
// ones are added at run time on top of the loaded constant: SETBIT/SETRANGE for small sets,
// BSET/BSRANGE for big ones. Without setType, a new set type is made from the first element's
// type.
Compiler::Ex Compiler::setExpr(Node *n, TypeP setType, int dst)
{
    uint8_t bits[32] = {};
    std::vector<std::pair<Node *, Node *>> dynamic;
    TypeP elemT = setType ? setType->base : nullptr;
    int64_t maxConst = 0;
    for (Node *e : n->kids) {
        Node *lo = e->k == NK::Range ? e->kids[0] : e;
        Node *hi = e->k == NK::Range ? e->kids[1] : e;
        ConstVal a, b;
        std::string err;
        if (Parser::fold(lo, *m_scope, m_reg, a, err) && Parser::fold(hi, *m_scope, m_reg, b, err)) {
            if (!elemT)
                elemT = a.type;
            // Rejects non-ordinal constants and any bound outside 0..255.
            if (!a.type->ordinal() || a.v.i < 0 || b.v.i > 255)
                fail(e, "Set elements must be ordinal values 0..255");
            // For the range 3..5, bits 3, 4 and 5 of byte 0 are set, giving 0x38. An empty range
            // (lo > hi) sets nothing.
            for (int64_t v = a.v.i; v <= b.v.i; ++v)
                bits[v / 8] = uint8_t(bits[v / 8] | (1 << (v % 8)));
            maxConst = std::max(maxConst, b.v.i);
        } else {
            if (!elemT)
                elemT = probeType(lo);
            dynamic.push_back({ lo, hi });
        }
    }
    if (!setType) {
        m_prog.types.push_back(std::make_unique<Type>());
        Type *t = m_prog.types.back().get();
        t->kind = TK::Set;
        TypeP et = elemT ? elemT : m_reg.tInt;
        // A synthesised element type too wide for a set becomes a 0..63 subrange copy, widened to
        // 0..255 when some constant member exceeds 63. For example, Integer [1, 100] gets 0..255.
        if (et->hi > 255 || (et->kind == TK::Int && et->hi > 63)) {
            // an integer set: members 0..63 unless a constant needs more
            m_prog.types.push_back(std::make_unique<Type>(*et));
            Type *sub = m_prog.types.back().get();
            sub->lo = 0;
            sub->hi = maxConst > 63 ? 255 : 63;
            et = sub;
        }
        t->base = t->elem = et;
        setType = t;
    }
    Ex r;
    r.t = setType;
    if (!setType->bigSet()) {
        if (maxConst > 63)
            fail(n, "Set elements must be ordinal values 0..63");
        ConstVal cv;
        cv.type = setType;
        // A small set packs the first 64 bitmap bits into one integer, where bit k means member k.
        for (int k = 0; k < 64; ++k)
            if (bits[k / 8] & (1 << (k % 8)))
                cv.v.i |= int64_t(1) << k;
        if (dynamic.empty())
            return constant(cv);
        r.slot = dst >= 0 ? dst : temp(false);
        emit(Op::LDK, r.slot, konst(cv.v));
    } else {
        ConstVal cv;
        cv.type = setType;
        // A big set keeps all 32 bitmap bytes as a string constant.
        cv.s.assign(reinterpret_cast<const char *>(bits), 32);
        if (dynamic.empty())
            return constant(cv);
        r.slot = dst >= 0 ? dst : temp(true);
        emit(Op::LDKS, r.slot, strConst(cv.s));
    }
    bool big = setType->bigSet();
    for (auto &[lo, hi] : dynamic) {
        int a = slotOf(expr(lo));
        if (lo == hi) {
            emit(big ? Op::BSET : Op::SETBIT, r.slot, a);
        } else {
            int b = slotOf(expr(hi));
            emit(big ? Op::BSRANGE : Op::SETRANGE, r.slot, a, b);
        }
    }
    return r;
}

// Tests x against a set. The left side must be ordinal.
Compiler::Ex Compiler::inExpr(Node *n, int dst, TypeP dt)
{
    Ex x = expr(n->kids[0]);
    if (!x.t->ordinal())
        fail(n->kids[0], "Ordinal value expected");
    int xs = slotOf(x);
    Ex r;
    r.t = m_reg.tBool;
    Node *setN = n->kids[1];
    // A named constant set is expanded to its constructor so it also gets the direct test.
    if (setN->k == NK::Name) {
        const Symbol *s = lookup(setN->s);
        if (s && s->setNode)
            setN = const_cast<Node *>(s->setNode);
    }
    if (setN->k == NK::SetCons) {
        // x in [a, b..c] tests directly, so members above 63 (characters) work too.
        r.slot = out(dst, dt, r.t);
        std::vector<size_t> yes;
        // Each member jumps to the hit label on a match. A range first skips when x < lo, then
        // hits when x <= hi. Falling through every test loads 0, and any hit loads 1.
        for (Node *e : setN->kids) {
            if (e->k == NK::Range) {
                int lo = slotOf(coerce(expr(e->kids[0]), x.t, e));
                int hi = slotOf(coerce(expr(e->kids[1]), x.t, e));
                size_t miss = emit(Op::JLT, xs, lo);
                yes.push_back(emit(Op::JLE, xs, hi));
                patch(miss, here());
            } else {
                int v = slotOf(coerce(expr(e), x.t, e));
                yes.push_back(emit(Op::JEQ, xs, v));
            }
        }
        emit(Op::LDK, r.slot, konst(Value { 0 }));
        size_t end = emit(Op::JMP);
        for (size_t p : yes)
            patch(p, here());
        emit(Op::LDK, r.slot, konst(Value { 1 }));
        patch(end, here());
        return r;
    }
    // Any other set expression is evaluated and tested with INSET, or BSIN for big sets.
    Ex s = expr(setN);
    if (s.t->kind != TK::Set)
        fail(setN, "Set expected");
    int ss = slotOf(s);
    r.slot = out(dst, dt, r.t);
    emit(s.t->bigSet() ? Op::BSIN : Op::INSET, r.slot, xs, ss);
    return r;
}

} // namespace orvik::pascal
