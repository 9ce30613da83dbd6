/*
 * Turns window messages, timer ticks and menu actions into calls on the full-screen, docking, drag
 * and keyboard objects, and answers their questions about the window through Win32 or the Parts
 * callbacks. A click drag starts in StartClickDrag, which captures the mouse, arms drag_ and asks
 * for the window timer. WindowTimerTick then moves the window step by step until the drag reports
 * its end, unless EndDrag cancels it first. Docking hears of both kinds of move, the system's own
 * through HandleMessage and the click drag through MouseButtonHandled.
 */
#include "window/states/window_states.h"

#include "base/flag_scope.h"
#include "commands/channel/private_messages.h"
#include "win32/rect.h"
#include "window/caption/caption_buttons.h"
#include "window/states/dock_edge.h"
#include "window/states/sizing_rules.h"
#include "window/states/window_frame_win.h"
#include "window/states/window_state_rules.h"

#include <exception>
#include <windowsx.h>

namespace vt {
namespace {

// The high bit means down; the low bit is only the toggle state. GetKeyState follows the message
// queue, so it gives the modifiers as they were for the key message being handled.
bool KeyDown(int key) {
    return (::GetKeyState(key) & 0x8000) != 0;
}

// The primary mouse button as the hardware has it now; the right one when the buttons are swapped.
bool PrimaryButtonDown() {
    const int button = ::GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (::GetAsyncKeyState(button) & 0x8000) != 0;
}

Rect WindowBoundsOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return win32::FromRECT(r);
}

// #32768 is the class name of the system's menu windows. A longer class name is cut to 15
// characters by the buffer and so cannot match.
bool IsMenuWindow(HWND window) {
    wchar_t name[16] = L"";
    return window && ::GetClassNameW(window, name, 16) > 0 && std::wstring_view(name) == L"#32768";
}

} // namespace

// The settings, commands, preferences and player are held by reference and must outlive this
// object.
WindowStates::WindowStates(HWND window, const EngineSettings& settings, CommandState& commands,
                           PreferenceStore& preferences, const PlayerSlot& player, Parts parts)
    : window_(window), settings_(settings), commands_(commands), preferences_(preferences), player_(player),
      parts_(std::move(parts)), keys_(KeyboardRulesFrom(settings)), display_(window, settings.Title()),
      shell_(window, private_message::kAppBar) {}

WindowStates::~WindowStates() {
    // Runs in the destructor's body, while the members and this class's overrides can still be
    // used. WindowGoing may have been called before, in which case its two calls run a second
    // time.
    WindowGoing();
}

void WindowStates::SetUpDocking() {
    if (dockingSetUp_) return;
    // Set before SetUp runs, so a call that comes back in meanwhile does not set docking up twice.
    dockingSetUp_ = true;
    docking_.SetUp(DockSwitchesFrom(settings_), settings_.DockSize());
}

// Full screen is reached from commands, menus, keys and messages; whatever fails on the way leaves
// the window usable.
void WindowStates::SetFullScreen(bool on) {
    try {
        FullScreenModeRequest request;
        request.fullScreenMode = static_cast<std::uint32_t>(commands_.FullScreenMode);
        request.custom = {commands_.FullScreenWidth, commands_.FullScreenHeight, commands_.FullScreenDepth};
        // A mode that comes back is stored in the commands, and the next call offers its width,
        // height and depth as the custom mode.
        if (const std::optional<DisplayMode> used = full_.Set(on, commands_.AlwaysFullScreen, request)) {
            commands_.FullScreenWidth = used->width;
            commands_.FullScreenHeight = used->height;
            commands_.FullScreenDepth = used->depth;
        }
    } catch (const std::exception&) {
    }
}

void WindowStates::WindowGoing() {
    docking_.Remove();
    full_.ReleaseDisplay();
}

// The window's own topmost state is the current one: the player-behaviour command moves the window in
// and out of the topmost band by itself.
void WindowStates::SetStayOnTop(bool on) {
    stayOnTop_ = (::GetWindowLongPtrW(window_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (on == stayOnTop_) return;
    if (::SetWindowPos(window_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE))
        stayOnTop_ = on;
}

void WindowStates::ToggleAlwaysOnTop() {
    UserPreferences& values = preferences_.Values();
    // Any stored value other than 1 counts as off and becomes 1.
    values.AlwaysOnTop = values.AlwaysOnTop == 1 ? 0 : 1;
    preferences_.SaveTogglesAndReload();
    // The value is read again after the reload, so the window follows what the store holds now and
    // not what was toggled above.
    SetStayOnTop(preferences_.Values().AlwaysOnTop == 1);
}

void WindowStates::Minimize() {
    ::ReleaseCapture();
    ::ShowWindow(window_, SW_MINIMIZE);
}

void WindowStates::Maximize() {
    ::ReleaseCapture();
    // An edge merely enabled in the settings is enough to rule out maximizing, even while the
    // window floats. Leaving full screen and restoring a maximized window are decided first and
    // stay possible.
    const bool anyDock = AnyDockingEdge(DockSwitchesFrom(settings_));
    switch (MaximizeActionFor(IsFullScreen(), ::IsZoomed(window_) != FALSE, anyDock)) {
    case MaximizeAction::LeaveFullScreen:
        SetFullScreen(false);
        break;
    // Both messages are posted, so they are handled after the current one has returned, and in
    // this order: the system command first, then the caption button's release with the same
    // command.
    case MaximizeAction::PostRestore:
        ::PostMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
        ::PostMessageW(window_, CaptionButtons::kMaximizeButtonUpMessage, SC_RESTORE, 0);
        break;
    case MaximizeAction::PostMaximize:
        ::PostMessageW(window_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ::PostMessageW(window_, CaptionButtons::kMaximizeButtonUpMessage, SC_MAXIMIZE, 0);
        break;
    case MaximizeAction::Nothing:
        break;
    }
}

void WindowStates::Restore() {
    if (IsFullScreen()) {
        SetFullScreen(false);
        return;
    }
    if (::IsIconic(window_)) {
        if (parts_.restoreApplication) parts_.restoreApplication();
        // Asked again, because the callback may be absent or may already have brought the window
        // back.
        if (::IsIconic(window_)) ::ShowWindow(window_, SW_RESTORE);
    } else
        ::SendMessageW(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    ::ShowWindow(window_, SW_SHOW);
    ::SetForegroundWindow(window_);
}

WindowStates::AppBar WindowStates::AppBarPlacement() const {
    return {docking_.EdgeInUse(), docking_.WantedEdge(), docking_.Floating()};
}

void WindowStates::RestoreAppBar(const Rect& floating, std::optional<std::int32_t> edge) {
    docking_.SetFloating(floating);
    if (edge) docking_.SetEdge(*edge);
}

void WindowStates::AppBarNotification(WPARAM code) {
    docking_.OnShellNotification(code, drag_.Armed());
}

bool WindowStates::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SIZING:
        result = OnSizing(wParam, lParam);
        return true;
    case WM_GETMINMAXINFO:
        if (!OnGetMinMaxInfo(lParam)) return false;
        result = 0;
        return true;
    case WM_SYSCOMMAND:
        return OnSystemCommand(wParam, lParam, result);
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!OnKeyDown(wParam, lParam)) return false;
        result = 0;
        return true;
    // The menu and size-move messages are only noted here; false lets them go on to their normal
    // handling.
    case WM_ENTERMENULOOP:
        menuLoop_ = true;
        return false;
    case WM_EXITMENULOOP:
        menuLoop_ = false;
        return false;
    case WM_ENTERSIZEMOVE:
        docking_.OnEnterSizeMove();
        return false;
    case WM_EXITSIZEMOVE:
        // True marks the end of the system's own move loop; MouseButtonHandled passes false for a
        // click drag.
        docking_.EndOfMove(true);
        return false;
    case WM_MOVING: {
        // A docked bar picked up takes its floating size under the pointer.
        POINT cursor{};
        ::GetCursorPos(&cursor);
        auto* rect = reinterpret_cast<RECT*>(lParam);
        const std::optional<Rect> place = docking_.OnMoving({cursor.x, cursor.y});
        if (!place || !rect) return false;
        *rect = win32::ToRECT(*place);
        // TRUE tells the system that the proposed rectangle was changed in place.
        result = TRUE;
        return true;
    }
    case WM_MOVE:
        // The player hears of the pointer where the window now puts it.
        if (IsFullScreen() && !menuLoop_ && !::GetCapture()) {
            // If the client origin moves from (100, 100) to (0, 0) under a pointer resting at
            // (500, 300), its client position goes from (400, 200) to (500, 300) though the mouse
            // sent nothing. Posting lets the move finish first.
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::ScreenToClient(window_, &cursor);
            ::PostMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
        }
        return false;
    case WM_CANCELMODE:
    // This message comes when the application gains the activation as well as when it loses it, so
    // either one cancels a drag.
    case WM_ACTIVATEAPP:
        EndDrag(true);
        return false;
    case WM_ACTIVATE:
        // The window counts as covering the screen by its bounds alone, whether or not full screen
        // is active; a changed display mode is enough too.
        if (parts_.windows9x && LOWORD(wParam) != WA_INACTIVE && settings_.BlockSystemKeys() == 1 &&
            (WindowBoundsOf(window_) == Screen() || full_.DisplayModeChanged()))
            ::PostMessageW(window_, private_message::kRestoreForeground, 0, 0);
        return false;
    case WM_NCLBUTTONDBLCLK:
        if (!OnNonClientDoubleClick(lParam)) return false;
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT WindowStates::OnSizing(WPARAM edge, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (!rect) return FALSE;
    SizingRequest request;
    request.edge = static_cast<std::uint32_t>(edge);
    request.rect = win32::FromRECT(*rect);
    request.maximum = AllMonitors();
    request.currentBounds = Bounds();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    request.cursor = {cursor.x, cursor.y};
    // Proportions are not kept once any docking edge is enabled, docked or not.
    if (settings_.KeepAspect() == 1 && !AnyDockingEdge(DockSwitchesFrom(settings_)) && parts_.movieSize) {
        const Rect player = parts_.playerBounds ? parts_.playerBounds() : Rect{};
        const Rect bounds = request.currentBounds;
        // A window of 660 x 520 around a player of 640 x 480 gives an extra of 20 x 40. Without
        // playerBounds the player counts as empty and the extra is the whole window.
        request.keepAspect = AspectRule{parts_.movieSize(),
                                        {bounds.Width() - player.Width(), bounds.Height() - player.Height()}};
    }
    if (docking_.Enabled()) {
        request.dockedEdge = docking_.DockedEdge();
        request.dockedSize = docking_.DockedSize();
    }
    *rect = win32::ToRECT(ApplySizingRules(request));
    return TRUE;
}

bool WindowStates::OnGetMinMaxInfo(LPARAM lParam) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // Without the skinned border the message is left to the default handling.
    if (!info || !BorderActive()) return false;
    std::optional<NearestMonitor> nearest;
    MONITORINFO monitor{};
    // GetMonitorInfoW fails unless the size is filled in. On failure nearest stays empty, and the
    // limits come from the stored work area.
    monitor.cbSize = sizeof monitor;
    if (HMONITOR handle = ::MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST);
        handle && ::GetMonitorInfoW(handle, &monitor))
        nearest = NearestMonitor{win32::FromRECT(monitor.rcMonitor), win32::FromRECT(monitor.rcWork)};
    const MaximizeLimits limits =
        MaximizeLimitsFor(settings_.MonitorMode(), nearest, WorkArea(), maximizing_);
    // True only during a maximize command, with a monitor found and MonitorMode other than 0.
    // SWP_NOREDRAW keeps the jump to (0, 0) from being painted.
    if (limits.moveToOrigin)
        ::SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Only the maximized position and size are replaced; the tracking sizes stay as the system
    // filled them in.
    info->ptMaxPosition = {limits.position.x, limits.position.y};
    info->ptMaxSize = {limits.size.width, limits.size.height};
    return true;
}

bool WindowStates::OnSystemCommand(WPARAM command, LPARAM lParam, LRESULT& result) {
    switch (RouteSystemCommand(command, ::IsZoomed(window_) != FALSE)) {
    case SystemCommandRoute::Ignore:
        result = 0;
        return true;
    case SystemCommandRoute::DefaultMaximizing: {
        // The size limits of the maximized window know that a maximize is under way.
        const FlagScope scope(maximizing_);
        // The default procedure is called here, not left to the caller, because it asks for
        // WM_GETMINMAXINFO before it returns and OnGetMinMaxInfo must find maximizing_ set then.
        result = ::DefWindowProcW(window_, WM_SYSCOMMAND, command, lParam);
        return true;
    }
    case SystemCommandRoute::Default:
        return false;
    }
    return false;
}

bool WindowStates::OnKeyDown(WPARAM key, LPARAM lParam) {
    // Bit 29 of lParam is the context code, set when Alt was held for a WM_SYSKEYDOWN; the key
    // state is asked as well.
    const KeyModifiers modifiers{KeyDown(VK_SHIFT), KeyDown(VK_CONTROL),
                                 (lParam & (1 << 29)) != 0 || KeyDown(VK_MENU)};
    const KeyAction action = FormKeyAction(static_cast<std::uint32_t>(key), modifiers, keys_);
    if (action == KeyAction::None) return false;
    // The player's errors inside a shortcut are ignored.
    try {
        // The slot may be empty. The player's actions then do nothing, but the key still counts as
        // handled.
        PlayerControl* player = player_.get();
        switch (action) {
        case KeyAction::Close:
        case KeyAction::CloseUnlessClosing:
            PostCloseUnlessClosing();
            break;
        case KeyAction::ToggleFullScreen:
            SetFullScreen(!IsFullScreen());
            break;
        case KeyAction::PlayOrStop:
            if (player) {
                // A player that cannot say whether it plays is taken as stopped, so the key starts
                // it.
                if (player->Playing().value_or(false))
                    player->Stop();
                else
                    player->Play();
            }
            break;
        case KeyAction::Back:
            if (player) player->Back();
            break;
        case KeyAction::Forward:
            if (player) player->Forward();
            break;
        case KeyAction::ZoomFull:
            if (player && parts_.movieFrame) {
                const Rect frame = parts_.movieFrame();
                player->SetZoomRect(frame.left, frame.top, frame.right, frame.bottom);
            }
            break;
        case KeyAction::HighQuality:
            if (player) player->SetQuality(1);
            break;
        case KeyAction::Rewind:
            if (player) player->Rewind();
            break;
        // Does nothing, yet the function returns true, so the key goes no further.
        case KeyAction::Swallow:
        case KeyAction::None:
            break;
        }
    } catch (...) {
    }
    return true;
}

bool WindowStates::OnNonClientDoubleClick(LPARAM lParam) {
    if (!BorderActive() || !parts_.borderInner) return false;
    // The message gives screen coordinates, so the border's inner top is converted to match; x
    // plays no part. With an inner top of 24 and the client area starting at screen y 100, a
    // double click at y 110 maximizes, while one at 124 is passed on.
    POINT inner{0, parts_.borderInner().top};
    ::ClientToScreen(window_, &inner);
    if (GET_Y_LPARAM(lParam) >= inner.y) return false;
    Maximize();
    return true;
}

void WindowStates::PostCloseUnlessClosing() {
    if (!Closing()) ::PostMessageW(window_, WM_CLOSE, 0, 0);
}

void WindowStates::MouseButtonHandled(UINT message, LPARAM lParam, bool mouseWasCaptured) {
    if (message == WM_LBUTTONDOWN) {
        StartClickDrag(mouseWasCaptured, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    } else if (message == WM_LBUTTONUP) {
        // Taken before ReleaseCapture, which sends WM_CAPTURECHANGED to the window losing the
        // mouse before it returns.
        const bool armed = drag_.Armed();
        ::ReleaseCapture();
        // An ordinary click, with no drag armed, does not reach docking. The drag itself is not
        // ended here: WindowTimerTick reports the button's state to it.
        if (armed && docking_.Enabled()) docking_.EndOfMove(false);
    }
}

void WindowStates::StartClickDrag(bool mouseWasCaptured, std::optional<Point> press) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    DragStartConditions c;
    c.clickToMove = commands_.ClickToMove;
    c.fullScreen = IsFullScreen();
    c.maximized = ::IsZoomed(window_) != FALSE;
    c.dragWhenMaximized = settings_.DragWhenMaximized() != 0;
    c.dragWhileCaptured = settings_.DragWhileCaptured() != 0;
    c.mouseCaptured = mouseWasCaptured;
    POINT client = cursor;
    ::ScreenToClient(window_, &client);
    // The press decides which control was hit, since the pointer may have moved on by now. The
    // drag is still armed with the pointer's current screen position.
    if (press) client = {press->x, press->y};
    // The window itself comes back when no child lies at the point, hence the comparison with
    // window_ below. Disabled and hidden children are looked through and do not stop a drag.
    const HWND under = ::ChildWindowFromPointEx(window_, client, CWP_SKIPDISABLED | CWP_SKIPINVISIBLE);
    c.overOwnControl =
        (under && under != window_) || (parts_.controlAt && parts_.controlAt({client.x, client.y}));
    CURSORINFO shown{};
    shown.cbSize = sizeof shown;
    if (::GetCursorInfo(&shown)) {
        // System cursors are shared, so loading the arrow again gives the same handle and
        // comparing handles is enough.
        c.arrowCursor =
            shown.hCursor && shown.hCursor == ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        const HCURSOR custom = parts_.customCursor ? parts_.customCursor() : nullptr;
        c.customCursor = custom && shown.hCursor == custom;
    }
    c.dragArmed = drag_.Armed();
    if (!StartsClickDrag(c)) return;
    ::SetCapture(window_);
    drag_.Arm({cursor.x, cursor.y});
    // The window is moved from WindowTimerTick and not from mouse messages, so an armed drag needs
    // this timer running.
    EnsureWindowTimer();
}

void WindowStates::FullScreenPointerTick() {
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return;
    const bool moved = cursor.x != lastCursor_.x || cursor.y != lastCursor_.y;
    // Stored before the checks below, so movement made outside full screen or over a menu is not
    // taken for new movement at a later tick.
    lastCursor_ = cursor;
    if (!IsFullScreen() || !moved || Closing() || IsMenuWindow(::WindowFromPoint(cursor))) return;
    POINT client = cursor;
    ::ScreenToClient(window_, &client);
    // The player already has this position, so the message would tell it nothing. An empty answer
    // never equals a point, and the message is then sent.
    if (parts_.playerPointer && parts_.playerPointer() == Point{client.x, client.y}) return;
    ::SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
}

void WindowStates::WindowTimerTick() {
    if (!drag_.Armed() || Closing() || ::IsIconic(window_)) return;
    DragTick tick;
    tick.buttonDown = PrimaryButtonDown();
    POINT cursor{};
    ::GetCursorPos(&cursor);
    tick.cursor = {cursor.x, cursor.y};
    tick.window = Bounds();
    // Given only while docked, so that the drag can hand back the floating rectangle in
    // takeFloating.
    if (docking_.DockedEdge()) tick.dockedFloating = docking_.Floating();
    const DragStep step = drag_.Tick(tick);
    // An ended drag applies nothing more from this step. Cancelling is not needed, so the end is
    // announced directly.
    if (step.ended) {
        EndDrag(false);
        return;
    }
    // The floating size is taken before the move below, which changes only the position.
    if (step.takeFloating) SetBounds(*step.takeFloating);
    // dragTick hears of the displacement before the window moves, dragMoved after it has moved.
    if (step.moving && parts_.dragTick) parts_.dragTick(step.lastStep);
    if (step.moveTo) {
        if (!parts_.moveWithFrame || !parts_.moveWithFrame(*step.moveTo))
            ::SetWindowPos(window_, nullptr, step.moveTo->x, step.moveTo->y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (parts_.dragMoved) parts_.dragMoved();
    }
}

// The end of a drag is announced to the movie. A drag cancelled while it moved the window (the mouse
// lost, the application switched) is announced too, so the movie does not wait for a release that
// will never reach the drag.
void WindowStates::EndDrag(bool cancel) {
    if (cancel) {
        // Asked before Cancel, so the answer is about the drag being stopped. One that was armed
        // but had not moved the window ends without an announcement.
        const bool moving = drag_.Moving();
        drag_.Cancel();
        if (!moving) return;
    }
    if (parts_.dragEnded) parts_.dragEnded();
}

void WindowStates::PositionChanging(WINDOWPOS& position) const {
    // Staying on top wins: with both choices at 1 the stacking order may change.
    if (commands_.AlwaysAtBottom == 1 && preferences_.Values().AlwaysOnTop != 1)
        position.flags |= SWP_NOZORDER;
}

Rect WindowStates::Bounds() {
    return WindowBoundsOf(window_);
}

void WindowStates::SetBounds(const Rect& r) {
    ::SetWindowPos(window_, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::uint32_t WindowStates::Style() {
    return WindowStyle(window_);
}

void WindowStates::SetStyle(std::uint32_t style) {
    SetWindowStyle(window_, style);
}

WindowShowState WindowStates::ShowState() {
    return ShowStateOf(window_);
}

void WindowStates::RestoreShowState(WindowShowState state) {
    // The qualification picks the free function; without it this method would call itself.
    vt::RestoreShowState(window_, state);
}

bool WindowStates::BorderActive() {
    return parts_.borderActive && parts_.borderActive();
}

void WindowStates::SetBorderActive(bool active) {
    if (parts_.setBorderActive) parts_.setBorderActive(active);
}

void WindowStates::ShowCaptionItems(bool show) {
    if (parts_.showCaptionItems) parts_.showCaptionItems(show);
}

void WindowStates::EnsureWindowTimer() {
    if (parts_.ensureWindowTimer) parts_.ensureWindowTimer();
}

void WindowStates::EndPlayerActivation() {
    if (parts_.playerActivation) parts_.playerActivation(false);
}

void WindowStates::StartPlayerActivation() {
    if (parts_.playerActivation) parts_.playerActivation(true);
}

Rect WindowStates::SelectMonitorAgain() {
    // The fallback gives the current screen rectangle without choosing a monitor.
    return parts_.selectMonitorAgain ? parts_.selectMonitorAgain() : Screen();
}

void WindowStates::FitPlayer(Size size) {
    if (parts_.fitPlayer) parts_.fitPlayer(size);
}

void WindowStates::FitPlayerToBorder() {
    if (parts_.fitPlayerToBorder) parts_.fitPlayerToBorder();
}

void WindowStates::SynchronisePlayer() {
    if (parts_.synchronisePlayer) parts_.synchronisePlayer();
}

Rect WindowStates::WorkArea() {
    if (parts_.workArea) return parts_.workArea();
    // Without a callback this is the work area of the primary monitor; it stays empty if the
    // system call fails.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return win32::FromRECT(work);
}

Rect WindowStates::Screen() {
    if (parts_.screenRect) return parts_.screenRect();
    // These metrics describe the primary monitor, whose top-left corner is the origin of screen
    // coordinates.
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

Size WindowStates::AllMonitors() {
    // Two monitors of 1920 x 1080 side by side give 3840 x 1080. Only the size is returned: the
    // origin of this area can be negative when a monitor lies left of or above the primary one.
    return {::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

bool WindowStates::ShellInUse() {
    // The shell is left out only when the window is to stay on top and AppBarWhenOnTop is 0.
    return preferences_.Values().AlwaysOnTop != 1 || settings_.AppBarWhenOnTop() != 0;
}

bool WindowStates::Destroying() {
    return parts_.destroying && parts_.destroying();
}

void WindowStates::AnnounceEdge(std::int32_t edge, const std::function<void()>& change) {
    // With a callback, running the change is left to it, so it must call the function it is given
    // or the edge does not change.
    if (parts_.dockChange)
        parts_.dockChange(edge, change);
    else
        change();
}

} // namespace vt
