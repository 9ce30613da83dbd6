// The control's OLE embedding: site, in-place activation (windowless or with a window of its own),
// drawing and input.
#include "standin/player/context_menu.h"
#include "standin/player/dc_renderer.h"
#include "standin/player/module_state.h"
#include "standin/player/player_guids.h"
#include "standin/player/player_object.h"
#include "standin/player/trace_log.h"

#include <algorithm>
#include <string>
#include <windowsx.h>

namespace standin {

namespace {

constexpr wchar_t kUserType[] = L"Shockwave Flash stand-in player";

// A class that is already registered counts as success, so a second control in the same module
// does not fail on a duplicate. The error of a failed registration stays in GetLastError for
// CreateOwnWindow.
bool RegisterWindowClass(WNDPROC procedure) {
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(ModuleInstance(), kPlayerWindowClassName, &existing)) return true;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = ModuleInstance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kPlayerWindowClassName;
    return RegisterClassExW(&wc) != 0;
}

bool SameTextNoCase(const std::wstring& a, const wchar_t* b) {
    return lstrcmpiW(a.c_str(), b) == 0;
}

} // namespace

// IOleObject

STDMETHODIMP PlayerObject::SetClientSite(IOleClientSite* site) {
    return Guarded([&]() -> HRESULT {
        // Taking the site away ends in-place activation first. InPlaceDeactivate works through
        // inPlaceSite_, a separate reference, so the host hears of the deactivation before
        // clientSite_ goes.
        if (!site && inPlaceActive_) InPlaceDeactivate();
        clientSite_ = vt::ComPtr<IOleClientSite>(site);
        return S_OK;
    });
}

STDMETHODIMP PlayerObject::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = clientSite_.Get();
    if (*site) (*site)->AddRef();
    return S_OK;
}

STDMETHODIMP PlayerObject::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

STDMETHODIMP PlayerObject::Close(DWORD) {
    return Guarded([&]() -> HRESULT {
        // Deactivation and the close notice call out to the host, which may drop its references;
        // this one keeps the object alive until the lambda returns.
        vt::ComPtr<PlayerObject> keep(this);
        InPlaceDeactivate();
        if (oleAdvise_) oleAdvise_->SendOnClose();
        return S_OK;
    });
}

STDMETHODIMP PlayerObject::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::GetClipboardData(DWORD, IDataObject** data) {
    if (data) *data = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND, LPCRECT position) {
    return Guarded([&]() -> HRESULT {
        vt::ComPtr<PlayerObject> keep(this);
        if (site && !clientSite_) clientSite_ = vt::ComPtr<IOleClientSite>(site);
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
            return Activate(position, true);
        case OLEIVERB_INPLACEACTIVATE:
            return Activate(position, false);
        case OLEIVERB_HIDE:
            // Hiding gives up the UI but stays in-place active, so a later show verb takes the
            // already-active path in Activate and shows the same window again.
            UIDeactivate();
            if (window_) ShowWindow(window_, SW_HIDE);
            return S_OK;
        default:
            // Positive numbers are object-specific verbs, of which there are none, and
            // OLEOBJ_S_INVALIDVERB is a success code. Negative ones are predefined verbs not
            // listed above, such as OLEIVERB_OPEN (-2), and fail.
            return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
        }
    });
}

STDMETHODIMP PlayerObject::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs) *verbs = nullptr;
    return OLE_S_USEREG;
}

STDMETHODIMP PlayerObject::Update() {
    return S_OK;
}
STDMETHODIMP PlayerObject::IsUpToDate() {
    return S_OK;
}

STDMETHODIMP PlayerObject::GetUserClassID(CLSID* clsid) {
    return GetClassID(clsid);
}

STDMETHODIMP PlayerObject::GetUserType(DWORD, LPOLESTR* type) {
    if (!type) return E_POINTER;
    // sizeof counts the terminator: 31 characters plus the null are 32 elements, 64 bytes, and the
    // copy below moves the same 32. The block comes from CoTaskMemAlloc because the caller frees
    // it with CoTaskMemFree.
    const std::size_t bytes = sizeof kUserType;
    *type = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*type) return E_OUTOFMEMORY;
    std::copy_n(kUserType, std::size(kUserType), *type);
    return S_OK;
}

STDMETHODIMP PlayerObject::SetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    extent_ = *size;
    return S_OK;
}

STDMETHODIMP PlayerObject::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP PlayerObject::Advise(IAdviseSink* sink, DWORD* connection) {
    return Guarded([&]() -> HRESULT {
        // The holder is made on the first Advise. Until then Unadvise answers OLE_E_NOCONNECTION,
        // EnumAdvise gives a null enumerator with S_OK, and Close has nobody to notify.
        if (!oleAdvise_) {
            const HRESULT hr = CreateOleAdviseHolder(oleAdvise_.Put());
            if (FAILED(hr)) return hr;
        }
        return oleAdvise_->Advise(sink, connection);
    });
}

STDMETHODIMP PlayerObject::Unadvise(DWORD connection) {
    return oleAdvise_ ? oleAdvise_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP PlayerObject::EnumAdvise(IEnumSTATDATA** advise) {
    if (!advise) return E_POINTER;
    *advise = nullptr;
    return oleAdvise_ ? oleAdvise_->EnumAdvise(advise) : S_OK;
}

// INSIDEOUT with ACTIVATEWHENVISIBLE asks the container to activate the control whenever it is
// visible. SETCLIENTSITEFIRST asks for the site before the control is initialised; Activate fails
// without one.
STDMETHODIMP PlayerObject::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
}

STDMETHODIMP PlayerObject::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

// In-place activation.

HRESULT PlayerObject::Activate(LPCRECT position, bool uiActivate) {
    // Windowless activation is preferred when the site offers it; otherwise the control makes a
    // child window of its own. A call while already active skips the site negotiation and only
    // moves, shows and, if asked, UI-activates the control.
    if (!clientSite_) return E_UNEXPECTED;
    if (!inPlaceActive_) {
        auto site = clientSite_.As<IOleInPlaceSite>(IID_IOleInPlaceSite);
        if (!site) return E_NOINTERFACE;
        // A site refuses with S_FALSE, which is a success code, so the test is against S_OK and
        // not with FAILED. The windowless question below is tested the same way.
        if (site->CanInPlaceActivate() != S_OK) return E_FAIL;
        auto windowlessSite = clientSite_.As<IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless);
        const bool windowless = windowlessSite && windowlessSite->CanWindowlessActivate() == S_OK;
        HRESULT hr = S_OK;
        if (windowless) {
            BOOL noRedraw = FALSE;
            hr = windowlessSite->OnInPlaceActivateEx(&noRedraw, ACTIVATE_WINDOWLESS);
        } else {
            hr = site->OnInPlaceActivate();
        }
        if (FAILED(hr)) return hr;
        // State is recorded once the site has agreed but before the window exists.
        // InPlaceDeactivate returns at once unless inPlaceActive_ is set, so the failure path of
        // CreateOwnWindow needs the flag to notify the site and drop these pointers.
        inPlaceSite_ = site;
        windowlessSite_ = windowless ? windowlessSite : nullptr;
        windowless_ = windowless;
        inPlaceActive_ = true;
        hostWindow_ = nullptr;
        site->GetWindow(&hostWindow_);
        RECT pos = {}, clip = {};
        OLEINPLACEFRAMEINFO info = {};
        info.cb = sizeof info;
        // A failure here costs the frame and its UI window, not the activation: both pointers are
        // cleared and the SetActiveObject calls further down are skipped.
        if (FAILED(site->GetWindowContext(frame_.Put(), uiWindow_.Put(), &pos, &clip, &info))) {
            frame_ = nullptr;
            uiWindow_ = nullptr;
        }
        position_ = position ? *position : pos;
        if (!windowless_) {
            hr = CreateOwnWindow();
            if (FAILED(hr)) {
                InPlaceDeactivate();
                return hr;
            }
        }
    } else if (position) {
        SetObjectRects(position, position);
    }
    // The window is created without WS_VISIBLE, so this shows it the first time and again after
    // OLEIVERB_HIDE. SW_SHOWNA does not activate it; focus moves only in the UI step.
    if (window_) ShowWindow(window_, SW_SHOWNA);
    if (uiActivate && !uiActive_) {
        // Set before calling out, so a nested show request does not repeat this block and a nested
        // UIDeactivate is not ignored.
        uiActive_ = true;
        inPlaceSite_->OnUIActivate();
        if (frame_) frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), kUserType);
        if (uiWindow_) uiWindow_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), kUserType);
        if (window_)
            ::SetFocus(window_);
        else if (windowlessSite_)
            windowlessSite_->SetFocus(TRUE);
    }
    Invalidate();
    return S_OK;
}

// Needs hostWindow_ and position_ to be set. The rectangle is in the host window's client
// coordinates, and CreateWindowExW wants a size: left 10 and right 210 give a width of 200.
HRESULT PlayerObject::CreateOwnWindow() {
    if (!RegisterWindowClass(&PlayerObject::OwnWindowProc)) return HRESULT_FROM_WIN32(GetLastError());
    window_ =
        CreateWindowExW(0, kPlayerWindowClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, position_.left,
                        position_.top, position_.right - position_.left, position_.bottom - position_.top,
                        hostWindow_, nullptr, ModuleInstance(), nullptr);
    if (!window_) return HRESULT_FROM_WIN32(GetLastError());
    // Messages reach the object only from here on; those sent during CreateWindowExW find no
    // pointer and go to DefWindowProcW. The pointer holds no reference, so InPlaceDeactivate
    // clears it before destroying the window.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return S_OK;
}

STDMETHODIMP PlayerObject::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    return window_ ? S_OK : E_FAIL;
}

STDMETHODIMP PlayerObject::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

// Undoes Activate in order: UI state, window, notice to the site, stored pointers. The site is
// told last because its pointers are needed until then. When the control is not active, nothing
// happens.
STDMETHODIMP PlayerObject::InPlaceDeactivate() {
    return Guarded([&]() -> HRESULT {
        if (!inPlaceActive_) return S_OK;
        vt::ComPtr<PlayerObject> keep(this);
        UIDeactivate();
        // Cleared before DestroyWindow and the site call, so a nested deactivation coming from
        // either returns at once.
        inPlaceActive_ = false;
        if (window_) {
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            DestroyWindow(window_);
            window_ = nullptr;
        }
        // The notice has to match how activation was announced: the Ex call for a windowless site,
        // the plain one otherwise. TRUE says that no redraw is needed.
        if (windowless_ && windowlessSite_)
            windowlessSite_->OnInPlaceDeactivateEx(TRUE);
        else if (inPlaceSite_)
            inPlaceSite_->OnInPlaceDeactivate();
        windowless_ = false;
        windowlessSite_ = nullptr;
        inPlaceSite_ = nullptr;
        frame_ = nullptr;
        uiWindow_ = nullptr;
        hostWindow_ = nullptr;
        return S_OK;
    });
}

STDMETHODIMP PlayerObject::UIDeactivate() {
    return Guarded([&]() -> HRESULT {
        if (!uiActive_) return S_OK;
        // Clearing the flag first stops recursion if the host deactivates again from within these
        // calls. Passing null makes the UI window and frame let go of this object before the site
        // is told.
        uiActive_ = false;
        if (uiWindow_) uiWindow_->SetActiveObject(nullptr, nullptr);
        if (frame_) frame_->SetActiveObject(nullptr, nullptr);
        if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
        return S_OK;
    });
}

STDMETHODIMP PlayerObject::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    // The clip rectangle is ignored. position_ is kept even without a window, because windowless
    // drawing and pointer mapping work from it.
    position_ = *position;
    if (window_)
        MoveWindow(window_, position_.left, position_.top, position_.right - position_.left,
                   position_.bottom - position_.top, TRUE);
    Invalidate();
    return S_OK;
}

STDMETHODIMP PlayerObject::ReactivateAndUndo() {
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return Guarded([&]() -> HRESULT {
        if (result) *result = 0;
        vt::ComPtr<PlayerObject> keep(this);
        return HandleInput(message, wParam, lParam) ? S_OK : S_FALSE;
    });
}

STDMETHODIMP PlayerObject::GetDropTarget(IDropTarget** target) {
    if (target) *target = nullptr;
    return E_NOTIMPL;
}

// Input. The player has no buttons of its own: it takes the mouse while the left button is down,
// and the right button brings up its menu.

void PlayerObject::SetCapture(bool on) {
    // Windowless, capture belongs to the host's window and goes through the site. Release happens
    // only if the control holds capture, so a button-up does not take it from another window. The
    // :: is needed because this method hides the Win32 function.
    if (windowlessSite_) {
        if (on)
            windowlessSite_->SetCapture(TRUE);
        else if (windowlessSite_->GetCapture() == S_OK)
            windowlessSite_->SetCapture(FALSE);
    } else if (window_) {
        if (on)
            ::SetCapture(window_);
        else if (::GetCapture() == window_)
            ReleaseCapture();
    }
}

void PlayerObject::ShowMenu(LPARAM clientPoint) {
    // The point is in the client coordinates of the control's own window, or of the host's when
    // windowless, so the same window serves as menu owner and as the base for the screen position.
    HWND owner = window_ ? window_ : hostWindow_;
    POINT point = {GET_X_LPARAM(clientPoint), GET_Y_LPARAM(clientPoint)};
    if (owner) ClientToScreen(owner, &point);
    PlayerMenuState state;
    state.full = menu_;
    state.playing = runtime_ && runtime_->Playing();
    state.loop = loop_;
    // Low gives 0 and Medium 1, in any letter case; every other text, such as "AutoHigh", gives 2.
    state.quality = SameTextNoCase(quality2_, L"Low") ? 0 : SameTextNoCase(quality2_, L"Medium") ? 1 : 2;
    const auto command = ShowPlayerMenu(owner, point, state);
    if (!command) return;
    switch (*command) {
    case kMenuZoomIn:
        Zoom(50);
        break;
    case kMenuZoomOut:
        Zoom(200);
        break;
    case kMenuShowAll:
        Zoom(0);
        break;
    case kMenuQualityLow:
        quality2_ = L"Low", quality_ = 0;
        break;
    case kMenuQualityMedium:
        quality2_ = L"Medium", quality_ = 1;
        break;
    case kMenuQualityHigh:
        quality2_ = L"High", quality_ = 1;
        break;
    case kMenuLoop:
        loop_ = !loop_;
        if (runtime_) runtime_->SetLoop(loop_);
        break;
    case kMenuPlay:
        if (runtime_) runtime_->Playing() ? runtime_->Stop() : runtime_->Play();
        break;
    case kMenuRewind:
        if (runtime_) runtime_->Rewind();
        break;
    case kMenuForward:
        if (runtime_) runtime_->Forward();
        break;
    case kMenuBack:
        if (runtime_) runtime_->Back();
        break;
    default:
        break;
    }
}

// The movie sees the pointer in stage twips: the message's point is in the coordinates the
// control's rectangle is given in (the host's client area windowless, its own window otherwise).
void PlayerObject::ForwardPointer(LPARAM lParam) {
    if (!runtime_) return;
    // An own window's client rectangle starts at 0,0, while the windowless area keeps its offset
    // in the host, say left 100. The mapping needs the same rectangle the movie is drawn into, or
    // clicks would land beside their targets.
    RECT area = position_;
    if (window_) GetClientRect(window_, &area);
    RenderOptions options = CurrentRenderOptions();
    options.bounds = {area.left, area.top, area.right, area.bottom};
    double x = 0, y = 0;
    // The GET macros keep the sign: during capture the pointer can lie left of the area, and a low
    // word of 0xFFFE must read as -2, not 65534.
    runtime_->StagePoint(options, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), x, y);
    runtime_->MouseMove(x, y);
}

// Shared by OnWindowMessage and OwnWindowProc. True means consumed; false lets the host or
// DefWindowProcW carry on, even where the movie has already been given the event.
bool PlayerObject::HandleInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        ForwardPointer(lParam);
        return false;
    case WM_SETCURSOR:
        // Over a button the pointer is the hand; everywhere else it is left to the host.
        if (runtime_ && runtime_->HandCursor()) {
            ::SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649))); // IDC_HAND
            return true;
        }
        return false;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The trace shows the tests which keys reached the movie.
        TraceLine({"key", message == WM_KEYDOWN ? "down" : "up", std::to_string(wParam)});
        // The mapping gives the unshifted character, 0x41 for the A key, and 0 for a key without
        // one. Dead keys are flagged in the top bit, which the mask removes.
        if (runtime_)
            runtime_->Key(
                message == WM_KEYDOWN, static_cast<int>(wParam),
                static_cast<int>(MapVirtualKeyW(static_cast<UINT>(wParam), MAPVK_VK_TO_CHAR) & 0xFFFF));
        return false;
    case WM_LBUTTONDOWN:
        if (windowlessSite_)
            windowlessSite_->SetFocus(TRUE);
        else if (window_)
            ::SetFocus(window_);
        SetCapture(true);
        // The movie gets the position before the button change, so the press lands where the
        // pointer is now, even if no WM_MOUSEMOVE came first.
        ForwardPointer(lParam);
        if (runtime_) runtime_->MouseButton(true);
        return false;
    case WM_LBUTTONUP:
        SetCapture(false);
        ForwardPointer(lParam);
        if (runtime_) runtime_->MouseButton(false);
        return false;
    case WM_RBUTTONDOWN:
        // Consumed although nothing happens yet, as the menu opens on release. Consuming the
        // release as well keeps DefWindowProcW from generating WM_CONTEXTMENU.
        return true;
    case WM_RBUTTONUP:
        ShowMenu(lParam);
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK PlayerObject::OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PlayerObject*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    try {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint and EndPaint run even without a movie because they validate the update
            // region; otherwise Windows would keep sending WM_PAINT.
            if (HDC dc = BeginPaint(window, &paint)) {
                RECT client;
                GetClientRect(window, &client);
                if (self->runtime_) RenderIntoDc(*self->runtime_, dc, client, self->CurrentRenderOptions());
                EndPaint(window, &paint);
            }
            return 0;
        }
        default:
            if (self->HandleInput(message, wParam, lParam)) return 0;
            break;
        }
    } catch (...) {
        // A C++ exception must not unwind through the system code that calls a window procedure.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

STDMETHODIMP PlayerObject::TranslateAccelerator(LPMSG) {
    return S_FALSE;
}
STDMETHODIMP PlayerObject::OnFrameWindowActivate(BOOL) {
    return S_OK;
}
STDMETHODIMP PlayerObject::OnDocWindowActivate(BOOL) {
    return S_OK;
}
STDMETHODIMP PlayerObject::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return S_OK;
}
STDMETHODIMP PlayerObject::EnableModeless(BOOL) {
    return S_OK;
}

// Drawing.

RenderOptions PlayerObject::CurrentRenderOptions() const {
    RenderOptions options;
    // Everything but noScale, in any letter case, is drawn as ShowAll. The options are built anew
    // on each call, so changed settings apply at the next paint or pointer event.
    options.scale = lstrcmpiW(scale_.c_str(), L"noScale") == 0 ? ScaleMode::NoScale : ScaleMode::ShowAll;
    options.transparent = SameTextNoCase(wmode_, L"Transparent");
    options.background = background_;
    options.viewTwips = view_;
    return options;
}

STDMETHODIMP PlayerObject::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    return Guarded([&]() -> HRESULT {
        if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_OPAQUE && aspect != DVASPECT_TRANSPARENT)
            return DV_E_DVASPECT;
        if (!dc) return E_INVALIDARG;
        RECT area;
        // A host may pass null bounds to an in-place active windowless control, which then uses
        // its stored rectangle. In any other state there is no area to fall back on.
        if (bounds)
            area = {bounds->left, bounds->top, bounds->right, bounds->bottom};
        else if (inPlaceActive_ && windowless_)
            area = position_;
        else
            return E_INVALIDARG;
        if (!runtime_) return S_OK;
        return RenderIntoDc(*runtime_, dc, area, CurrentRenderOptions()) ? S_OK : E_FAIL;
    });
}

STDMETHODIMP PlayerObject::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors) {
    if (colors) *colors = nullptr;
    return S_FALSE;
}

STDMETHODIMP PlayerObject::Freeze(DWORD, LONG, void*, DWORD*) {
    return E_NOTIMPL;
}
STDMETHODIMP PlayerObject::Unfreeze(DWORD) {
    return E_NOTIMPL;
}

// There is one view sink at a time: a new call replaces the earlier one, and null clears it.
STDMETHODIMP PlayerObject::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    viewSink_ = vt::ComPtr<IAdviseSink>(sink);
    viewSinkAspects_ = aspects;
    viewSinkFlags_ = flags;
    return S_OK;
}

STDMETHODIMP PlayerObject::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = viewSinkAspects_;
    if (flags) *flags = viewSinkFlags_;
    if (sink) {
        *sink = viewSink_.Get();
        if (*sink) (*sink)->AddRef();
    }
    return S_OK;
}

STDMETHODIMP PlayerObject::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    return GetExtent(aspect, size);
}

STDMETHODIMP PlayerObject::GetRect(DWORD, LPRECTL rect) {
    if (!rect) return E_POINTER;
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::GetViewStatus(DWORD* status) {
    if (!status) return E_POINTER;
    *status = SameTextNoCase(wmode_, L"Transparent") ? 0 : VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
    return S_OK;
}

// The whole rectangle counts as a hit, whatever the movie shows there. PtInRect leaves out the
// right and bottom edges: with bounds from 0 to 100, x = 99 can hit and x = 100 is outside.
STDMETHODIMP PlayerObject::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG, DWORD* hit) {
    if (!bounds || !hit) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *hit = PtInRect(bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

STDMETHODIMP PlayerObject::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT location, LONG, DWORD* hit) {
    if (!bounds || !location || !hit) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    RECT overlap;
    *hit = IntersectRect(&overlap, bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

STDMETHODIMP PlayerObject::GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO*, LPSIZEL) {
    return E_NOTIMPL;
}

} // namespace standin
