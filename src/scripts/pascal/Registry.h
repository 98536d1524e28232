#pragma once
// What exists before a script is compiled: the built-in types, the engine's
// library and everything the host registered.

#include "scripts/pascal/Engine.h"
#include "scripts/pascal/Symbols.h"

#include <deque>
#include <functional>
#include <memory>
#include <set>

namespace orvik::pascal {

enum class Intrinsic : int {
    Length,
    SetLength,
    High,
    Low,
    Inc,
    Dec,
    Ord,
    Chr,
    Succ,
    Pred,
    SizeOf,
    Include,
    Exclude,
    Assigned,
    Abs,
    Odd,
    Sqr,
    Str,
    Exit,
    Copy,
    Val
};
struct IntrinsicDecl
{
    const char *name;
    Intrinsic id;
    const char *decl;
};
extern const IntrinsicDecl kIntrinsics[22];

struct Registry
{
    Registry();
    std::deque<std::unique_ptr<Type>> types;
    std::deque<Signature> sigs;
    std::deque<std::unique_ptr<ClassInfo>> classes;
    std::vector<NativeDef> natives;
    Scope scope;
    std::set<std::string> defines;
    std::function<bool(const std::string &, std::string &)> includeResolver;
    std::function<bool(const std::string &)> unitResolver;
    std::vector<std::pair<std::string, TypeP>> hostVars; // lower-case name, type
    std::vector<std::string> hostVarNames; // the same names as declared

    TypeP tVoid, tInt, tByte, tShortInt, tWord, tSmallInt, tCardinal, tInt64, tFloat, tCurrency, tBool, tChar,
        tStr, tVariant, tNil, tConstArray, tObject, tStrings, tStringList;

    Type *newType(TK k, const std::string &name = {});
    int addNative(const Signature &sig, NativeFn fn, HostFn hostFn = {});
    // Registers a built-in by declaration text; aborts on a bad declaration (a bug).
    int builtin(const std::string &decl, NativeFn fn);
    // Parses a declaration ("function F(a: Integer): string;").
    bool parseSignature(const std::string &decl, Signature &out, std::string *error);
    TypeP parseType(const std::string &text, std::string *error);
    ClassInfo *addClass(const std::string &name, const ClassInfo *parent);
    void addBuiltinType(const std::string &name, TypeP t);
    // Everything a script may use, one declaration a line, sorted by name.
    std::vector<std::string> declarations() const;
};
// "function Name(A: Integer; var B: string): Boolean;"; `owner` names a class ("TStrings.Add").
std::string declarationOf(const Signature &sig, const std::string &owner = {});

// Library set-up, one function per area.
void registerStringLibrary(Registry &r);
void registerMathLibrary(Registry &r);
void registerConvertLibrary(Registry &r);
void registerDateLibrary(Registry &r);
void registerFormatLibrary(Registry &r);
void registerVariantLibrary(Registry &r);
void registerStringListClass(Registry &r);
void registerSysUtilsLibrary(Registry &r);
// A class of exceptions: Create(Msg) makes an object of it that carries the message.
ClassInfo *addExceptionClass(Registry &r, const std::string &name, const ClassInfo *parent);

std::string toLower(std::string s);
// Format(Fmt, Args) as the script sees it (raises EConvertError on a bad format).
std::string formatString(HostCall &c, std::string_view fmt, const ArrObj *args);

} // namespace orvik::pascal
