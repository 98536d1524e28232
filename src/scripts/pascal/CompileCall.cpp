// Calls of routines, built-ins, host functions and methods; intrinsics and casts.
#include "scripts/pascal/Compiler.h"

#include <algorithm>

namespace orvik::pascal {

namespace {
// Rules for passing a variable to a var parameter. The types must be identical, or both Variant,
// or of the same kind. Integers must also match in width, and an open array accepts any array.
// Kinds outside the list below, such as Proc, are accepted only when the types are identical.
bool varCompatible(TypeP param, TypeP arg)
{
    if (param == arg || (param->kind == TK::Variant && arg->kind == TK::Variant))
        return true;
    if (param->kind != arg->kind)
        return false;
    if (param->kind == TK::Int)
        return param->width == arg->width;
    if (param->kind == TK::OpenArray)
        return arg->isArray();
    return param->kind == TK::Str || param->kind == TK::Float || param->kind == TK::Currency ||
        param->kind == TK::Char || param->kind == TK::Bool || param->kind == TK::Class ||
        param->kind == TK::Enum || param->kind == TK::Set || param->kind == TK::DArray ||
        param->kind == TK::Record || param->kind == TK::SArray;
}
} // namespace

Compiler::Ex Compiler::call(Node *n, int dst, TypeP dt, bool wantValue)
{
    // A bare name used as a statement or value arrives as the Name node itself; a Call node holds
    // the callee first and the arguments after it.
    Node *callee = n->k == NK::Call ? n->kids[0] : n;
    std::vector<Node *> args;
    if (n->k == NK::Call)
        args.assign(n->kids.begin() + 1, n->kids.end());
    if (callee->k == NK::Field) {
        Ex r = member(callee, dst, dt, &args);
        return r;
    }
    if (callee->k != NK::Name)
        fail(n, "Routine expected");
    size_t w;
    int field, method;
    const PropertyDef *prop;
    // Members of an enclosing with come before other symbols. A method is called with the
    // with-object's slot as self; a field or property is only read, and only without parentheses.
    if (withMember(callee->s, w, field, prop, method)) {
        if (method >= 0)
            return callNative(n, method, args, dst, dt, m_with[w].second.slot);
        if (n->k == NK::Call)
            fail(n, "Routine expected");
        return load(lvalue(callee), dst, dt);
    }
    const Symbol *s = lookup(callee);
    if (!s)
        fail(callee, "Unknown identifier '" + (callee->orig.empty() ? callee->s : callee->orig) + "'");
    Ex r;
    switch (s->kind) {
    case SymKind::Routine:
        r = callRoutine(n, pickRoutine(s->index, args), args, dst, dt);
        break;
    case SymKind::Native:
        // A native named Copy whose first argument probes as a dynamic array is compiled as the
        // Copy intrinsic instead.
        if (s->display == "Copy" && !args.empty() && probeType(args[0])->kind == TK::DArray) {
            r = intrinsic(n, Intrinsic::Copy, args, dst, dt);
            break;
        }
        r = callNative(n, s->index, args, dst, dt);
        break;
    case SymKind::Intrinsic:
        r = intrinsic(n, Intrinsic(s->index), args, dst, dt);
        break;
    // A type name applied to exactly one argument is a cast.
    case SymKind::Type:
        if (args.size() != 1)
            fail(n, "Invalid number of parameters");
        return cast(n, s->type, args[0], dst, dt);
    case SymKind::Var:
        // A non-zero cval.i holds a routine number plus one, so 0 means none; for example cval.i =
        // 4 calls routine 3, or an overload of it.
        if (s->cval.i != 0) {
            r = callRoutine(n, pickRoutine(int(s->cval.i - 1), args), args, dst, dt);
            break;
        }
        if (s->type->kind == TK::Proc) {
            r = callProcVar(n, load(lvalue(callee), -1), args, dst, dt);
            break;
        }
        if (n->k == NK::Call)
            fail(n, "Routine expected");
        if (!wantValue)
            fail(n, "Statement expected");
        return load(lvalue(callee), dst, dt);
    default:
        fail(n, wantValue ? "Variable expected" : "Statement expected");
    }
    // Catches a procedure, which has a void result, used where a value is needed.
    if (wantValue && (!r.t || r.t->kind == TK::Void))
        fail(n, "Procedure used as a function");
    return r;
}

// Unmanaged types pass no flags. Managed records and static arrays also get kArgHolder, and other
// managed types get only kArgManaged.
int32_t Compiler::argFlags(TypeP t)
{
    return !t->managed()                                 ? 0
        : t->kind == TK::Record || t->kind == TK::SArray ? kArgManaged | kArgHolder
                                                         : kArgManaged;
}

Compiler::Ex Compiler::callRoutine(Node *n, int routine, const std::vector<Node *> &args, int dst, TypeP dt)
{
    const Signature *sig = m_prog.routines[size_t(routine)]->sig;
    if (!sig)
        fail(n, "Routine not declared");
    std::vector<int32_t> list;
    std::vector<int> pins;
    // Parameters without defaults are required. Missing trailing arguments take the parameter's
    // default, with a string default built as the plain string type before being coerced.
    size_t required = 0;
    for (const Param &p : sig->params)
        if (!p.hasDefault)
            ++required;
    if (args.size() > sig->params.size() || args.size() < required)
        fail(n, "Invalid number of parameters");
    for (size_t k = 0; k < sig->params.size(); ++k) {
        const Param &p = sig->params[k];
        if (k >= args.size()) {
            ConstVal cv;
            cv.type = p.type->kind == TK::Str ? m_reg.tStr : p.type;
            cv.v = p.defaultValue;
            cv.s = p.defaultString;
            list.push_back(slotOf(coerce(constant(cv), p.type, n)) | argFlags(p.type));
            continue;
        }
        if (p.byRef()) {
            // m_pins is pointed at this call's own list while the lvalue is built, so any pins
            // taken for var arguments are released by unpin right after the CALL.
            std::vector<int> *saved = m_pins;
            m_pins = &pins;
            LV lv = lvalue(args[k]);
            m_pins = saved;
            if (!varCompatible(p.type, lv.t))
                fail(args[k], "Type mismatch");
            list.push_back(pointerOf(lv, args[k]));
        } else {
            list.push_back(slotOfTyped(args[k], p.type) | argFlags(p.type));
        }
    }
    Ex r;
    // Procedures get the void type and no output slot; functions get an output slot from out().
    r.t = sig->result ? sig->result : m_reg.tVoid;
    int o = -1;
    if (sig->result)
        o = out(dst, dt, sig->result);
    r.slot = o;
    at(n);
    emit(Op::CALL, o, routine, argList(list));
    unpin(pins);
    return r;
}

Compiler::Ex Compiler::callProcVar(Node *n, Ex proc, const std::vector<Node *> &args, int dst, TypeP dt)
{
    const Signature *sig = proc.t->sig;
    // Procedural variables take no defaults, so the argument count must match exactly.
    if (!sig || args.size() != sig->params.size())
        fail(n, "Invalid number of parameters");
    int ps = slotOf(proc);
    std::vector<int32_t> list;
    std::vector<int> pins;
    for (size_t k = 0; k < args.size(); ++k) {
        const Param &p = sig->params[k];
        if (p.byRef()) {
            std::vector<int> *saved = m_pins;
            m_pins = &pins;
            LV lv = lvalue(args[k]);
            m_pins = saved;
            list.push_back(pointerOf(lv, args[k]));
        } else
            list.push_back(slotOfTyped(args[k], p.type) | argFlags(p.type));
    }
    Ex r;
    r.t = sig->result ? sig->result : m_reg.tVoid;
    r.slot = sig->result ? out(dst, dt, sig->result) : -1;
    emit(Op::CALLP, r.slot, ps, argList(list));
    unpin(pins);
    return r;
}

Compiler::Ex Compiler::constArray(Node *n, TypeP target)
{
    // Only a [..] list is accepted, and ranges inside it are rejected. Without a target the list
    // becomes a constant array of Variants; otherwise its elements are converted to the target's
    // element type.
    if (n->k != NK::SetCons)
        fail(n, "'[' expected");
    if (!target)
        target = m_reg.tConstArray;
    TypeP elem = target->kind == TK::ConstArray ? m_reg.tVariant : target->elem;
    std::vector<int32_t> list;
    for (Node *e : n->kids) {
        if (e->k == NK::Range)
            fail(e, "Type mismatch");
        list.push_back(slotOf(exprTo(e, elem)));
    }
    // MKCONST finds the array's type by its index in typeRefs.
    m_prog.typeRefs.push_back(target);
    Ex r;
    r.t = target;
    r.slot = temp(true);
    emit(Op::MKCONST, r.slot, int(m_prog.typeRefs.size() - 1), argList(list));
    return r;
}

namespace {
// How well arguments of these types fit a signature: 0 not at all, more is better.
int fitScore(const Signature &sig, const std::vector<TypeP> &types)
{
    size_t required = 0;
    for (const Param &p : sig.params)
        required += p.hasDefault ? 0 : 1;
    if (types.size() > sig.params.size() || types.size() < required)
        return 0;
    // The score starts at 1. Each exact argument adds 3, and a near fit adds 1: the same kind with
    // another integer width, Int to Float, Char to Str, or anything to Variant. Any other argument
    // drops the score to 0. Example: parameters (Integer, Double) with arguments of the same
    // Integer and an Integer score 1 + 3 + 1 = 5.
    int score = 1;
    for (size_t i = 0; i < types.size() && score > 0; ++i) {
        TypeP p = sig.params[i].type, a = types[i];
        if (!a) // a [..] list
            score += p->kind == TK::ConstArray || p->kind == TK::OpenArray || p->kind == TK::Set ? 3 : 0;
        else if (p == a || (p->kind == a->kind && (p->kind != TK::Int || p->width == a->width)))
            score += 3;
        else if (p->kind == a->kind || (p->kind == TK::Float && a->kind == TK::Int) ||
                 (p->kind == TK::Str && a->kind == TK::Char) || p->kind == TK::Variant)
            score += 1;
        else
            score = 0;
    }
    return score;
}
} // namespace

std::vector<TypeP> Compiler::argTypes(const std::vector<Node *> &args)
{
    std::vector<TypeP> types;
    // A [..] list gets no type here (nullptr), since its type depends on the parameter it meets.
    for (Node *a : args)
        types.push_back(a->k == NK::SetCons ? nullptr : probeType(a));
    return types;
}

// Walks the nextOverload chain and keeps the highest score. Because only a strictly higher score
// wins, ties go to the earlier entry, and when nothing fits the first entry is kept (0 beats -1).
// Mismatches then show up while its arguments are compiled.
int Compiler::pickOverload(int native, const std::vector<Node *> &args)
{
    if (m_reg.natives[size_t(native)].nextOverload < 0)
        return native;
    std::vector<TypeP> types = argTypes(args);
    int best = native, bestScore = -1;
    for (int k = native; k >= 0; k = m_reg.natives[size_t(k)].nextOverload) {
        int score = fitScore(m_reg.natives[size_t(k)].sig, types);
        if (score > bestScore)
            best = k, bestScore = score;
    }
    return best;
}

int Compiler::pickRoutine(int routine, const std::vector<Node *> &args)
{
    if (m_prog.routines[size_t(routine)]->nextOverload < 0)
        return routine;
    std::vector<TypeP> types = argTypes(args);
    int best = routine, bestScore = -1;
    for (int k = routine; k >= 0; k = m_prog.routines[size_t(k)]->nextOverload) {
        const Signature *sig = m_prog.routines[size_t(k)]->sig;
        // A routine without a signature scores 0 and can only win when nothing fits.
        int score = sig ? fitScore(*sig, types) : 0;
        if (score > bestScore)
            best = k, bestScore = score;
    }
    return best;
}

Compiler::Ex Compiler::callNative(Node *n, int native, const std::vector<Node *> &args, int dst, TypeP dt,
                                  int selfSlot, int extraSlot)
{
    // Overloads are chosen only without a self; methods and with-methods use the given index as it
    // is.
    if (selfSlot < 0)
        native = pickOverload(native, args);
    const Signature &sig = m_reg.natives[size_t(native)].sig;
    std::vector<int32_t> list;
    if (selfSlot >= 0)
        list.push_back(selfSlot);
    size_t required = 0;
    for (const Param &p : sig.params)
        if (!p.hasDefault)
            ++required;
    if (args.size() > sig.params.size() || args.size() < required)
        fail(n, "Invalid number of parameters");
    for (size_t k = 0; k < sig.params.size(); ++k) {
        const Param &p = sig.params[k];
        if (k >= args.size()) {
            ConstVal cv;
            cv.type = p.type->kind == TK::Str ? m_reg.tStr : p.type;
            cv.v = p.defaultValue;
            cv.s = p.defaultString;
            list.push_back(slotOf(coerce(constant(cv), p.type, n)));
        } else if (p.byRef()) {
            LV lv = lvalue(args[k]);
            if (!varCompatible(p.type, lv.t))
                fail(args[k], "Type mismatch");
            // A var argument passes its reference, flagged so that the native receives the
            // referenced target.
            list.push_back(pointerOf(lv, args[k]) | kArgDeref);
        } else if (p.type->kind == TK::ConstArray) {
            list.push_back(slotOf(constArray(args[k], p.type)));
        } else {
            list.push_back(slotOfTyped(args[k], p.type));
        }
    }
    // extraSlot, when given, is always the last entry of the list.
    if (extraSlot >= 0)
        list.push_back(extraSlot);
    Ex r;
    r.t = sig.result ? sig.result : m_reg.tVoid;
    r.slot = -1;
    if (sig.result) {
        int o = out(dst, dt, sig.result);
        // When out() picked a slot that is also one of the argument slots (compared without
        // flags), the result gets a fresh temporary so the two stay apart.
        if (std::find_if(list.begin(), list.end(), [&](int32_t e) { return (e & kArgSlotMask) == o; }) !=
            list.end())
            o = tempFor(sig.result);
        r.slot = o;
    }
    at(n);
    emit(Op::CALLN, r.slot, native, argList(list));
    return r;
}

Compiler::Ex Compiler::member(Node *n, int dst, TypeP dt, const std::vector<Node *> *args)
{
    static const std::vector<Node *> none;
    const std::vector<Node *> &a = args ? *args : none;
    Node *base = n->kids[0];
    if (base->k == NK::Name) {
        const Symbol *s = lookup(base);
        // TypeName.Name on a class type calls a constructor, which is compiled as a native call
        // without self.
        if (s && s->kind == SymKind::Type && s->type->kind == TK::Class) {
            int c = s->type->cls->findCtor(n->s);
            if (c < 0)
                fail(n, "Unknown constructor '" + n->orig + "'");
            return callNative(n, c, a, dst, dt);
        }
    }
    Ex obj = expr(base);
    if (obj.t->kind != TK::Class) {
        // A record field without arguments is read through its address: LDPS for managed types,
        // LDP otherwise.
        if (obj.t->kind == TK::Record && !args) {
            int p;
            TypeP t;
            p = ptrTo(n, false, t);
            Ex r;
            r.t = t;
            r.slot = out(dst, dt, t);
            emit(t->managed() ? Op::LDPS : Op::LDP, r.slot, p);
            return r;
        }
        if (obj.t->kind == TK::Record)
            fail(n, "Routine expected");
        fail(n, "Record or object expected");
    }
    int os = slotOf(obj);
    const ClassInfo *cls = obj.t->cls;
    int m = cls->findMethod(n->s);
    if (m >= 0)
        return callNative(n, m, a, dst, dt, os);
    // A property is read with the object's slot as its first argument; indexed properties must use
    // brackets instead.
    if (const PropertyDef *prop = cls->findProp(n->s)) {
        if (!a.empty() || !prop->index.empty())
            fail(n, "Indexed property needs '['");
        LV lv;
        lv.kind = LV::Prop;
        lv.prop = prop;
        lv.t = prop->type;
        lv.args.push_back(os);
        return load(lv, dst, dt);
    }
    fail(n, "Unknown member '" + n->orig + "' of " + cls->name);
}

Compiler::Ex Compiler::cast(Node *n, TypeP t, Node *arg, int dst, TypeP dt)
{
    Ex e = expr(arg);
    // Between ordinals, integer to integer coerces, and Char or an integer narrower than 8 is
    // narrowed. Other ordinal targets keep the value and only change its type.
    if (t->ordinal() && e.t->ordinal()) {
        if (t->kind == TK::Int && e.t->kind == TK::Int)
            return coerce(e, t, n, dst);
        if (t->kind == TK::Char || (t->kind == TK::Int && t->width < 8)) {
            Type tmp = *t;
            return narrowTo(e, t, dst);
        }
        // A non-constant value becomes Boolean by comparing it with 0, so Boolean(5) gives true; a
        // constant is only relabelled.
        if (t->kind == TK::Bool) {
            if (e.cst)
                return relabel(e, t, dst);
            Ex r;
            r.t = t;
            int s = slotOf(e);
            r.slot = out(dst, dt, t);
            emit(Op::NE, r.slot, s, kslot(Value { 0 }));
            return r;
        }
        return relabel(e, t, dst);
    }
    // A class or nil converts to a class type by relabelling; every other pair goes through
    // coerce.
    if (t->kind == TK::Class && (e.t->kind == TK::Class || e.t->kind == TK::Nil))
        return relabel(e, t, dst);
    return coerce(e, t, n, dst);
}

} // namespace orvik::pascal
