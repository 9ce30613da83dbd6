#pragma once

#include "commands/path_macros.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt {

// The decisions the replacements of the player's file calls take, apart from the system calls.

// Whether a handle value lies in the range of in-memory handles (-2 down to -2,000,001); whether it
// denotes an entry right now is the table's answer.
constexpr bool InMemoryHandleRange(std::intptr_t handle) {
    return handle <= -2 && handle >= -2'000'001;
}

// The desired-access bit that asks for reading.
inline constexpr std::uint32_t kGenericRead = 0x80000000u;
constexpr bool WantsRead(std::uint32_t access) {
    return (access & kGenericRead) != 0;
}

// A file name as the replacements look at it: upper-cased (ASCII letters) and with its path macro
// expanded. macro: a macro was found, so the expanded name goes to the system and the in-memory
// files are not consulted (the in-memory macro only strips itself and reports none).
struct PreparedName {
    bool macro = false;
    std::string name;
};
PreparedName PrepareFileName(std::string_view name, PathMacros* macros);

// The movie's own file name the player is given for module 0: the current directory followed by
// "\reduvedu.swf" (no doubled separator after a root folder), cut to bufferSize - 1 characters so that
// it fits with its terminating zero. Empty for a buffer of size 0.
std::string ModuleFileNameAnswer(std::string_view currentDirectory, std::size_t bufferSize);

} // namespace vt
