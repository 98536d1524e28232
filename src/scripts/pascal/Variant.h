#pragma once
// Variants: the one place where values carry their type at run time.

#include "scripts/pascal/Types.h"

#include <string>

namespace orvik::pascal {

// flag: the source TK, plus 0x80 for 64-bit integers.
Value toVariant(const Value &src, uint8_t flag);
// Converts the variant `v` to the kind `target` (a TK) into dst (releasing a string held there).
void fromVariant(const Value &v, uint8_t target, Value &dst);
// Operators 0..9 give a variant; comparisons 10..15 give a Boolean in `i`; 20 negates, 21 is not.
Value variantOp(const Value &a, const Value &b, uint8_t op);
std::string variantToString(const Value &v);
// Real numbers as text, 15 significant digits ("1.5", "0.00001", "1E20"), with the script's DecimalSeparator.
std::string floatToString(double d);
// Parses a whole integer (optional blanks before, sign, $hex); false on anything else.
bool parseInteger(std::string_view s, int64_t &out);
// A real number written with the script's DecimalSeparator.
bool parseFloat(std::string_view s, double &out);

} // namespace orvik::pascal
