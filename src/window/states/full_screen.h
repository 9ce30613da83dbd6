#pragma once

#include "base/geometry.h"
#include "player/display/display_mode.h"

#include <cstdint>
#include <optional>

namespace vt {

// The window style bits full screen takes away: the caption (with its thin border and dialog frame)
// and the sizing frame.
inline constexpr std::uint32_t kCaptionStyleBits = 0x00C00000u;
inline constexpr std::uint32_t kSizingFrameStyleBit = 0x00040000u;
inline constexpr std::uint32_t kVisibleStyleBit = 0x10000000u;

// The style of the window in full screen.
constexpr std::uint32_t FullScreenStyle(std::uint32_t style) {
    return (style & ~(kCaptionStyleBits | kSizingFrameStyleBit)) | kVisibleStyleBit;
}

enum class WindowShowState { Normal, Minimized, Maximized };

// What full screen does to the main window and the parts around it.
class FullScreenWindow {
public:
    virtual ~FullScreenWindow() = default;
    virtual Rect Bounds() = 0;
    virtual void SetBounds(const Rect& bounds) = 0;
    virtual std::uint32_t Style() = 0;
    virtual void SetStyle(std::uint32_t style) = 0;
    virtual WindowShowState ShowState() = 0;
    // Puts the window back into a show state and tells it its size again (WM_SIZE).
    virtual void RestoreShowState(WindowShowState state) = 0;
    virtual bool BorderActive() = 0;
    virtual void SetBorderActive(bool active) = 0;
    // The caption label and caption buttons: hidden in full screen; shown again only while the border
    // is active and each only when the settings show it.
    virtual void ShowCaptionItems(bool show) = 0;
    // The 40 ms window timer runs (the pointer refresh of full screen and drags need it).
    virtual void EnsureWindowTimer() = 0;
    // The player's in-place activation ends before the change and starts again after it.
    virtual void EndPlayerActivation() = 0;
    virtual void StartPlayerActivation() = 0;
    // Chooses the monitor again and gives its screen rectangle.
    virtual Rect SelectMonitorAgain() = 0;
    // Fits the player to a size, to the inside of the border, and puts the player's window in step.
    virtual void FitPlayer(Size size) = 0;
    virtual void FitPlayerToBorder() = 0;
    virtual void SynchronisePlayer() = 0;
};

// The display mode full screen asks for: FullScreenMode and the custom mode of the -1 value.
struct FullScreenModeRequest {
    std::uint32_t fullScreenMode = 0;
    DisplayMode custom;
};

// Full screen of the main window: entering saves the window's bounds, style, show state and border
// and changes the display mode when asked; leaving puts all of it back.
class FullScreen {
public:
    FullScreen(FullScreenWindow& window, DisplayModeSwitch& modes) : window_(window), modes_(modes) {}

    bool Active() const { return active_; }
    bool DisplayModeChanged() const { return modes_.DisplayModeChanged(); }

    // Enters (on) or leaves full screen; nothing when the state is already the wanted one. With
    // alwaysFullScreen the window cannot leave it. Gives the display mode set when entering changed
    // it (the caller keeps it as the custom mode's fields).
    std::optional<DisplayMode> Set(bool on, bool alwaysFullScreen, const FullScreenModeRequest& request);

    // Gives the display back (leaving, or the window going); errors are ignored.
    void ReleaseDisplay() noexcept { modes_.Leave(); }

private:
    std::optional<DisplayMode> Enter(const FullScreenModeRequest& request);
    void Leave();

    FullScreenWindow& window_;
    DisplayModeSwitch& modes_;
    bool active_ = false;
    Rect savedBounds_;
    std::uint32_t savedStyle_ = 0;
    WindowShowState savedState_ = WindowShowState::Normal;
    bool savedBorderActive_ = false;
};

} // namespace vt
