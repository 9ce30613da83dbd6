/*
 * Converts text in two passes, the first measuring the result and the second filling a string of
 * that size. Empty, overlong or unconvertible text gives an empty string, so callers cannot tell
 * failure from empty input.
 */
#include "win32/text.h"

#include <climits>
#include <windows.h>

namespace vt::win32 {
namespace {

std::wstring ToWideFrom(UINT codePage, std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    // With an explicit length the input needs no terminator, none is counted in the result, and
    // embedded nulls are converted like other characters.
    const int size = ::MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), length, out.data(), size);
    return out;
}

std::string FromWideTo(UINT codePage, std::wstring_view text) {
    // A UTF-16 unit never needs more than four bytes, so this length cannot overflow the result.
    if (text.empty() || text.size() > INT_MAX / 4) return {};
    const int length = static_cast<int>(text.size());
    // Both last arguments must be null for CP_UTF8, or the call fails; for the ANSI code page null
    // selects the system's default character.
    const int size = ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

std::wstring AnsiToWide(std::string_view text) {
    return ToWideFrom(CP_ACP, text);
}
std::string WideToAnsi(std::wstring_view text) {
    return FromWideTo(CP_ACP, text);
}
std::wstring Utf8ToWide(std::string_view text) {
    return ToWideFrom(CP_UTF8, text);
}
std::string WideToUtf8(std::wstring_view text) {
    return FromWideTo(CP_UTF8, text);
}

} // namespace vt::win32
