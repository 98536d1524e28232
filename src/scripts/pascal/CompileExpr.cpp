// Expressions: constants, operators, conversions and conditions.
#include "scripts/pascal/Compiler.h"
#include "scripts/pascal/Currency.h"

namespace orvik::pascal {

namespace {
bool isNumeric(TypeP t)
{
    return t->kind == TK::Int || t->kind == TK::Float || t->kind == TK::Currency;
}
uint8_t narrowFlag(TypeP t)
{
    // Packs the flag that NARROW takes: the width in bytes in the low bits, with 0x10 added for
    // signed types, so a signed 2-byte target gives 0x12 and an unsigned 1-byte target gives 0x01.
    return uint8_t(t->width | (t->isSigned ? 0x10 : 0));
}
// Whether every value of `from` fits `to` without wrapping.
bool fits(TypeP from, TypeP to)
{
    if (to->width == 8)
        return true;
    if (from->width > to->width)
        return false;
    if (from->width == to->width)
        return from->isSigned == to->isSigned;
    return to->isSigned || !from->isSigned;
}
} // namespace

// Types share a representation when they fall into the same nonzero group below. Big sets are
// checked before the kind switch so they never group with small sets. Kinds that map to 0, such as
// records and static arrays, match only the identical type pointer.
bool Compiler::sameRep(TypeP a, TypeP b)
{
    auto rep = [](TypeP t) -> int {
        if (t->bigSet())
            return 6;
        switch (t->kind) {
        case TK::Int:
        case TK::Bool:
        case TK::Char:
        case TK::Enum:
        case TK::Set:
        case TK::Proc:
            return 1;
        case TK::Float:
            return 2;
        case TK::Currency:
            return 7;
        case TK::Str:
            return 3;
        case TK::Variant:
            return 4;
        case TK::Class:
        case TK::Nil:
            return 5;
        default:
            return 0;
        }
    };
    int ra = rep(a);
    return ra ? ra == rep(b) : a == b;
}

// Picks the output slot: the caller's destination is reused only when one was given and its type
// shares the result's representation, otherwise a fresh temp for the result type is taken.
int Compiler::out(int dst, TypeP dt, TypeP res)
{
    if (dst >= 0 && dt && sameRep(res, dt))
        return dst;
    return tempFor(res);
}

// Wraps a folded value without emitting any code; slotOf or exprTo materialise it later if a slot
// is needed.
Compiler::Ex Compiler::constant(const ConstVal &cv) const
{
    Ex e;
    e.t = cv.type;
    e.cst = true;
    e.cv = cv;
    return e;
}

// Turns an expression into a slot, writing into dst when dst is non-negative. String and big-set
// constants are loaded from the string pool, managed constants (only nil reaches this) are
// cleared, and other constants come from the constant pool: with no dst the pooled slot is
// returned directly and no instruction is emitted.
int Compiler::slotOf(const Ex &e, int dst)
{
    if (e.cst) {
        if (e.t->kind == TK::Str || e.t->bigSet()) {
            int s = dst >= 0 ? dst : temp(true);
            emit(Op::LDKS, s, strConst(e.cv.s));
            return s;
        }
        if (e.t->managed()) { // nil
            int s = dst >= 0 ? dst : temp(true);
            emit(Op::CLR, s);
            return s;
        }
        if (dst < 0)
            return kslot(e.cv.v);
        emit(Op::LDK, dst, konst(e.cv.v));
        return dst;
    }
    // A computed value is copied only when a different destination was requested; managed values
    // use MOVS so their reference handling runs, with holderFlag describing the destination.
    if (dst >= 0 && dst != e.slot) {
        emit(e.t->managed() ? Op::MOVS : Op::MOV, dst, e.slot, 0, holderFlag(e.t, dst));
        return dst;
    }
    return e.slot;
}

int Compiler::slotOfTyped(Node *n, TypeP t)
{
    return slotOf(exprTo(n, t));
}

// Each call appends a new Proc type owned by m_prog.types, carrying the routine's signature; the
// constant's integer is the routine's index in m_prog.routines.
Compiler::Ex Compiler::routineAddress(const Node *, const Symbol *s)
{
    ConstVal cv;
    m_prog.types.push_back(std::make_unique<Type>());
    Type *pt = m_prog.types.back().get();
    pt->kind = TK::Proc;
    pt->sig = m_prog.routines[size_t(s->index)]->sig;
    cv.type = pt;
    cv.v.i = s->index;
    return constant(cv);
}

// Set constructors are routed by the target type, so the same brackets compile as a set or as a
// constant array. After coercion the result is forced into dst when one was asked for, and is then
// no longer a constant.
Compiler::Ex Compiler::exprTo(Node *n, TypeP t, int dst)
{
    Ex e;
    if (n->k == NK::SetCons && t->kind == TK::Set)
        e = setExpr(n, t, dst);
    else if (n->k == NK::SetCons && (t->kind == TK::ConstArray || t->kind == TK::OpenArray))
        e = constArray(n, t);
    else
        e = expr(n, dst, t);
    e = coerce(e, t, n, dst);
    if (dst >= 0 && e.slot != dst)
        e.slot = slotOf(e, dst), e.cst = false;
    return e;
}

// Changes only the static type, emitting no code unless dst forces the value into that slot.
Compiler::Ex Compiler::relabel(Ex e, TypeP t, int dst)
{
    e.t = t;
    if (e.cst)
        e.cv.type = t;
    if (dst >= 0) {
        e.slot = slotOf(e, dst);
        e.cst = false;
    }
    return e;
}

// Constants are truncated at compile time to the target width and sign: 300 into an unsigned byte
// becomes 44, and 200 into a signed byte becomes -56. Width 8 and any other width leave the value
// unchanged.
Compiler::Ex Compiler::narrowTo(Ex e, TypeP t, int dst)
{
    if (e.cst) {
        int64_t v = e.cv.v.i;
        switch (t->width) {
        case 1:
            v = t->isSigned ? int64_t(int8_t(v)) : int64_t(uint8_t(v));
            break;
        case 2:
            v = t->isSigned ? int64_t(int16_t(v)) : int64_t(uint16_t(v));
            break;
        case 4:
            v = t->isSigned ? int64_t(int32_t(v)) : int64_t(uint32_t(v));
            break;
        default:
            break;
        }
        e.cv.v.i = v;
        return relabel(e, t, dst);
    }
    // Runtime values go through NARROW into dst or a fresh unmanaged temp.
    int o = dst >= 0 ? dst : temp(false);
    emit(Op::NARROW, o, e.slot, 0, narrowFlag(t));
    Ex r;
    r.t = t;
    r.slot = o;
    return r;
}

// Converts e to type to, folding constants where possible and otherwise emitting one conversion
// instruction. An identical type pointer returns e untouched, including any constant state.
Compiler::Ex Compiler::coerce(Ex e, TypeP to, const Node *n, int dst)
{
    TypeP from = e.t;
    if (from == to)
        return e;
    auto mismatch = [&]() -> Ex {
        fail(n, "Type mismatch");
    };
    // Emits a single conversion: the source is placed in a slot, the output slot is chosen by out
    // against the target type, and the flag passes through to the instruction.
    auto result = [&](Op op, uint8_t flag = 0) {
        int s = slotOf(e);
        int o = out(dst, to, to);
        emit(op, o, s, 0, flag);
        Ex r;
        r.t = to;
        r.slot = o;
        return r;
    };
    switch (to->kind) {
    case TK::Int:
        if (from->kind == TK::Variant)
            return result(Op::FROMVAR, uint8_t(TK::Int));
        if (from->kind != TK::Int)
            return mismatch();
        // Integer to integer costs nothing when every source value fits, e.g. Byte into Integer;
        // otherwise, as with Int64 into a 4-byte type, the value is narrowed.
        return fits(from, to) ? relabel(e, to, -1) : narrowTo(e, to, dst);
    case TK::Float:
        if (from->kind == TK::Int) {
            if (e.cst) {
                ConstVal cv;
                cv.type = to;
                cv.v.d = double(e.cv.v.i);
                return constant(cv);
            }
            return result(Op::I2F);
        }
        if (from->kind == TK::Float)
            return relabel(e, to, -1);
        if (from->kind == TK::Currency) {
            if (e.cst) {
                ConstVal cv;
                cv.type = to;
                cv.v.d = currToDouble(e.cv.v.i);
                return constant(cv);
            }
            return result(Op::C2F);
        }
        if (from->kind == TK::Variant)
            return result(Op::FROMVAR, uint8_t(TK::Float));
        return mismatch();
    case TK::Currency:
        if (from->kind == TK::Currency)
            return relabel(e, to, -1);
        if (from->kind == TK::Int) {
            if (e.cst) {
                ConstVal cv;
                cv.type = to;
                // The multiplication is done in unsigned 64-bit arithmetic, so an out-of-range
                // constant wraps instead of being undefined signed overflow.
                cv.v.i = int64_t(uint64_t(e.cv.v.i) * uint64_t(kCurrencyScale));
                return constant(cv);
            }
            return result(Op::I2C);
        }
        if (from->kind == TK::Float) {
            if (e.cst) {
                ConstVal cv;
                cv.type = to;
                if (!currFromDouble(e.cv.v.d, cv.v.i))
                    fail(n, "Constant out of range for Currency");
                return constant(cv);
            }
            return result(Op::F2C);
        }
        if (from->kind == TK::Variant)
            return coerce(coerce(e, m_reg.tFloat, n), to, n);
        return mismatch();
    case TK::Str:
        if (from->kind == TK::Str)
            return relabel(e, to, -1);
        if (from->kind == TK::Char) {
            if (e.cst) {
                ConstVal cv;
                cv.type = to;
                cv.s = std::string(1, char(e.cv.v.i));
                return constant(cv);
            }
            return result(Op::C2S);
        }
        if (from->kind == TK::Variant)
            return result(Op::FROMVAR, uint8_t(TK::Str));
        if (from->kind == TK::Nil) {
            ConstVal cv;
            cv.type = to;
            return constant(cv);
        }
        return mismatch();
    case TK::Char:
        if (from->kind == TK::Str) {
            if (e.cst) {
                ConstVal cv;
                cv.type = to;
                // The first byte becomes the character code, with 0 for an empty string. The value
                // is computed before the length check, but any constant longer than one character
                // fails.
                cv.v.i = e.cv.s.empty() ? 0 : static_cast<unsigned char>(e.cv.s[0]);
                if (e.cv.s.size() > 1)
                    fail(n, "Type mismatch");
                return constant(cv);
            }
            return result(Op::S2C);
        }
        if (from->kind == TK::Char)
            return relabel(e, to, -1);
        if (from->kind == TK::Variant)
            return result(Op::FROMVAR, uint8_t(TK::Char));
        return mismatch();
    case TK::Bool:
        if (from->kind == TK::Bool)
            return relabel(e, to, -1);
        if (from->kind == TK::Variant)
            return result(Op::FROMVAR, uint8_t(TK::Bool));
        return mismatch();
    case TK::Enum:
        // Enums are compatible when one is the other's base, when both share a base, or when they
        // have the same name list.
        if (from->kind == TK::Enum &&
            (from->base == to || to->base == from || from->base == to->base ||
             from->enumNames == to->enumNames))
            return relabel(e, to, -1);
        if (from->kind == TK::Variant)
            return result(Op::FROMVAR, uint8_t(TK::Int));
        return mismatch();
    case TK::Set:
        if (from->kind == TK::Set && from->bigSet() == to->bigSet())
            return relabel(e, to, -1);
        // Spreads bit k of the small set's 64-bit word into byte k/8, bit k%8 of a 32-byte string.
        // Element 10, for example, lands in byte 1 as the value 4.
        if (from->kind == TK::Set && e.cst && to->bigSet()) { // a small constant set into a large set
            ConstVal cv;
            cv.type = to;
            cv.s.assign(32, '\0');
            for (int k = 0; k < 64; ++k)
                if ((e.cv.v.i >> k) & 1)
                    cv.s[size_t(k / 8)] = char(cv.s[size_t(k / 8)] | (1 << (k % 8)));
            return constant(cv);
        }
        return mismatch();
    case TK::Variant:
        if (from->kind == TK::Variant)
            return e;
        // Currency becomes a Variant by first converting to Float.
        if (from->kind == TK::Currency)
            return coerce(coerce(e, m_reg.tFloat, n), to, n);
        if (from->kind == TK::Str || from->kind == TK::Char || from->kind == TK::Int ||
            from->kind == TK::Float || from->kind == TK::Bool || from->kind == TK::Enum ||
            from->kind == TK::Nil) {
            // Enums are tagged as Int. A Char is first turned into a one-character string and
            // tagged Str. The 0x80 bit is added only for the exact tInt64 and tCardinal types.
            TK k = from->kind == TK::Enum ? TK::Int : from->kind;
            if (from->kind == TK::Char) {
                e = coerce(e, m_reg.tStr, n);
                k = TK::Str;
            }
            uint8_t flag = uint8_t(k) | (from == m_reg.tInt64 || from == m_reg.tCardinal ? 0x80 : 0);
            return result(Op::TOVAR, flag);
        }
        return mismatch();
    case TK::Class:
        if (from->kind == TK::Nil)
            return relabel(e, to, -1);
        if (from->kind == TK::Class && from->cls && to->cls && from->cls->inherits(to->cls))
            return relabel(e, to, -1);
        return mismatch();
    case TK::Proc:
        if (from->kind == TK::Nil || from->kind == TK::Proc)
            return relabel(e, to, -1);
        return mismatch();
    case TK::DArray:
        // Assigning nil to a dynamic array emits CLR into the output slot, so the result is a
        // computed value and not a constant.
        if (from->kind == TK::Nil) {
            ConstVal cv;
            cv.type = to;
            Ex r = constant(cv);
            r.cst = false;
            r.slot = out(dst, to, to);
            emit(Op::CLR, r.slot);
            return r;
        }
        if (from->kind == TK::DArray && from->elem == to->elem)
            return relabel(e, to, -1);
        return mismatch();
    case TK::OpenArray:
        // An open array accepts any array kind whose element type is identical or shares a
        // representation.
        if ((from->kind == TK::DArray || from->kind == TK::SArray || from->kind == TK::OpenArray) &&
            (from->elem == to->elem || sameRep(from->elem, to->elem)))
            return relabel(e, to, -1);
        return mismatch();
    case TK::ConstArray:
        if (from->kind == TK::ConstArray)
            return e;
        return mismatch();
    case TK::Record:
    case TK::SArray:
        // Records and static arrays are matched structurally: same kind, field count, element
        // type, bounds and name.
        if (from->kind == to->kind && from->fields.size() == to->fields.size() && from->elem == to->elem &&
            from->lo == to->lo && from->hi == to->hi && from->name == to->name)
            return relabel(e, to, -1);
        return mismatch();
    default:
        return mismatch();
    }
}

Compiler::Ex Compiler::expr(Node *n, int dst, TypeP dt)
{
    at(n);
    switch (n->k) {
    case NK::IntLit:
    case NK::RealLit:
    // Literals are folded by the parser's folder. The error text is not checked here, and the
    // constant is returned as folded.
    case NK::StrLit: {
        ConstVal cv;
        std::string err;
        Parser::fold(n, *m_scope, m_reg, cv, err);
        return constant(cv);
    }
    case NK::NilLit: {
        ConstVal cv;
        cv.type = m_reg.tNil;
        return constant(cv);
    }
    case NK::Name:
        return name(n, dst, dt);
    case NK::Call:
        return call(n, dst, dt, true);
    case NK::Field:
    case NK::Index: {
        TypeP bt = nullptr;
        Node *base = n->kids[0];
        // Members of objects and default properties go through the class.
        Ex probe;
        bool isObjectBase = false;
        // An index that resolves to an indexed property is compiled as a load through the
        // property's lvalue.
        if (n->k == NK::Index) {
            Node *objN;
            std::vector<Node *> idx;
            int objSlot = -1;
            if (indexedProp(n, objN, idx, &objSlot))
                return load(lvalue(n), dst, dt);
        }
        if (n->k == NK::Field) {
            // A field taken from a class type name (not a variable) is a class-level member
            // access.
            if (base->k == NK::Name) {
                const Symbol *s = lookup(base);
                if (s && s->kind == SymKind::Type && s->type->kind == TK::Class)
                    return member(n, dst, dt, nullptr);
            }
        }
        {
            // Find the base's type without emitting code for objects twice.
            size_t codeMark = here();
            size_t mk = mark();
            if (base->k == NK::Name || base->k == NK::Field || base->k == NK::Index) {
                LV probeLv;
                try {
                    probeLv = lvalue(base);
                    bt = probeLv.t;
                } catch (const CompileError &) {
                    bt = nullptr;
                }
            }
            m_rt->code.resize(codeMark);
            m_rt->pos.resize(codeMark);
            m_rt->lineStart.resize(codeMark);
            freeTo(mk);
            if (!bt) {
                probe = expr(base);
                bt = probe.t;
                isObjectBase = true;
            }
        }
        // On a class base, fields go to member lookup and indexing goes through lvalue, which
        // covers default array properties.
        if (bt->kind == TK::Class) {
            if (n->k == NK::Field)
                return member(n, dst, dt, nullptr);
            LV lv = lvalue(n);
            return load(lv, dst, dt);
        }
        // Indexing a string or a Variant reads one character through SIDX after converting the
        // base to a string; a probed value is reused instead of being compiled again.
        if (n->k == NK::Index && (bt->kind == TK::Str || bt->kind == TK::Variant)) {
            int s = isObjectBase ? slotOf(coerce(probe, m_reg.tStr, base))
                                 : slotOf(coerce(expr(base), m_reg.tStr, base));
            int i = slotOfTyped(n->kids[1], m_reg.tInt);
            int o = out(dst, dt, m_reg.tChar);
            at(n);
            emit(Op::SIDX, o, s, i);
            Ex r;
            r.t = m_reg.tChar;
            r.slot = o;
            return r;
        }
        // Fields and elements of a non-lvalue are reached through a REF pointer to its slot.
        // Static arrays pass their lower bound so PELEMR can rebase the index, and other arrays
        // pass 0.
        if (isObjectBase) {
            // A value that is not a variable (a call result): keep it in a temp and point into it.
            int s = slotOf(probe);
            int p = temp(false);
            emit(Op::REF, p, s);
            TypeP t = bt;
            if (n->k == NK::Field) {
                if (t->kind != TK::Record || t->fieldIndex(n->s) < 0)
                    fail(n, "Unknown field '" + n->orig + "'");
                int f = t->fieldIndex(n->s);
                emit(Op::PFIELDR, p, f);
                t = t->fields[size_t(f)].type;
            } else {
                if (!t->isArray())
                    fail(n, "Array type expected");
                int i = slotOfTyped(n->kids[1], m_reg.tInt);
                emit(Op::PELEMR, p, i, int(t->kind == TK::SArray ? t->lo : 0));
                t = t->elem;
            }
            Ex r;
            r.t = t;
            r.slot = out(dst, dt, t);
            emit(t->managed() ? Op::LDPS : Op::LDP, r.slot, p);
            return r;
        }
        // Fast path: element of an array held directly in a slot.
        if (n->k == NK::Index && base->k == NK::Name &&
            (bt->kind == TK::DArray || bt->kind == TK::SArray || bt->kind == TK::OpenArray ||
             bt->kind == TK::ConstArray)) {
            LV blv = lvalue(base);
            int64_t lo = bt->kind == TK::SArray ? bt->lo : 0;
            if (blv.kind == LV::Slot && lo >= 0 && lo <= 255) {
                int i = slotOfTyped(n->kids[1], m_reg.tInt);
                TypeP et = bt->kind == TK::ConstArray ? m_reg.tVariant : bt->elem;
                int o = out(dst, dt, et);
                at(n);
                emit(et->managed() ? Op::ELEMS : Op::ELEM, o, blv.slot, i, uint8_t(lo));
                Ex r;
                r.t = et;
                r.slot = o;
                return r;
            }
        }
        TypeP t;
        // General case: a pointer to the element or field is computed and then loaded, with LDPS
        // used for managed types.
        int p = ptrTo(n, false, t);
        Ex r;
        r.t = t;
        r.slot = out(dst, dt, t);
        emit(t->managed() ? Op::LDPS : Op::LDP, r.slot, p);
        return r;
    }
    case NK::Unary:
        return unary(n, dst, dt);
    case NK::Binary:
        return binary(n, dst, dt);
    case NK::SetCons:
        return setExpr(n, nullptr, -1);
    case NK::AddrOf: {
        const Symbol *s = lookup(n);
        if (!s || s->kind != SymKind::Routine)
            fail(n, "Routine expected after '@'");
        return routineAddress(n, s);
    }
    case NK::Deref:
        fail(n, "Pointers are not supported");
    default:
        fail(n, "Expression expected");
    }
}

// Float beats Currency, and Currency beats integers. Integers widen to Int64 when either side is 8
// bytes or unsigned 4 bytes, since such values need not fit a signed 4-byte Integer: Cardinal plus
// Integer gives Int64, while Byte plus Word gives Int.
TypeP Compiler::arith(TypeP a, TypeP b, const Node *n) const
{
    if (!isNumeric(a) || !isNumeric(b))
        fail(n, "Type mismatch");
    if (a->kind == TK::Float || b->kind == TK::Float)
        return m_reg.tFloat;
    if (a->kind == TK::Currency || b->kind == TK::Currency)
        return m_reg.tCurrency;
    auto wide = [](TypeP t) {
        return t->width == 8 || (t->width == 4 && !t->isSigned);
    };
    return wide(a) || wide(b) ? m_reg.tInt64 : m_reg.tInt;
}

Compiler::Ex Compiler::unary(Node *n, int dst, TypeP dt)
{
    ConstVal cv;
    std::string err;
    // Constant operands are folded first, so code below runs only for runtime values.
    if (Parser::fold(n, *m_scope, m_reg, cv, err))
        return constant(cv);
    Ex a = expr(n->kids[0]);
    if (n->s == "+")
        return a;
    Ex r;
    if (n->s == "-") {
        if (a.t->kind == TK::Variant) {
            r.t = m_reg.tVariant;
            r.slot = out(dst, dt, r.t);
            emit(Op::VAROP, r.slot, slotOf(a), slotOf(a), 20);
            return r;
        }
        // Float stays Float, and other operands go through arith against Integer, giving Int,
        // Int64 or Currency. NEG32 is used only for the exact tInt type, and NEG is used for Int64
        // and for Currency.
        TypeP t = a.t->kind == TK::Float ? m_reg.tFloat : arith(a.t, m_reg.tInt, n);
        r.t = t;
        int s = slotOf(coerce(a, t, n));
        r.slot = out(dst, dt, t);
        emit(t->kind == TK::Float ? Op::FNEG : t == m_reg.tInt ? Op::NEG32 : Op::NEG, r.slot, s);
        return r;
    }
    // not
    if (a.t->kind == TK::Bool) {
        r.t = m_reg.tBool;
        int s = slotOf(a);
        r.slot = out(dst, dt, r.t);
        emit(Op::NOT, r.slot, s);
        return r;
    }
    // Bitwise not keeps 8-byte integers as Int64, and all narrower integers produce Int.
    if (a.t->kind == TK::Int) {
        r.t = a.t->width == 8 ? m_reg.tInt64 : m_reg.tInt;
        int s = slotOf(a);
        r.slot = out(dst, dt, r.t);
        emit(Op::BNOT, r.slot, s);
        return r;
    }
    if (a.t->kind == TK::Variant) {
        r.t = m_reg.tVariant;
        r.slot = out(dst, dt, r.t);
        emit(Op::VAROP, r.slot, slotOf(a), slotOf(a), 21);
        return r;
    }
    fail(n, "Type mismatch");
}

} // namespace orvik::pascal
