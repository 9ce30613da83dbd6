/*
 * Finds top-level windows by exact title and turns a window's state into one line of text.
 * EnumWindows feeds CollectByTitle, which sorts matches into the two lists of a Search that
 * FindWindowsByTitle then joins. DescribeWindow formats handle, visibility and rectangle, and
 * DescribeRegion supplies the end of the line.
 */
#include "tools/screenshot/window_report.h"

#include "ui/gdi_object.h"

#include <cstdio>

namespace vt::screenshot {
namespace {

struct Search {
    const std::wstring* title;
    std::vector<HWND> visible, hidden;
};

BOOL CALLBACK CollectByTitle(HWND window, LPARAM context) {
    Search& search = *reinterpret_cast<Search*>(context);
    const int length = GetWindowTextLengthW(window);
    // A differing length rules the window out without copying its text; TRUE keeps the enumeration
    // going.
    if (length != static_cast<int>(search.title->size())) return TRUE;
    // The extra character is room for the terminator, which the resize then drops.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
    if (text == *search.title) (IsWindowVisible(window) ? search.visible : search.hidden).push_back(window);
    return TRUE;
}

std::string Format(const char* format, auto... values) {
    // Longer text is cut to 255 characters plus the terminator.
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    return line;
}

std::string DescribeRegion(HWND window) {
    // GetWindowRgn copies into an existing region, so an empty one is made first.
    ui::UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    if (!region) return "region unknown";
    const int kind = GetWindowRgn(window, region.Get());
    if (kind == ERROR) return "region none";
    if (kind == NULLREGION) return "region empty";
    RECT box{};
    GetRgnBox(region.Get(), &box);
    // The rectangle count is in the header of the region's data.
    const DWORD size = GetRegionData(region.Get(), 0, nullptr);
    // Never smaller than a header; if the data cannot be fetched, the count stays 0.
    std::vector<std::uint8_t> data(size >= sizeof(RGNDATAHEADER) ? size : sizeof(RGNDATAHEADER));
    DWORD rectangles = 0;
    if (size >= sizeof(RGNDATAHEADER) &&
        GetRegionData(region.Get(), size, reinterpret_cast<RGNDATA*>(data.data())) == size)
        rectangles = reinterpret_cast<const RGNDATA*>(data.data())->rdh.nCount;
    return Format("region %s box %ld,%ld,%ld,%ld rects %lu", kind == SIMPLEREGION ? "simple" : "complex",
                  box.left, box.top, box.right, box.bottom, static_cast<unsigned long>(rectangles));
}

} // namespace

std::vector<HWND> FindWindowsByTitle(const std::wstring& title) {
    Search search{&title, {}, {}};
    EnumWindows(CollectByTitle, reinterpret_cast<LPARAM>(&search));
    // WaitForWindows and Run test only the front window to learn whether any is visible, so hidden
    // ones must come last.
    search.visible.insert(search.visible.end(), search.hidden.begin(), search.hidden.end());
    return search.visible;
}

std::string DescribeWindow(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return Format("window 0x%lx visible %d rect %ld,%ld,%ld,%ld ",
                  static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(window)),
                  IsWindowVisible(window) ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom) +
           DescribeRegion(window);
}

} // namespace vt::screenshot
