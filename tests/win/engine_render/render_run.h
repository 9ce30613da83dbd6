#pragma once

#include "tests/win/engine/engine_run.h"
#include "tools/swf/movie_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// The stage of the painting tests' movies, and where their blue rectangle lies on it, in pixels.
inline constexpr int kStageWidth = 200;
inline constexpr int kStageHeight = 100;
inline constexpr RECT kShape{40, 20, 120, 70};

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x00FF00;

// Defines a blue rectangle (in stage pixels) as shape 1 and places it.
void AddRectangle(swf::MovieWriter& movie, const RECT& r);

// A red 200 x 100 stage with one blue rectangle on it, stopped on its only frame, which sends "done".
std::vector<std::uint8_t> ShapeMovie(const RECT& shape = kShape, int version = 6);

// A borderless window that paints the movie the way chosen by the two settings.
PackRequest RenderRequest(const std::string& title, std::vector<std::uint8_t> movie, int opaquePlayer,
                          int transparentWindow);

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
    // Waits for the movie's "done".
    bool MovieDone() const;
    // Closes the window as the user would and waits for the end.
    std::optional<DWORD> Close();

private:
    Projector projector_;
    std::optional<Process> process_;
    HWND window_ = nullptr;
};

// Puts the window on top of every other at a place of the screen no other test uses.
void BringToTop(HWND window, int x, int y);

} // namespace vt::e2e
