/*
 * Implements the ASCII-only text and number helpers once as templates over the character type,
 * with thin public overloads for narrow and UTF-16 text. Comparison, prefix tests and number
 * prefixes all fold case through LowerChar, so they agree on what counts as equal. The two number
 * readers share DigitValue but differ on bad input: ParseWhole rejects the text, while Leading
 * keeps what it has read so far. No state is kept between calls.
 */
#include "commands/command_text.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace vt {

namespace {

// Works unit by unit, which is also sound for UTF-16: the halves of a surrogate pair lie far
// outside A-Z and pass through unchanged.
template <class Char> Char LowerChar(Char c) {
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <class Char> Char UpperChar(Char c) {
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

// The value of an ASCII digit of that base, -1 for any other unit.
template <class Char> int DigitValue(Char c, bool hex) {
    const auto unit = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
    // Must come before the narrowing to char below: U+0130 cut to eight bits would be 0x30 and
    // pass for the digit 0.
    if (unit >= 0x80) return -1;
    if (hex) return HexDigitValue(static_cast<char>(unit));
    return unit >= '0' && unit <= '9' ? static_cast<int>(unit - '0') : -1;
}

template <class Char> std::basic_string<Char> Lower(std::basic_string_view<Char> text) {
    std::basic_string<Char> out(text);
    std::transform(out.begin(), out.end(), out.begin(), LowerChar<Char>);
    return out;
}

template <class Char> bool Equal(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    // The sizes are compared first because this form of std::equal takes no end for b and would
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](Char x, Char y) { return LowerChar(x) == LowerChar(y); });
}

template <class Char>
bool StartsWith(std::basic_string_view<Char> text, std::basic_string_view<Char> prefix) {
    return text.size() >= prefix.size() && Equal(text.substr(0, prefix.size()), prefix);
}

// Returns a view into the caller's text, so that storage must outlive the result. Text made only
// of blanks gives an empty view.
template <class Char> std::basic_string_view<Char> Trim(std::basic_string_view<Char> text) {
    // The unsigned cast matters where char is signed: bytes from 0x80 up would otherwise be
    // negative, compare below 0x20 and be trimmed as blanks.
    auto blank = [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) <= 0x20; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

template <class Char>
std::basic_string<Char> Remove(std::basic_string_view<Char> text, std::basic_string_view<Char> chars) {
    std::basic_string<Char> out;
    for (Char c : text)
        if (chars.find(c) == std::basic_string_view<Char>::npos) out += c;
    return out;
}

template <class Char> std::optional<std::int32_t> ParseWhole(std::basic_string_view<Char> text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == Char(' ')) ++i;
    bool negative = false;
    // Either sign is stepped over, but only one: in "+-5" the second sign reaches the digit loop
    // and the text is rejected.
    if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) negative = text[i++] == Char('-');
    std::basic_string_view<Char> rest = text.substr(i);
    bool hex = false;
    // "0x" needs both characters, so a lone "0" stays decimal. The prefix comes after the sign:
    // "-$10" is -16.
    if (rest.size() >= 2 && rest[0] == Char('0') && LowerChar(rest[1]) == Char('x')) {
        rest.remove_prefix(2);
        hex = true;
    } else if (!rest.empty() && (rest[0] == Char('$') || LowerChar(rest[0]) == Char('x'))) {
        rest.remove_prefix(1);
        hex = true;
    }
    // Catches empty text, a bare sign and a bare prefix such as "0x", which would otherwise yield
    // 0.
    if (rest.empty()) return std::nullopt;
    std::uint64_t value = 0;
    // The negative decimal limit is one higher, so "-2147483648" is accepted while "2147483648" is
    // not. Checking after each digit keeps value small enough that the next multiplication cannot
    // overflow 64 bits.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (Char c : rest) {
        const int digit = DigitValue(c, hex);
        // Trailing spaces also end here: "12 " is not a number, though " 12" is.
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    // Modular conversion: hexadecimal values above 0x7FFFFFFF are the negative numbers of those bits.
    auto bits = static_cast<std::uint32_t>(value);
    // Negated as unsigned because 0x80000000 has no positive signed counterpart; here it maps to
    // itself, the lowest 32-bit value.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

// Never fails and reads decimal only: "12px" gives 12, "-7,3" gives -7, and "$10" or "0x10" gives
// 0.
template <class Char> std::int32_t Leading(std::basic_string_view<Char> text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) negative = text[i++] == Char('-');
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], false);
        if (digit < 0) break;
        const std::int64_t next = value * 10 + digit;
        // The digit that would overflow is dropped along with everything after it, so
        // "99999999999" gives 999999999 rather than the largest value.
        if (next > (negative ? 0x80000000ll : 0x7FFFFFFFll)) break;
        value = next;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string AsciiLower(std::string_view text) {
    return Lower(text);
}
std::u16string AsciiLower(std::u16string_view text) {
    return Lower(text);
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), UpperChar<char>);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return Equal(a, b);
}
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
    return Equal(a, b);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return StartsWith(text, prefix);
}
bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix) {
    return StartsWith(text, prefix);
}

std::string_view TrimText(std::string_view text) {
    return Trim(text);
}
std::u16string_view TrimText(std::u16string_view text) {
    return Trim(text);
}

std::string RemoveChars(std::string_view text, std::string_view chars) {
    return Remove(text, chars);
}
std::u16string RemoveChars(std::u16string_view text, std::u16string_view chars) {
    return Remove(text, chars);
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    return ParseWhole(text);
}
std::optional<std::int32_t> ParseWholeNumber(std::u16string_view text) {
    return ParseWhole(text);
}

std::int32_t LeadingNumber(std::string_view text) {
    return Leading(text);
}
std::int32_t LeadingNumber(std::u16string_view text) {
    return Leading(text);
}

std::u16string DecimalText(std::int64_t value) {
    const std::string digits = std::to_string(value);
    // Digits and the minus sign are ASCII, so widening each char yields the same UTF-16 character.
    return std::u16string(digits.begin(), digits.end());
}

// The sum is formed in 64 bits before clamping, so operands of 32-bit size cannot overflow:
// 2147483647 + 10 gives 2147483647.
std::int32_t ClampedAdd(std::int64_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace vt
