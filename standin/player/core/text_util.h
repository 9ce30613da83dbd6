#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// Script strings are UTF-8; the string methods count and index in UTF-16 units, as the player does.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::size_t Utf16Length(std::string_view text);
// Code points (for the multibyte actions of old movies).
std::size_t CodePointCount(std::string_view text);

std::string Lower(std::string_view text); // ASCII letters only
std::string Upper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

} // namespace standin
