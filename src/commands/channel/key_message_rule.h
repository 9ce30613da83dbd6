#pragma once

#include <cstdint>

namespace vt {

// Whether the main window answers a key message (WM_KEYDOWN to WM_SYSDEADCHAR) with 1 and drops it
// before anyone sees it: key code 0 always, Tab while the settings' MessageOption keeps it.
bool DropsKeyMessage(std::uint32_t message, std::uintptr_t key, bool messageOption);

} // namespace vt
