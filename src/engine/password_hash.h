#pragma once

// The reduction of a password to the 32-bit check number stored in the settings record. The builder
// computes it for PasswordCheck and the engine for what the user types; both must agree bit for bit.

#include <cstdint>
#include <string_view>

namespace vt {

// What the password dialog delivers instead of a typed text when it is cancelled or closed:
// a character 1, "CanCel", a character 14.
inline constexpr std::string_view kPasswordCancelText{"\x01"
                                                      "CanCel"
                                                      "\x0E",
                                                      8};

// Leading and trailing blanks and control characters (bytes up to 32) do not count.
std::uint32_t PasswordHash(std::string_view text);

namespace detail {
// The per-character product before it is truncated to the range of the character's draw; exposed so
// tests can check that no character lies near an integer, where precision could change the result.
long double PasswordCharacterProduct(unsigned char c);
} // namespace detail

} // namespace vt
