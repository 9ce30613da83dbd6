/*
 * Converts, compares and adds ActionValues by the rules of the movie's version. ToText, ToNumber
 * and ToBoolean switch on the value's type, and strings become numbers through TextToNumber.
 * LooseEquals, LessThan and Add first settle the cases that depend on type and then fall back on
 * those conversions, so a change to a conversion changes the operators too. The functions keep no
 * state and leave their arguments untouched.
 */
#include "standin/player/core/action_value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace standin {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The whole text apart from surrounding white space has to be a number: " 12 " gives 12, while
// "12px" and blank text give NaN.
double TextToNumber(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    if (begin == end) return kNaN;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    bool negative = false;
    // The sign is taken off by hand because from_chars accepts no plus sign, and because the
    // hexadecimal and Infinity branches need it as well.
    if (*first == '-' || *first == '+') {
        negative = *first == '-';
        ++first;
    }
    if (last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        std::uint64_t value = 0;
        // from_chars does not accept the 0x prefix itself, hence the start two characters on.
        // "-0x10" gives -16, and digits beyond 64 bits give NaN.
        const auto [ptr, ec] = std::from_chars(first + 2, last, value, 16);
        if (ec != std::errc() || ptr != last) return kNaN;
        return negative ? -static_cast<double>(value) : static_cast<double>(value);
    }
    if (std::string_view(first, static_cast<std::size_t>(last - first)) == "Infinity")
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) return kNaN;
    return negative ? -value : value;
}

} // namespace

std::string NumberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches negative zero as well, which printf would write as "-0".
    if (value == 0) return "0";
    // Whole numbers below 1e15 have at most 15 digits and are written out in full; 1e15 itself
    // goes on to %.15g and becomes "1e+15".
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return buffer;
    }
    char buffer[40];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as "0.3".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    // Exponents are written without leading zeros ("1e+21", never "1e+021").
    const auto e = text.find('e');
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    // printf puts a sign after the e in every case, so the digits start two places on. "1e-07"
    // splits into "1", '-' and "07" and is joined again as "1e-7".
    const char sign = text[e + 1];
    std::string digits = text.substr(e + 2);
    while (digits.size() > 1 && digits.front() == '0') digits.erase(digits.begin());
    return mantissa + "e" + sign + digits;
}

std::string ToText(const ActionValue& value, int version) {
    switch (value.type) {
    case ActionValue::Type::Undefined:
        return version >= 7 ? "undefined" : "";
    case ActionValue::Type::Null:
        return "null";
    case ActionValue::Type::Boolean:
        return value.boolean ? "true" : "false";
    case ActionValue::Type::Number:
        return NumberToText(value.number);
    case ActionValue::Type::String:
        return value.text;
    }
    return {};
}

// Null converts just like undefined here, although ToText keeps the two apart.
double ToNumber(const ActionValue& value, int version) {
    switch (value.type) {
    case ActionValue::Type::Undefined:
    case ActionValue::Type::Null:
        return version >= 7 ? kNaN : 0;
    case ActionValue::Type::Boolean:
        return value.boolean ? 1 : 0;
    case ActionValue::Type::Number:
        return value.number;
    case ActionValue::Type::String:
        return TextToNumber(value.text);
    }
    return kNaN;
}

bool ToBoolean(const ActionValue& value, int version) {
    switch (value.type) {
    case ActionValue::Type::Undefined:
    case ActionValue::Type::Null:
        return false;
    case ActionValue::Type::Boolean:
        return value.boolean;
    case ActionValue::Type::Number:
        return value.number != 0 && !std::isnan(value.number);
    case ActionValue::Type::String: {
        // From version 7 any non-empty string is true, even "0". Earlier versions go by its
        // numeric value, so "0" and "abc" are false and "1" is true.
        if (version >= 7) return !value.text.empty();
        const double n = TextToNumber(value.text);
        return n != 0 && !std::isnan(n);
    }
    }
    return false;
}

bool LooseEquals(const ActionValue& a, const ActionValue& b, int version) {
    using T = ActionValue::Type;
    const bool aNullish = a.type == T::Undefined || a.type == T::Null;
    const bool bNullish = b.type == T::Undefined || b.type == T::Null;
    // Undefined and null equal each other and nothing else. This must come before the numeric
    // comparison, where a version 6 undefined would become 0 and equal the number 0.
    if (aNullish || bNullish) return aNullish && bNullish;
    if (a.type == b.type) {
        switch (a.type) {
        case T::Boolean:
            return a.boolean == b.boolean;
        case T::Number:
            return a.number == b.number;
        case T::String:
            return a.text == b.text;
        // Just Undefined and Null are left for this case, and both have returned above.
        default:
            return true;
        }
    }
    // Mixed kinds compare as numbers.
    return ToNumber(a, version) == ToNumber(b, version);
}

// Two strings compare byte by byte, so "10" is less than "9"; if either side is a number, both are
// compared as numbers and 10 is not less than 9.
ActionValue LessThan(const ActionValue& a, const ActionValue& b, int version) {
    if (a.type == ActionValue::Type::String && b.type == ActionValue::Type::String)
        return ActionValue::Bool(a.text < b.text);
    const double x = ToNumber(a, version), y = ToNumber(b, version);
    if (std::isnan(x) || std::isnan(y)) return ActionValue::Undefined();
    return ActionValue::Bool(x < y);
}

// One string operand is enough to join as text: "1" and 2 give "12", whereas true and 1 give 2.
// Undefined joined to "a" gives "a" before version 7 and "undefineda" from then on.
ActionValue Add(const ActionValue& a, const ActionValue& b, int version) {
    if (a.type == ActionValue::Type::String || b.type == ActionValue::Type::String)
        return ActionValue::String(ToText(a, version) + ToText(b, version));
    return ActionValue::Number(ToNumber(a, version) + ToNumber(b, version));
}

} // namespace standin
