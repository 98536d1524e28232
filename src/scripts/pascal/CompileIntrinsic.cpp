// The routines the compiler expands itself (Length, High, Inc, Str, Val,
// Copy of arrays ...): typed instructions or a call of the matching built-in.
#include "scripts/pascal/Compiler.h"

namespace orvik::pascal {

Compiler::Ex Compiler::intrinsic(Node *n, Intrinsic which, const std::vector<Node *> &args, int dst, TypeP dt)
{
    // Fails unless the argument count lies within lo..hi inclusive.
    auto need = [&](size_t lo, size_t hi) {
        if (args.size() < lo || args.size() > hi)
            fail(n, "Invalid number of parameters");
    };
    // Returns the type when the argument is a plain name that resolves to a type symbol, otherwise
    // nullptr, so the caller treats it as a value.
    auto typeArg = [&](Node *a) -> TypeP {
        if (a->k == NK::Name) {
            const Symbol *s = lookup(a->s);
            if (s && s->kind == SymKind::Type)
                return s->type;
        }
        return nullptr;
    };
    auto intConst = [&](int64_t v, TypeP t) {
        ConstVal cv;
        cv.type = t ? t : m_reg.tInt;
        cv.v.i = v;
        return constant(cv);
    };
    // Index of a built-in routine in the registry scope, or -1 when the name is not registered.
    auto nativeNamed = [&](const char *nm) {
        const Symbol *s = m_reg.scope.find(nm);
        return s ? s->index : -1;
    };
    Ex r;
    switch (which) {
    case Intrinsic::Length: {
        need(1, 1);
        Ex x = expr(args[0]);
        // Char, static-array and constant-string lengths are known at compile time and become
        // Integer constants; a Variant is converted to a string before SLEN.
        if (x.t->kind == TK::Char)
            return intConst(1, nullptr);
        if (x.t->kind == TK::SArray)
            return intConst(x.t->count(), nullptr);
        if (x.cst && x.t->kind == TK::Str)
            return intConst(int64_t(x.cv.s.size()), nullptr);
        if (x.t->kind == TK::Variant)
            x = coerce(x, m_reg.tStr, args[0]);
        int s = slotOf(x);
        r.t = m_reg.tInt;
        r.slot = out(dst, dt, r.t);
        if (x.t->kind == TK::Str)
            emit(Op::SLEN, r.slot, s);
        else if (x.t->isArray())
            emit(Op::ALEN, r.slot, s);
        else
            fail(args[0], "Type mismatch");
        return r;
    }
    case Intrinsic::SetLength: {
        need(2, 2);
        LV lv = lvalue(args[0]);
        int p = pointerOf(lv, args[0]);
        int len = slotOfTyped(args[1], m_reg.tInt);
        at(n);
        if (lv.t->kind == TK::Str) {
            emit(Op::SETLEN, p, len, -1);
        } else if (lv.t->kind == TK::DArray) {
            // For dynamic arrays the array type is recorded in typeRefs and its index is passed,
            // while strings pass -1.
            m_prog.typeRefs.push_back(lv.t);
            emit(Op::SETLEN, p, len, int(m_prog.typeRefs.size() - 1));
        } else {
            fail(args[0], "Type mismatch");
        }
        r.t = m_reg.tVoid;
        return r;
    }
    case Intrinsic::High:
    case Intrinsic::Low: {
        need(1, 1);
        bool high = which == Intrinsic::High;
        TypeP t = typeArg(args[0]);
        Ex x;
        if (!t) {
            x = expr(args[0]);
            t = x.t;
        }
        // Static-array bounds come back as Integer constants, while ordinal bounds keep the
        // ordinal type. Strings and other arrays need a value, not a type name (x.t is set only
        // when an expression was compiled): Low is 1 for strings and 0 for arrays, High is the
        // length, or the length minus 1 for arrays, so a 5-element array gives 4.
        if (t->kind == TK::SArray)
            return intConst(high ? t->hi : t->lo, nullptr);
        if (t->ordinal())
            return intConst(high ? t->hi : t->lo, t);
        if (t->kind == TK::Str && x.t) {
            if (!high)
                return intConst(1, nullptr);
            r.t = m_reg.tInt;
            int s = slotOf(x);
            r.slot = out(dst, dt, r.t);
            emit(Op::SLEN, r.slot, s);
            return r;
        }
        if (t->isArray() && x.t) {
            if (!high)
                return intConst(0, nullptr);
            r.t = m_reg.tInt;
            int s = slotOf(x);
            r.slot = out(dst, dt, r.t);
            emit(Op::ALEN, r.slot, s);
            emit(Op::SUB32, r.slot, r.slot, kslot(Value { 1 }));
            return r;
        }
        fail(args[0], "Type mismatch");
    }
    case Intrinsic::Inc:
    case Intrinsic::Dec: {
        need(1, 2);
        LV lv = lvalue(args[0]);
        if (!(lv.t->kind == TK::Int || lv.t->kind == TK::Char || lv.t->kind == TK::Enum))
            fail(args[0], "Ordinal variable expected");
        // The step is evaluated as Int64 and defaults to the constant 1.
        int step = args.size() > 1 ? slotOfTyped(args[1], m_reg.tInt64) : kslot(Value { 1 });
        Op op = which == Intrinsic::Inc ? Op::ADD : Op::SUB;
        // Types narrower than 8 bytes are narrowed back after the add, so Inc of a Byte holding
        // 255 wraps to 0. Char always uses flag 1, an unsigned 1-byte narrow.
        bool narrow = lv.t->kind == TK::Char || (lv.t->kind == TK::Int && lv.t->width < 8);
        uint8_t flag = uint8_t(lv.t->width | (lv.t->isSigned ? 0x10 : 0));
        if (lv.t->kind == TK::Char)
            flag = 1;
        if (lv.kind == LV::Slot) {
            emit(op, lv.slot, lv.slot, step);
            if (narrow)
                emit(Op::NARROW, lv.slot, lv.slot, 0, flag);
        } else {
            int v = slotOf(load(lv, -1));
            int t = temp(false);
            emit(op, t, v, step);
            if (narrow)
                emit(Op::NARROW, t, t, 0, flag);
            Ex e;
            e.t = lv.t;
            e.slot = t;
            store(lv, e, n);
        }
        r.t = m_reg.tVoid;
        return r;
    }
    case Intrinsic::Ord: {
        need(1, 1);
        Ex x = expr(args[0]);
        if (!x.t->ordinal())
            fail(args[0], "Ordinal value expected");
        // Ord only relabels the value: 8-byte integers become Int64 and all other ordinals become
        // Integer.
        return relabel(x, x.t->kind == TK::Int && x.t->width == 8 ? m_reg.tInt64 : m_reg.tInt, -1);
    }
    case Intrinsic::Chr: {
        need(1, 1);
        // The argument is widened to Int64, then narrowed to Char, folding at compile time when it
        // is a constant.
        Ex x = exprTo(args[0], m_reg.tInt64);
        return narrowTo(x, m_reg.tChar, out(dst, dt, m_reg.tChar));
    }
    case Intrinsic::Succ:
    case Intrinsic::Pred: {
        need(1, 1);
        Ex x = expr(args[0]);
        if (!x.t->ordinal())
            fail(args[0], "Ordinal value expected");
        r.t = x.t;
        int s = slotOf(x);
        r.slot = out(dst, dt, r.t);
        // The result keeps the argument's type and adds or subtracts 1 with no narrowing step.
        emit(which == Intrinsic::Succ ? Op::ADD : Op::SUB, r.slot, s, kslot(Value { 1 }));
        return r;
    }
    case Intrinsic::SizeOf: {
        need(1, 1);
        TypeP t = typeArg(args[0]);
        if (!t) {
            // As with the field probe, code compiled only to learn the expression's type is rolled
            // back together with positions, line starts and temps.
            size_t codeMark = here();
            size_t mk = mark();
            t = expr(args[0]).t;
            m_rt->code.resize(codeMark);
            m_rt->pos.resize(codeMark);
            m_rt->lineStart.resize(codeMark);
            freeTo(mk);
        }
        std::function<int64_t(TypeP)> size = [&](TypeP x) -> int64_t {
            switch (x->kind) {
            case TK::Int:
                return x->width;
            case TK::Float:
            case TK::Currency:
                return 8;
            case TK::Bool:
            case TK::Char:
                return 1;
            case TK::Enum:
                return 1;
            case TK::Set:
                return x->bigSet() ? 32 : 8;
            case TK::Variant:
                return 16;
            // A record's size is the plain sum of its field sizes, and a static array's size is
            // count times element size; kinds not listed count as 4.
            case TK::Record: {
                int64_t s = 0;
                for (auto &f : x->fields)
                    s += size(f.type);
                return s;
            }
            case TK::SArray:
                return x->count() * size(x->elem);
            default:
                return 4;
            }
        };
        return intConst(size(t), nullptr);
    }
    case Intrinsic::Include:
    case Intrinsic::Exclude: {
        need(2, 2);
        LV lv = lvalue(args[0]);
        if (lv.t->kind != TK::Set)
            fail(args[0], "Set expected");
        int x = slotOfTyped(args[1], lv.t->base);
        // Flag 1 makes the bit instruction clear the element instead of setting it.
        uint8_t clear = which == Intrinsic::Exclude ? 1 : 0;
        bool big = lv.t->bigSet();
        Op setOp = big ? Op::BSET : Op::SETBIT;
        if (lv.kind == LV::Slot) {
            emit(setOp, lv.slot, x, 0, clear);
        } else {
            int v = slotOf(load(lv, -1));
            int t = temp(big);
            emit(big ? Op::MOVS : Op::MOV, t, v);
            emit(setOp, t, x, 0, clear);
            Ex e;
            e.t = lv.t;
            e.slot = t;
            store(lv, e, n);
        }
        r.t = m_reg.tVoid;
        return r;
    }
    case Intrinsic::Assigned: {
        need(1, 1);
        Ex x = expr(args[0]);
        // Any non-Float value is tested against zero.
        if (x.t->kind == TK::Float)
            fail(args[0], "Type mismatch");
        int s = slotOf(x);
        r.t = m_reg.tBool;
        r.slot = out(dst, dt, r.t);
        emit(Op::NE, r.slot, s, kslot(Value { 0 }));
        return r;
    }
    case Intrinsic::Abs: {
        need(1, 1);
        Ex x = expr(args[0]);
        // The argument is compiled here only to choose between the integer and float built-ins.
        if (x.t->kind == TK::Int)
            return callNative(n, nativeNamed("__absint"), args, dst, dt);
        return callNative(n, nativeNamed("__absfloat"), args, dst, dt);
    }
    case Intrinsic::Odd: {
        need(1, 1);
        // The argument is taken as Int64; its lowest bit is masked and compared with zero.
        int s = slotOfTyped(args[0], m_reg.tInt64);
        int t = temp(false);
        emit(Op::AND, t, s, kslot(Value { 1 }));
        r.t = m_reg.tBool;
        r.slot = out(dst, dt, r.t);
        emit(Op::NE, r.slot, t, kslot(Value { 0 }));
        return r;
    }
    case Intrinsic::Sqr: {
        need(1, 1);
        Ex x = expr(args[0]);
        // Sqr multiplies the value by itself in the type arith gives, so a Byte squares as Integer
        // and a Cardinal as Int64.
        TypeP t = arith(x.t, x.t, args[0]);
        int s = slotOf(coerce(x, t, args[0]));
        r.t = t;
        r.slot = out(dst, dt, t);
        emit(t->kind == TK::Float          ? Op::FMUL
                 : t->kind == TK::Currency ? Op::CMUL
                 : t == m_reg.tInt         ? Op::MUL32
                                           : Op::MUL,
             r.slot, s, s);
        return r;
    }
    case Intrinsic::Str: {
        need(2, 2);
        // A Width node carries the value, the field width and optionally the decimals. Decimals
        // take effect only for Float and Currency values.
        Node *value = args[0]->k == NK::Width ? args[0]->kids[0] : args[0];
        Node *width = args[0]->k == NK::Width ? args[0]->kids[1] : nullptr;
        Node *decimals = args[0]->k == NK::Width ? args[0]->kid(2) : nullptr;
        TypeP vt = probeType(value);
        Ex v;
        if (decimals && (vt->kind == TK::Float || vt->kind == TK::Currency))
            v = callNative(n, nativeNamed("__floattofixed"), { value, decimals }, -1, nullptr);
        else
            v = callNative(n,
                           nativeNamed(vt->kind == TK::Float          ? "floattostr"
                                           : vt->kind == TK::Currency ? "currtostr"
                                                                      : "inttostr"),
                           { value }, -1, nullptr);
        // With a width the text is passed to padl together with the width and then treated as a
        // plain string.
        if (width) { // right-aligned in Width characters
            int s = slotOf(v);
            Ex w = exprTo(width, m_reg.tInt);
            std::vector<int32_t> list { s, slotOf(w) };
            int o = temp(true);
            emit(Op::CALLN, o, nativeNamed("padl"), argList(list));
            v.slot = o;
            v.cst = false;
            v.t = m_reg.tStr;
        }
        store(lvalue(args[1]), v, n);
        r.t = m_reg.tVoid;
        return r;
    }
    case Intrinsic::Copy: { // Copy(A[, Index[, Count]]) of a dynamic array: a new array
        need(1, 3);
        Ex a = expr(args[0]);
        std::vector<int32_t> list { slotOf(a) };
        // Index defaults to 0 and count to INT64_MAX, so a missing count requests as many elements
        // as an Int64 can express.
        list.push_back(args.size() > 1 ? slotOfTyped(args[1], m_reg.tInt64) : kslot(Value { 0 }));
        list.push_back(args.size() > 2 ? slotOfTyped(args[2], m_reg.tInt64) : kslot(Value { INT64_MAX }));
        r.t = a.t;
        r.slot = temp(true);
        at(n);
        emit(Op::CALLN, r.slot, nativeNamed("__copyarray"), argList(list));
        return r;
    }
    case Intrinsic::Val: {
        need(3, 3);
        // The target's type chooses the float or integer parser. The text and the third argument
        // go to the built-in, and its result is stored into the second argument.
        TypeP vt = probeType(args[1]);
        bool real = vt->kind == TK::Float || vt->kind == TK::Currency;
        if (!real && vt->kind != TK::Int)
            fail(args[1], "Numeric variable expected");
        Ex v =
            callNative(n, nativeNamed(real ? "__valfloat" : "__valint"), { args[0], args[2] }, -1, nullptr);
        store(lvalue(args[1]), v, n);
        r.t = m_reg.tVoid;
        return r;
    }
    default:
        fail(n, "Not supported here");
    }
}

} // namespace orvik::pascal
