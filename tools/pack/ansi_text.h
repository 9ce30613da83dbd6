#pragma once

// The record's texts and the session's names are single-byte Windows text (code page 1252); manifests
// and command lines on Linux are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace vt {

// The text in code page 1252, or nothing when it is not valid UTF-8 or holds a character that code page
// cannot show.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

} // namespace vt
