#pragma once

#include <string>
#include <string_view>

namespace vt {

// The command run before the window shows: the rest of the first line of `StartCommands` when the text
// begins with "beforeshow=" (in any case); empty otherwise.
std::string BeforeShowCommand(std::string_view StartCommands);

} // namespace vt
