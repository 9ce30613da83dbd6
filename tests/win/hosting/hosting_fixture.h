#pragma once

#include "player/host/player_host.h"
#include "player/player_control.h"
#include "player/render/player_renderer.h"
#include "tests/win/player/player_test_support.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace vt::test {

// A top-level popup window whose procedure works as the engine's main window does for the player:
// paints through the renderer, handles the invalidation and move messages and forwards input to the
// host.
class TestMainWindow {
public:
    TestMainWindow(int x, int y, int width, int height, DWORD exStyle);
    TestMainWindow(const TestMainWindow&) = delete;
    TestMainWindow& operator=(const TestMainWindow&) = delete;
    ~TestMainWindow();

    HWND Get() const { return window_; }

    PlayerHost* host = nullptr;
    PlayerRenderer* renderer = nullptr;
    RenderFrameState frameState;
    int paints = 0;
    int invalidateMessages = 0;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
};

// A player hosted windowless in a TestMainWindow through the engine's container.
struct HostedMovie {
    std::unique_ptr<PlayerControl> control;
    std::unique_ptr<PlayerHost> host;
    std::unique_ptr<PlayerRenderer> renderer;
    std::vector<Size> notifiedTwips;
    // The player's bounds when each size was told and once the resize it announced was done.
    std::vector<std::pair<Rect, Rect>> resizedAround;
    TestMainWindow* window = nullptr;

    // Creates, hosts, loads and switches the player to windowless; false when a step failed.
    bool Start(TestMainWindow& window, std::vector<std::uint8_t> swf, RenderWay way, bool opaque,
               PlayerHost::Options options = {}, PlayerHost::Callbacks callbacks = {});
    ~HostedMovie();
};

} // namespace vt::test
