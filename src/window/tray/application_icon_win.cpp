/*
 * Gets the program's icon from its own executable, else from the system.
 */
#include "window/tray/application_icon_win.h"

namespace vt {

HICON ApplicationIcon() {
    if (HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), L"MAINICON")) return icon;
    return ::LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

} // namespace vt
