#pragma once

#include "commands/ansi_code_page.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// The FlashVersion from which players escape the texts they hand to the host (6.0).
inline constexpr std::uint32_t kEscapingPlayerVersion = 0x60000;

// Undoes the escaping of newer players, which write a character as "_" and two hexadecimal digits of
// each of its UTF-8 bytes. Characters before the 1-based position start are copied as they are; from
// there on every "_" with at least two characters after it must be followed by two hexadecimal digits
// (either case), which become one byte. Each run of such bytes is read as UTF-8 (one- to three-byte
// forms, continuation bytes not checked; any other byte, and a form cut short, stands for the
// character of its own value) and converted to the single-byte code page; all other characters are
// kept as they are. A "_" followed by anything but two hexadecimal digits means the text was not
// escaped: it is returned unchanged.
std::string DecodeUnderscoreEscapes(std::string_view text, std::size_t start, const AnsiCodePage& codePage);

} // namespace vt
