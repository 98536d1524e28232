// String and conversion built-ins. Strings are bytes: lengths, positions and
// Copy/Delete/Insert count bytes.
#include "scripts/pascal/Currency.h"
#include "scripts/pascal/NumText.h"
#include "scripts/pascal/Registry.h"
#include "scripts/pascal/Variant.h"
#include "scripts/pascal/Vm.h"

#include <cmath>

namespace orvik::pascal {

namespace {
using SV = std::string_view;

// Sharing applies only when s has the same data pointer and size as argument 0, that is, the whole
// text. Any true substring, or any other string, is copied through returnString. A null argument 0
// (an empty string) always copies.
inline void retView(HostCall &c, SV s)
{
    // Returning the first argument's whole text unchanged shares it.
    Value &a = c.arg(0);
    if (a.p && strView(a).data() == s.data() && strView(a).size() == s.size()) {
        assignManaged(c.result(), a.p);
        return;
    }
    c.returnString(s);
}

SV trimL(SV s)
{
    size_t k = 0;
    while (k < s.size() && static_cast<unsigned char>(s[k]) <= ' ')
        ++k;
    return s.substr(k);
}
SV trimR(SV s)
{
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ')
        --n;
    return s.substr(0, n);
}

// Case mapping of ASCII, and of the Latin-1 letters as two-byte UTF-8 sequences for the Ansi forms.
void mapCase(HostCall &c, bool upper, bool ansi)
{
    // The first pass finds the first byte that may change. If none is found, the argument is
    // returned shared. In the Ansi forms any 0xC3 byte stops the scan, even when its follower
    // would not change, which forces a copy.
    SV s = c.getString(0);
    size_t k = 0;
    for (; k < s.size(); ++k) {
        unsigned char ch = static_cast<unsigned char>(s[k]);
        if ((upper && ch >= 'a' && ch <= 'z') || (!upper && ch >= 'A' && ch <= 'Z') || (ansi && ch == 0xC3))
            break;
    }
    if (k == s.size()) {
        retView(c, s);
        return;
    }
    Value out {};
    // The result is a fresh copy of the whole string. Only bytes from k onward are rewritten in
    // place.
    StrObj *o = strNew(s);
    out.p = o;
    for (size_t i = k; i < s.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(o->data[i]);
        if (upper && ch >= 'a' && ch <= 'z')
            o->data[i] = char(ch - 32);
        else if (!upper && ch >= 'A' && ch <= 'Z')
            o->data[i] = char(ch + 32);
        else if (ansi && ch == 0xC3 && i + 1 < s.size()) {
            unsigned char n = static_cast<unsigned char>(o->data[i + 1]);
            if (upper && n >= 0xA0 && n <= 0xBE && n != 0xB7)
                o->data[i + 1] = char(n - 0x20);
            else if (!upper && n >= 0x80 && n <= 0x9E && n != 0x97)
                o->data[i + 1] = char(n + 0x20);
            // This skips the continuation byte so it is not mapped again as if it were ASCII.
            ++i;
        }
    }
    // The previous result is released before out takes its place. The new StrObj's reference
    // passes to the result.
    release(c.result().p);
    c.result() = out;
}

// Positions are 1-based, and 0 means not found. An empty sub, or a from outside 1..len, also gives
// 0. For example, posOf("lo", "hello", 1) finds offset 3 and returns 4.
int64_t posOf(SV sub, SV s, int64_t from)
{
    if (sub.empty() || from < 1 || from > int64_t(s.size()))
        return 0;
    size_t p = s.find(sub, size_t(from - 1));
    return p == SV::npos ? 0 : int64_t(p) + 1;
}

void hex(HostCall &c, uint64_t v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", int(std::clamp<int64_t>(c.getInt(1), 0, 16)),
                  static_cast<unsigned long long>(v));
    c.returnString(buf);
}

void pad(HostCall &c, char fill, bool left)
{
    SV s = c.getString(0);
    int64_t n = c.getInt(1);
    if (n > kMaxStringLength)
        c.raise("Out of memory");
    if (int64_t(s.size()) >= n) {
        retView(c, s);
        return;
    }
    std::string out = left ? std::string(size_t(n) - s.size(), fill) + std::string(s)
                           : std::string(s) + std::string(size_t(n) - s.size(), fill);
    c.returnString(out);
}
} // namespace

void registerStringLibrary(Registry &r)
{
    // An index below 1 acts as 1, and the count is clipped to the remaining bytes. For example,
    // Copy('hello', 2, 10) takes min(10, 4) = 4 bytes and gives 'ello'. A full copy from 1 shares
    // the original.
    r.builtin("function Copy(S: string; Index, Count: Integer): string;", [](HostCall &c) {
        SV s = c.getString(0);
        int64_t i = c.getInt(1), n = c.getInt(2);
        if (i < 1)
            i = 1;
        if (n <= 0 || i > int64_t(s.size())) {
            c.returnString({});
            return;
        }
        retView(c, s.substr(size_t(i - 1), size_t(std::min<int64_t>(n, int64_t(s.size()) - i + 1))));
    });
    r.builtin("function Pos(SubStr, S: string): Integer;",
              [](HostCall &c) { c.returnInt(posOf(c.getString(0), c.getString(1), 1)); });
    r.builtin("function AnsiPos(SubStr, S: string): Integer;",
              [](HostCall &c) { c.returnInt(posOf(c.getString(0), c.getString(1), 1)); });
    r.builtin("function PosEx(SubStr, S: string; Offset: Integer): Integer;",
              [](HostCall &c) { c.returnInt(posOf(c.getString(0), c.getString(1), c.getInt(2))); });
    // The call is ignored for an index outside 1..len or a count of 0 or less. The count is
    // clipped to the tail, the bytes after the gap are moved down, and the terminator is
    // rewritten. For example, Delete('hello', 2, 2) leaves 'hlo'.
    r.builtin("procedure Delete(var S: string; Index, Count: Integer);", [](HostCall &c) {
        Value &v = c.arg(0);
        int64_t len = strLen(v), i = c.getInt(1), n = c.getInt(2);
        if (i < 1 || i > len || n <= 0)
            return;
        if (n > len - i + 1)
            n = len - i + 1;
        StrObj *s = strUnique(v, len);
        std::memmove(s->data + i - 1, s->data + i - 1 + n, size_t(len - (i - 1) - n));
        s->len = len - n;
        s->data[s->len] = 0;
        // An emptied string is released and stored as a null pointer, the form an empty string has
        // elsewhere.
        if (s->len == 0) {
            release(v.p);
            v.p = nullptr;
        }
    });
    r.builtin("procedure Insert(Source: string; var S: string; Index: Integer);", [](HostCall &c) {
        // Both strings are copied before writing, so Source and S may be the same variable. The
        // index is clamped to 1..len+1, so a large index appends.
        std::string src(c.getString(0));
        std::string s(strView(c.arg(1)));
        int64_t i = c.getInt(2);
        if (i < 1)
            i = 1;
        if (i > int64_t(s.size()))
            i = int64_t(s.size()) + 1;
        s.insert(size_t(i - 1), src);
        strSet(c.arg(1), s);
    });
    r.builtin("function UpperCase(S: string): string;", [](HostCall &c) { mapCase(c, true, false); });
    r.builtin("function LowerCase(S: string): string;", [](HostCall &c) { mapCase(c, false, false); });
    r.builtin("function AnsiUpperCase(S: string): string;", [](HostCall &c) { mapCase(c, true, true); });
    r.builtin("function AnsiLowerCase(S: string): string;", [](HostCall &c) { mapCase(c, false, true); });
    r.builtin("function Trim(S: string): string;",
              [](HostCall &c) { retView(c, trimR(trimL(c.getString(0)))); });
    r.builtin("function TrimLeft(S: string): string;",
              [](HostCall &c) { retView(c, trimL(c.getString(0))); });
    r.builtin("function TrimRight(S: string): string;",
              [](HostCall &c) { retView(c, trimR(c.getString(0))); });
    r.builtin("function PadL(S: string; I: Integer): string;", [](HostCall &c) { pad(c, ' ', true); });
    r.builtin("function PadR(S: string; I: Integer): string;", [](HostCall &c) { pad(c, ' ', false); });
    r.builtin("function PadZ(S: string; I: Integer): string;", [](HostCall &c) { pad(c, '0', true); });
    // The low byte of argument 0 fills n bytes. A count of 0 or less leaves out.p null, which is
    // an empty string.
    auto rep = [](HostCall &c) {
        int64_t n = c.getInt(1);
        if (n > kMaxStringLength)
            c.raise("Out of memory");
        Value out {};
        if (n > 0) {
            StrObj *s = strAlloc(n);
            std::memset(s->data, int(c.getInt(0) & 0xff), size_t(n));
            out.p = s;
        }
        release(c.result().p);
        c.result() = out;
    };
    r.builtin("function Replicate(C: Char; I: Integer): string;", rep);
    r.builtin("function StringOfChar(C: Char; I: Integer): string;", rep);
    // This compares bytes and normalises the sign to -1, 0 or 1.
    r.builtin("function CompareStr(S1, S2: string): Integer;", [](HostCall &c) {
        int v = c.getString(0).compare(c.getString(1));
        c.returnInt(v < 0 ? -1 : v > 0 ? 1 : 0);
    });
    r.builtin("function CompareText(S1, S2: string): Integer;", [](HostCall &c) {
        // toLower maps only ASCII under the default locale, so accented bytes are compared
        // exactly.
        std::string a = toLower(c.getStdString(0)), b = toLower(c.getStdString(1));
        int v = a.compare(b);
        c.returnInt(v < 0 ? -1 : v > 0 ? 1 : 0);
    });
    r.builtin("function SameText(S1, S2: string): Boolean;",
              [](HostCall &c) { c.returnBool(toLower(c.getStdString(0)) == toLower(c.getStdString(1))); });
    r.builtin("function QuotedStr(S: string): string;", [](HostCall &c) {
        // Embedded quotes are doubled. For example, it's becomes 'it''s'.
        std::string out = "'";
        for (char ch : c.getString(0))
            out += ch == '\'' ? std::string("''") : std::string(1, ch);
        c.returnString(out + "'");
    });
}

void registerConvertLibrary(Registry &r)
{
    r.builtin("function IntToStr(I: Int64): string;",
              [](HostCall &c) { c.returnString(std::to_string(c.getInt(0))); });
    r.builtin("function Int64ToStr(I: Int64): string;",
              [](HostCall &c) { c.returnString(std::to_string(c.getInt(0))); });
    // A parse failure or a value outside 32 bits returns -1 instead of raising.
    r.builtin("function StrToInt(S: string): Integer;", [](HostCall &c) {
        int64_t v;
        c.returnInt(parseInteger(c.getString(0), v) && v >= INT32_MIN && v <= INT32_MAX ? v : -1);
    });
    r.builtin("function StrToIntDef(S: string; Def: Integer): Integer;", [](HostCall &c) {
        int64_t v;
        c.returnInt(parseInteger(c.getString(0), v) && v >= INT32_MIN && v <= INT32_MAX ? v : c.getInt(1));
    });
    r.builtin("function StrToInt64(S: string): Int64;", [](HostCall &c) {
        int64_t v;
        c.returnInt(parseInteger(c.getString(0), v) ? v : -1);
    });
    r.builtin("function StrToInt64Def(S: string; Def: Int64): Int64;", [](HostCall &c) {
        int64_t v;
        c.returnInt(parseInteger(c.getString(0), v) ? v : c.getInt(1));
    });
    // An Integer is 32 bits wide: IntToHex(-1, 8) is FFFFFFFF; Int64 values use 64 bits.
    r.builtin("function IntToHex(Value: Integer; Digits: Integer): string;",
              [](HostCall &c) { hex(c, uint32_t(c.getInt(0))); });
    // This Int64 form is chained as an overload after the Integer form, and it prints all 64 bits.
    r.builtin("function IntToHex(Value: Int64; Digits: Integer): string;",
              [](HostCall &c) { hex(c, uint64_t(c.getInt(0))); });
    // A parse failure raises EConvertError quoting the input, unlike StrToInt.
    r.builtin("function StrToFloat(S: string): Extended;", [](HostCall &c) {
        double d;
        if (!parseFloat(c.getString(0), d))
            c.raise("'" + c.getStdString(0) + "' is not a valid floating point value", "EConvertError");
        c.returnFloat(d);
    });
    r.builtin("function StrToFloatDef(S: string; Def: Extended): Extended;", [](HostCall &c) {
        double d;
        c.returnFloat(parseFloat(c.getString(0), d) ? d : c.getFloat(1));
    });
    r.builtin("function FloatToStr(E: Extended): string;",
              [](HostCall &c) { c.returnString(floatToString(c.getFloat(0))); });
    r.builtin("function CurrToStr(Value: Currency): string;", [](HostCall &c) {
        // currToString uses '.' as the separator, and it is swapped for the current decimal
        // separator from numFormat.
        std::string s = currToString(c.getInt(0));
        if (size_t dot = s.find('.'); dot != std::string::npos)
            s[dot] = numFormat().decimal;
        c.returnString(s);
    });
    r.builtin("function StrToCurr(S: string): Currency;", [](HostCall &c) {
        double d;
        int64_t v = 0;
        // The text is parsed as a double and then converted. A failure in either step raises the
        // same EConvertError.
        if (!parseFloat(c.getString(0), d) || !currFromDouble(d, v))
            c.raise("'" + c.getStdString(0) + "' is not a valid floating point value", "EConvertError");
        c.returnInt(v);
    });
    r.builtin("function BoolToStr(B: Boolean): string;",
              [](HostCall &c) { c.returnString(c.getBool(0) ? "True" : "False"); });
}

} // namespace orvik::pascal
