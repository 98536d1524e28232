// Format with the Delphi specifiers: %[index:][-][width][.precision]type,
// types d u e f g n m p s x; '*' takes a width or precision from the arguments.
#include "scripts/pascal/NumText.h"
#include "scripts/pascal/Registry.h"
#include "scripts/pascal/Variant.h"
#include "scripts/pascal/Vm.h"

#include <cmath>
#include <cstdio>

namespace orvik::pascal {

namespace {
// Builds the result in one left-to-right pass over f: literal characters are copied, "%%" gives
// one '%', and each other '%' starts a specifier whose argument is taken from args by a running
// index. Any malformed specifier, argument type mismatch or missing argument goes through bad(),
// which raises EConvertError.
std::string format(HostCall &c, std::string_view f, const ArrObj *args)
{
    std::string out;
    int64_t next = 0;
    // A null args array counts as empty, so any specifier that needs an argument raises through
    // arg().
    int64_t count = args ? args->count : 0;
    auto bad = [&]() {
        c.raise("Format '" + std::string(f) + "' invalid or incompatible with argument", "EConvertError");
    };
    NumFormat nf = numFormat();
    // Every argument read, including '*' widths and precisions, goes through this range check
    // against count.
    auto arg = [&](int64_t k) -> const Value & {
        if (k >= count)
            bad();
        return args->items[k];
    };
    for (size_t k = 0; k < f.size(); ++k) {
        if (f[k] != '%') {
            out += f[k];
            continue;
        }
        if (++k >= f.size())
            bad();
        if (f[k] == '%') {
            out += '%';
            continue;
        }
        // Reads a width or precision at k. A '*' takes the next argument converted to an integer.
        // Digits stop accumulating once the value reaches 100000, so it stays below a million.
        // Returns false when neither is present, leaving v unchanged.
        auto number = [&](int64_t &v) -> bool {
            if (k < f.size() && f[k] == '*') {
                ++k;
                Value iv {};
                fromVariant(arg(next++), uint8_t(TK::Int), iv);
                v = iv.i;
                return true;
            }
            if (k >= f.size() || !std::isdigit(static_cast<unsigned char>(f[k])))
                return false;
            v = 0;
            while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])) && v < 100000)
                v = v * 10 + (f[k++] - '0');
            return true;
        };
        int64_t width = -1, prec = -1;
        size_t save = k;
        // An optional "index:" prefix moves the running argument index, and later specifiers
        // continue from it: "%1:s %s" uses items 1 and then 2. Digits without a following ':' are
        // rewound so they are read again as the width.
        int64_t idx = 0;
        while (k < f.size() && std::isdigit(static_cast<unsigned char>(f[k])) && idx < 100000)
            idx = idx * 10 + (f[k++] - '0');
        if (k > save && k < f.size() && f[k] == ':')
            next = idx, ++k;
        else
            k = save;
        bool left = false;
        if (k < f.size() && f[k] == '-')
            left = true, ++k;
        number(width);
        // A '.' with no digits after it gives precision 0.
        if (k < f.size() && f[k] == '.') {
            ++k;
            if (!number(prec))
                prec = 0;
        }
        if (k >= f.size())
            bad();
        char type = char(std::tolower(static_cast<unsigned char>(f[k])));
        const Value &a = arg(next++);
        VarTag tag = varTag(a);
        std::string piece;
        char buf[512];
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (tag != VarTag::Int && tag != VarTag::Int64 && tag != VarTag::Bool)
                bad();
            // A Bool argument is also read from v.i here.
            int64_t v = static_cast<VarObj *>(a.p)->v.i;
            // An Integer argument is 32 bits wide: its unsigned and hexadecimal forms too.
            uint64_t u = tag == VarTag::Int64 ? uint64_t(v) : uint64_t(uint32_t(v));
            if (type == 'x') {
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(u));
            } else if (type == 'u') {
                std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(u));
            } else {
                // The magnitude is computed in unsigned arithmetic so the most negative Int64 does
                // not overflow when negated.
                uint64_t mag = v < 0 ? 0 - uint64_t(v) : uint64_t(v);
                std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(mag));
            }
            piece = buf;
            // Zeros are padded before the sign is added: "%.4d" with -7 gives "0007" and then
            // "-0007".
            if (prec > 0 && int64_t(piece.size()) < prec)
                piece = std::string(size_t(prec) - piece.size(), '0') + piece;
            if (v < 0 && type == 'd')
                piece = "-" + piece;
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            if (tag != VarTag::Float && tag != VarTag::Int && tag != VarTag::Int64)
                bad();
            Value dv {};
            fromVariant(a, uint8_t(TK::Float), dv);
            double d = dv.d;
            // Precision is capped at 40. With no precision, 'e' and 'g' use 15 and 'f', 'n' and
            // 'm' use 2. A 'g' precision of 0 becomes 1, and only 'n' and 'm' insert the thousands
            // separator.
            int p = int(std::min<int64_t>(prec, 40));
            if (type == 'e')
                piece = floatToExponent(d, p < 0 ? 15 : p, 3, nf.decimal);
            else if (type == 'g')
                piece = floatToText(d, p < 0 ? 15 : (p == 0 ? 1 : p), nf.decimal);
            else
                piece =
                    floatToFixed(d, p < 0 ? 2 : p, nf.decimal, type == 'n' || type == 'm' ? nf.thousand : 0);
            break;
        }
        case 's': {
            if (tag != VarTag::Str && tag != VarTag::Empty)
                bad();
            piece = variantToString(a);
            // For 's', the precision is a maximum length: "%.3s" turns "abcdef" into "abc".
            if (prec >= 0 && int64_t(piece.size()) > prec)
                piece.resize(size_t(prec));
            break;
        }
        case 'p': {
            Value iv {};
            fromVariant(a, uint8_t(TK::Int), iv);
            // Hex with at least 8 digits, zero-padded on the left.
            std::snprintf(buf, sizeof buf, "%08llX", static_cast<unsigned long long>(iv.i));
            piece = buf;
            break;
        }
        default:
            bad();
        }
        // Width is a minimum and never truncates. Padding uses spaces, on the right when '-' was
        // given.
        if (width > int64_t(piece.size())) {
            std::string fill(size_t(width) - piece.size(), ' ');
            piece = left ? piece + fill : fill + piece;
        }
        out += piece;
        // The length is checked after each piece is appended, so the raise comes as soon as the
        // output passes kMaxStringLength.
        if (int64_t(out.size()) > kMaxStringLength)
            c.raise("Out of memory");
    }
    return out;
}
} // namespace

std::string formatString(HostCall &c, std::string_view fmt, const ArrObj *args)
{
    return format(c, fmt, args);
}

void registerFormatLibrary(Registry &r)
{
    r.builtin("function Format(const Fmt: string; const Args: array of const): string;", [](HostCall &c) {
        // Argument 1 is read as the open array, and its items are the variant values that format()
        // inspects with varTag.
        c.returnString(format(c, c.getString(0), static_cast<const ArrObj *>(c.arg(1).p)));
    });
}

} // namespace orvik::pascal
