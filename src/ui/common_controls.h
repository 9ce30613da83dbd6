#pragma once

#include <windows.h>
// After windows.h, whose types it uses.
#include <commctrl.h>

namespace vt::ui {

// The common-controls functions the engine uses, from a library loaded at the first call: only the
// skinned border and the progress window need it, and each library a program loads at start costs
// start time. Without the library they fail as the system's own do (FALSE), and DefSubclassProc
// falls back to the window's default procedure.
BOOL InitCommonControlClasses(DWORD classes);
BOOL SetWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id, DWORD_PTR data);
BOOL RemoveWindowSubclass(HWND window, SUBCLASSPROC procedure, UINT_PTR id);
LRESULT DefSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace vt::ui
