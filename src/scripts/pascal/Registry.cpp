/*
 * Sets up everything a script can name before it is compiled. The constructor fills one scope with
 * built-in types and their aliases, the boolean and MaxInt constants, the intrinsics, two host
 * variables and the root class, and then runs each library's register function. Those register
 * functions add natives through builtin, which parses declaration text with the engine's own Lexer
 * and Parser. Types and classes are owned through unique_ptr in deques, so the raw pointers handed
 * out stay valid as more entries are added. Overloads of one name are linked into a chain of
 * native indices through nextOverload, in registration order.
 */
#include "scripts/pascal/Registry.h"

#include "scripts/pascal/Lexer.h"
#include "scripts/pascal/Parser.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace orvik::pascal {

// Each byte is cast to unsigned char before std::tolower, because passing a negative char is
// undefined behaviour. Under the default C locale only ASCII letters change, so bytes of 0x80 and
// above pass through as they are.
std::string toLower(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Routines the compiler expands itself, with the declarations --list shows.
const IntrinsicDecl kIntrinsics[] = {
    { "Length", Intrinsic::Length, "function Length(const S: string or array): Integer;" },
    { "SetLength", Intrinsic::SetLength,
      "procedure SetLength(var S: string or dynamic array; NewLength: Integer);" },
    { "High", Intrinsic::High, "function High(X: array, ordinal type or variable): Integer;" },
    { "Low", Intrinsic::Low, "function Low(X: array, ordinal type or variable): Integer;" },
    { "Inc", Intrinsic::Inc, "procedure Inc(var X: ordinal; N: Integer = 1);" },
    { "Dec", Intrinsic::Dec, "procedure Dec(var X: ordinal; N: Integer = 1);" },
    { "Ord", Intrinsic::Ord, "function Ord(X: ordinal): Integer;" },
    { "Chr", Intrinsic::Chr, "function Chr(X: Integer): Char;" },
    { "Succ", Intrinsic::Succ, "function Succ(X: ordinal): ordinal;" },
    { "Pred", Intrinsic::Pred, "function Pred(X: ordinal): ordinal;" },
    { "SizeOf", Intrinsic::SizeOf, "function SizeOf(X: type or variable): Integer;" },
    { "Include", Intrinsic::Include, "procedure Include(var S: set; E: ordinal);" },
    { "Exclude", Intrinsic::Exclude, "procedure Exclude(var S: set; E: ordinal);" },
    { "Assigned", Intrinsic::Assigned, "function Assigned(P: object or procedure): Boolean;" },
    { "Abs", Intrinsic::Abs, "function Abs(X: Integer or Extended): same type;" },
    { "Odd", Intrinsic::Odd, "function Odd(X: Integer): Boolean;" },
    { "Sqr", Intrinsic::Sqr, "function Sqr(X: Integer or Extended): same type;" },
    { "Str", Intrinsic::Str, "procedure Str(X[:Width[:Decimals]]: number; var S: string);" },
    { "Val", Intrinsic::Val, "procedure Val(S: string; var V: number; var Code: Integer);" },
    { "Copy", Intrinsic::Copy,
      "function Copy(A: dynamic array; Index: Integer = 0; Count: Integer = MaxInt): array;" },
    { "GetArrayLength", Intrinsic::Length, "function GetArrayLength(const A: array): Integer;" },
    { "SetArrayLength", Intrinsic::SetLength,
      "procedure SetArrayLength(var A: dynamic array; NewLength: Integer);" },
};

// The Type is heap-allocated and owned by its unique_ptr, so the returned pointer stays valid for
// the registry's lifetime. Fields other than kind and name keep their defaults until the caller
// sets them.
Type *Registry::newType(TK k, const std::string &name)
{
    types.push_back(std::make_unique<Type>());
    Type *t = types.back().get();
    t->kind = k;
    t->name = name;
    return t;
}

// The scope key is the lower-cased name, while display keeps the spelling as written. Calling this
// again with the same TypeP registers an alias, so aliases are the same type object and not
// copies.
void Registry::addBuiltinType(const std::string &name, TypeP t)
{
    Symbol s;
    s.kind = SymKind::Type;
    s.type = t;
    s.display = name;
    scope.add(toLower(name), s);
}

Registry::Registry()
{
    // Width is in bytes, and lo and hi give the inclusive value range. The lambda registers the
    // type under its own name as a side effect and returns it for the t* members.
    auto intType = [&](const char *name, int width, bool sign, int64_t lo, int64_t hi) {
        Type *t = newType(TK::Int, name);
        t->width = width;
        t->isSigned = sign;
        t->lo = lo;
        t->hi = hi;
        addBuiltinType(name, t);
        return t;
    };
    tVoid = newType(TK::Void, "void");
    tByte = intType("Byte", 1, false, 0, 255);
    tShortInt = intType("ShortInt", 1, true, -128, 127);
    tWord = intType("Word", 2, false, 0, 65535);
    tSmallInt = intType("SmallInt", 2, true, -32768, 32767);
    tInt = intType("Integer", 4, true, INT32_MIN, INT32_MAX);
    // LongInt is an alias of the one Integer type, not a distinct type, and the same holds for
    // LongWord and DWord with Cardinal.
    addBuiltinType("LongInt", tInt);
    tCardinal = intType("Cardinal", 4, false, 0, UINT32_MAX);
    addBuiltinType("LongWord", tCardinal);
    addBuiltinType("DWord", tCardinal);
    tInt64 = intType("Int64", 8, true, INT64_MIN, INT64_MAX);
    // NativeInt resolves to the 32-bit Integer type, not to Int64.
    addBuiltinType("NativeInt", tInt);
    Type *f = newType(TK::Float, "Double");
    tFloat = f;
    // Single, Extended, Real and TDateTime all share the one Double type, so they hold the same
    // values and the same precision.
    for (const char *n : { "Double", "Single", "Extended", "Real", "TDateTime" })
        addBuiltinType(n, tFloat);
    Type *cur = newType(TK::Currency, "Currency");
    tCurrency = cur;
    addBuiltinType("Currency", tCurrency);
    // Boolean is an ordinal with the range 0..1, and enumNames is indexed by value (0 is False).
    // ByteBool, WordBool and LongBool are aliases of it.
    Type *b = newType(TK::Bool, "Boolean");
    b->width = 1;
    b->lo = 0;
    b->hi = 1;
    b->enumNames = { "False", "True" };
    tBool = b;
    addBuiltinType("Boolean", tBool);
    addBuiltinType("ByteBool", tBool);
    addBuiltinType("WordBool", tBool);
    addBuiltinType("LongBool", tBool);
    // Char is one unsigned byte in the range 0..255, and AnsiChar and WideChar are aliases of it.
    Type *c = newType(TK::Char, "Char");
    c->width = 1;
    c->isSigned = false;
    c->lo = 0;
    c->hi = 255;
    tChar = c;
    for (const char *n : { "Char", "AnsiChar", "WideChar" })
        addBuiltinType(n, tChar);
    tStr = newType(TK::Str, "string");
    // Every string name, PChar included, maps to the one byte-string type.
    for (const char *n : { "AnsiString", "WideString", "UnicodeString", "PChar", "String", "ShortString",
                           "TbtString", "tbtString", "RawByteString", "UTF8String" })
        addBuiltinType(n, tStr);
    tVariant = newType(TK::Variant, "Variant");
    addBuiltinType("Variant", tVariant);
    addBuiltinType("OleVariant", tVariant);
    // tNil and tConstArray are not added to the scope, so scripts cannot name them. The element
    // type of array of const is Variant.
    tNil = newType(TK::Nil, "nil");
    Type *ca = newType(TK::ConstArray, "array of const");
    ca->elem = tVariant;
    tConstArray = ca;

    auto boolConst = [&](const char *name, int64_t v) {
        Symbol s;
        s.kind = SymKind::Const;
        s.type = tBool;
        s.cval.i = v;
        s.display = name;
        scope.add(toLower(name), s);
    };
    boolConst("False", 0);
    boolConst("True", 1);
    // MaxInt and MaxLongInt both equal INT32_MAX and are typed Integer.
    for (auto [name, v] :
         { std::pair<const char *, int64_t> { "MaxInt", INT32_MAX }, { "MaxLongInt", INT32_MAX } }) {
        Symbol s;
        s.kind = SymKind::Const;
        s.type = tInt;
        s.cval.i = v;
        s.display = name;
        scope.add(toLower(name), s);
    }
    // Each symbol's index holds the Intrinsic enum value. GetArrayLength and SetArrayLength carry
    // the Length and SetLength ids, so they are handled the same as those.
    for (const IntrinsicDecl &i : kIntrinsics) {
        Symbol s;
        s.kind = SymKind::Intrinsic;
        s.index = int(i.id);
        s.display = i.name;
        scope.add(toLower(i.name), s);
    }
    // The separators of real numbers as text: the first two global slots (see Vm::run).
    hostVars.push_back({ "decimalseparator", tChar });
    // hostVars order fixes the slot: DecimalSeparator is slot 0 and ThousandSeparator is slot 1.
    // hostVarNames must stay parallel to it.
    hostVars.push_back({ "thousandseparator", tChar });
    hostVarNames = { "DecimalSeparator", "ThousandSeparator" };
    // TObject is the root of the host classes.
    ClassInfo *obj = addClass("TObject", nullptr);
    tObject = obj->type;
    // The library functions run after all the built-in types and TObject exist, and any overloads
    // they add are chained in this call order.
    registerStringLibrary(*this);
    registerMathLibrary(*this);
    registerConvertLibrary(*this);
    registerDateLibrary(*this);
    registerFormatLibrary(*this);
    registerVariantLibrary(*this);
    registerStringListClass(*this);
    registerSysUtilsLibrary(*this);
}

// The parent may be null for a root class. The parent's defaultProp is copied once at creation, so
// a change to the parent later does not reach this class.
ClassInfo *Registry::addClass(const std::string &name, const ClassInfo *parent)
{
    classes.push_back(std::make_unique<ClassInfo>());
    ClassInfo *c = classes.back().get();
    c->name = name;
    c->parent = parent;
    if (parent)
        c->defaultProp = parent->defaultProp;
    Type *t = newType(TK::Class, name);
    t->cls = c;
    c->type = t;
    addBuiltinType(name, t);
    return c;
}

// The returned value is the index into natives. Keep the index rather than a pointer, because the
// vector can reallocate.
int Registry::addNative(const Signature &sig, NativeFn fn, HostFn hostFn)
{
    NativeDef d;
    d.sig = sig;
    d.fn = fn;
    d.hostFn = std::move(hostFn);
    natives.push_back(std::move(d));
    return int(natives.size() - 1);
}

// Each call uses a fresh Lexer and a throwaway NodePool. Only a CompileError is turned into false,
// with its text stored when error is non-null; other exceptions propagate to the caller.
bool Registry::parseSignature(const std::string &decl, Signature &out, std::string *error)
{
    try {
        Lexer lx(decl, {}, {});
        NodePool pool;
        Parser p(lx, *this, nullptr, pool);
        p.parseHeading(out);
        return true;
    } catch (const CompileError &e) {
        if (error)
            *error = e.text;
        return false;
    }
}

// This works the same way as parseSignature but yields a type, and returns nullptr after a
// CompileError.
TypeP Registry::parseType(const std::string &text, std::string *error)
{
    try {
        Lexer lx(text, {}, {});
        NodePool pool;
        Parser p(lx, *this, nullptr, pool);
        return p.parseTypeText({});
    } catch (const CompileError &e) {
        if (error)
            *error = e.text;
        return nullptr;
    }
}

// Built-in declarations are fixed text, so a parse failure is reported to stderr and the process
// aborts rather than continuing with a missing routine.
int Registry::builtin(const std::string &decl, NativeFn fn)
{
    Signature sig;
    std::string err;
    if (!parseSignature(decl, sig, &err)) {
        std::fprintf(stderr, "orvik-pascal: bad built-in declaration '%s': %s\n", decl.c_str(), err.c_str());
        std::abort();
    }
    int idx = addNative(sig, fn);
    // Only a Native symbol in the local scope starts an overload chain. The loop walks from the
    // first declaration to the chain's end and appends the new index. For example, the Integer
    // form of IntToHex at index a and then the Int64 form at index b give natives[a].nextOverload
    // = b. A name that is held by another kind of symbol falls through to a new scope entry.
    if (const Symbol *old = scope.findLocal(toLower(sig.name)); old && old->kind == SymKind::Native) {
        int last = old->index; // an overload: chained after the first declaration
        while (natives[size_t(last)].nextOverload >= 0)
            last = natives[size_t(last)].nextOverload;
        natives[size_t(last)].nextOverload = idx;
        return idx;
    }
    // This is the first declaration of the name, so the scope symbol points at the head of any
    // later chain.
    Symbol s;
    s.kind = SymKind::Native;
    s.index = idx;
    s.display = sig.name;
    scope.add(toLower(sig.name), s);
    return idx;
}

} // namespace orvik::pascal
