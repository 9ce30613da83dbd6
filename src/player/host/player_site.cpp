/*
 * Answers the OLE container calls of one in-place control on behalf of one parent window.
 * Activation queries the object given to SetObject() for its in-place interfaces, the windowless
 * or the windowed one as the flags say; deactivation and Detach() release them again. Position
 * changes are stored in bounds_ and passed back through the interface held at that moment.
 * Drawing, capture and repaint requests act on parent_, and a null parent_ marks a detached site.
 */
#include "player/host/player_site.h"

namespace vt {

ComPtr<PlayerSite> PlayerSite::Create(HWND parent) {
    return ComPtr<PlayerSite>::Adopt(new PlayerSite(parent));
}

// The parent goes first, so a call the player makes back while its references are released already
// finds no window. dcWindow_ is kept, which lets ReleaseDC() give back a DC that was handed out
// before the detach.
void PlayerSite::Detach() {
    parent_ = nullptr;
    windowless_ = false;
    inPlaceActive_ = false;
    activeWindowless_ = false;
    focusHandler_ = nullptr;
    windowlessObject_ = nullptr;
    inPlaceObject_ = nullptr;
    activeObject_ = nullptr;
    object_ = nullptr;
}

std::span<const win32::ComInterface<PlayerSite>> PlayerSite::Interfaces() {
    // IOleWindow is a base of both the in-place site and the frame, so a direct cast from
    // PlayerSite would be ambiguous. Each entry therefore names the base through which its pointer
    // is reached.
    static const win32::ComInterface<PlayerSite> kInterfaces[] = {
        win32::ComEntry<PlayerSite, IOleClientSite>(IID_IOleClientSite),
        win32::ComEntry<PlayerSite, IOleInPlaceSiteWindowless>(IID_IOleWindow),
        win32::ComEntry<PlayerSite, IOleInPlaceSiteWindowless>(IID_IOleInPlaceSite),
        win32::ComEntry<PlayerSite, IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteEx),
        win32::ComEntry<PlayerSite, IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless),
        win32::ComEntry<PlayerSite, IOleInPlaceFrame>(IID_IOleInPlaceUIWindow),
        win32::ComEntry<PlayerSite, IOleInPlaceFrame>(IID_IOleInPlaceFrame),
    };
    return kInterfaces;
}

STDMETHODIMP PlayerSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    // The out pointer is nulled even though the call fails, so the caller is not left with a stale
    // value.
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP PlayerSite::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP PlayerSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = parent_;
    return parent_ ? S_OK : E_FAIL;
}

STDMETHODIMP PlayerSite::OnInPlaceActivate() {
    return OnInPlaceActivateEx(nullptr, 0);
}

// SetObject() has to come before activation, because the in-place interfaces are queried from
// object_. The plain OnInPlaceActivate() arrives here with flags 0 and so counts as windowed.
STDMETHODIMP PlayerSite::OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) {
    if (noRedraw) *noRedraw = FALSE;
    if (!parent_) return E_UNEXPECTED;
    const bool windowless = (flags & ACTIVATE_WINDOWLESS) != 0;
    // Both pointers are cleared before one is fetched, so after a change of mode the site does not
    // hold the interface of the previous activation as well.
    windowlessObject_ = nullptr;
    inPlaceObject_ = nullptr;
    if (windowless)
        windowlessObject_ = object_.As<IOleInPlaceObjectWindowless>(IID_IOleInPlaceObjectWindowless);
    else
        inPlaceObject_ = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    activeObject_ = object_.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
    inPlaceActive_ = true;
    activeWindowless_ = windowless;
    return S_OK;
}

// object_ stays, so a later activation can query the interfaces afresh.
STDMETHODIMP PlayerSite::OnInPlaceDeactivate() {
    inPlaceActive_ = false;
    activeWindowless_ = false;
    windowlessObject_ = nullptr;
    inPlaceObject_ = nullptr;
    activeObject_ = nullptr;
    return S_OK;
}

STDMETHODIMP PlayerSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                          LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame) {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The caller receives its own reference to the frame and has to release it.
        AddRef();
    }
    // A null document window tells the control that the frame is also its document window.
    if (document) *document = nullptr;
    // Without a parent the clip rectangle stays empty (0, 0, 0, 0).
    RECT client{};
    if (parent_) ::GetClientRect(parent_, &client);
    if (position) *position = bounds_;
    if (clip) *clip = client;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = parent_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

STDMETHODIMP PlayerSite::OnPosRectChange(LPCRECT position) {
    if (!position) return E_POINTER;
    // Stored even when no in-place object is held, so the next GetWindowContext() reports the new
    // position.
    bounds_ = *position;
    if (windowlessObject_)
        windowlessObject_->SetObjectRects(&bounds_, &bounds_);
    else if (inPlaceObject_)
        inPlaceObject_->SetObjectRects(&bounds_, &bounds_);
    return S_OK;
}

STDMETHODIMP PlayerSite::GetCapture() {
    return parent_ && ::GetCapture() == parent_ ? S_OK : S_FALSE;
}

STDMETHODIMP PlayerSite::SetCapture(BOOL capture) {
    if (!parent_) return E_UNEXPECTED;
    // Capture is released when the parent holds it; if another window has taken it meanwhile, that
    // window keeps it.
    if (capture)
        ::SetCapture(parent_);
    else if (::GetCapture() == parent_)
        ::ReleaseCapture();
    return S_OK;
}

STDMETHODIMP PlayerSite::SetFocus(BOOL focus) {
    if (focus && focusHandler_) {
        try {
            focusHandler_();
        } catch (...) {
            // An exception must not cross the COM boundary into the player, so it becomes a
            // failure code.
            return E_FAIL;
        }
    }
    return S_OK;
}

STDMETHODIMP PlayerSite::GetDC(LPCRECT rect, DWORD flags, HDC* dc) {
    if (!dc) return E_POINTER;
    *dc = nullptr;
    if (!parent_) return E_FAIL;
    HDC got = ::GetDC(parent_);
    if (!got) return E_FAIL;
    // A DC meant for drawing is limited to the overlap of the player's bounds and the requested
    // rectangle: bounds (10, 10, 110, 110) and rect (0, 0, 50, 50) leave (10, 10, 50, 50).
    if ((flags & (OLEDC_NODRAW | OLEDC_OFFSCREEN)) == 0) {
        ::IntersectClipRect(got, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom);
        if (rect) ::IntersectClipRect(got, rect->left, rect->top, rect->right, rect->bottom);
    }
    // The erase comes after the clipping, so the parent's background fills just the part left
    // open.
    if (flags & OLEDC_PAINTBKGND) ::SendMessageW(parent_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(got), 0);
    dcWindow_ = parent_;
    *dc = got;
    return S_OK;
}

STDMETHODIMP PlayerSite::ReleaseDC(HDC dc) {
    if (!dc) return E_INVALIDARG;
    ::ReleaseDC(dcWindow_ ? dcWindow_ : parent_, dc);
    return S_OK;
}

// The rectangle is ignored. The message is sent, not posted, so the parent has handled it before
// the repaint is requested.
STDMETHODIMP PlayerSite::InvalidateRect(LPCRECT, BOOL erase) {
    if (!parent_) return S_OK;
    ::SendMessageW(parent_, kInvalidateMessage, 0, 0);
    // The handler of the message may have closed the window.
    if (parent_) ::InvalidateRect(parent_, nullptr, erase);
    return S_OK;
}

STDMETHODIMP PlayerSite::InvalidateRgn(HRGN, BOOL erase) {
    if (parent_) ::InvalidateRect(parent_, nullptr, erase);
    return S_OK;
}

// S_OK with a zero result tells the player that the message is dealt with; no default window
// procedure is called.
STDMETHODIMP PlayerSite::OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT* result) {
    if (result) *result = 0;
    return S_OK;
}

STDMETHODIMP PlayerSite::GetBorder(LPRECT border) {
    if (border) *border = RECT{};
    return INPLACE_E_NOTOOLSPACE;
}

STDMETHODIMP PlayerSite::SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) {
    activeObject_ = ComPtr<IOleInPlaceActiveObject>(object);
    return S_OK;
}

} // namespace vt
