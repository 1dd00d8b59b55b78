#pragma once

#include <string>
#include <string_view>

namespace moltrax {

// Reads the number at the start of a box's text. Blanks, tabs and line feeds are ignored wherever they stand;
// then come an optional sign, digits with at most one "." as the decimal point (whatever the user's locale), and
// an optional exponent ("e" or "E", an optional sign, digits). Reading stops at the first character that cannot
// continue the number, so "65,000" reads as 65 and "1e" as 1. A text that does not begin with a number reads as
// 0, and so does a number too large for a double: the step that reads it fails and leaves the fresh value 0.
double readBoxNumber(std::string_view text);

// A number in its shortest general form: up to 15 significant digits, no group separators, no trailing zeros,
// an exponent only for very large or very small numbers ("100", "99.5", "-10", "1e+20"), and
// `decimalSeparator` (the user's) in place of the decimal point. Zero is always "0", never "-0".
std::string formatBoxNumber(double number, std::string_view decimalSeparator);

} // namespace moltrax
