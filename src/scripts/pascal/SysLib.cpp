// File names, delimiters, conversions that report failure, FormatFloat and
// random numbers: the rest of the system library scripts commonly use.
#include "scripts/pascal/NumText.h"
#include "scripts/pascal/Registry.h"
#include "scripts/pascal/Variant.h"
#include "scripts/pascal/Vm.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace orvik::pascal {

namespace {
using SV = std::string_view;

bool isPathDelim(char ch)
{
    // Both separators are accepted regardless of the platform.
    return ch == '/' || ch == '\\';
}

// The position after the last path delimiter (or drive colon).
size_t nameStart(SV s)
{
    // Walks back from the end to just after the last '/', '\' or ':'. "C:\dir\a.txt" gives 7, the
    // start of "a.txt".
    size_t k = s.size();
    while (k > 0 && !isPathDelim(s[k - 1]) && s[k - 1] != ':')
        --k;
    return k;
}
// The position of the extension's dot, or npos.
size_t extStart(SV s)
{
    // A dot counts only inside the file name part. "dir.v2/file" has no extension, while "a.b.txt"
    // gives the position of the last dot.
    size_t from = nameStart(s);
    size_t dot = s.rfind('.');
    return dot == SV::npos || dot < from ? SV::npos : dot;
}

// ASCII case-insensitive -1/0/1 comparison. A shorter string that is a prefix of the longer sorts
// first.
int compareNoCase(SV a, SV b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t k = 0; k < n; ++k) {
        int x = std::tolower(static_cast<unsigned char>(a[k])),
            y = std::tolower(static_cast<unsigned char>(b[k]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string replaceText(SV s, SV from, SV to, bool all, bool ignoreCase)
{
    // An empty pattern returns the text unchanged. Otherwise find() would match at every position
    // and never advance.
    if (from.empty())
        return std::string(s);
    // Matches are searched in the lowercased copies but the text is copied from `s`, so the
    // offsets found must equal offsets in `s`. replaceText("aXbxc", "x", "-", true, true) gives
    // "a-b-c".
    std::string hay = ignoreCase ? toLower(std::string(s)) : std::string(s);
    std::string needle = ignoreCase ? toLower(std::string(from)) : std::string(from);
    std::string out;
    size_t k = 0;
    for (;;) {
        size_t p = hay.find(needle, k);
        if (p == std::string::npos)
            break;
        out.append(s.substr(k, p - k));
        out.append(to);
        // Searching resumes after the replaced match, so text inserted by `to` is never searched
        // again.
        k = p + from.size();
        if (!all)
            break;
    }
    out.append(s.substr(k));
    return out;
}

uint64_t &randomState()
{
    // Per-thread state with a non-zero start, because a xorshift generator stuck at zero would
    // only ever return zero.
    static thread_local uint64_t state = 0x9E3779B97F4A7C15ull;
    return state;
}
uint64_t nextRandom()
{
    uint64_t &s = randomState();
    // Xorshift64 with shifts 13, 7 and 17. Each call advances the shared state once.
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
}

// FormatFloat: sections "positive;negative;zero" of 0 # . , E+ E- and quoted or plain literals.
struct Section
{
    std::string prefix, suffix;
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool group = false, point = false;
    int expDigits = -1; // scientific when set
    bool expPlus = false;
};

// Literals before the first digit placeholder form the prefix. Literals after a placeholder are
// kept only if no later placeholder follows, becoming the suffix. '0' counts required digits, '#'
// optional ones, the first '.' starts the fraction, and ',' before it turns on grouping.
Section parseSection(SV f)
{
    Section s;
    bool inNumber = false, afterPoint = false, seenDigit = false;
    std::string pending; // literals met since the last placeholder
    for (size_t k = 0; k < f.size(); ++k) {
        char ch = f[k];
        // A quoted literal runs to the matching quote, or to the end of the format when it is
        // unclosed.
        if (ch == '"' || ch == '\'') {
            size_t e = f.find(ch, k + 1);
            std::string lit(f.substr(k + 1, e == SV::npos ? SV::npos : e - k - 1));
            (seenDigit ? pending : s.prefix) += lit;
            k = e == SV::npos ? f.size() : e;
            continue;
        }
        // E+ or E- counts as an exponent only after a digit placeholder. The zeros that follow set
        // the minimum exponent width, and the final --k offsets the loop's increment.
        if ((ch == 'E' || ch == 'e') && seenDigit && k + 1 < f.size() &&
            (f[k + 1] == '+' || f[k + 1] == '-')) {
            s.expPlus = f[k + 1] == '+';
            k += 2;
            s.expDigits = 0;
            while (k < f.size() && f[k] == '0')
                ++s.expDigits, ++k;
            --k;
            pending.clear();
            continue;
        }
        if (ch == '0' || ch == '#') {
            inNumber = seenDigit = true;
            pending.clear();
            if (afterPoint)
                ++(ch == '0' ? s.fracZeros : s.fracHashes);
            else if (ch == '0')
                ++s.intZeros;
            continue;
        }
        if (ch == '.' && !afterPoint) {
            afterPoint = s.point = true;
            continue;
        }
        if (ch == ',' && !afterPoint) {
            s.group = true;
            continue;
        }
        (inNumber ? pending : s.prefix) += ch;
    }
    s.suffix = pending;
    return s;
}

std::string formatFloat(SV fmt, double d, const NumFormat &nf)
{
    std::vector<SV> sections;
    size_t k = 0;
    for (;;) {
        size_t e = k;
        char quote = 0;
        // Sections are split on ';' outside quotes, so "'a;b'0" stays a single section. A quote of
        // the other kind inside an open quote is ignored.
        while (e < fmt.size() && (quote || fmt[e] != ';')) {
            if (fmt[e] == '"' || fmt[e] == '\'')
                quote = quote == fmt[e] ? 0 : quote ? quote : fmt[e];
            ++e;
        }
        sections.push_back(fmt.substr(k, e - k));
        if (e >= fmt.size())
            break;
        k = e + 1;
    }
    // An empty format or an infinite or NaN value falls back to general formatting with 15
    // significant digits.
    if (fmt.empty() || !std::isfinite(d))
        return floatToText(d, 15, nf.decimal);
    // A negative value uses the second section when it is present and non-empty, and that section
    // supplies its own sign. Otherwise the first section is used with a leading '-'.
    size_t which = d < 0 && sections.size() > 1 && !sections[1].empty() ? 1 : 0;
    Section s = parseSection(sections[which]);
    bool neg = d < 0 && which == 0;
    double v = std::fabs(d);
    std::string body;
    if (s.expDigits >= 0) {
        // The mantissa gets one digit per placeholder, at least one. "0.00E+00" asks for 3 digits
        // and a 2-digit exponent.
        int prec = std::max(1, s.intZeros + s.fracZeros + s.fracHashes);
        std::string e = floatToExponent(v, prec, s.expDigits, nf.decimal); // d.dddE+ddd
        size_t ePos = e.find('E');
        std::string mant = e.substr(0, ePos), exp = e.substr(ePos + 1);
        // The '+' is kept only when the format wrote E+. E- shows just negative signs.
        if (exp[0] == '+' && !s.expPlus)
            exp.erase(0, 1);
        body = mant + "E" + exp;
    } else {
        int maxDec = s.fracZeros + s.fracHashes;
        // The value is rounded to the greatest number of decimals any placeholder allows. Trailing
        // zeros beyond the '0' count are then removed: 1.5 with "0.0#" gives "1.50" and then
        // "1.5".
        std::string fixed = floatToFixed(v, maxDec, '.', 0);
        size_t dot = fixed.find('.');
        std::string ip = fixed.substr(0, dot), fp = dot == std::string::npos ? "" : fixed.substr(dot + 1);
        while (int(fp.size()) > s.fracZeros && !fp.empty() && fp.back() == '0')
            fp.pop_back();
        // With no '0' before the point, a zero integer part disappears, so 0.25 with "#.##" gives
        // ".25".
        if (ip == "0" && s.intZeros == 0)
            ip.clear();
        while (int(ip.size()) < s.intZeros)
            ip.insert(0, 1, '0');
        if (s.group && nf.thousand) {
            std::string g;
            // A separator goes after each digit that leaves a non-zero multiple of three digits to
            // its right. "1234567" becomes "1,234,567" with ',' as the separator.
            for (size_t i = 0; i < ip.size(); ++i) {
                g += ip[i];
                size_t left = ip.size() - i - 1;
                if (left && left % 3 == 0)
                    g += nf.thousand;
            }
            ip = g;
        }
        body = ip + (fp.empty() ? "" : std::string(1, nf.decimal) + fp);
        if (body.empty())
            body.assign(1, '0');
        // A negative value that rounds to all zeros loses its sign. When a third section exists,
        // its literals replace the number entirely.
        if (neg && body.find_first_not_of("0.,") == std::string::npos) {
            neg = false; // rounds to zero: no sign
            if (sections.size() > 2 && !sections[2].empty()) {
                Section z = parseSection(sections[2]);
                return z.prefix + z.suffix;
            }
        }
    }
    return (neg ? "-" : "") + s.prefix + body + s.suffix;
}
} // namespace

void registerSysUtilsLibrary(Registry &r)
{
    // Str(X:W:D, S) and Val(S, V, Code): Code is the position of the first character
    // that is not part of the number, 0 when all are.
    r.builtin("function __FloatToFixed(E: Extended; Digits: Integer): string;", [](HostCall &c) {
        // The digit count is clamped to 0..40, and the point is always '.', whatever the locale
        // format.
        c.returnString(floatToFixed(c.getFloat(0), int(std::clamp<int64_t>(c.getInt(1), 0, 40)), '.'));
    });
    // Copy of a dynamic array (the compiler passes the array, Index and Count).
    r.builtin("function __CopyArray(A: Variant; Index, Count: Int64): Variant;", [](HostCall &c) {
        auto *a = static_cast<ArrObj *>(c.arg(0).p);
        // A nil array has length 0. Index is clamped into the array and Count to what remains
        // after it, so a copy past the end is shortened rather than rejected.
        int64_t n = a ? a->count : 0, from = std::clamp<int64_t>(c.getInt(1), 0, n);
        int64_t count = std::clamp<int64_t>(c.getInt(2), 0, n - from);
        // An empty range leaves the result as the call set it up.
        if (!count)
            return;
        ArrObj *out = arrNew(a->type, count);
        bool managed = a->type->elem && a->type->elem->managed();
        for (int64_t k = 0; k < count; ++k) {
            // Managed elements go through assignManaged so each copy holds its own reference.
            // Other elements are copied as plain values.
            if (managed)
                assignManaged(out->items[k], a->items[from + k].p);
            else
                out->items[k] = a->items[from + k];
        }
        // The result's previous array reference is released before it is overwritten.
        release(c.result().p);
        c.result().p = out;
    });
    r.builtin("function __ValInt(S: string; var Code: Integer): Int64;", [](HostCall &c) {
        SV s = c.getString(0);
        int64_t v = 0;
        if (parseInteger(s, v)) {
            c.setInt(1, 0);
            c.returnInt(v);
            return;
        }
        // On failure, Code is 1 plus the index of the first character after leading spaces, an
        // optional sign and digits. "  -7a" gives 5, the position of 'a'.
        size_t k = s.find_first_not_of(' ');
        k = k == SV::npos ? s.size() : k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            ++k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            ++k;
        c.setInt(1, int64_t(k) + 1);
    });
    r.builtin("function __ValFloat(S: string; var Code: Integer): Extended;", [](HostCall &c) {
        SV s = c.getString(0);
        double d = 0;
        if (textToFloat(s, d, '.')) {
            c.setInt(1, 0);
            c.returnFloat(d);
            return;
        }
        size_t k = 0;
        // Grows the prefix while it still parses, so k is the length of the last prefix that
        // parsed before the first one that did not. Code is k + 1, which is 1 when even the first
        // character fails.
        while (k < s.size() && textToFloat(s.substr(0, k + 1), d, '.'))
            ++k;
        c.setInt(1, int64_t(k) + 1);
    });
    r.builtin("function UpCase(C: Char): Char;", [](HostCall &c) {
        int64_t ch = c.getInt(0);
        // Only ASCII a to z are changed. Other values pass through.
        c.returnInt(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    });
    r.builtin("function LeftStr(S: string; Count: Integer): string;", [](HostCall &c) {
        SV s = c.getString(0);
        // Count is clamped to the string length, so a negative Count gives "" and an oversized one
        // gives the whole string.
        int64_t n = std::clamp<int64_t>(c.getInt(1), 0, int64_t(s.size()));
        c.returnString(s.substr(0, size_t(n)));
    });
    r.builtin("function RightStr(S: string; Count: Integer): string;", [](HostCall &c) {
        SV s = c.getString(0);
        int64_t n = std::clamp<int64_t>(c.getInt(1), 0, int64_t(s.size()));
        c.returnString(s.substr(s.size() - size_t(n)));
    });
    r.builtin("function MidStr(S: string; Start, Count: Integer): string;", [](HostCall &c) {
        SV s = c.getString(0);
        // Start is 1-based and raised to at least 1. "Hello" with Start 2 and Count 10 gives
        // "ello", since 5 - 2 + 1 = 4 characters remain.
        int64_t i = std::max<int64_t>(c.getInt(1), 1), n = c.getInt(2);
        if (n <= 0 || i > int64_t(s.size()))
            return;
        c.returnString(s.substr(size_t(i - 1), size_t(std::min<int64_t>(n, int64_t(s.size()) - i + 1))));
    });
    r.builtin("function ReverseString(S: string): string;", [](HostCall &c) {
        std::string s = c.getStdString(0);
        std::reverse(s.begin(), s.end());
        c.returnString(s);
    });
    r.builtin("function IsDelimiter(Delimiters, S: string; Index: Integer): Boolean;", [](HostCall &c) {
        SV d = c.getString(0), s = c.getString(1);
        int64_t i = c.getInt(2);
        // Index is 1-based. Out-of-range indices give False instead of raising.
        c.returnBool(i >= 1 && i <= int64_t(s.size()) && d.find(s[size_t(i - 1)]) != SV::npos);
    });
    r.builtin("function LastDelimiter(Delimiters, S: string): Integer;", [](HostCall &c) {
        // Returns the 1-based position of the last character of S found in Delimiters, or 0 when
        // there is none.
        size_t p = c.getString(1).find_last_of(c.getString(0));
        c.returnInt(p == SV::npos ? 0 : int64_t(p) + 1);
    });
    // Line breaks of the dialect are CR LF (as TStringList.Text writes them).
    r.builtin("function AdjustLineBreaks(S: string): string;", [](HostCall &c) {
        SV s = c.getString(0);
        std::string out;
        for (size_t k = 0; k < s.size(); ++k) {
            if (s[k] == '\r' || s[k] == '\n') {
                // CR LF, a lone CR and a lone LF each become one CR LF. "a\nb\rc" gives
                // "a\r\nb\r\nc".
                if (s[k] == '\r' && k + 1 < s.size() && s[k + 1] == '\n')
                    ++k;
                out += "\r\n";
            } else {
                out += s[k];
            }
        }
        c.returnString(out);
    });
    r.builtin("function AnsiCompareText(S1, S2: string): Integer;",
              [](HostCall &c) { c.returnInt(compareNoCase(c.getString(0), c.getString(1))); });
    r.builtin("function AnsiSameText(S1, S2: string): Boolean;",
              [](HostCall &c) { c.returnBool(compareNoCase(c.getString(0), c.getString(1)) == 0); });
    r.builtin("function AnsiCompareStr(S1, S2: string): Integer;", [](HostCall &c) {
        // Byte-wise comparison, normalized to -1/0/1.
        int v = c.getString(0).compare(c.getString(1));
        c.returnInt(v < 0 ? -1 : v > 0 ? 1 : 0);
    });
    r.builtin("function SameStr(S1, S2: string): Boolean;",
              [](HostCall &c) { c.returnBool(c.getString(0) == c.getString(1)); });
    r.builtin("function StartsText(SubText, Text: string): Boolean;", [](HostCall &c) {
        SV a = c.getString(0), s = c.getString(1);
        // The length check comes first, so substr never gets a start past the end of Text.
        c.returnBool(a.size() <= s.size() && compareNoCase(a, s.substr(0, a.size())) == 0);
    });
    r.builtin("function EndsText(SubText, Text: string): Boolean;", [](HostCall &c) {
        SV a = c.getString(0), s = c.getString(1);
        c.returnBool(a.size() <= s.size() && compareNoCase(a, s.substr(s.size() - a.size())) == 0);
    });

    r.builtin("function StartsStr(SubText, Text: string): Boolean;", [](HostCall &c) {
        SV a = c.getString(0), s = c.getString(1);
        // When SubText is longer than Text, the prefix taken is all of Text, which cannot equal
        // SubText, so the result is False.
        c.returnBool(s.substr(0, std::min(a.size(), s.size())) == a);
    });
    r.builtin("function EndsStr(SubText, Text: string): Boolean;", [](HostCall &c) {
        SV a = c.getString(0), s = c.getString(1);
        c.returnBool(a.size() <= s.size() && s.substr(s.size() - a.size()) == a);
    });
    r.builtin("function ContainsStr(Text, SubText: string): Boolean;",
              [](HostCall &c) { c.returnBool(c.getString(0).find(c.getString(1)) != SV::npos); });
    r.builtin("function ContainsText(Text, SubText: string): Boolean;", [](HostCall &c) {
        c.returnBool(toLower(c.getStdString(0)).find(toLower(c.getStdString(1))) != std::string::npos);
    });
    for (const char *alias : { "AnsiStartsText", "AnsiEndsText", "AnsiContainsText", "AnsiStartsStr",
                               "AnsiEndsStr", "AnsiContainsStr" }) {
        // Dropping the 4-character prefix names the base routine, e.g. AnsiStartsText becomes
        // StartsText. The base routines must already be registered above, because the alias copies
        // their signature and function.
        std::string base = std::string(alias).substr(4);
        const Symbol *sym = r.scope.find(toLower(base));
        Signature sig = r.natives[size_t(sym->index)].sig;
        sig.name = alias;
        int idx = r.addNative(sig, r.natives[size_t(sym->index)].fn);
        Symbol s;
        s.kind = SymKind::Native;
        s.index = idx;
        s.display = alias;
        r.scope.add(toLower(alias), s);
    }
    r.builtin("function DupeString(AText: string; ACount: Integer): string;", [](HostCall &c) {
        SV s = c.getString(0);
        int64_t n = c.getInt(1);
        if (n <= 0 || s.empty())
            return;
        // The length is checked before reserving, so an oversized repeat raises instead of
        // allocating.
        if (int64_t(s.size()) * n > kMaxStringLength)
            c.raise("Out of memory");
        std::string out;
        out.reserve(s.size() * size_t(n));
        for (int64_t k = 0; k < n; ++k)
            out += s;
        c.returnString(out);
    });
    // StringReplace(S, Old, New, Flags); the host may register a form of its own under this name.
    TypeP rf = r.parseType("(rfReplaceAll, rfIgnoreCase)", nullptr);
    const_cast<Type *>(rf)->name = "TReplaceFlag";
    r.addBuiltinType("TReplaceFlag", rf);
    TypeP rfs = r.parseType("set of TReplaceFlag", nullptr);
    const_cast<Type *>(rfs)->name = "TReplaceFlags";
    r.addBuiltinType("TReplaceFlags", rfs);
    r.builtin("function StringReplace(S, OldPattern, NewPattern: string; Flags: TReplaceFlags): string;",
              [](HostCall &c) {
                  // Bit 0 is rfReplaceAll and bit 1 is rfIgnoreCase, following the enumeration's
                  // order.
                  int64_t flags = c.getInt(3);
                  c.returnString(
                      replaceText(c.getString(0), c.getString(1), c.getString(2), flags & 1, flags & 2));
              });
    r.builtin("function ReplaceStr(AText, AFromText, AToText: string): string;", [](HostCall &c) {
        c.returnString(replaceText(c.getString(0), c.getString(1), c.getString(2), true, false));
    });
    r.builtin("function ReplaceText(AText, AFromText, AToText: string): string;", [](HostCall &c) {
        c.returnString(replaceText(c.getString(0), c.getString(1), c.getString(2), true, true));
    });
    r.builtin("function AnsiReplaceStr(AText, AFromText, AToText: string): string;", [](HostCall &c) {
        c.returnString(replaceText(c.getString(0), c.getString(1), c.getString(2), true, false));
    });
    r.builtin("function AnsiReplaceText(AText, AFromText, AToText: string): string;", [](HostCall &c) {
        c.returnString(replaceText(c.getString(0), c.getString(1), c.getString(2), true, true));
    });
    r.builtin("function VarToStr(V: Variant): string;", [](HostCall &c) {
        // A Null variant converts to an empty string.
        c.returnString(varTag(c.arg(0)) == VarTag::Null ? std::string() : variantToString(c.arg(0)));
    });
    r.builtin("procedure FreeAndNil(var Obj: TObject);", [](HostCall &c) {
        // Destroys the native state like Free, then also releases the variable's reference and
        // sets it to nil.
        auto *h = static_cast<ObjObj *>(c.arg(0).p);
        if (h && h->ptr && h->destroy) {
            h->destroy(h->ptr);
            h->ptr = nullptr;
        }
        release(c.arg(0).p);
        c.arg(0).p = nullptr;
    });
    r.builtin("function IntPower(Base: Extended; Exponent: Integer): Extended;",
              [](HostCall &c) { c.returnFloat(std::pow(c.getFloat(0), double(c.getInt(1)))); });
    r.builtin("function LogN(Base, X: Extended): Extended;", [](HostCall &c) {
        // Raises for a base of 1 or less than or equal to 0, and for X less than or equal to 0,
        // where the logarithm quotient would be undefined.
        if (c.getFloat(0) <= 0 || c.getFloat(0) == 1 || c.getFloat(1) <= 0)
            c.raise("Invalid floating point operation");
        c.returnFloat(std::log(c.getFloat(1)) / std::log(c.getFloat(0)));
    });
    r.builtin("function CompareValue(A, B: Int64): Integer;", [](HostCall &c) {
        c.returnInt(c.getInt(0) < c.getInt(1) ? -1 : c.getInt(0) > c.getInt(1) ? 1 : 0);
    });
    r.builtin("function CompareValue(A, B: Extended): Integer;", [](HostCall &c) {
        c.returnInt(c.getFloat(0) < c.getFloat(1) ? -1 : c.getFloat(0) > c.getFloat(1) ? 1 : 0);
    });
    r.builtin("function IfThen(AValue: Boolean; ATrue: string; AFalse: string): string;",
              [](HostCall &c) { c.returnString(c.getBool(0) ? c.getString(1) : c.getString(2)); });
    r.builtin("function IfThen(AValue: Boolean; ATrue: Integer; AFalse: Integer): Integer;",
              [](HostCall &c) { c.returnInt(c.getBool(0) ? c.getInt(1) : c.getInt(2)); });
    r.builtin("function IfThen(AValue: Boolean; ATrue: Extended; AFalse: Extended): Extended;",
              [](HostCall &c) { c.returnFloat(c.getBool(0) ? c.getFloat(1) : c.getFloat(2)); });
    r.builtin("function InRange(AValue, AMin, AMax: Int64): Boolean;",
              [](HostCall &c) { c.returnBool(c.getInt(0) >= c.getInt(1) && c.getInt(0) <= c.getInt(2)); });
    r.builtin("function EnsureRange(AValue, AMin, AMax: Int64): Int64;",
              [](HostCall &c) { c.returnInt(std::max(c.getInt(1), std::min(c.getInt(0), c.getInt(2)))); });

    // File names: '/' and '\' both separate folders.
    r.builtin("function ExtractFileName(FileName: string): string;",
              [](HostCall &c) { c.returnString(c.getString(0).substr(nameStart(c.getString(0)))); });
    r.builtin("function ExtractFilePath(FileName: string): string;",
              [](HostCall &c) { c.returnString(c.getString(0).substr(0, nameStart(c.getString(0)))); });
    r.builtin("function ExtractFileDir(FileName: string): string;", [](HostCall &c) {
        SV s = c.getString(0);
        size_t k = nameStart(s);
        // A trailing separator is dropped unless it is the first character, so "/a/b" gives "/a"
        // and "/x" keeps "/".
        if (k > 1 && isPathDelim(s[k - 1]))
            --k;
        c.returnString(s.substr(0, k));
    });
    r.builtin("function ExtractFileExt(FileName: string): string;", [](HostCall &c) {
        size_t e = extStart(c.getString(0));
        c.returnString(e == SV::npos ? SV() : c.getString(0).substr(e));
    });
    r.builtin("function ChangeFileExt(FileName, Extension: string): string;", [](HostCall &c) {
        SV s = c.getString(0);
        size_t e = extStart(s);
        // Without an extension, e is npos and the whole name is kept: "a" with ".txt" gives
        // "a.txt".
        c.returnString(std::string(s.substr(0, e)) + c.getStdString(1));
    });
    r.builtin("function IncludeTrailingPathDelimiter(S: string): string;", [](HostCall &c) {
        SV s = c.getString(0);
        // An empty string becomes "/". An existing '\' is kept rather than replaced.
        c.returnString(!s.empty() && isPathDelim(s.back()) ? std::string(s) : std::string(s) + "/");
    });
    r.builtin("function ExcludeTrailingPathDelimiter(S: string): string;", [](HostCall &c) {
        SV s = c.getString(0);
        c.returnString(!s.empty() && isPathDelim(s.back()) ? s.substr(0, s.size() - 1) : s);
    });

    // Conversions that report failure instead of raising.
    r.builtin("function TryStrToInt(S: string; var Value: Integer): Boolean;", [](HostCall &c) {
        int64_t v;
        // Values that parse but fall outside the 32-bit range count as failures. On any failure
        // Value is left untouched.
        bool ok = parseInteger(c.getString(0), v) && v >= INT32_MIN && v <= INT32_MAX;
        if (ok)
            c.setInt(1, v);
        c.returnBool(ok);
    });
    r.builtin("function TryStrToInt64(S: string; var Value: Int64): Boolean;", [](HostCall &c) {
        int64_t v;
        bool ok = parseInteger(c.getString(0), v);
        if (ok)
            c.setInt(1, v);
        c.returnBool(ok);
    });
    r.builtin("function TryStrToFloat(S: string; var Value: Extended): Boolean;", [](HostCall &c) {
        double d;
        bool ok = parseFloat(c.getString(0), d);
        if (ok)
            c.setFloat(1, d);
        c.returnBool(ok);
    });
    r.builtin("function StrToBool(S: string): Boolean;", [](HostCall &c) {
        SV s = c.getString(0);
        int64_t v;
        // True/yes and false/no match case-insensitively. Any integer is accepted, with non-zero
        // meaning True. Anything else raises EConvertError.
        if (compareNoCase(s, "true") == 0 || compareNoCase(s, "yes") == 0)
            c.returnBool(true);
        else if (compareNoCase(s, "false") == 0 || compareNoCase(s, "no") == 0)
            c.returnBool(false);
        else if (parseInteger(s, v))
            c.returnBool(v != 0);
        else
            c.raise("'" + std::string(s) + "' is not a valid boolean value", "EConvertError");
    });
    r.builtin("function BoolToStr(B: Boolean; UseBoolStrs: Boolean): string;", [](HostCall &c) {
        bool b = c.getBool(0);
        // With UseBoolStrs False, True is written as "-1" and False as "0".
        c.returnString(c.getBool(1) ? (b ? "True" : "False") : (b ? "-1" : "0"));
    });
    TypeP ff = r.parseType("(ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency)", nullptr);
    const_cast<Type *>(ff)->name = "TFloatFormat";
    r.addBuiltinType("TFloatFormat", ff);
    r.builtin(
        "function FloatToStrF(Value: Extended; Format: TFloatFormat; Precision, Digits: Integer): string;",
        [](HostCall &c) {
            NumFormat nf = numFormat();
            double d = c.getFloat(0);
            // Precision is clamped to 1..18 and Digits to 0..18. The case labels below are the
            // TFloatFormat ordinals.
            int p = int(std::clamp<int64_t>(c.getInt(2), 1, 18)),
                dg = int(std::clamp<int64_t>(c.getInt(3), 0, 18));
            switch (c.getInt(1)) {
            case 0:
                // General format is limited to 15 significant digits.
                c.returnString(floatToText(d, std::min(p, 15), nf.decimal));
                break; // ffGeneral
            case 1:
                // The exponent width is limited to 4 digits.
                c.returnString(floatToExponent(d, p, std::min(dg, 4), nf.decimal));
                break;
            case 2:
                c.returnString(floatToFixed(d, dg, nf.decimal, 0));
                break;
            default:
                // ffNumber and ffCurrency both add thousands separators. No currency symbol is
                // added.
                c.returnString(floatToFixed(d, dg, nf.decimal, nf.thousand));
                break; // ffNumber, ffCurrency
            }
        });
    r.builtin("function FormatFloat(Format: string; Value: Extended): string;",
              [](HostCall &c) { c.returnString(formatFloat(c.getString(0), c.getFloat(1), numFormat())); });

    r.builtin("procedure Randomize;", [](HostCall &) {
        uint64_t t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        // The seed comes from the clock. Multiplying by an odd constant keeps a non-zero time
        // non-zero, and a zero time becomes 1, so the state never reaches zero.
        randomState() = t ? t * 0x9E3779B97F4A7C15ull : 1;
    });
    r.builtin("procedure SetRandSeed(Seed: Integer);",
              [](HostCall &c) { randomState() = uint64_t(c.getInt(0)) * 0x9E3779B97F4A7C15ull + 1; });
    r.builtin("function Random(Range: Integer): Integer;", [](HostCall &c) {
        int64_t n = c.getInt(0);
        uint64_t v = nextRandom();
        // The state advances even when Range is 0 or negative, which returns 0. The result is the
        // raw value modulo Range.
        c.returnInt(n > 0 ? int64_t(v % uint64_t(n)) : 0);
    });
    r.builtin("function Random: Extended;",
              [](HostCall &c) { c.returnFloat(double(nextRandom() >> 11) * (1.0 / 9007199254740992.0)); });
}

} // namespace orvik::pascal
