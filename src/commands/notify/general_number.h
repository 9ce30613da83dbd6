#pragma once

#include <string>

namespace vt {

// A number in the general format the movie's variables get: at most 15 significant digits, no
// trailing zeros, no decimal separator for whole numbers; fixed notation unless the magnitude is
// below 0.00001 or has more than 15 digits before the separator, then d.dddE-n (exponent without
// leading zeros or plus sign). `decimalSeparator` is the user's.
std::string FormatGeneralNumber(double value, char decimalSeparator);

} // namespace vt
