/*
 * Runs a packed projector as a separate process and observes it from outside, through its trace
 * file, its window handle and the screen. The constructor starts the process and looks for the
 * window; waiting for the movie, reading the trace and closing build on that. The free functions
 * need only a window handle or a rectangle, and copy what they read into plain values that do not
 * follow later changes.
 */
#include "tests/win/engine/engine_window.h"

#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "tools/screenshot/screen_capture.h"

#include <algorithm>

namespace vt::e2e {

// If no visible window of the main class turns up within kEngineTimeout, window_ stays null and
// construction still succeeds, so tests check Window() before going on.
EngineUnderTest::EngineUnderTest(const PackRequest& request,
                                 std::vector<std::pair<std::wstring, std::wstring>> env)
    : projector_(request) {
    LaunchOptions options = projector_.Options();
    for (auto& variable : env) options.environment.push_back(std::move(variable));
    process_.emplace(Process::Start(options));
    if (auto found =
            WaitForWindow(*process_, {.className = kMainWindowClass, .visibleOnly = true}, kEngineTimeout))
        window_ = found->handle;
}

EngineUnderTest::~EngineUnderTest() {
    if (process_) process_->Kill();
}

std::vector<std::string> EngineUnderTest::Trace() const {
    return ReadLines(projector_.TracePath());
}

bool EngineUnderTest::MovieDone() const {
    return WaitUntil(
        [&] {
            // The whole trace is read again on each poll, because the engine may still be adding
            // lines to it.
            const std::vector<std::string> lines = ReadLines(projector_.TracePath());
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.starts_with("fscommand\tdone"); });
        },
        kEngineTimeout);
}

// The message is posted, not sent, so a busy engine cannot block the test here; the time limit
// lies in the wait that follows.
std::optional<DWORD> EngineUnderTest::Close() {
    ::PostMessageW(window_, WM_CLOSE, 0, 0);
    return process_->WaitOrKill(kEngineTimeout);
}

std::optional<DWORD> EngineUnderTest::WaitForExit() {
    return process_->WaitOrKill(kEngineTimeout);
}

// Right and bottom edges are exclusive: a rectangle from 20 to 60 covers x = 59 but not x = 60.
bool WindowRegion::Covers(int x, int y) const {
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

RECT WindowRegion::Extent() const {
    RECT extent{0, 0, 0, 0};
    for (const RECT& r : rects) {
        // An extent without width counts as not yet set, so the zero start value never pulls the
        // union towards 0,0. {20,10,60,30} and {40,30,90,50} give {20,10,90,50}.
        if (extent.right <= extent.left) {
            extent = r;
            continue;
        }
        extent = {std::min(extent.left, r.left), std::min(extent.top, r.top), std::max(extent.right, r.right),
                  std::max(extent.bottom, r.bottom)};
    }
    return extent;
}

WindowRegion ReadWindowRegion(HWND window) {
    WindowRegion result;
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    result.type = ::GetWindowRgn(window, region);
    // The first call only asks for the byte count, since the rectangle list varies in length. An
    // empty region still has a header, with nCount 0, which leaves rects empty.
    const DWORD size = ::GetRegionData(region, 0, nullptr);
    std::vector<std::uint8_t> data(size);
    if (size && ::GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) == size) {
        const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
        const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
        result.rects.assign(rects, rects + header->rdh.nCount);
    }
    ::DeleteObject(region);
    return result;
}

std::vector<std::uint32_t> ScreenPixels(const RECT& area) {
    const png::RgbImage screen = screenshot::CaptureVirtualScreen();
    // The virtual screen can start at negative coordinates: with left at -1920, screen x -1900 is
    // image column 20.
    const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN), top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    std::vector<std::uint32_t> pixels;
    for (int y = area.top - top; y < area.bottom - top; ++y) {
        for (int x = area.left - left; x < area.right - left; ++x) {
            std::uint32_t pixel = 0;
            // Points outside the capture become 0 instead of being skipped, which keeps the row
            // length that ClientPixels::At relies on.
            if (x >= 0 && y >= 0 && static_cast<std::uint32_t>(x) < screen.width &&
                static_cast<std::uint32_t>(y) < screen.height) {
                const std::size_t at = (static_cast<std::size_t>(y) * screen.width + x) * 3;
                pixel = (std::uint32_t{screen.rgb[at]} << 16) | (std::uint32_t{screen.rgb[at + 1]} << 8) |
                        screen.rgb[at + 2];
            }
            pixels.push_back(pixel);
        }
    }
    return pixels;
}

ClientPixels ReadClientPixels(HWND window, int width, int height) {
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    ClientPixels result;
    result.screen = {origin.x, origin.y, origin.x + width, origin.y + height};
    result.pixels = ScreenPixels(result.screen);
    return result;
}

void BringToTop(HWND window, int x, int y) {
    ::SetWindowPos(window, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace vt::e2e
