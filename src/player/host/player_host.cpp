/*
 * Runs a player control inside the main window, first with a window of its own and later
 * windowless. HostInWindow hands the control its site, activates it and puts FilterProcedure in
 * front of its window; SwitchToWindowless undoes that, and the next SizePlayer or Reactivate
 * activates the control again. From then on input comes through ForwardInput, which lets
 * RoutePlayerInput decide and then carries the decision out. The site's bounds are set before each
 * activation, and the filter comes off before the control is deactivated in place.
 */
#include "player/host/player_host.h"

#include "base/bytes.h"
#include "player/host/memory_read_stream.h"
#include "player/host/player_placement.h"
#include "swf/movie_header.h"
#include "ui/forged_messages.h"
#include "win32/rect.h"

#include <cstring>
#include <windowsx.h>

namespace vt {

namespace {

constexpr std::uint32_t kMovieStreamMagic = 0x55665566;
constexpr wchar_t kHostProperty[] = L"Vantrope.PlayerHost";
constexpr UINT kIgnoredMessage = WM_USER + 2;
constexpr UINT_PTR kFrameTimerId = 1;

struct TimerWindowSearch {
    HWND mainWindow;
    HWND found = nullptr;
};

// Returning FALSE ends the enumeration, so the first match wins. A failed class-name query gives
// length 0 and is passed over like a short name.
BOOL CALLBACK FindTimerWindow(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<TimerWindowSearch*>(param);
    if (window == search.mainWindow) return TRUE;
    wchar_t name[1025] = {};
    const int length = ::GetClassNameW(window, name, 1025);
    if (length >= 4 && std::wcsncmp(name, L"ATL:", 4) == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

bool CreatePlayer(std::unique_ptr<PlayerControl>& control, std::uint8_t movieVersion) {
    try {
        control = PlayerControl::Create();
    } catch (...) {
        control.reset();
    }
    if (!control) return false;
    // The high word alone counts: 0x000A0000 gives 10, which accepts a version 10 movie and
    // refuses a version 11 one.
    return (control->FlashVersion() >> 16) >= movieVersion;
}

bool LoadMovieFromMemory(PlayerControl& control, std::vector<std::uint8_t>& movieStream) {
    // Runs on each way out, after the stream is released, because locals are destroyed in reverse
    // order. The swap gives the memory back, where clear() would keep the capacity.
    struct FreeBuffer {
        std::vector<std::uint8_t>& buffer;
        ~FreeBuffer() { std::vector<std::uint8_t>().swap(buffer); }
    } freeBuffer{movieStream};
    // The lower bound is tested first, since size() - 8 would wrap around for a shorter buffer;
    // the upper one keeps the length within 32 bits. A 1008-byte buffer stores 1000 at offset 4.
    if (movieStream.size() < 8 || movieStream.size() - 8 > 0xFFFFFFFFu) return false;
    StoreU32(movieStream, 0, kMovieStreamMagic);
    StoreU32(movieStream, 4, static_cast<std::uint32_t>(movieStream.size() - 8));
    auto persist = ComPtr<IUnknown>(control.Unknown()).As<IPersistStreamInit>(IID_IPersistStreamInit);
    if (!persist) return false;
    auto stream = MemoryReadStream::Create(movieStream);
    HRESULT hr = E_FAIL;
    try {
        hr = persist->Load(stream.Get());
    } catch (...) {
        hr = E_FAIL;
    }
    // The control may keep the stream; it reads nothing once the buffer is gone.
    stream->Invalidate();
    return SUCCEEDED(hr);
}

HWND AdjustFrameTimer(HWND mainWindow, float frameRate, bool windowless, bool& adjusted) {
    if (adjusted) return nullptr;
    TimerWindowSearch search{mainWindow};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindTimerWindow, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return nullptr;
    adjusted = true;
    if (windowless) {
        // A timer set with an id the window already uses replaces the old one, and without a
        // callback the ticks arrive as WM_TIMER.
        if (const auto interval = FrameTimerInterval(frameRate))
            ::SetTimer(search.found, kFrameTimerId, *interval, nullptr);
    }
    return search.found;
}

bool& AtlTimerAdjusted() {
    static bool adjusted = false;
    return adjusted;
}

PlayerHost::PlayerHost(HWND window, PlayerControl& control, const Options& options, Callbacks callbacks)
    : window_(window), control_(control), options_(options), callbacks_(std::move(callbacks)),
      site_(PlayerSite::Create(window)) {
    site_->SetObject(control_.Unknown());
    // The handler captures this, so it must not run once the host is gone.
    site_->SetFocusHandler([this] {
        if (callbacks_.focusRequest)
            callbacks_.focusRequest();
        else if (::GetForegroundWindow() == window_ && ::GetFocus() != window_)
            ::SetFocus(window_);
    });
}

// The order matters: the filter goes first, while the control's window still exists, so that
// messages sent during deactivation no longer reach this host. The control is deactivated while it
// still has its client site, and the site is detached last.
PlayerHost::~PlayerHost() {
    RemoveFilter();
    if (IOleObject* object = control_.OleObject()) {
        if (auto inPlace = ComPtr<IOleObject>(object).As<IOleInPlaceObject>(IID_IOleInPlaceObject))
            inPlace->InPlaceDeactivate();
        object->SetClientSite(nullptr);
    }
    site_->Detach();
}

bool PlayerHost::HostInWindow(const RECT& bounds) {
    IOleObject* object = control_.OleObject();
    if (!object) return false;
    // An OLE control asks its site for its place while it is being activated, so the bounds must
    // be there before DoVerb.
    site_->SetBounds(bounds);
    if (FAILED(object->SetClientSite(site_.Get()))) return false;
    RECT position = bounds;
    if (FAILED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, window_, &position)))
        return false;
    // The filter goes in front of the control's own window.
    HWND own = nullptr;
    if (auto inPlace = ComPtr<IOleObject>(object).As<IOleInPlaceObject>(IID_IOleInPlaceObject))
        inPlace->GetWindow(&own);
    // The property must be in place before the procedure is swapped, because FilterProcedure finds
    // the host through it. If there is no window or the property cannot be set, the control stays
    // active without a filter and the result is still true.
    if (own && ::SetPropW(own, kHostProperty, this)) {
        controlWindow_ = own;
        savedProcedure_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(own, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlayerHost::FilterProcedure)));
    }
    return true;
}

// Can be called repeatedly: a null controlWindow_ means there is nothing to undo. The IsWindow
// test covers a control window that has already been destroyed.
void PlayerHost::RemoveFilter() {
    if (!controlWindow_) return;
    if (::IsWindow(controlWindow_)) {
        if (savedProcedure_)
            ::SetWindowLongPtrW(controlWindow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(savedProcedure_));
        ::RemovePropW(controlWindow_, kHostProperty);
    }
    controlWindow_ = nullptr;
    savedProcedure_ = nullptr;
}

void PlayerHost::SwitchToWindowless() {
    RemoveFilter();
    if (IOleObject* object = control_.OleObject()) {
        if (auto inPlace = ComPtr<IOleObject>(object).As<IOleInPlaceObject>(IID_IOleInPlaceObject))
            inPlace->InPlaceDeactivate();
    }
    // Set after the deactivation, so the flag applies to the next activation and not to the one
    // being ended.
    site_->SetWindowless(true);
}

Rect PlayerHost::Bounds() const {
    return win32::FromRECT(site_->Bounds());
}

Rect PlayerHost::ContentArea() const {
    if (callbacks_.contentArea) return callbacks_.contentArea();
    RECT client{};
    ::GetClientRect(window_, &client);
    return win32::FromRECT(client);
}

// The result is that of the activation verb alone; a control without IOleInPlaceObject skips the
// first two steps and is still activated.
bool PlayerHost::Reactivate(const RECT& bounds) {
    IOleObject* object = control_.OleObject();
    if (!object) return false;
    site_->SetBounds(bounds);
    if (auto inPlace = ComPtr<IOleObject>(object).As<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
        inPlace->UIDeactivate();
        // An object already active takes its new place here; one that is not yet ignores it.
        RECT position = bounds;
        inPlace->SetObjectRects(&position, &position);
    }
    RECT position = bounds;
    return SUCCEEDED(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_.Get(), 0, window_, &position));
}

void PlayerHost::Deactivate() {
    IOleObject* object = control_.OleObject();
    if (!object) return;
    if (auto inPlace = ComPtr<IOleObject>(object).As<IOleInPlaceObject>(IID_IOleInPlaceObject))
        inPlace->UIDeactivate();
}

void PlayerHost::SizePlayer(std::int32_t width, std::int32_t height, bool force) {
    SizePlayerRequest request;
    request.requested = {width, height};
    request.force = force;
    request.sizeLocked = sizeLocked_;
    request.keepAspect = options_.keepAspect;
    request.movie = options_.movie;
    request.current = PlayerSize();
    request.contentArea = ContentArea();
    // lastAsked_ is updated by this call. It starts at -1 by -1, so a first ordinary request
    // counts as new and is applied even if the size already fits.
    const SizePlayerPlan plan = PlanSizePlayer(request, lastAsked_);
    if (!plan.apply) return;
    // Captures plan by reference, so sizeNotification has to run it before returning and must not
    // keep it.
    const auto resize = [&] {
        Reactivate(win32::ToRECT(plan.bounds));
        ::InvalidateRect(window_, nullptr, FALSE);
    };
    if (callbacks_.sizeNotification)
        callbacks_.sizeNotification(plan.twips, resize);
    else
        resize();
}

std::optional<LRESULT> PlayerHost::ForwardInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Windowless() || !control_.Windowless()) return std::nullopt;
    std::optional<Point> pointer;
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSEWHEEL) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The wheel message carries screen coordinates, unlike the other mouse messages, and
        // inputConditions expects client ones.
        if (message == WM_MOUSEWHEEL) ::ScreenToClient(window_, &p);
        pointer = Point{p.x, p.y};
    }
    PlayerInputConditions conditions;
    if (callbacks_.inputConditions) conditions = callbacks_.inputConditions(pointer);
    // Filled in after the callback, so it replaces whatever the callback put there.
    conditions.windowHasCapture = ::GetCapture() == window_;
    const PlayerInputDecision decision = RoutePlayerInput(message, static_cast<std::uintptr_t>(wParam),
                                                          static_cast<std::intptr_t>(lParam), conditions);

    // These effects come before the route is looked at, so they also happen for messages the
    // player never gets. Tab pressed with messageOption set still reports keyChanged(9, true) and
    // then goes to the window's own handling.
    if (decision.pointer) lastPointer_ = *decision.pointer;
    if (decision.keyDown && callbacks_.keyChanged) callbacks_.keyChanged(*decision.keyDown, true);
    if (decision.keyUp && callbacks_.keyChanged) callbacks_.keyChanged(*decision.keyUp, false);
    if (decision.setMenu) control_.SetMenu(true);
    if (decision.postActivated) ::PostMessageW(window_, kActivatedMessage, 0, 0);

    switch (decision.route) {
    case PlayerInputRoute::BaseProcedure:
        return std::nullopt;
    case PlayerInputRoute::Answer:
        return static_cast<LRESULT>(decision.answer);
    case PlayerInputRoute::Player:
        break;
    }
    LRESULT result = 0;
    const HRESULT hr = control_.OnWindowMessage(decision.message, static_cast<WPARAM>(decision.wParam),
                                                static_cast<LPARAM>(decision.lParam), &result);
    if (hr == S_FALSE || FAILED(hr)) {
        // An unchanged message can go back to the caller, which still has it. A rewritten one must
        // be finished here, as the caller knows only the original: Ctrl+V came in as character
        // 0x16 and goes on as command 0xE125.
        if (decision.message == message) return std::nullopt;
        // A character that became a command goes on as that command.
        const auto w = static_cast<WPARAM>(decision.wParam);
        const auto l = static_cast<LPARAM>(decision.lParam);
        if (callbacks_.baseProcedure) return callbacks_.baseProcedure(decision.message, w, l);
        return ::DefWindowProcW(window_, decision.message, w, l);
    }
    // TRUE in answer to WM_SETCURSOR stops further processing, so the player's cursor stays.
    if (decision.answerTrueWhenHandled) return TRUE;
    return result;
}

void PlayerHost::OnInvalidateMessage() {
    ::PostMessageW(window_, kIgnoredMessage, 0, 0);
    // Tried again with each such message until a timer window has been found.
    AdjustFrameTimer(window_, options_.frameRate, ActiveWindowless(), AtlTimerAdjusted());
}

LRESULT CALLBACK PlayerHost::FilterProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (ui::IsForgedLifetimeMessage(window, message)) return 0;
    auto* self = static_cast<PlayerHost*>(::GetPropW(window, kHostProperty));
    if (!self || !self->savedProcedure_) return ::DefWindowProcW(window, message, wParam, lParam);
    // An exception must not pass through the system code that called this procedure, so it ends
    // here with answer 0.
    try {
        return self->Filter(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT PlayerHost::Filter(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool keyboard = !callbacks_.keyboardInteraction || callbacks_.keyboardInteraction();
    // Copied up front because handling the message can lead to RemoveFilter, which clears both
    // members. The capture is read now for a similar reason: the control may take the mouse during
    // the click.
    const WNDPROC saved = savedProcedure_;
    HWND own = controlWindow_;
    const bool mouseWasCaptured = ::GetCapture() != nullptr;
    LRESULT result = 0;
    switch (RoutePlayerWrapperMessage(message, options_.opaquePlayer, keyboard)) {
    case PlayerWrapperRoute::Saved:
        result = ::CallWindowProcW(saved, own, message, wParam, lParam);
        break;
    case PlayerWrapperRoute::AnswerZero:
    case PlayerWrapperRoute::Nothing: {
        // Beginning and ending the paint validates the update region; without that the system
        // would keep sending WM_PAINT.
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            ::BeginPaint(own, &paint);
            ::EndPaint(own, &paint);
        }
        result = 0;
        break;
    }
    case PlayerWrapperRoute::AnswerOne:
        result = 1;
        break;
    case PlayerWrapperRoute::SystemDefault:
        result = ::DefWindowProcW(own, message, wParam, lParam);
        break;
    }
    // The last message a window gets. The control's procedure has seen it by now, so the filter
    // can go, and nothing below may run for a destroyed window.
    if (message == WM_NCDESTROY) {
        RemoveFilter();
        return result;
    }
    if (message == WM_LBUTTONDOWN && callbacks_.leftButtonDown) callbacks_.leftButtonDown(mouseWasCaptured);
    if (message == WM_LBUTTONUP) ::ReleaseCapture();
    return result;
}

} // namespace vt
