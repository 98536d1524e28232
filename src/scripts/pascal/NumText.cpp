/*
 * Converts doubles to text in fixed, exponent and general forms and parses text back into doubles.
 * Every formatter first turns the value into 15 significant digits with decimalDigits, then cuts
 * them with roundDigits and places the decimal separator by the exponent. The separators can be
 * supplied per thread through setNumFormatSlots, which stores pointers that numFormat reads on
 * every call. textToFloat normalizes the input to a form std::from_chars accepts, and
 * literalToFloat reuses it for numbers read by the lexer.
 */
#include "scripts/pascal/NumText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace orvik::pascal {

namespace {
// These hold pointers, not values, so later changes to the pointed-to integers take effect at
// once; whoever sets them must keep them alive while set.
thread_local const int64_t *t_decimal = nullptr;
thread_local const int64_t *t_thousand = nullptr;

// d (finite, not zero) as 15 significant digits: value = 0.digits * 10^exp10.
void decimalDigits(double d, std::string &digits, int &exp10)
{
    char buf[64];
    // 14 digits after the point give 15 significant digits: 123.0 prints as
    // "1.23000000000000e+02", so digits = "123000000000000" and exp10 = 3.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(d), std::chars_format::scientific, 14);
    std::string_view s(buf, size_t(r.ptr - buf));
    size_t e = s.find('e');
    digits.clear();
    for (char c : s.substr(0, e))
        if (c != '.')
            digits += c;
    exp10 = std::atoi(std::string(s.substr(e + 1)).c_str()) + 1;
}

// Keeps the first `keep` digits, rounding the rest half away from zero; may add a digit in front.
void roundDigits(std::string &digits, int &exp10, int keep)
{
    // keep < 0 means the value lies below the last kept position and rounds to nothing: 0.001 with
    // one decimal has exp10 = -2, keep = -1, and prints as "0.0".
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (size_t(keep) >= digits.size())
        return;
    bool up = digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (!up)
        return;
    int k = keep - 1;
    while (k >= 0 && digits[size_t(k)] == '9')
        digits[size_t(k--)] = '0';
    if (k >= 0) {
        ++digits[size_t(k)];
    } else {
        digits.insert(digits.begin(), '1');
        ++exp10;
        digits.pop_back();
        // With keep 0 the carry leaves a single "1" one place higher: 0.06 with one decimal
        // becomes digits "1", exp10 0, printed "0.1".
        if (digits.empty() || keep == 0)
            digits.assign(1, '1');
    }
}

std::string special(double d)
{
    if (std::isnan(d))
        return "NAN";
    return d > 0 ? "INF" : "-INF";
}

// Inserts the separator before every group of three digits from the right: "1234567" with ','
// gives "1,234,567"; a zero separator leaves the text unchanged.
std::string group(const std::string &intPart, char thousand)
{
    if (!thousand)
        return intPart;
    std::string out;
    for (size_t k = 0; k < intPart.size(); ++k) {
        out += intPart[k];
        size_t left = intPart.size() - k - 1;
        if (left && left % 3 == 0)
            out += thousand;
    }
    return out;
}
} // namespace

NumFormat numFormat()
{
    NumFormat f;
    // A slot value is used only within range: the decimal separator must be 1 to 255, while the
    // thousands separator may also be 0, which turns grouping off.
    if (t_decimal && *t_decimal > 0 && *t_decimal < 256)
        f.decimal = char(*t_decimal);
    if (t_thousand && *t_thousand >= 0 && *t_thousand < 256)
        f.thousand = char(*t_thousand);
    return f;
}

std::pair<const int64_t *, const int64_t *> setNumFormatSlots(const int64_t *decimal, const int64_t *thousand)
{
    // The previous pair is returned so a caller can restore it afterwards.
    std::pair<const int64_t *, const int64_t *> old { t_decimal, t_thousand };
    t_decimal = decimal;
    t_thousand = thousand;
    return old;
}

std::string floatToFixed(double d, int decimals, char decimal, char thousand)
{
    if (!std::isfinite(d))
        return special(d);
    std::string digits;
    int exp10 = 0;
    bool neg = std::signbit(d);
    if (d != 0)
        decimalDigits(d, digits, exp10);
    // Rounds at decimals places after the point: 1234.5678 with 2 decimals has exp10 4, keeps 6
    // digits "123457" and prints "1234.57".
    roundDigits(digits, exp10, exp10 + decimals);
    // A result that rounded to all zeros drops the minus sign, so -0.001 with two decimals prints
    // "0.00".
    if (digits.find_first_not_of('0') == std::string::npos) {
        digits.clear();
        neg = false;
    }
    std::string intPart, frac;
    if (digits.empty()) {
        intPart.assign(1, '0');
        frac.assign(size_t(decimals), '0');
    } else {
        for (int k = 0; k < exp10; ++k)
            intPart += size_t(k) < digits.size() ? digits[size_t(k)] : '0';
        if (intPart.empty())
            intPart.assign(1, '0');
        // Positions before the first digit (k < 0) and past the last give '0': 0.05 with 3
        // decimals gives "0.050".
        for (int k = exp10; k < exp10 + decimals; ++k)
            frac += k >= 0 && size_t(k) < digits.size() ? digits[size_t(k)] : '0';
    }
    std::string out = neg ? "-" : "";
    out += group(intPart, thousand);
    if (decimals > 0)
        out += decimal + frac;
    return out;
}

std::string floatToExponent(double d, int precision, int expDigits, char decimal)
{
    if (!std::isfinite(d))
        return special(d);
    // Precision is clamped to 1..18; beyond the 15 digits decimalDigits produces, the resize below
    // pads with zeros.
    precision = precision < 1 ? 1 : precision > 18 ? 18 : precision;
    std::string digits = "0";
    int exp10 = 1;
    if (d != 0) {
        decimalDigits(d, digits, exp10);
        roundDigits(digits, exp10, precision);
    }
    digits.resize(size_t(precision), '0');
    std::string out = std::signbit(d) && d != 0 ? "-" : "";
    out += digits[0];
    if (precision > 1)
        out += decimal + digits.substr(1);
    // Zero and -0.0 print as 0 with exponent +0 and no sign: 1234.5 with precision 3 and expDigits
    // 2 gives "1.23E+03".
    int e = d == 0 ? 0 : exp10 - 1;
    std::string ed = std::to_string(e < 0 ? -e : e);
    if (int(ed.size()) < expDigits)
        ed.insert(0, size_t(expDigits) - ed.size(), '0');
    return out + "E" + (e < 0 ? "-" : "+") + ed;
}

std::string floatToText(double d, int precision, char decimal)
{
    if (!std::isfinite(d))
        return special(d);
    if (d == 0)
        return "0";
    // Precision is clamped to 1..15 and trailing zeros are removed, so 123.456 prints as
    // "123.456".
    precision = precision < 1 ? 1 : precision > 15 ? 15 : precision;
    std::string digits;
    int exp10 = 0;
    decimalDigits(d, digits, exp10);
    roundDigits(digits, exp10, precision);
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    std::string out = d < 0 ? "-" : "";
    // Plain notation is used while the integer part fits in the precision and the magnitude is at
    // least 0.00001; 0.00012345 prints "0.00012345", while 1e20 at precision 15 prints "1E20".
    if (exp10 <= precision && std::fabs(d) >= 0.00001) {
        if (exp10 <= 0) {
            out += "0";
            out += decimal;
            out.append(size_t(-exp10), '0');
            return out + digits;
        }
        for (int k = 0; k < exp10; ++k)
            out += size_t(k) < digits.size() ? digits[size_t(k)] : '0';
        if (digits.size() > size_t(exp10))
            out += decimal + digits.substr(size_t(exp10));
        return out;
    }
    out += digits[0];
    if (digits.size() > 1)
        out += decimal + digits.substr(1);
    // The scientific form has no '+' and no zero padding in its exponent, e.g. "1.5E-7".
    return out + "E" + std::to_string(exp10 - 1);
}

bool textToFloat(std::string_view s, double &out, char decimal)
{
    // Only spaces and tabs are trimmed; an empty or all-blank string is rejected.
    size_t a = s.find_first_not_of(" \t");
    size_t b = s.find_last_not_of(" \t");
    if (a == std::string_view::npos)
        return false;
    s = s.substr(a, b - a + 1);
    std::string t;
    size_t k = 0;
    if (s[k] == '+' || s[k] == '-')
        t += s[k++];
    size_t mantissa = 0;
    while (k < s.size() && s[k] >= '0' && s[k] <= '9')
        t += s[k++], ++mantissa;
    // The decimal point may be the given separator, '.' or ',', and is rewritten as '.' for
    // from_chars: "1,5e3" parses as 1500.
    if (k < s.size() && (s[k] == decimal || s[k] == '.' || s[k] == ',')) {
        t += '.';
        ++k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            t += s[k++], ++mantissa;
    }
    // At least one digit is needed before or after the point, so ".5" and "5." are accepted but
    // "." is not.
    if (!mantissa)
        return false;
    if (k < s.size() && (s[k] == 'e' || s[k] == 'E')) {
        t += 'e';
        ++k;
        if (k < s.size() && (s[k] == '+' || s[k] == '-'))
            t += s[k++];
        size_t expStart = k;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            t += s[k++];
        if (k == expStart)
            return false;
    }
    // Any leftover character makes the whole text invalid.
    if (k != s.size())
        return false;
    // A leading '+' is skipped because std::from_chars does not accept it.
    const char *first = t.data() + (t[0] == '+' ? 1 : 0);
    auto r = std::from_chars(first, t.data() + t.size(), out);
    // An out-of-range result with a negative exponent counts as underflow and returns a zero with
    // the input's sign, e.g. "-1e-400" gives -0.0; an out-of-range result without one returns
    // false.
    if (r.ec == std::errc::result_out_of_range && t.find("e-") != std::string::npos) {
        out = t[0] == '-' ? -0.0 : 0.0; // underflow: zero; overflow is no number
        return true;
    }
    return r.ec == std::errc();
}

double literalToFloat(std::string_view digits)
{
    double v = 0;
    // The success flag is ignored: v starts at 0 and keeps that value whenever from_chars does not
    // store a result.
    textToFloat(digits, v, '.');
    return v;
}

} // namespace orvik::pascal
