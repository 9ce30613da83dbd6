#pragma once

#include "base/com_ptr.h"
#include "base/geometry.h"
#include "player/host/player_input_route.h"
#include "player/host/player_site.h"
#include "player/player_control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <windows.h>

namespace vt {

// Creates the player into `control` (creation errors are swallowed and leave it empty) and tells
// whether it may be used: a control exists and its major version (high word of FlashVersion) is at
// least the movie's SWF version. A control too old for the movie is left in `control` for the
// caller to free.
bool CreatePlayer(std::unique_ptr<PlayerControl>& control, std::uint8_t movieVersion);

// Hands the movie buffer (8 reserved bytes, then the SWF) to the control: the reserved bytes become
// 0x55665566 and the SWF's length, and the control reads the buffer in place through a stream that
// holds no copy. The buffer is freed whatever happens; true when the control took the movie.
bool LoadMovieFromMemory(PlayerControl& control, std::vector<std::uint8_t>& movieStream);

// Sets the frame timer of the player's hidden timer window once: the first top-level window of this
// thread, other than `mainWindow`, whose class name begins with "ATL:", gets timer 1 at
// Trunc(1000 / frameRate) ms, when the player runs windowless. `adjusted` is set once such a window
// was found (whether or not the timer was touched); nothing is done while it is set. Returns the
// window found, if any.
HWND AdjustFrameTimer(HWND mainWindow, float frameRate, bool windowless, bool& adjusted);

// The process-wide "frame timer already adjusted" flag.
bool& AtlTimerAdjusted();

// Hosts one player control in the main window: the engine's own container site, in-place activation
// (with a window of its own at first, windowless after SwitchToWindowless), its size and place, the
// filter in front of its own window and the forwarding of the main window's input to it while it is
// windowless. The control is owned by the caller and must outlive the host.
class PlayerHost {
public:
    struct Options {
        bool opaquePlayer = false;
        bool keepAspect = false;
        Size movie; // the movie frame in pixels (for KeepAspect)
        float frameRate = 12.0f;
    };

    // Queries of the main window, asked for as the messages arrive.
    struct Callbacks {
        // The content area (inside the border) in client coordinates; the client rectangle when unset.
        std::function<Rect()> contentArea;
        // The movie is told of a new size in twips (width and height notifications) around the
        // resize, which the callback runs; unset, the player is just resized.
        std::function<void(Size twips, const std::function<void()>& resize)> sizeNotification;
        // The conditions of one input message; `pointer` is the message's client position, if any.
        std::function<PlayerInputConditions(std::optional<Point> pointer)> inputConditions;
        // A key went down or up (the keys-seen-down set).
        std::function<void(unsigned key, bool down)> keyChanged;
        // The keyboard-interaction preference, for the filter of the control's own window.
        std::function<bool()> keyboardInteraction;
        // A left click reached the control's own window (dragging the window); whether a window held
        // the mouse when the click came, before the control took it.
        std::function<void(bool mouseWasCaptured)> leftButtonDown;
        // The player asks for the focus; unset, the window takes the focus when it is active.
        std::function<void()> focusRequest;
        // The window's own handling of a message the player left alone after it was rewritten (an
        // edit character that became a command); DefWindowProc when unset.
        std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)> baseProcedure;
    };

    PlayerHost(HWND window, PlayerControl& control, const Options& options, Callbacks callbacks);
    PlayerHost(const PlayerHost&) = delete;
    PlayerHost& operator=(const PlayerHost&) = delete;
    // Deactivates the control, takes the filter away and cuts the site loose.
    ~PlayerHost();

    // Gives the control the site and activates it in place in the window at `bounds` (client
    // coordinates); the control makes a window of its own, and the filter is put in front of it.
    bool HostInWindow(const RECT& bounds);
    // Destroys the control's window (closing the running object) and sets the windowless flag: the
    // next activation, by SizePlayer, makes it windowless.
    void SwitchToWindowless();
    bool Windowless() const { return site_ && site_->Windowless(); }
    // Whether the control is active windowless now.
    bool ActiveWindowless() const { return site_ && site_->ActiveWindowless(); }

    // Sizes and centres the control in the content area (see PlanSizePlayer), telling the movie the
    // new size, and activates it again with its new bounds.
    void SizePlayer(std::int32_t width, std::int32_t height, bool force);
    void SetSizeLocked(bool locked) { sizeLocked_ = locked; }
    bool SizeLocked() const { return sizeLocked_; }
    void SetKeepAspect(bool on) { options_.keepAspect = on; }
    void SetMovieSize(Size movie) { options_.movie = movie; }

    // UI-deactivates the control and UI-activates it again at bounds.
    bool Reactivate(const RECT& bounds);
    // UI-deactivates the control (until the next Reactivate or SizePlayer).
    void Deactivate();

    // The control's rectangle in the window's client coordinates, and its size.
    Rect Bounds() const;
    Size PlayerSize() const { return {Bounds().Width(), Bounds().Height()}; }

    // The main window procedure's input forwarding: the result for a message the host answered, or
    // nothing when the window's own handling should take it. Does nothing until windowless.
    std::optional<LRESULT> ForwardInput(UINT message, WPARAM wParam, LPARAM lParam);
    Point LastPointer() const { return lastPointer_; }

    // The handler of PlayerSite::kInvalidateMessage: posts WM_USER+2 and adjusts the frame timer once.
    void OnInvalidateMessage();

    PlayerControl& Control() { return control_; }
    PlayerSite& Site() { return *site_; }
    HWND ControlWindow() const { return controlWindow_; }

private:
    static LRESULT CALLBACK FilterProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Filter(UINT message, WPARAM wParam, LPARAM lParam);
    void RemoveFilter();
    Rect ContentArea() const;

    HWND window_;
    PlayerControl& control_;
    Options options_;
    Callbacks callbacks_;
    ComPtr<PlayerSite> site_;
    HWND controlWindow_ = nullptr;
    WNDPROC savedProcedure_ = nullptr;
    bool sizeLocked_ = false;
    Size lastAsked_{-1, -1};
    Point lastPointer_;
};

} // namespace vt
