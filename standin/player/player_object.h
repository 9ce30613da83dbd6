/*
 * Declares the control that a container embeds and scripts talk to. The container creates it
 * through Create, feeds it a movie through Load and reaches its properties and methods through
 * Invoke. These calls and the frame timer all act on one Runtime, which reports back through the
 * privately inherited RuntimeHost. A movie need not be there yet: properties are stored in fields
 * and variables wait in a list until LoadMovie has a runtime for them.
 */
#pragma once

#include "base/com_ptr.h"
#include "standin/player/class_type_info.h"
#include "standin/player/core/runtime.h"
#include "standin/player/event_connection_point.h"
#include "standin/player/frame_timer.h"
#include "win32/com_object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <ocidl.h>
#include <olectl.h>
#include <optional>
#include <span>
#include <string>
#include <windows.h>

namespace standin {

// Named only in signatures, by reference, so users of this header do not need the dispatch
// headers.
class DispatchArguments;
struct DispatchMember;

// The player control: one COM object with the interfaces a windowless ActiveX control offers. The
// movie itself is the portable Runtime; this class only connects it to COM, the container and GDI.
class PlayerObject final
    : public vt::win32::ComObject<PlayerObject, IDispatch, IOleObject, IOleInPlaceObjectWindowless,
                                  IOleInPlaceActiveObject, IViewObjectEx, IPersistStreamInit,
                                  IConnectionPointContainer, IProvideClassInfo2, IOleControl>,
      private RuntimeHost {
public:
    // Creates an object and asks it for iid; the caller's reference is the only one.
    static HRESULT Create(REFIID iid, void** out);
    // Lists the interface ids the object answers to, with the base that serves each one.
    static std::span<const vt::win32::ComInterface<PlayerObject>> Interfaces();

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    // Only index 0 exists; it gives the description of the dispatch interface.
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** out) override;
    // Only the first name is looked up. Further names would be argument names, which the members
    // do not have, so they get DISPID_UNKNOWN.
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    // Checks member kind, flags and argument count, then hands over to GetProperty, PutProperty or
    // CallMethod.
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** data) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                        LPCRECT position) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP Unadvise(DWORD connection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow, IOleInPlaceObject, IOleInPlaceObjectWindowless
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override;
    STDMETHODIMP OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    STDMETHODIMP GetDropTarget(IDropTarget** target) override;

    // IOleInPlaceActiveObject
    STDMETHODIMP TranslateAccelerator(LPMSG message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frameWindow) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;

    // IViewObject, IViewObject2, IViewObjectEx
    STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDc,
                      HDC dc, LPCRECTL bounds, LPCRECTL metafileBounds,
                      BOOL(STDMETHODCALLTYPE* carryOn)(ULONG_PTR), ULONG_PTR carryOnArgument) override;
    STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDc,
                             LOGPALETTE** colors) override;
    STDMETHODIMP Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
    STDMETHODIMP Unfreeze(DWORD freeze) override;
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;
    STDMETHODIMP GetRect(DWORD aspect, LPRECTL rect) override;
    STDMETHODIMP GetViewStatus(DWORD* status) override;
    STDMETHODIMP QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG closeHint,
                               DWORD* hit) override;
    STDMETHODIMP QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT location, LONG closeHint,
                              DWORD* hit) override;
    STDMETHODIMP GetNaturalExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, HDC targetDc,
                                  DVEXTENTINFO* info, LPSIZEL size) override;

    // IPersist, IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    // Answers S_FALSE at all times, so a container has no reason to call Save, which is not
    // implemented.
    STDMETHODIMP IsDirty() override;
    // Fails if the header is wrong or the runtime rejects the movie. In the second case an earlier
    // movie is gone as well.
    STDMETHODIMP Load(LPSTREAM stream) override;
    STDMETHODIMP Save(LPSTREAM stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    // Knows the event dispinterface only; other ids get CONNECT_E_NOCONNECTION.
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IProvideClassInfo, IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    // Supports only the kind that asks for the default event interface.
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG* message) override;
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

private:
    // Private, as is the destructor: objects come from Create on the heap and end with their last
    // reference.
    PlayerObject();
    ~PlayerObject() override;

    // RuntimeHost
    void FsCommand(const std::string& command, const std::string& args) override;
    void Trace(const std::string& text) override;
    void Skipped(const std::string& what) override;
    std::optional<std::string> LoadVariables(const std::string& url) override;
    void Probe(const std::string& name, const std::string& arg) override;
    // Called by the runtime and also after property changes that affect the picture.
    void Invalidate() override;
    std::string AnsiToUtf8(std::string_view text) override;
    const DeviceFonts* Fonts() const override;

    // Dispatch
    HRESULT GetProperty(DISPID id, VARIANT* result);
    // Expects a single argument, which Invoke has checked. A value of the wrong type is refused
    // before a field changes.
    HRESULT PutProperty(DISPID id, DispatchArguments& args);
    // Relies on Invoke having compared the argument count with the member's own.
    HRESULT CallMethod(const DispatchMember& member, DispatchArguments& args, VARIANT* result);
    // Scales the visible rectangle about its centre; zero or a negative percentage shows the whole
    // movie again.
    void Zoom(int percent);

    // Activation and input
    HRESULT Activate(LPCRECT position, bool uiActivate);
    HRESULT CreateOwnWindow();
    static LRESULT CALLBACK OwnWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool HandleInput(UINT message, WPARAM wParam, LPARAM lParam);
    void ForwardPointer(LPARAM lParam);
    void SetCapture(bool on);
    void ShowMenu(LPARAM clientPoint);

    // Runs one frame. Does nothing without a movie or while another frame is still running.
    void OnFrameTimer();
    RenderOptions CurrentRenderOptions() const;
    // Replaces the current movie; success shows only in runtime_ being set afterwards.
    void LoadMovie(std::vector<std::uint8_t> swf);
    const PlayerTypeInfo& TypeInfo();

    // Empty until a host first asks for type information.
    std::optional<PlayerTypeInfo> typeInfo_;
    // Shares this object's reference count, so handing it out keeps the control alive.
    EventConnectionPoint events_{*this};
    // Null before the first movie and after a failed load, so code that uses it has to test it.
    std::unique_ptr<Runtime> runtime_;
    // Declared after runtime_ and so destroyed before it. The callback captures this, which holds
    // because the object stays at one address.
    FrameTimer timer_{[this] { OnFrameTimer(); }};
    // True while Tick runs, to turn away nested ticks.
    bool ticking_ = false;
    // Host-set variables waiting for the movie to exist.
    std::vector<std::pair<std::string, std::string>> pendingVariables_;

    // Properties.
    std::wstring wmode_ = L"Window";
    std::optional<std::uint32_t> background_; // 0xRRGGBB; none: the movie's own
    bool menu_ = true;
    // Outlives the movie: LoadMovie passes it to each new runtime.
    bool loop_ = true;
    // Either 0 or 1. It changes together with quality2_, the same setting as text, whichever of
    // the two a host sets.
    int quality_ = 1;
    std::wstring quality2_ = L"High";
    // Kept as the host wrote it. The numeric scale mode is worked out from this text when it is
    // read.
    std::wstring scale_ = L"showAll";
    // The part of the movie to show, in the units of the movie's frame; none: the full frame.
    std::optional<PixelRect> view_;

    // Container.
    vt::ComPtr<IOleClientSite> clientSite_;
    vt::ComPtr<IOleInPlaceSite> inPlaceSite_;
    // Used by Invalidate in place of a window while the control is active and windowless.
    vt::ComPtr<IOleInPlaceSiteWindowless> windowlessSite_;
    vt::ComPtr<IOleInPlaceFrame> frame_;
    vt::ComPtr<IOleInPlaceUIWindow> uiWindow_;
    vt::ComPtr<IOleAdviseHolder> oleAdvise_;
    // Told about each invalidation, whether or not the control is active.
    vt::ComPtr<IAdviseSink> viewSink_;
    DWORD viewSinkAspects_ = 0;
    DWORD viewSinkFlags_ = 0;
    bool inPlaceActive_ = false;
    bool uiActive_ = false;
    bool windowless_ = false;
    HWND hostWindow_ = nullptr;
    // The control's own window, null if it has none. The destructor destroys it if it still
    // exists.
    HWND window_ = nullptr;
    // The control's rectangle as the windowless site expects it, in the client coordinates of the
    // containing window.
    RECT position_ = {};
    // Size in HIMETRIC units; loading a movie sets it from the movie's frame.
    SIZEL extent_ = {};
};

} // namespace standin
