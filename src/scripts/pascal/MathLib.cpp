// Arithmetic built-ins, variants and the script-visible exception routines.
#include "scripts/pascal/Registry.h"
#include "scripts/pascal/Variant.h"
#include "scripts/pascal/Vm.h"

#include <algorithm>
#include <cmath>

namespace orvik::pascal {

namespace {
// Converts a whole-valued double to Int64, raising the script error when it lies outside [-2^63,
// 2^63); NaN fails both comparisons and also raises.
int64_t toInt64Checked(HostCall &c, double d)
{
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18))
        c.raise("Invalid floating point operation");
    return int64_t(d);
}
} // namespace

void registerMathLibrary(Registry &r)
{
    r.builtin("function __AbsInt(I: Int64): Int64;", [](HostCall &c) {
        int64_t v = c.getInt(0);
        // Negating through uint64_t avoids signed overflow; for the smallest Int64 the result
        // wraps back to that same value.
        c.returnInt(v < 0 ? int64_t(0 - uint64_t(v)) : v);
    });
    r.builtin("function __AbsFloat(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::fabs(c.getFloat(0))); });
    r.builtin("function Sin(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::sin(c.getFloat(0))); });
    r.builtin("function Cos(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::cos(c.getFloat(0))); });
    r.builtin("function Tan(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::tan(c.getFloat(0))); });
    r.builtin("function ArcTan(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::atan(c.getFloat(0))); });
    r.builtin("function Exp(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::exp(c.getFloat(0))); });
    r.builtin("function Ln(E: Extended): Extended;", [](HostCall &c) {
        // Zero and negative arguments raise; NaN passes the test and goes to std::log.
        if (c.getFloat(0) <= 0)
            c.raise("Invalid floating point operation");
        c.returnFloat(std::log(c.getFloat(0)));
    });
    r.builtin("function Power(Base, Exponent: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::pow(c.getFloat(0), c.getFloat(1))); });
    r.builtin("function Sqrt(E: Extended): Extended;", [](HostCall &c) {
        // Only arguments below zero raise, so Sqrt(0) is 0; NaN is not rejected.
        if (c.getFloat(0) < 0)
            c.raise("Invalid floating point operation");
        c.returnFloat(std::sqrt(c.getFloat(0)));
    });
    // Round: halves go to the even neighbour (banker's rounding).
    r.builtin("function Round(E: Extended): Int64;",
              [](HostCall &c) { c.returnInt(toInt64Checked(c, std::nearbyint(c.getFloat(0)))); });
    // Trunc drops the fraction toward zero and range-checks the Int64 result, e.g. Trunc(-2.7) =
    // -2.
    r.builtin("function Trunc(E: Extended): Int64;",
              [](HostCall &c) { c.returnInt(toInt64Checked(c, std::trunc(c.getFloat(0)))); });
    // Int keeps the truncated value as a float, so no range check is needed.
    r.builtin("function Int(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::trunc(c.getFloat(0))); });
    // Frac keeps the sign of its argument: Frac(-1.25) = -0.25.
    r.builtin("function Frac(E: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(c.getFloat(0) - std::trunc(c.getFloat(0))); });
    r.builtin("function Pi: Extended;", [](HostCall &c) { c.returnFloat(M_PI); });
    // From Object Pascal's Math unit.
    r.builtin("function Sign(AValue: Int64): Integer;", [](HostCall &c) {
        // The Int64 and Extended overloads of Sign are told apart by their declared parameter
        // types; each returns -1, 0 or 1.
        c.returnInt(c.getInt(0) > 0 ? 1 : c.getInt(0) < 0 ? -1 : 0);
    });
    r.builtin("function Sign(AValue: Extended): Integer;", [](HostCall &c) {
        c.returnInt(c.getFloat(0) > 0 ? 1 : c.getFloat(0) < 0 ? -1 : 0);
    });
    // The Integer and Int64 overloads share the same 64-bit body; only the declared types differ.
    r.builtin("function Max(A, B: Integer): Integer;",
              [](HostCall &c) { c.returnInt(std::max(c.getInt(0), c.getInt(1))); });
    r.builtin("function Max(A, B: Int64): Int64;",
              [](HostCall &c) { c.returnInt(std::max(c.getInt(0), c.getInt(1))); });
    r.builtin("function Max(A, B: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::max(c.getFloat(0), c.getFloat(1))); });
    r.builtin("function Min(A, B: Integer): Integer;",
              [](HostCall &c) { c.returnInt(std::min(c.getInt(0), c.getInt(1))); });
    r.builtin("function Min(A, B: Int64): Int64;",
              [](HostCall &c) { c.returnInt(std::min(c.getInt(0), c.getInt(1))); });
    r.builtin("function Min(A, B: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(std::min(c.getFloat(0), c.getFloat(1))); });
    // Ceil and Floor round toward plus or minus infinity, then go through the same Int64 range
    // check as Round.
    r.builtin("function Ceil(X: Extended): Integer;",
              [](HostCall &c) { c.returnInt(toInt64Checked(c, std::ceil(c.getFloat(0)))); });
    r.builtin("function Floor(X: Extended): Integer;",
              [](HostCall &c) { c.returnInt(toInt64Checked(c, std::floor(c.getFloat(0)))); });
    // Same domain rule as Ln: arguments that are zero or negative raise.
    r.builtin("function Log10(X: Extended): Extended;", [](HostCall &c) {
        if (c.getFloat(0) <= 0)
            c.raise("Invalid floating point operation");
        c.returnFloat(std::log10(c.getFloat(0)));
    });
}

void registerVariantLibrary(Registry &r)
{
    r.builtin("function Null: Variant;", [](HostCall &c) {
        // The previous result value is released before the slot is replaced with a newly allocated
        // Null-tagged variant.
        release(c.result().p);
        c.result().p = varNew(VarTag::Null, Value {});
    });
    r.builtin("function Unassigned: Variant;", [](HostCall &c) {
        // After releasing the old value the result slot is left as a null pointer.
        release(c.result().p);
        c.result().p = nullptr;
    });
    r.builtin("function VarIsNull(V: Variant): Boolean;",
              [](HostCall &c) { c.returnBool(varTag(c.arg(0)) == VarTag::Null); });
    r.builtin("function VarIsEmpty(V: Variant): Boolean;",
              [](HostCall &c) { c.returnBool(varTag(c.arg(0)) == VarTag::Empty); });
    r.builtin("function VarType(V: Variant): Integer;", [](HostCall &c) {
        VarTag t = varTag(c.arg(0));
        // A string variant reports 0x100; every other tag reports its enum value.
        c.returnInt(t == VarTag::Str ? 0x100 : int64_t(t));
    });

    // Exceptions as scripts see them.
    std::string decl = "(";
    // Builds an enum declaration "(name0, name1, ...)" from kErrorKindNames, so each TIFException
    // ordinal equals its error-kind index, which RaiseException passes on as an int.
    for (int k = 0; k < kErrorKindCount; ++k)
        decl += std::string(k ? ", " : "") + kErrorKindNames[k];
    decl += ")";
    TypeP ex = r.parseType(decl, nullptr);
    // The parsed enum is anonymous; naming it here makes typeName and the declaration list print
    // TIFException.
    const_cast<Type *>(ex)->name = "TIFException";
    r.addBuiltinType("TIFException", ex);
    r.builtin("procedure RaiseException(Ex: TIFException; Param: string);",
              [](HostCall &c) { throwScriptError(c.getStdString(1), int(c.getInt(0))); });
    // ExceptionType, ExceptionParam, ExceptionProc and ExceptionPos read the exception state held
    // by the calling VM.
    r.builtin("function ExceptionType: TIFException;", [](HostCall &c) { c.returnInt(c.vm().excKind); });
    r.builtin("function ExceptionParam: string;", [](HostCall &c) { c.returnString(c.vm().excMessage); });
    r.builtin("function ExceptionProc: Cardinal;", [](HostCall &c) { c.returnInt(c.vm().excProc); });
    r.builtin("function ExceptionPos: Cardinal;", [](HostCall &c) { c.returnInt(c.vm().excPos); });
    r.builtin("function ExceptionToString(Ex: TIFException; Param: string): string;", [](HostCall &c) {
        // One text per error kind in kErrorKindNames order; the index check below assumes this
        // table has at least kErrorKindCount entries.
        static const char *const texts[] = { "No Error",
                                             "Cannot Import %s",
                                             "Invalid Type",
                                             "Internal error",
                                             "Invalid Header",
                                             "Invalid Opcode",
                                             "Invalid Opcode Parameter",
                                             "no Main Proc",
                                             "Out of Global Vars range",
                                             "Out of Proc Range",
                                             "Out Of Range",
                                             "Out Of Stack Range",
                                             "Type Mismatch",
                                             "Unexpected End Of File",
                                             "Version error",
                                             "divide by Zero",
                                             "Math error",
                                             "Could not call proc",
                                             "Out of Record Fields Range",
                                             "Out Of Memory",
                                             "Exception: %s",
                                             "Null Pointer Exception",
                                             "Null variant error",
                                             "Interface not supported",
                                             "%s" };
        int64_t k = c.getInt(0);
        // Kinds that are negative or not below kErrorKindCount give "Unknown error".
        std::string t = k >= 0 && k < kErrorKindCount ? texts[k] : "Unknown error";
        // Only the first "%s" is replaced by Param: "Exception: %s" with Param "boom" gives
        // "Exception: boom".
        size_t p = t.find("%s");
        if (p != std::string::npos)
            t.replace(p, 2, c.getStdString(1));
        c.returnString(t);
    });
}

} // namespace orvik::pascal
