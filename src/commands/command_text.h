#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vt {

// Small helpers for the texts the command interpreter works on: the movie's UTF-16 texts and the
// single-byte (ANSI) texts of the narrow calls, each in both forms. Case rules are those of ASCII:
// letters outside it keep their case, so results do not depend on the locale.

std::string AsciiLower(std::string_view text);
std::u16string AsciiLower(std::u16string_view text);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool StartsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix);

// 0-15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigitValue(char c);

// Removes spaces and control characters (every unit up to and including 0x20) at both ends.
std::string_view TrimText(std::string_view text);
std::u16string_view TrimText(std::u16string_view text);

// The text without any of the given characters.
std::string RemoveChars(std::string_view text, std::string_view chars);
std::u16string RemoveChars(std::u16string_view text, std::u16string_view chars);

// A whole 32-bit number: leading spaces skipped, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x". The whole rest must be the number. Decimal values must
// fit a signed 32-bit integer; hexadecimal values may use all 32 bits (0xFFFFFFFF is -1).
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);
std::optional<std::int32_t> ParseWholeNumber(std::u16string_view text);

// The number formed by the decimal digits at the start (after spaces and an optional sign), 0 when
// there are none; stops before a digit that would leave the 32-bit range.
std::int32_t LeadingNumber(std::string_view text);
std::int32_t LeadingNumber(std::u16string_view text);

// A number in decimal, as the replies to the movie write it.
std::u16string DecimalText(std::int64_t value);

// Adds without leaving the 32-bit range (window coordinates come from the movie).
std::int32_t ClampedAdd(std::int64_t a, std::int64_t b);

} // namespace vt
