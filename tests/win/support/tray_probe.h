#pragma once

#include <windows.h>

namespace vt::e2e {

// Whether the shell has a notification-area icon of that window and id: a change of nothing
// succeeds only for an icon that is there, whichever process owns it.
bool TrayIconShown(HWND window, UINT id);

} // namespace vt::e2e
