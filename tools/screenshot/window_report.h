#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace vt::screenshot {

// Top-level windows whose title is exactly title, visible ones first.
std::vector<HWND> FindWindowsByTitle(const std::wstring& title);

// One line about a window for a log: handle, visibility, screen rectangle, and its window region
// (none, or empty / simple / complex with its bounding box and number of rectangles).
std::string DescribeWindow(HWND window);

} // namespace vt::screenshot
