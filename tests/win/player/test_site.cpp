/*
 * Answers a control's container calls for a single host window and notes the results in public
 * fields that tests read. Activation and deactivation calls set the two active flags, and capture
 * calls update a counter and a remembered state. Window, rectangle and device context requests are
 * answered from the host window itself.
 */
#include "tests/win/player/test_site.h"

namespace vt::test {

std::span<const win32::ComInterface<TestSite>> TestSite::Interfaces() {
    // IOleInPlaceSiteWindowless derives from the other in-place site interfaces and from
    // IOleWindow. One base therefore serves four ids, and only IOleClientSite needs its own.
    static const win32::ComInterface<TestSite> kInterfaces[] = {
        win32::ComEntry<TestSite, IOleClientSite>(IID_IOleClientSite),
        win32::ComEntry<TestSite, IOleInPlaceSiteWindowless>(IID_IOleWindow),
        win32::ComEntry<TestSite, IOleInPlaceSiteWindowless>(IID_IOleInPlaceSite),
        win32::ComEntry<TestSite, IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteEx),
        win32::ComEntry<TestSite, IOleInPlaceSiteWindowless>(IID_IOleInPlaceSiteWindowless),
    };
    return kInterfaces;
}

STDMETHODIMP TestSite::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP TestSite::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP TestSite::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = host_;
    return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceActivate() {
    active = true;
    activeWindowless = false;
    return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) {
    if (noRedraw) *noRedraw = FALSE;
    active = true;
    // The older OnInPlaceActivate has no flags and so records a windowed activation; here
    // ACTIVATE_WINDOWLESS decides.
    activeWindowless = (flags & ACTIVATE_WINDOWLESS) != 0;
    return S_OK;
}

STDMETHODIMP TestSite::OnInPlaceDeactivate() {
    active = false;
    activeWindowless = false;
    return S_OK;
}

STDMETHODIMP TestSite::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                        LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    RECT client = {};
    GetClientRect(host_, &client);
    // Position and clip are both the full client area, so the control fills the host and nothing
    // is cut off.
    if (position) *position = client;
    if (clip) *clip = client;
    if (info) {
        info->fMDIApp = FALSE;
        info->hwndFrame = host_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

// Only the request is recorded; the real mouse capture does not change. Repeated calls with the
// same value are counted again.
STDMETHODIMP TestSite::SetCapture(BOOL capture) {
    captured_ = capture != FALSE;
    ++(capture ? captureOn : captureOff);
    return S_OK;
}

// The rectangle and flags are ignored, and the context covers the host's whole client area. Each
// successful call needs a matching ReleaseDC.
STDMETHODIMP TestSite::GetDC(LPCRECT, DWORD, HDC* dc) {
    if (!dc) return E_POINTER;
    *dc = ::GetDC(host_);
    return *dc ? S_OK : E_FAIL;
}

STDMETHODIMP TestSite::ReleaseDC(HDC dc) {
    ::ReleaseDC(host_, dc);
    return S_OK;
}

STDMETHODIMP TestSite::OnDefWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Without a result pointer the message does not reach DefWindowProcW, though the answer is
    // still S_OK.
    if (result) *result = DefWindowProcW(host_, message, wParam, lParam);
    return S_OK;
}

} // namespace vt::test
