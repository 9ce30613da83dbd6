/*
 * Turns a double into text by letting printf round it to 15 digits and then placing the separator
 * by the decimal exponent.
 */
#include "commands/notify/general_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vt {

std::string FormatGeneralNumber(double value, char decimalSeparator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0.0) return "0";

    // 15 significant digits and the decimal exponent, rounded once.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    digits += buffer[0];
    // Index 0 is the first digit, 1 the separator, 2 to 15 the fraction, 16 the 'e' and 17 the
    // exponent's sign.
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(buffer + 17);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string text = value < 0 ? "-" : "";
    // The exponent is taken after rounding, so 999999999999999.9 has become 1.00000000000000e+15
    // and prints as 1E15.
    if (std::fabs(value) < 0.00001 || exponent >= 15) {
        text += digits[0];
        if (digits.size() > 1) {
            text += decimalSeparator;
            text.append(digits, 1);
        }
        text += 'E';
        text += std::to_string(exponent);
        return text;
    }
    if (exponent < 0) {
        text += '0';
        text += decimalSeparator;
        // 0.05 has exponent -2, so one zero precedes the digit 5.
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
        return text;
    }
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    // 1200 has digits 12 and whole 4, so two zeros follow; 1234.5 is split after its fourth digit
    // below.
    if (digits.size() <= whole) {
        text += digits;
        text.append(whole - digits.size(), '0');
        return text;
    }
    text.append(digits, 0, whole);
    text += decimalSeparator;
    text.append(digits, whole);
    return text;
}

} // namespace vt
