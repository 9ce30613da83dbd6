/*
 * Turns primitive script values into text, numbers, booleans and 32-bit integers, following the
 * rules of the SWF version passed in. The Primitive functions and ToBoolean switch on the type and
 * hand the real work to NumberToText and TextToNumber. LeadingNumber cuts a numeric prefix out of
 * longer text and gives it to TextToNumber as well. Failed conversions come back as NaN rather
 * than as errors, and no state is kept between calls.
 */
#include "standin/player/core/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace standin {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::string NumberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0 and so loses its sign here.
    if (value == 0) return "0";
    // Whole numbers of at most fifteen digits are printed exactly and need no trimming.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    // Fifteen significant digits; plain decimals from 1e-5 up to 1e15, an exponent beyond.
    char buffer[64];
    // The exponent is read from the rounded text, not worked out from the value, so rounding up to
    // the next power of ten is already counted: 999999999999999.9 gives "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    std::string text = buffer;
    const auto e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    auto trim = [](std::string digits) {
        // Without a point the zeros are part of the number: 100000000000000.5 is printed with no
        // decimals and has to keep all its zeros.
        if (digits.find('.') == std::string::npos) return digits;
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
        return digits;
    };
    if (exponent >= -5 && exponent < 15) {
        // The decimals fill up fifteen significant digits. 0.1 + 0.2 has exponent -1, so 15
        // decimals give "0.300000000000000", trimmed to "0.3".
        std::snprintf(buffer, sizeof buffer, "%.*f", 14 - exponent, value);
        return trim(buffer);
    }
    // Exponents are written without leading zeros ("1e+21", never "1e+021").
    return trim(text.substr(0, e)) + (exponent < 0 ? "e-" : "e+") + std::to_string(std::abs(exponent));
}

// Finds how far the number reaches, then converts just that slice: "12px" gives 12, and "0x1F"
// gives 0 because the scan stops at the x.
double LeadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    std::size_t j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    bool digits = false;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, digits = true;
    if (j < s.size() && s[j] == '.') {
        ++j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, digits = true;
    }
    if (!digits) return kNaN;
    // An "e" belongs to the number only when digits follow. "3em" therefore gives 3; with the "e"
    // in the slice TextToNumber would answer NaN.
    if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < s.size() && (s[k] == '-' || s[k] == '+')) ++k;
        if (k < s.size() && s[k] >= '0' && s[k] <= '9') {
            while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
            j = k;
        }
    }
    return TextToNumber(std::string(s.substr(i, j - i)), 10);
}

// Blanks at both ends are skipped, but everything between them must be part of the number: "12px"
// is NaN here, as is empty or blank text.
double TextToNumber(const std::string& text, int version) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    if (begin == end) return kNaN;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    bool negative = false;
    // The sign is taken off by hand because std::from_chars does not accept a leading plus.
    if (*first == '-' || *first == '+') {
        negative = *first == '-';
        ++first;
    }
    if (first == last) return kNaN;
    if (version >= 6 && last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        std::uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(first + 2, last, value, 16);
        if (ec != std::errc() || ptr != last) return kNaN;
        // Hexadecimal wraps to a signed 32-bit number, so "0xFFFFFFFF" gives -1. Digits too many
        // for 64 bits have already given NaN.
        const double v = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
        return negative ? -v : v;
    }
    if (std::string_view(first, static_cast<std::size_t>(last - first)) == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Only plain decimal notation: digits, one point, an optional exponent.
    const char* p = first;
    bool digits = false;
    while (p != last && *p >= '0' && *p <= '9') ++p, digits = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && *p >= '0' && *p <= '9') ++p, digits = true;
    }
    if (!digits) return kNaN;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q == last || *q < '0' || *q > '9') return kNaN;
        while (q != last && *q >= '0' && *q <= '9') ++q;
        p = q;
    }
    if (p != last) return kNaN;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last && ec != std::errc::result_out_of_range) return kNaN;
    // On a range error std::from_chars leaves value as it was, so the result is chosen here:
    // "1e400" becomes infinity and "1e-400" becomes 0.
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the sign of the exponent tells which.
        const auto e = std::string_view(first, static_cast<std::size_t>(last - first)).find_first_of("eE");
        value = e != std::string_view::npos && first[e + 1] == '-' ? 0.0
                                                                   : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

// Values from 2^31 up come out negative: 4294967295 gives -1.
std::int32_t ToInt32(double value) {
    return static_cast<std::int32_t>(ToUint32(value));
}

std::uint32_t ToUint32(double value) {
    if (!std::isfinite(value)) return 0;
    const double t = std::trunc(value);
    const double m = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its dividend, and converting a negative double to an unsigned type is
    // undefined, so 2^32 is added first: -1 becomes 4294967295.
    const double u = m < 0 ? m + 4294967296.0 : m;
    return static_cast<std::uint32_t>(u);
}

// The bounds are compared as doubles before the cast, since casting a double outside the range of
// int is undefined. Infinities end at a bound, and NaN within [1, 10] gives 1.
int ClampToInt(double value, int low, int high) {
    if (std::isnan(value)) value = 0;
    const double t = std::trunc(value);
    if (t <= low) return low;
    if (t >= high) return high;
    return static_cast<int>(t);
}

// Infinities pass through unchanged, so a caller that needs an int uses ClampToInt.
double ToInteger(double value) {
    if (std::isnan(value)) return 0;
    return std::trunc(value);
}

std::string PrimitiveToText(const Value& value, int version) {
    switch (value.type) {
    case Value::Type::Undefined:
        return version >= 7 ? "undefined" : "";
    case Value::Type::Null:
        return "null";
    case Value::Type::Boolean:
        return value.boolean ? "true" : "false";
    case Value::Type::Number:
        return NumberToText(value.number);
    case Value::Type::String:
        return value.text;
    case Value::Type::Object:
        return "[object Object]";
    }
    return {};
}

double PrimitiveToNumber(const Value& value, int version) {
    switch (value.type) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        // Null follows the same version rule as undefined here, although its text is "null" in all
        // versions.
        return version >= 7 ? kNaN : 0;
    case Value::Type::Boolean:
        return value.boolean ? 1 : 0;
    case Value::Type::Number:
        return value.number;
    case Value::Type::String:
        return TextToNumber(value.text, version);
    case Value::Type::Object:
        return kNaN;
    }
    return kNaN;
}

bool ToBoolean(const Value& value, int version) {
    switch (value.type) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return false;
    case Value::Type::Boolean:
        return value.boolean;
    case Value::Type::Number:
        return value.number != 0 && !std::isnan(value.number);
    case Value::Type::String: {
        // From version 7 any text that is not empty is true. Before that the text counts as a
        // number: "1" is true, while "0" and "true" (NaN) are false.
        if (version >= 7) return !value.text.empty();
        const double n = TextToNumber(value.text, version);
        return n != 0 && !std::isnan(n);
    }
    case Value::Type::Object:
        return true;
    }
    return false;
}

} // namespace standin
