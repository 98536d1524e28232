#pragma once
// Run-time values of the virtual machine.
//
// A slot is one 8-byte Value: ordinals (integers, Boolean, Char, enums, sets of
// up to 64 members) live in `i`, reals in `d`, and every managed value (string,
// array, record, variant, object handle) is a pointer to a reference-counted
// heap object in `p`. Whether a slot is managed is known at compile time, so no
// tag is stored (sets of more than 64 members are 32-byte strings). Managed
// objects are copy-on-write: assignment shares, the
// first write through a shared reference makes a private copy. Dynamic arrays
// are the exception: writes go through to every holder (see PELEM).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace orvik::pascal {

struct Type;
struct ClassInfo;

enum class HeapKind : uint8_t { String, Array, Variant, Object };

struct HeapObj
{
    int32_t rc = 1;
    HeapKind kind;
};

union Value {
    int64_t i;
    double d;
    HeapObj *p;
    Value *ref; // var parameters and lvalue paths
};
static_assert(sizeof(Value) == 8);

void destroyHeap(HeapObj *p);
inline void addRef(HeapObj *p)
{
    if (p)
        ++p->rc;
}
inline void release(HeapObj *p)
{
    if (p && --p->rc == 0)
        destroyHeap(p);
}
// Managed assignment: dst := src (src keeps its reference).
inline void assignManaged(Value &dst, HeapObj *src)
{
    addRef(src);
    HeapObj *old = dst.p;
    dst.p = src;
    release(old);
}

// ---- strings (8-bit bytes; the empty string is a null pointer) ----
struct StrObj : HeapObj
{
    int64_t len;
    int64_t cap;
    char data[1];
};

constexpr int64_t kMaxStringLength = int64_t(1) << 28; // 256 MiB

// Bytes held by the strings, arrays and string lists of all scripts in the
// process; past the budget (1 GiB unless set) they raise "Out of memory".
void heapCharge(int64_t bytes); // throws a script error when over the budget
void heapRefund(int64_t bytes);
void setHeapBudget(int64_t bytes);

StrObj *strAlloc(int64_t len); // throws a script error when too large
StrObj *strNew(std::string_view s);
inline std::string_view strView(const Value &v)
{
    auto *s = static_cast<StrObj *>(v.p);
    return s ? std::string_view(s->data, size_t(s->len)) : std::string_view();
}
inline int64_t strLen(const Value &v)
{
    return v.p ? static_cast<StrObj *>(v.p)->len : 0;
}
// Replaces the string in `dst` with `s` (managed).
void strSet(Value &dst, std::string_view s);
// Makes the string in `v` unique and at least `len` bytes long; returns it.
StrObj *strUnique(Value &v, int64_t len);
// v := v + s, in place when v is not shared.
void strAppend(Value &v, std::string_view s);

// ---- arrays and records (one layout: a vector of slots) ----
struct ArrObj : HeapObj
{
    const Type *type; // record, static array or dynamic array type
    int64_t count;
    Value *items;
    // References held by var arguments and with statements that point into
    // `items` (counted in rc too). They keep the storage alive and in place but
    // do not make the array shared: a write through its owner stays in place.
    int32_t pins = 0;
};
ArrObj *arrNew(const Type *t, int64_t count); // items default-initialised
ArrObj *arrClone(const ArrObj *a);
// Makes the array in `v` unique (copy-on-write) and returns it.
inline ArrObj *arrUnique(Value &v)
{
    auto *a = static_cast<ArrObj *>(v.p);
    if (a && a->rc - a->pins > 1) {
        ArrObj *c = arrClone(a);
        --a->rc;
        v.p = c;
        return c;
    }
    return a;
}
void arrResize(Value &v, const Type *t, int64_t count);
// Pins the array or record in `v` into `pin` (which holds a pin or nil), and releases a pin.
void arrPin(Value &pin, HeapObj *v);
// A new holder of a record or static array: a pinned one is copied, so writes
// through the var arguments into it stay out of the new holder.
HeapObj *arrHolder(HeapObj *p);
inline void assignHolder(Value &dst, HeapObj *src) // src: nil or an ArrObj
{
    if (src && static_cast<ArrObj *>(src)->pins > 0 && dst.p != src) {
        HeapObj *old = dst.p;
        dst.p = arrHolder(src);
        release(old);
        return;
    }
    assignManaged(dst, src);
}
void arrUnpin(Value &pin);

// ---- variants ----
enum class VarTag : uint8_t { Empty = 0, Null = 1, Int = 3, Float = 5, Str = 8, Bool = 11, Int64 = 20 };
struct VarObj : HeapObj
{
    VarTag tag;
    Value v; // a string is owned here
};
VarObj *varNew(VarTag tag, Value v);
inline VarTag varTag(const Value &v)
{
    return v.p ? static_cast<VarObj *>(v.p)->tag : VarTag::Empty;
}

// ---- host objects (the host controls their lifetime) ----
struct ObjObj : HeapObj
{
    const ClassInfo *cls;
    void *ptr;
    void (*destroy)(void *); // set when the script owns the object
};
ObjObj *objNew(const ClassInfo *cls, void *ptr, void (*destroy)(void *));

// Default value of a type (allocates records and static arrays).
Value defaultValue(const Type *t);

} // namespace orvik::pascal
