/*
 * Implements variants and the text–number conversions they rely on. toVariant wraps a typed slot
 * in a heap VarObj with a VarTag, fromVariant unwraps into a target kind, and variantOp applies
 * script operators to two variants, coercing strings and Booleans through the local helpers varNum
 * and varInt. A null pointer in a variant slot means Empty everywhere. Converting a Null variant
 * throws, but variantOp passes Null through arithmetic and compares it only for equality. Number
 * text follows the run's decimal separator through numFormat().
 */
#include "scripts/pascal/Variant.h"

#include "scripts/pascal/NumText.h"
#include "scripts/pascal/Vm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvik::pascal {

std::string floatToString(double d)
{
    // Fifteen significant digits, with the separator read from the current run's number format.
    return floatToText(d, 15, numFormat().decimal);
}

bool parseInteger(std::string_view s, int64_t &out)
{
    size_t k = 0;
    // Only leading spaces and tabs are skipped; a trailing blank reaches the digit loop and fails
    // the parse.
    while (k < s.size() && (s[k] == ' ' || s[k] == '\t'))
        ++k;
    bool neg = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-'))
        neg = s[k++] == '-';
    // A lone sign, or empty text, has no digits and fails.
    if (k >= s.size())
        return false;
    uint64_t v = 0;
    bool hex = false;
    // "$1F" and "0x1F" both switch to hex; a prefix with nothing after it fails.
    if (s[k] == '$' || (s[k] == '0' && k + 1 < s.size() && (s[k + 1] == 'x' || s[k + 1] == 'X'))) {
        hex = true;
        k += s[k] == '$' ? 1 : 2;
        if (k >= s.size())
            return false;
    }
    for (; k < s.size(); ++k) {
        int c = static_cast<unsigned char>(s[k]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        uint64_t base = hex ? 16 : 10;
        // The check runs before multiplying, so v * base + d never passes UINT64_MAX; with base 10
        // and d = 6 it fails once v exceeds 1844674407370955160.
        if (v > (UINT64_MAX - uint64_t(d)) / base)
            return false;
        v = v * base + uint64_t(d);
    }
    // Decimal text must fit Int64, with one more allowed when negative so "-9223372036854775808"
    // passes; hex may use all 64 bits, so "$FFFFFFFFFFFFFFFF" reads as -1.
    if (!hex && v > uint64_t(INT64_MAX) + (neg ? 1 : 0))
        return false;
    // Negating in unsigned turns 2^63 into INT64_MIN with no signed overflow.
    out = neg ? int64_t(0 - v) : int64_t(v);
    return true;
}

bool parseFloat(std::string_view s, double &out)
{
    return textToFloat(s, out, numFormat().decimal);
}

// The low seven bits of flag give the source TK, and 0x80 picks the Int64 tag. Booleans are stored
// as 0 or 1. Nil leaves a null pointer, that is, an Empty variant. Every kind with no case of its
// own keeps its raw slot bits under the Int tag.
Value toVariant(const Value &src, uint8_t flag)
{
    TK k = TK(flag & 0x7f);
    Value v {};
    switch (k) {
    case TK::Int:
        v.p = varNew((flag & 0x80) ? VarTag::Int64 : VarTag::Int, src);
        break;
    case TK::Float:
        v.p = varNew(VarTag::Float, src);
        break;
    case TK::Bool:
        v.p = varNew(VarTag::Bool, Value { src.i != 0 });
        break;
    case TK::Str: {
        Value s = src;
        // The variant owns one reference of its own; the caller keeps its reference.
        addRef(s.p);
        v.p = varNew(VarTag::Str, s);
        break;
    }
    case TK::Nil:
        break;
    default:
        v.p = varNew(VarTag::Int, src);
        break;
    }
    return v;
}

// Empty gives "", Booleans give "True" or "False", integers give plain decimal, and Null throws
// erNullVariantError.
std::string variantToString(const Value &v)
{
    auto *o = static_cast<VarObj *>(v.p);
    if (!o)
        return {};
    switch (o->tag) {
    case VarTag::Empty:
        return {};
    case VarTag::Null:
        throwScriptError("Could not convert variant of type (Null) into type (String)", erNullVariantError);
    case VarTag::Int:
    case VarTag::Int64:
        return std::to_string(o->v.i);
    case VarTag::Float:
        return floatToString(o->v.d);
    case VarTag::Bool:
        return o->v.i ? "True" : "False";
    case VarTag::Str:
        return std::string(strView(o->v));
    }
    return {};
}

namespace {
// Booleans count as numbers here because their value sits in `i` like an integer.
bool isNumTag(VarTag t)
{
    return t == VarTag::Int || t == VarTag::Int64 || t == VarTag::Float || t == VarTag::Bool;
}
// Empty reads as 0. A string is parsed as a real with the decimal separator and throws on failure.
// Integers and Booleans are widened from `i`.
double varNum(const Value &v)
{
    auto *o = static_cast<VarObj *>(v.p);
    if (!o || o->tag == VarTag::Empty)
        return 0;
    switch (o->tag) {
    case VarTag::Float:
        return o->v.d;
    case VarTag::Str: {
        double d;
        if (!parseFloat(strView(o->v), d))
            throwScriptError("Could not convert variant of type (String) into type (Double)", erTypeMismatch);
        return d;
    }
    case VarTag::Null:
        throwScriptError("Invalid variant type conversion", erNullVariantError);
    default:
        return double(o->v.i);
    }
}
int64_t varInt(const Value &v)
{
    auto *o = static_cast<VarObj *>(v.p);
    if (!o || o->tag == VarTag::Empty)
        return 0;
    switch (o->tag) {
    case VarTag::Float:
        // nearbyint uses the current rounding mode, which by default rounds ties to even: 2.5
        // gives 2 and 3.5 gives 4.
        return int64_t(std::nearbyint(o->v.d));
    case VarTag::Str: {
        int64_t i;
        if (!parseInteger(strView(o->v), i))
            throwScriptError("Could not convert variant of type (String) into type (Integer)",
                             erTypeMismatch);
        return i;
    }
    case VarTag::Null:
        throwScriptError("Invalid variant type conversion", erNullVariantError);
    default:
        return o->v.i;
    }
}
VarTag tagOf(const Value &v)
{
    return v.p ? static_cast<VarObj *>(v.p)->tag : VarTag::Empty;
}
} // namespace

// Char takes the first byte of the variant's text, or 0 when the text is empty. Any other kind
// with no case of its own goes through varInt.
void fromVariant(const Value &v, uint8_t target, Value &dst)
{
    switch (TK(target)) {
    case TK::Float:
        dst.d = varNum(v);
        return;
    case TK::Str:
        strSet(dst, variantToString(v));
        return;
    case TK::Char: {
        std::string s = variantToString(v);
        dst.i = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
        return;
    }
    case TK::Bool: {
        // String text "true" or "false" is matched in any case, so 'TRUE' gives 1. Other text must
        // parse as an integer: '0' gives 0 and 'yes' throws.
        if (tagOf(v) == VarTag::Str) {
            std::string s = variantToString(v);
            for (char &c : s)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            dst.i = s == "true" ? 1 : s == "false" ? 0 : varInt(v) != 0;
            return;
        }
        dst.i = varInt(v) != 0;
        return;
    }
    default:
        dst.i = varInt(v);
        return;
    }
}

Value variantOp(const Value &a, const Value &b, uint8_t op)
{
    VarTag ta = tagOf(a), tb = tagOf(b);
    Value r {};
    if (op >= 10 && op < 16) {
        int c;
        // With a Null side only ops 10 and 11 give a result, and op 10 is true only when both
        // sides are Null; every ordering op gives False.
        if (ta == VarTag::Null || tb == VarTag::Null) {
            bool eq = ta == tb;
            r.i = op == 10 ? eq : op == 11 ? !eq : 0;
            return r;
        }
        // Empty compares as "", so an Empty variant equals ''.
        if ((ta == VarTag::Str || ta == VarTag::Empty) && (tb == VarTag::Str || tb == VarTag::Empty)) {
            c = variantToString(a).compare(variantToString(b));
        } else {
            double x = varNum(a), y = varNum(b);
            c = x < y ? -1 : x > y ? 1 : 0;
        }
        // The rows act as =, <>, <, <=, > and >= for ops 10..15, and the columns are less, equal
        // and greater. For example, op 13 on 2 and 3 gives c = -1, and want[3][0] = 1.
        static const int8_t want[6][3] = { { 0, 1, 0 }, { 1, 0, 1 }, { 1, 0, 0 },
                                           { 1, 1, 0 }, { 0, 0, 1 }, { 0, 1, 1 } };
        r.i = want[op - 10][c + 1];
        return r;
    }
    // Arithmetic on Null yields Null rather than throwing.
    if (ta == VarTag::Null || tb == VarTag::Null) {
        r.p = varNew(VarTag::Null, Value {});
        return r;
    }
    // For op 20, a Float is negated as a real and anything else as a 64-bit integer.
    if (op == 20) {
        if (ta == VarTag::Float)
            return toVariant(Value { .d = -varNum(a) }, uint8_t(TK::Float));
        return toVariant(Value { -varInt(a) }, uint8_t(TK::Int) | 0x80);
    }
    // For op 21, a Boolean gets a logical not and anything else a bitwise not, so 0 becomes -1.
    if (op == 21) {
        if (ta == VarTag::Bool)
            return toVariant(Value { !varInt(a) }, uint8_t(TK::Bool));
        return toVariant(Value { ~varInt(a) }, uint8_t(TK::Int) | 0x80);
    }
    if (op == 0 && (ta == VarTag::Str || tb == VarTag::Str) &&
        !(isNumTag(ta) && tb == VarTag::Str && false)) {
        // Two strings under op 0 concatenate. The temporary sv drops its own reference after
        // toVariant has added the variant's.
        if (ta == VarTag::Str && tb == VarTag::Str) {
            std::string s = variantToString(a) + variantToString(b);
            Value sv {};
            strSet(sv, s);
            Value out = toVariant(sv, uint8_t(TK::Str));
            release(sv.p);
            return out;
        }
    }
    // Real arithmetic is chosen when either side is Float, for op 3, or when exactly one side is a
    // string: '2' + 3 gives Float 5. Two strings under ops 1 and 2 take the integer path: '7' -
    // '2' gives Int64 5.
    bool fl = ta == VarTag::Float || tb == VarTag::Float || op == 3 ||
        (ta == VarTag::Str && tb != VarTag::Str) || (tb == VarTag::Str && ta != VarTag::Str);
    // Op 3 is always real. Ops 4..9 are always integer, even with Float operands, which varInt
    // rounds: 7.5 div 2 becomes 8 div 2 = 4.
    if (op == 3 || (fl && op <= 2)) {
        double x = varNum(a), y = varNum(b), z = 0;
        switch (op) {
        case 0:
            z = x + y;
            break;
        case 1:
            z = x - y;
            break;
        case 2:
            z = x * y;
            break;
        case 3:
            if (y == 0)
                throwScriptError("Division by zero", erDivideByZero);
            z = x / y;
            break;
        }
        return toVariant(Value { .d = z }, uint8_t(TK::Float));
    }
    int64_t x = varInt(a), y = varInt(b), z = 0;
    switch (op) {
    case 0:
        // Unsigned arithmetic makes overflow wrap around instead of being undefined.
        z = int64_t(uint64_t(x) + uint64_t(y));
        break;
    case 1:
        z = int64_t(uint64_t(x) - uint64_t(y));
        break;
    case 2:
        z = int64_t(uint64_t(x) * uint64_t(y));
        break;
    case 4:
    case 5:
        if (y == 0)
            throwScriptError("Division by zero", erDivideByZero);
        // A divisor of -1 is handled apart: div negates with wrap-around, so INT64_MIN stays
        // INT64_MIN, and mod is 0. This keeps INT64_MIN / -1 away from the hardware divide.
        z = y == -1 ? (op == 4 ? int64_t(0 - uint64_t(x)) : 0) : (op == 4 ? x / y : x % y);
        break;
    case 6:
        z = x & y;
        break;
    case 7:
        z = x | y;
        break;
    case 8:
        z = x ^ y;
        break;
    // Reached by op 9 and by any code outside 0..8 that the real path did not take.
    default:
        throwScriptError("Invalid variant operation", erTypeMismatch);
    }
    // Two Booleans give a Boolean, so True xor True gives False; any other pair gives Int64.
    if (ta == VarTag::Bool && tb == VarTag::Bool)
        return toVariant(Value { z != 0 }, uint8_t(TK::Bool));
    return toVariant(Value { z }, uint8_t(TK::Int) | 0x80);
}

} // namespace orvik::pascal
