/*
 * Cuts the command to run before the window shows out of the start commands, folding only ASCII
 * letters.
 */
#include "engine/start_commands.h"

namespace vt {

std::string BeforeShowCommand(std::string_view StartCommands) {
    constexpr std::string_view kPrefix = "beforeshow=";
    if (StartCommands.size() < kPrefix.size()) return {};
    for (std::size_t i = 0; i < kPrefix.size(); ++i) {
        char c = StartCommands[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kPrefix[i]) return {};
    }
    std::string_view rest = StartCommands.substr(kPrefix.size());
    // Without a line end the search gives npos, and substr takes everything left.
    return std::string(rest.substr(0, rest.find_first_of("\r\n")));
}

} // namespace vt
