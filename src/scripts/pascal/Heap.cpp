// Managed heap objects: strings, arrays/records, variants and object handles.
#include "scripts/pascal/Types.h"
#include "scripts/pascal/Vm.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace orvik::pascal {

namespace {
// Bytes held by the strings and arrays of all scripts in the process. A script
// that goes past the budget gets an "Out of memory" exception instead of
// exhausting the machine.
std::atomic<int64_t> g_heapBudget { int64_t(1) << 30 };
// Running total of bytes charged against g_heapBudget. charge() raises it and refund() lowers it.
std::atomic<int64_t> g_heapBytes { 0 };

void charge(int64_t bytes)
{
    // The add comes first, so the check includes other threads' concurrent charges. A rejected
    // charge is subtracted again before throwing, so the total stays balanced.
    if (g_heapBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes >
        g_heapBudget.load(std::memory_order_relaxed)) {
        g_heapBytes.fetch_sub(bytes, std::memory_order_relaxed);
        throwScriptError("Out of memory", erOutOfMemory);
    }
}
void refund(int64_t bytes)
{
    g_heapBytes.fetch_sub(bytes, std::memory_order_relaxed);
}
} // namespace

void heapCharge(int64_t bytes)
{
    charge(bytes);
}
void heapRefund(int64_t bytes)
{
    refund(bytes);
}
// Lowering the budget frees nothing already held. Only later charges compare against the new
// limit.
void setHeapBudget(int64_t bytes)
{
    g_heapBudget.store(bytes, std::memory_order_relaxed);
}

StrObj *strAlloc(int64_t len)
{
    if (len < 0 || len > kMaxStringLength)
        throwScriptError("Out of memory: string too long", erOutOfMemory);
    // Capacity is at least 16 bytes. The capacity is what is charged, and destroyHeap refunds the
    // same cap.
    int64_t cap = len < 16 ? 16 : len;
    charge(cap);
    void *mem = std::malloc(sizeof(StrObj) + size_t(cap));
    if (!mem) {
        refund(cap);
        throwScriptError("Out of memory", erOutOfMemory);
    }
    auto *s = static_cast<StrObj *>(mem);
    s->rc = 1;
    s->kind = HeapKind::String;
    s->len = len;
    s->cap = cap;
    s->data[len] = 0;
    return s;
}

StrObj *strNew(std::string_view v)
{
    StrObj *s = strAlloc(int64_t(v.size()));
    if (!v.empty())
        std::memcpy(s->data, v.data(), v.size());
    return s;
}

void strSet(Value &dst, std::string_view s)
{
    // An empty string is stored as a null pointer. The new object is built before the old one is
    // released, so s may point into the old string's data.
    HeapObj *n = s.empty() ? nullptr : strNew(s);
    HeapObj *old = dst.p;
    dst.p = n;
    release(old);
}

// Returns a string owned only by v with room for len bytes. When the existing one already
// qualifies, it is returned without changing its len, and the caller sets it.
StrObj *strUnique(Value &v, int64_t len)
{
    auto *s = static_cast<StrObj *>(v.p);
    if (s && s->rc == 1 && s->cap >= len)
        return s;
    int64_t keep = s ? (s->len < len ? s->len : len) : 0;
    int64_t cap = len;
    // Over-allocation happens only when v's own unshared string is too small. For example, with
    // len 10 and cap 16, a request for 20 allocates 30. A shared string is copied to exactly len.
    if (s && s->rc == 1 && len > s->cap)
        cap = len + len / 2; // growth for repeated appends
    if (cap > kMaxStringLength)
        cap = len;
    StrObj *n = strAlloc(cap);
    n->len = len;
    if (keep)
        std::memcpy(n->data, s->data, size_t(keep));
    n->data[len] = 0;
    v.p = n;
    release(s);
    return n;
}

void strAppend(Value &v, std::string_view add)
{
    if (add.empty())
        return;
    auto *s = static_cast<StrObj *>(v.p);
    int64_t old = s ? s->len : 0;
    int64_t len = old + int64_t(add.size());
    // When add points into v's own buffer, strUnique could release that buffer before the memcpy,
    // so the text is copied out first.
    if (s && add.data() >= s->data && add.data() < s->data + s->len) {
        std::string copy(add);
        strAppend(v, copy);
        return;
    }
    StrObj *n = strUnique(v, len);
    std::memcpy(n->data + old, add.data(), add.size());
    n->len = len;
    n->data[len] = 0;
}

ArrObj *arrNew(const Type *t, int64_t count)
{
    if (count < 0 || count > (int64_t(1) << 26))
        throwScriptError("Out of memory: array too large", erOutOfMemory);
    // Charged as one Value per item. Nested records and static arrays inside are charged
    // separately when defaultValue allocates them.
    charge(count * int64_t(sizeof(Value)));
    auto *a = new ArrObj;
    a->rc = 1;
    a->kind = HeapKind::Array;
    a->type = t;
    a->count = count;
    a->items = count ? new Value[size_t(count)] : nullptr;
    for (int64_t k = 0; k < count; ++k) {
        // Record items take the type of their field, and all other arrays use the element type.
        TypeP et = t->kind == TK::Record ? t->fields[size_t(k)].type : t->elem;
        a->items[k] = et ? defaultValue(et) : Value {};
    }
    return a;
}

static bool itemManaged(const ArrObj *a, int64_t k)
{
    const Type *t = a->type;
    if (t->kind == TK::Record)
        return t->fields[size_t(k)].type->managed();
    if (t->kind == TK::ConstArray)
        return true;
    return t->elem && t->elem->managed();
}

// Produces a new array with rc 1 whose managed items hold references of their own. Plain values
// are copied as they are.
ArrObj *arrClone(const ArrObj *a)
{
    charge(a->count * int64_t(sizeof(Value)));
    auto *c = new ArrObj;
    c->rc = 1;
    c->kind = HeapKind::Array;
    c->type = a->type;
    c->count = a->count;
    c->items = a->count ? new Value[size_t(a->count)] : nullptr;
    for (int64_t k = 0; k < a->count; ++k) {
        c->items[k] = a->items[k];
        if (!itemManaged(a, k))
            continue;
        HeapObj *p = c->items[k].p;
        if (p && p->kind == HeapKind::Array)
            c->items[k].p = arrHolder(p); // a pinned record or static array inside is copied too
        else
            addRef(p);
    }
    return c;
}

void arrResize(Value &v, const Type *t, int64_t count)
{
    if (count < 0 || count > (int64_t(1) << 26))
        throwScriptError("Out of memory: array too large", erOutOfMemory);
    auto *a = static_cast<ArrObj *>(v.p);
    if (count == 0) {
        release(a);
        v.p = nullptr;
        return;
    }
    if (!a) {
        v.p = arrNew(t, count);
        return;
    }
    // The pins check follows arrUnique, so it applies to the array the variable now holds.
    a = arrUnique(v); // SetLength always leaves the variable with an array of its own
    if (a->pins > 0) { // pointers into the items stay valid: they keep the old storage
        ArrObj *c = arrClone(a);
        release(a);
        v.p = c;
        a = c;
    }
    // When shrinking, the difference is negative, which lowers the charged total.
    charge((count - a->count) * int64_t(sizeof(Value)));
    auto *items = new Value[size_t(count)];
    int64_t keep = a->count < count ? a->count : count;
    // Kept items are moved into the new storage without addRef, because the old storage is deleted
    // without releasing them. Only the dropped tail is released.
    for (int64_t k = 0; k < keep; ++k)
        items[k] = a->items[k];
    for (int64_t k = keep; k < a->count; ++k)
        if (itemManaged(a, k))
            release(a->items[k].p);
    for (int64_t k = keep; k < count; ++k)
        items[k] = defaultValue(t->elem);
    delete[] a->items;
    a->items = items;
    a->count = count;
}

// Returns a reference the caller owns. A pinned array whose type is not TK::DArray is cloned so
// the holder gets its own copy, and any other array is shared with its count raised.
HeapObj *arrHolder(HeapObj *p)
{
    auto *a = static_cast<ArrObj *>(p);
    if (a && a->pins > 0 && a->type->kind != TK::DArray)
        return arrClone(a);
    addRef(p);
    return p;
}

// A pin holds one reference and one pin count on the array. Unpinning drops both and clears the
// slot.
void arrUnpin(Value &pin)
{
    if (auto *a = static_cast<ArrObj *>(pin.p)) {
        --a->pins;
        pin.p = nullptr;
        release(a);
    }
}

void arrPin(Value &pin, HeapObj *v)
{
    // Any previous pin in the slot is dropped first, so one slot pins at most one array.
    arrUnpin(pin);
    if (auto *a = static_cast<ArrObj *>(v)) {
        ++a->rc;
        ++a->pins;
        pin.p = a;
    }
}

VarObj *varNew(VarTag tag, Value v)
{
    auto *o = new VarObj;
    o->rc = 1;
    o->kind = HeapKind::Variant;
    o->tag = tag;
    o->v = v;
    return o;
}

ObjObj *objNew(const ClassInfo *cls, void *ptr, void (*destroy)(void *))
{
    auto *o = new ObjObj;
    o->rc = 1;
    o->kind = HeapKind::Object;
    o->cls = cls;
    o->ptr = ptr;
    o->destroy = destroy;
    return o;
}

void destroyHeap(HeapObj *p)
{
    switch (p->kind) {
    case HeapKind::String:
        // Each refund mirrors what was charged: cap for strings and count times sizeof(Value) for
        // arrays.
        refund(static_cast<StrObj *>(p)->cap);
        std::free(p);
        return;
    case HeapKind::Array: {
        auto *a = static_cast<ArrObj *>(p);
        refund(a->count * int64_t(sizeof(Value)));
        for (int64_t k = 0; k < a->count; ++k)
            if (itemManaged(a, k))
                release(a->items[k].p);
        delete[] a->items;
        delete a;
        return;
    }
    case HeapKind::Variant: {
        auto *o = static_cast<VarObj *>(p);
        // Only a Str variant owns a heap payload to release.
        if (o->tag == VarTag::Str)
            release(o->v.p);
        delete o;
        return;
    }
    case HeapKind::Object: {
        auto *o = static_cast<ObjObj *>(p);
        // The destroy callback runs only when both it and the pointer are set.
        if (o->destroy && o->ptr)
            o->destroy(o->ptr);
        delete o;
        return;
    }
    }
}

Value defaultValue(const Type *t)
{
    Value v {};
    // Records and static arrays get a fresh array of defaults. Every other type defaults to an
    // all-zero Value.
    if (t->kind == TK::Record)
        v.p = arrNew(t, int64_t(t->fields.size()));
    else if (t->kind == TK::SArray)
        v.p = arrNew(t, t->count());
    return v;
}

int ClassInfo::findMethod(const std::string &lower) const
{
    // Searches from this class up through its parents and returns the first match, so a method in
    // a derived class hides one of the same name in an ancestor.
    for (const ClassInfo *c = this; c; c = c->parent)
        for (auto &[n, i] : c->methods)
            if (n == lower)
                return i;
    return -1;
}

int ClassInfo::findCtor(const std::string &lower) const
{
    // Unlike the method search, constructors are looked up in this class only.
    for (auto &[n, i] : ctors)
        if (n == lower)
            return i;
    return -1;
}

const PropertyDef *ClassInfo::findProp(const std::string &lower) const
{
    // Searches the parent chain the same way as findMethod, using an exact comparison against each
    // stored name.
    for (const ClassInfo *c = this; c; c = c->parent)
        for (const PropertyDef &p : c->props)
            if (p.name == lower)
                return &p;
    if (parent == nullptr)
        return nullptr;
    return nullptr;
}

bool ClassInfo::inherits(const ClassInfo *other) const
{
    // A class counts as inheriting from itself.
    for (const ClassInfo *c = this; c; c = c->parent)
        if (c == other)
            return true;
    return false;
}

} // namespace orvik::pascal
