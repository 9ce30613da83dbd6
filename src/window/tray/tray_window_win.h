#pragma once

#include <windows.h>

namespace vt {

// The main window going into the tray when the application is minimised: it is hidden and lives on
// as the tray icon (a hidden window has no taskbar button either).
void HideToTray(HWND window);

// The application coming back from the tray or the taskbar: the window shows without its taskbar
// button first, comes to the foreground, gets its button back unless the settings want none, and is
// moved out of sight and back so that it repaints completely.
void RestoreFromTray(HWND window, bool hideTaskbarButton);

} // namespace vt
