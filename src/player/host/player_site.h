#pragma once

#include "base/com_ptr.h"
#include "win32/com_object.h"

#include <functional>
#include <ocidl.h>
#include <span>
#include <windows.h>

namespace vt {

// The engine's own container for the player: the client site, the in-place site (windowless when
// allowed) and the in-place frame, all answered for one parent window. The player draws into the
// parent window's device context and takes its capture and focus; invalidations become a private
// message to the parent followed by a repaint of the whole parent.
//
// The site is reference counted; the control keeps it alive as long as it needs it. Detach() cuts it
// off from the parent window so that late calls do nothing.
class PlayerSite final
    : public win32::ComObject<PlayerSite, IOleClientSite, IOleInPlaceSiteWindowless, IOleInPlaceFrame> {
public:
    static std::span<const win32::ComInterface<PlayerSite>> Interfaces();

    // The message sent to the parent window before each invalidation asked for by the player.
    static constexpr UINT kInvalidateMessage = WM_USER + 1;

    static ComPtr<PlayerSite> Create(HWND parent);

    // While set the player may activate windowless, and does so on its next activation.
    void SetWindowless(bool on) { windowless_ = on; }
    bool Windowless() const { return windowless_; }

    // The player's rectangle in the parent's client coordinates.
    void SetBounds(const RECT& bounds) { bounds_ = bounds; }
    const RECT& Bounds() const { return bounds_; }

    // The player this site serves; its in-place parts are fetched from it when it activates. The site
    // holds a reference until Detach().
    void SetObject(IUnknown* object) { object_ = ComPtr<IUnknown>(object); }

    // Called when the player asks for the focus (it becomes the window's active control).
    void SetFocusHandler(std::function<void()> handler) { focusHandler_ = std::move(handler); }

    // The objects the player handed over when it was activated in place.
    IOleInPlaceObjectWindowless* WindowlessObject() const { return windowlessObject_.Get(); }
    IOleInPlaceObject* InPlaceObject() const { return inPlaceObject_.Get(); }
    IOleInPlaceActiveObject* ActiveObject() const { return activeObject_.Get(); }
    bool InPlaceActive() const { return inPlaceActive_; }
    bool ActiveWindowless() const { return activeWindowless_; }

    // Forgets the parent window and the objects; later calls from the player find nothing to act on.
    void Detach();

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    STDMETHODIMP GetContainer(IOleContainer** container) override;
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (for the in-place site and the frame alike)
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceSite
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
    STDMETHODIMP OnPosRectChange(LPCRECT position) override;

    // IOleInPlaceSiteEx
    STDMETHODIMP OnInPlaceActivateEx(BOOL* noRedraw, DWORD flags) override;
    STDMETHODIMP OnInPlaceDeactivateEx(BOOL) override { return OnInPlaceDeactivate(); }
    STDMETHODIMP RequestUIActivate() override { return S_OK; }

    // IOleInPlaceSiteWindowless
    STDMETHODIMP CanWindowlessActivate() override { return windowless_ ? S_OK : S_FALSE; }
    STDMETHODIMP GetCapture() override;
    STDMETHODIMP SetCapture(BOOL capture) override;
    STDMETHODIMP GetFocus() override { return S_OK; }
    STDMETHODIMP SetFocus(BOOL focus) override;
    STDMETHODIMP GetDC(LPCRECT rect, DWORD flags, HDC* dc) override;
    STDMETHODIMP ReleaseDC(HDC dc) override;
    STDMETHODIMP InvalidateRect(LPCRECT rect, BOOL erase) override;
    STDMETHODIMP InvalidateRgn(HRGN region, BOOL erase) override;
    STDMETHODIMP ScrollRect(INT, INT, LPCRECT, LPCRECT) override { return S_OK; }
    STDMETHODIMP AdjustRect(LPRECT) override { return S_OK; }
    STDMETHODIMP OnDefWindowMessage(UINT, WPARAM, LPARAM, LRESULT* result) override;

    // IOleInPlaceUIWindow
    STDMETHODIMP GetBorder(LPRECT border) override;
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override;

    // IOleInPlaceFrame
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    explicit PlayerSite(HWND parent) : parent_(parent) {}
    ~PlayerSite() override = default;

    HWND parent_;
    HWND dcWindow_ = nullptr; // the window the DC handed out last came from
    bool windowless_ = false;
    RECT bounds_{};
    std::function<void()> focusHandler_;
    bool inPlaceActive_ = false;
    bool activeWindowless_ = false;
    ComPtr<IOleInPlaceObjectWindowless> windowlessObject_;
    ComPtr<IOleInPlaceObject> inPlaceObject_;
    ComPtr<IOleInPlaceActiveObject> activeObject_;
    ComPtr<IUnknown> object_;
};

} // namespace vt
