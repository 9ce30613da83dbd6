/*
 * Declares the container side of in-place hosting, with enough behaviour for a control to be
 * activated either in its own window or windowless. The constructor's flag decides what the
 * control hears when it asks for windowless activation, and the public fields then show which way
 * it went and what it requested. Calls that the tests have no use for get a fixed answer.
 */
#pragma once

#include "win32/com_object.h"

#include <ocidl.h>
#include <span>
#include <windows.h>

namespace vt::test {

// A minimal container site for one control in a host window: client site and windowless in-place
// site. It records what the control asked of it.
class TestSite final : public win32::ComObject<TestSite, IOleClientSite, IOleInPlaceSiteWindowless> {
public:
    static std::span<const win32::ComInterface<TestSite>> Interfaces();

    // allowWindowless: the answer of CanWindowlessActivate.
    TestSite(HWND host, bool allowWindowless) : host_(host), allowWindowless_(allowWindowless) {}

    // Affects later CanWindowlessActivate answers only; a control that is already active stays as
    // it is.
    void AllowWindowless(bool allow) { allowWindowless_ = allow; }

    // Counts rectangle and region requests together. Nothing is repainted in response, so a test
    // that wants drawing must ask for it.
    int invalidations = 0;
    int captureOn = 0;
    int captureOff = 0;
    int focusRequests = 0;
    // Becomes true only through OnInPlaceActivateEx with the windowless flag, and is cleared on
    // deactivation. Read it together with active, since false also means not active at all.
    bool activeWindowless = false;
    bool active = false;

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceSite
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override;
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override;
    STDMETHODIMP Scroll(SIZE) override { return S_OK; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override;
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceSiteEx
    STDMETHODIMP OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override;
    // Both forms of deactivation end in the same state; the redraw hint is ignored.
    STDMETHODIMP OnInPlaceDeactivateEx(BOOL) override { return OnInPlaceDeactivate(); }
    STDMETHODIMP RequestUIActivate() override { return S_OK; }

    // IOleInPlaceSiteWindowless
    STDMETHODIMP CanWindowlessActivate() override { return allowWindowless_ ? S_OK : S_FALSE; }
    // Reports the state left by the last SetCapture: S_OK for held, S_FALSE for not held.
    STDMETHODIMP GetCapture() override { return captured_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetCapture(BOOL capture) override;
    // The control is told that it has the focus whether or not it asked; focusRequests is the way
    // to see its requests.
    STDMETHODIMP GetFocus() override { return S_OK; }
    STDMETHODIMP SetFocus(BOOL) override {
        // Giving up the focus counts as well, because the argument is not looked at.
        ++focusRequests;
        return S_OK;
    }
    STDMETHODIMP GetDC(LPCRECT, DWORD, HDC* dc) override;
    STDMETHODIMP ReleaseDC(HDC dc) override;
    STDMETHODIMP InvalidateRect(LPCRECT, BOOL) override {
        ++invalidations;
        return S_OK;
    }
    STDMETHODIMP InvalidateRgn(HRGN, BOOL) override {
        ++invalidations;
        return S_OK;
    }
    STDMETHODIMP ScrollRect(INT, INT, LPCRECT, LPCRECT) override { return S_OK; }
    STDMETHODIMP AdjustRect(LPRECT) override { return S_OK; }
    STDMETHODIMP OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT* result) override;

private:
    // Private so that the object cannot live on the stack or be deleted from outside. Its life
    // follows its reference count, and HostedPlayer adopts the first reference after new.
    ~TestSite() override = default;

    // Not owned: the site never destroys the window, which must outlive the calls made through it.
    HWND host_;
    bool allowWindowless_;
    bool captured_ = false;
};

} // namespace vt::test
