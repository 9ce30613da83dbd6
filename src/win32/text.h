#pragma once

#include <string>
#include <string_view>

namespace vt::win32 {

// Text between the system's ANSI code page, UTF-8 and UTF-16. A character the ANSI code page lacks
// becomes its default character; invalid input converts as far as the system converts it.
std::wstring AnsiToWide(std::string_view text);
std::string WideToAnsi(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// wchar_t is UTF-16 on Windows: portable code's std::u16string and the system's std::wstring are
// the same text.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t holds UTF-16 on Windows");
inline std::wstring_view AsWide(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}
inline std::u16string_view AsUtf16(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}
inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(AsWide(text));
}
inline std::u16string ToUtf16(std::wstring_view text) {
    return std::u16string(AsUtf16(text));
}

// ANSI code page <-> portable UTF-16.
inline std::u16string AnsiToUtf16(std::string_view text) {
    return ToUtf16(AnsiToWide(text));
}
inline std::string Utf16ToAnsi(std::u16string_view text) {
    return WideToAnsi(AsWide(text));
}

} // namespace vt::win32
