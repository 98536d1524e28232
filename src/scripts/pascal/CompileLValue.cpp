// Names, variables, element and field access, assignment targets.
#include "scripts/pascal/Compiler.h"

namespace orvik::pascal {

// Searches the active with-scopes from the innermost (last pushed) outwards, so an inner with
// shadows an outer one. For a record scope it looks up a field. For a class scope it looks up a
// property first, and a method only when no property matches. The three outputs are reset for each
// scope, so a miss in an inner scope never leaves stale values behind. On success `which` is the
// scope index and exactly one of field, prop or method is set.
bool Compiler::withMember(const std::string &nm, size_t &which, int &field, const PropertyDef *&prop,
                          int &method) const
{
    // Counts k from size-1 down to 0 without unsigned underflow; on an empty with-stack the body
    // never runs.
    for (size_t k = m_with.size(); k-- > 0;) {
        TypeP t = m_with[k].second.t;
        field = -1;
        prop = nullptr;
        method = -1;
        if (t->kind == TK::Record) {
            field = t->fieldIndex(nm);
        } else if (t->cls) {
            prop = t->cls->findProp(nm);
            if (!prop)
                method = t->cls->findMethod(nm);
        }
        if (field >= 0 || prop || method >= 0) {
            which = k;
            return true;
        }
    }
    return false;
}

// Compiles a bare identifier as a value. With-members are checked before ordinary symbols: a
// method becomes a call, and a field or property is loaded through its lvalue.
Compiler::Ex Compiler::name(Node *n, int dst, TypeP dt)
{
    size_t w;
    int field, method;
    const PropertyDef *prop;
    if (withMember(n->s, w, field, prop, method)) {
        if (method >= 0)
            return call(n, dst, dt, true);
        return load(lvalue(n), dst, dt);
    }
    const Symbol *s = lookup(n);
    if (!s)
        fail(n, "Unknown identifier '" + (n->orig.empty() ? n->s : n->orig) + "'");
    switch (s->kind) {
    case SymKind::Var:
        if (s->cval.i != 0 && s->type && !m_isMain) // the function's own name: a call
            return call(n, dst, dt, true);
        return load(lvalue(n), dst, dt);
    case SymKind::Const: {
        // A constant that keeps its set constructor is recompiled as a set expression. The
        // destination type is passed only when it is a set, so the element layout matches the
        // target.
        if (s->setNode)
            return setExpr(const_cast<Node *>(s->setNode), dt && dt->kind == TK::Set ? dt : nullptr, -1);
        ConstVal cv;
        cv.type = s->type;
        cv.v = s->cval;
        cv.s = s->sval;
        return constant(cv);
    }
    case SymKind::Routine:
        if (dt && dt->kind == TK::Proc) // a routine assigned or passed to a procedural type: its address
            return routineAddress(n, s);
        return call(n, dst, dt, true);
    case SymKind::Native:
    case SymKind::Intrinsic:
        return call(n, dst, dt, true);
    default:
        fail(n, "Variable expected");
    }
}

// Releases every temp that pinContainer recorded, one UNPIN each.
void Compiler::unpin(const std::vector<int> &pins)
{
    for (int t : pins)
        emit(Op::UNPIN, t);
}

// Returns 1 only for record or static-array values whose destination is absent (dst < 0) or whose
// slot entry in m_kind is -1; every other case gives 0. The flag becomes the last operand of the
// load and store opcodes.
uint8_t Compiler::holderFlag(TypeP t, int dst) const
{
    if (t->kind != TK::Record && t->kind != TK::SArray)
        return 0;
    return dst < 0 || (size_t(dst) < m_kind.size() && m_kind[size_t(dst)] == -1) ? 1 : 0;
}

void Compiler::pinContainer(int ptr)
{
    // Callers reach this only when m_pins is non-null; the pinned temp is recorded there for a
    // later unpin.
    int t = tempOfKind(2);
    emit(Op::PIN, t, ptr);
    m_pins->push_back(t);
}

// Finds the static type of e without leaving code behind. It compiles e, then truncates code, pos
// and lineStart to their starting length and frees temps back to the saved mark. Names, fields and
// indexes are tried as lvalues first, so no load is emitted, and fall back to expr when that
// throws.
TypeP Compiler::probeType(Node *e)
{
    // Pins are switched off during the probe so ptrTo records nothing. Restore's destructor puts
    // m_pins back even when a CompileError escapes.
    std::vector<int> *pins = m_pins;
    m_pins = nullptr;
    struct Restore
    {
        Compiler &c;
        std::vector<int> *p;
        ~Restore() { c.m_pins = p; }
    } restore { *this, pins };
    size_t codeMark = here();
    size_t mk = mark();
    auto reset = [&] {
        m_rt->code.resize(codeMark);
        m_rt->pos.resize(codeMark);
        m_rt->lineStart.resize(codeMark);
        freeTo(mk);
    };
    TypeP t;
    if (e->k == NK::Name || e->k == NK::Field || e->k == NK::Index) {
        try {
            t = lvalue(e).t;
        } catch (const CompileError &) {
            // The failed lvalue attempt may already have emitted code or taken temps, so both are
            // discarded before retrying as an expression.
            reset();
            t = expr(e).t;
        }
    } else {
        t = expr(e).t;
    }
    reset();
    return t;
}

// Recognises an indexed property such as obj.Items[i, j], or Items[i] inside a with. Nested Index
// nodes are unwrapped outwards, inserting each index at the front so idx ends in source order. For
// x[1][2] the outer node holds 2 and the inner one 1, giving idx = {1, 2}. Returns null when the
// base is not such a property.
const PropertyDef *Compiler::indexedProp(Node *n, Node *&objN, std::vector<Node *> &idx, int *objSlot)
{
    idx.clear();
    Node *b = n;
    while (b->k == NK::Index) {
        idx.insert(idx.begin(), b->kids[1]);
        b = b->kids[0];
    }
    // A bare name counts only through a with-scope. The object then comes from that scope's slot
    // and objN stays null.
    if (b->k == NK::Name && objSlot) {
        size_t w;
        int field, method;
        const PropertyDef *prop;
        if (withMember(b->s, w, field, prop, method) && prop && !prop->index.empty()) {
            objN = nullptr;
            *objSlot = m_with[w].second.slot;
            return prop;
        }
        return nullptr;
    }
    if (b->k != NK::Field)
        return nullptr;
    Node *base = b->kids[0];
    // When the base names a type, the access is not a property of an object, so it is rejected
    // before probing.
    if (base->k == NK::Name) {
        const Symbol *s = lookup(base);
        if (s && s->kind == SymKind::Type)
            return nullptr;
    }
    TypeP t = probeType(base);
    if (t->kind != TK::Class)
        return nullptr;
    const PropertyDef *p = t->cls->findProp(b->s);
    if (!p || p->index.empty())
        return nullptr;
    objN = base;
    return p;
}

// Describes an assignable location without loading it. Slot is a local, and Global is a program
// global seen from inside a routine. Ptr is a pointer temp, used for var parameters, elements and
// fields. StrChar is one string character, and Prop is a property whose getter or setter is called
// later by load or store.
Compiler::LV Compiler::lvalue(Node *n)
{
    LV lv;
    if (n->k == NK::Name) {
        size_t w;
        int field, method;
        const PropertyDef *prop;
        if (withMember(n->s, w, field, prop, method)) {
            if (field >= 0) {
                lv.kind = LV::Ptr;
                lv.slot = ptrTo(n, true, lv.t);
                return lv;
            }
            if (prop) {
                lv.kind = LV::Prop;
                lv.prop = prop;
                lv.t = prop->type;
                lv.args.push_back(m_with[w].second.slot);
                return lv;
            }
            fail(n, "Variable expected");
        }
        const Symbol *s = lookup(n);
        if (!s)
            fail(n, "Unknown identifier '" + (n->orig.empty() ? n->s : n->orig) + "'");
        if (s->kind != SymKind::Var)
            fail(n, "Variable expected");
        lv.t = s->type;
        // Globals go through REFG/SETG only from routines; in the main program they are plain
        // slots.
        if (s->global && !m_isMain) {
            lv.kind = LV::Global;
            lv.slot = s->index;
        } else {
            lv.kind = s->byRef ? LV::Ptr : LV::Slot;
            lv.slot = s->index;
        }
        return lv;
    }
    if (n->k == NK::Index || n->k == NK::Field) {
        Node *objN = nullptr;
        std::vector<Node *> idx;
        int objSlot = -1;
        const PropertyDef *prop = n->k == NK::Index ? indexedProp(n, objN, idx, &objSlot) : nullptr;
        // bt is probed only when no indexed property was found. probeType leaves no code, so the
        // base is compiled for real afterwards.
        TypeP bt = prop ? nullptr : probeType(n->kids[0]);
        if (!prop && bt->kind == TK::Class) {
            const ClassInfo *cls = bt->cls;
            objN = n->kids[0];
            if (n->k == NK::Field) {
                prop = cls->findProp(n->s);
            } else {
                Node *b = n;
                idx.clear();
                while (b->k == NK::Index) {
                    idx.insert(idx.begin(), b->kids[1]);
                    b = b->kids[0];
                }
                objN = b;
                // Indexing a class object directly goes through its default property, with every
                // index level gathered as an argument.
                prop = cls->findProp(cls->defaultProp);
            }
            if (!prop)
                fail(n,
                     n->k == NK::Field ? "Unknown property '" + n->orig + "'"
                                       : "Class has no default property");
        }
        if (prop) {
            // Argument order is the object slot first, then each index converted to its declared
            // type; the index count must equal the declaration.
            if (prop->index.size() != idx.size())
                fail(n, "Wrong number of indexes for property '" + prop->name + "'");
            lv.kind = LV::Prop;
            lv.prop = prop;
            lv.t = prop->type;
            lv.args.push_back(objN ? slotOf(expr(objN)) : objSlot);
            for (size_t k = 0; k < idx.size(); ++k)
                lv.args.push_back(slotOfTyped(idx[k], prop->index[k].type));
            return lv;
        }
        if (n->k == NK::Index && bt->kind == TK::Str) {
            // The string itself is taken as an lvalue and turned into a pointer so SSETCH can
            // change one character in place.
            LV b = lvalue(n->kids[0]);
            lv.kind = LV::StrChar;
            lv.t = m_reg.tChar;
            lv.slot = pointerOf(b, n);
            lv.index = slotOfTyped(n->kids[1], m_reg.tInt);
            return lv;
        }
        lv.kind = LV::Ptr;
        lv.slot = ptrTo(n, true, lv.t);
        return lv;
    }
    fail(n, "Variable expected");
}

// Emits code that leaves a pointer to n's location in a temp and reports the pointee type in t.
// write selects PFIELD/PELEM; reads use PFIELDR/PELEMR. A chain like a.b[i].c recurses down to its
// root variable, then steps once per field or element.
int Compiler::ptrTo(Node *n, bool write, TypeP &t)
{
    int p = -1;
    if (n->k == NK::Name) {
        size_t w;
        int field, method;
        const PropertyDef *prop;
        if (withMember(n->s, w, field, prop, method) && field >= 0) {
            p = temp(false);
            emit(Op::MOV, p, m_with[w].second.slot);
            emit(write ? Op::PFIELD : Op::PFIELDR, p, field);
            t = m_with[w].second.t->fields[size_t(field)].type;
            return p;
        }
        const Symbol *s = lookup(n);
        if (s && s->kind == SymKind::Var && !(s->cval.i != 0 && !write && false)) {
            p = temp(false);
            t = s->type;
            if (s->global && !m_isMain)
                emit(Op::REFG, p, s->index);
            else if (s->byRef)
                emit(Op::MOV, p, s->index);
            else
                emit(Op::REF, p, s->index);
            return p;
        }
    } else if (n->k == NK::Index || n->k == NK::Field) {
        TypeP bt;
        Node *base = n->kids[0];
        bool baseIsVar = base->k == NK::Name || base->k == NK::Field || base->k == NK::Index;
        if (baseIsVar) {
            const Symbol *s = base->k == NK::Name ? lookup(base) : nullptr;
            size_t w;
            int field, method;
            const PropertyDef *prop;
            bool withField = base->k == NK::Name && withMember(base->s, w, field, prop, method) && field >= 0;
            // A name that is neither a with-field nor a variable, such as a function or constant,
            // is evaluated and referenced as a value instead of addressed.
            if (base->k == NK::Name && !withField && (!s || s->kind != SymKind::Var))
                baseIsVar = false;
        }
        if (baseIsVar) {
            p = ptrTo(base, write, bt);
        } else {
            Ex v = expr(base);
            bt = v.t;
            int s = slotOf(v);
            p = temp(false);
            emit(Op::REF, p, s);
        }
        if (n->k == NK::Index) {
            if (!bt->isArray())
                fail(n, bt->kind == TK::Str ? "Variable expected" : "Array type expected");
            int i = slotOfTyped(n->kids[1], m_reg.tInt);
            at(n);
            int container = -1;
            if (write && m_pins) {
                // The container pointer is copied before PELEM overwrites p, so the array itself
                // can be pinned afterwards.
                container = temp(false);
                emit(Op::MOV, container, p);
            }
            // flag 1: an open array parameter is the routine's own copy, even of a dynamic array
            emit(write ? Op::PELEM : Op::PELEMR, p, i, int(bt->kind == TK::SArray ? bt->lo : 0),
                 uint8_t(bt->kind == TK::OpenArray || bt->kind == TK::ConstArray ? 1 : 0));
            if (container >= 0) // hold the (now unique) array until the call returns
                pinContainer(container);
            // Elements of a const array are typed as variants.
            t = bt->kind == TK::ConstArray ? m_reg.tVariant : bt->elem;
            return p;
        }
        if (bt->kind != TK::Record)
            fail(n, "Record expected");
        int f = bt->fieldIndex(n->s);
        if (f < 0)
            fail(n, "Unknown field '" + n->orig + "'");
        int container = -1;
        if (write && m_pins) {
            container = temp(false);
            emit(Op::MOV, container, p);
        }
        emit(write ? Op::PFIELD : Op::PFIELDR, p, f);
        if (container >= 0)
            pinContainer(container);
        t = bt->fields[size_t(f)].type;
        return p;
    }
    // A value that is not a location can still be read through a pointer to a temp holding it, but
    // never written.
    if (write)
        fail(n, "Variable expected");
    Ex v = expr(n);
    t = v.t;
    int s = slotOf(v);
    p = temp(false);
    emit(Op::REF, p, s);
    return p;
}

// Slot and Global get a fresh REF/REFG pointer, and Ptr already is one. StrChar and Prop have no
// address.
int Compiler::pointerOf(const LV &lv, const Node *n)
{
    int p;
    switch (lv.kind) {
    case LV::Slot:
        p = temp(false);
        emit(Op::REF, p, lv.slot);
        return p;
    case LV::Global:
        p = temp(false);
        emit(Op::REFG, p, lv.slot);
        return p;
    case LV::Ptr:
        return lv.slot;
    default:
        fail(n, "Variable expected");
    }
}

// Coerces the value to the target type, then writes by LV kind. Managed types use the S variants,
// and a Slot target receives the value directly. A property calls its setter with object, indexes
// and then the value, failing when there is no setter.
void Compiler::store(const LV &lv, Ex value, const Node *n)
{
    value = coerce(value, lv.t, n);
    bool m = lv.t->managed();
    switch (lv.kind) {
    case LV::Slot:
        slotOf(value, lv.slot);
        return;
    case LV::Global:
        emit(m ? Op::SETGS : Op::SETG, lv.slot, slotOf(value), 0, holderFlag(lv.t, -1));
        return;
    case LV::Ptr:
        emit(m ? Op::STPS : Op::STP, lv.slot, slotOf(value), 0, holderFlag(lv.t, -1));
        return;
    case LV::StrChar:
        emit(Op::SSETCH, lv.slot, lv.index, slotOf(value));
        return;
    case LV::Prop: {
        if (lv.prop->setter < 0)
            fail(n, "Property '" + lv.prop->name + "' is read-only");
        std::vector<int32_t> list(lv.args.begin(), lv.args.end());
        list.push_back(slotOf(value));
        emit(Op::CALLN, -1, lv.prop->setter, argList(list));
        return;
    }
    }
}

// Reads an LV. Slot emits nothing and returns the variable's own slot. StrChar loads the whole
// string through the pointer into a temp, then indexes it. Prop calls the getter with the stored
// arguments.
Compiler::Ex Compiler::load(const LV &lv, int dst, TypeP dt)
{
    Ex r;
    r.t = lv.t;
    bool m = lv.t->managed();
    switch (lv.kind) {
    case LV::Slot:
        r.slot = lv.slot;
        return r;
    case LV::Global:
        r.slot = out(dst, dt, lv.t);
        emit(m ? Op::GETGS : Op::GETG, r.slot, lv.slot, 0, holderFlag(lv.t, r.slot));
        return r;
    case LV::Ptr:
        r.slot = out(dst, dt, lv.t);
        emit(m ? Op::LDPS : Op::LDP, r.slot, lv.slot, 0, holderFlag(lv.t, r.slot));
        return r;
    case LV::StrChar: {
        int s = temp(true);
        emit(Op::LDPS, s, lv.slot);
        r.slot = out(dst, dt, lv.t);
        emit(Op::SIDX, r.slot, s, lv.index);
        return r;
    }
    case LV::Prop: {
        if (lv.prop->getter < 0)
            fail(nullptr, "Property '" + lv.prop->name + "' is write-only");
        r.slot = out(dst, dt, lv.t);
        for (int a : lv.args)
            if (a == r.slot) // the result is cleared before the call: keep it apart from the arguments
                r.slot = tempFor(lv.t);
        emit(Op::CALLN, r.slot, lv.prop->getter,
             argList(std::vector<int32_t>(lv.args.begin(), lv.args.end())));
        return r;
    }
    }
    return r;
}

} // namespace orvik::pascal
