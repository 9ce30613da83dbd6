#pragma once

// A projector watched from outside while it runs: its main window, its region and what the screen
// shows of it.

#include "tests/win/engine/engine_run.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// A running projector and its main window; killed when the test ends without closing it.
class EngineUnderTest {
public:
    explicit EngineUnderTest(const PackRequest& request,
                             std::vector<std::pair<std::wstring, std::wstring>> env = {});
    ~EngineUnderTest();
    EngineUnderTest(const EngineUnderTest&) = delete;
    EngineUnderTest& operator=(const EngineUnderTest&) = delete;

    HWND Window() const { return window_; }
    std::vector<std::string> Trace() const;
    // Waits for the movie's FSCommand "done" in the trace.
    bool MovieDone() const;
    // Closes the window as the user would and waits for the end.
    std::optional<DWORD> Close();
    // Waits for the engine to end by itself.
    std::optional<DWORD> WaitForExit();

private:
    Projector projector_;
    std::optional<Process> process_;
    HWND window_ = nullptr;
};

// The window's region as read from outside its process: the region's type and its rectangles.
struct WindowRegion {
    int type = ERROR;
    std::vector<RECT> rects;

    bool Covers(int x, int y) const;
    RECT Extent() const;
};
WindowRegion ReadWindowRegion(HWND window);

// The pixels the screen shows in a rectangle (screen coordinates), as 0xRRGGBB, row by row.
std::vector<std::uint32_t> ScreenPixels(const RECT& area);

// What the screen shows at points of a window's client area.
struct ClientPixels {
    RECT screen{};
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const {
        return pixels.at(static_cast<std::size_t>(y) * (screen.right - screen.left) + x);
    }
};
ClientPixels ReadClientPixels(HWND window, int width, int height);

// Puts the window on top of every other at a place of the screen no other test uses.
void BringToTop(HWND window, int x, int y);

} // namespace vt::e2e
