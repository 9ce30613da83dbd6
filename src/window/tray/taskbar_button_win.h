#pragma once

#include <windows.h>

namespace vt {

// Takes the window's button off the taskbar, or puts it back, through the shell's taskbar list. The
// shell gives a window its button again whenever it is shown, so hiding lasts until the next show.
// COM must be initialised on this thread. False when the shell has no taskbar list.
bool ShowTaskbarButton(HWND window, bool show);

} // namespace vt
