#pragma once

#include "base/geometry.h"
#include "commands/memory_file_table.h"

#include <optional>
#include <windows.h>

namespace vt {

// The registered query message ("CorvaneSRunnerSvrMessage"); 0 when it cannot be registered.
UINT QueryMessageId();

// The answer to a WM_COPYDATA: a file delivery is stored in the in-memory table and answered 1, a
// record whose lengths do not fit its block is refused with 0; nothing for any other kind of data
// (it takes the default handling). A full table drops the file but still answers 1.
std::optional<LRESULT> ReceiveCopyData(LPARAM lParam, MemoryFileTable& files);

// A rectangle in the window's client coordinates, on the screen.
Rect ClientRectOnScreen(HWND window, const Rect& client);

} // namespace vt
