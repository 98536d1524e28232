#pragma once
// Real numbers as text, independent of the process locale: the script's own
// DecimalSeparator and ThousandSeparator decide the characters, never the C
// library's numeric locale. Rounding follows the dialect's Format and
// FloatToStrF: the value is first taken to 15 significant decimal digits,
// then rounded to the requested places with halves away from zero.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvik::pascal {

struct NumFormat
{
    char decimal = '.';
    char thousand = ',';
};

// The separators of the script running on this thread (the defaults when none runs).
NumFormat numFormat();
// Set by the interpreter while it runs: the slots holding DecimalSeparator and ThousandSeparator.
// Returns the slots set before (a run inside a host function restores them when it ends).
std::pair<const int64_t *, const int64_t *> setNumFormatSlots(const int64_t *decimal,
                                                              const int64_t *thousand);

// "1.5", "0.00001", "1E-6", "1.5E20": fixed while the integer part has at most
// `precision` digits and the value is at least 0.00001, else scientific.
std::string floatToText(double d, int precision = 15, char decimal = '.');
// Fixed notation with `decimals` places (grouped with `thousand` when not 0).
std::string floatToFixed(double d, int decimals, char decimal = '.', char thousand = 0);
// Scientific notation "d.dddE+ddd" with `precision` significant digits and at least `expDigits` exponent
// digits.
std::string floatToExponent(double d, int precision, int expDigits, char decimal = '.');
// A whole real number: blanks around, sign, digits with one decimal mark
// (`decimal`, '.' or ','; web pages use either), exponent.
bool textToFloat(std::string_view s, double &out, char decimal = '.');
// A real literal of the language ("7.8", "1e-3"): '.' always.
double literalToFloat(std::string_view digits);

} // namespace orvik::pascal
