#pragma once

#include <string>
#include <windows.h>

namespace vt::win32 {

// The full path of a loaded module's file (the program's own for a null module); empty when the
// system cannot tell it.
std::wstring ModulePath(HMODULE module = nullptr);

} // namespace vt::win32
