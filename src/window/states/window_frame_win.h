#pragma once

#include "window/states/full_screen.h"

#include <windows.h>

namespace vt {

// The pieces of a window's frame that full screen saves and puts back.
std::uint32_t WindowStyle(HWND window);
// Sets the style and lets the system lay the frame out again; the window keeps its place and size.
void SetWindowStyle(HWND window, std::uint32_t style);
WindowShowState ShowStateOf(HWND window);
// Shows the window in that state (a minimized one without activating it) and sends it WM_SIZE to
// match.
void RestoreShowState(HWND window, WindowShowState state);

} // namespace vt
