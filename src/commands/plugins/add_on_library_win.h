#pragma once

#include <string>
#include <windows.h>

namespace vt {

// The library add-on: loads path, calls its "BeforeShow" (stdcall: a 256-byte scratch buffer, window,
// the parameters ending in two zero characters) when it exports one, and frees it again. Faults inside
// the library, and a library that does not load, are swallowed.
void RunAddOnLibrary(const std::string& path, HWND window, const std::string& parameters) noexcept;

} // namespace vt
