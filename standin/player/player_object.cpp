/*
 * Connects the movie runtime to COM for loading, frame ticks and events. Load reads a movie from
 * the container's stream, and LoadMovie gives it to a new Runtime, applies the loop flag and the
 * waiting variables and starts the frame timer. Timer ticks pass through OnFrameTimer to the
 * runtime, which calls back through the RuntimeHost methods: FsCommand forwards commands to the
 * event sinks, and Invalidate asks the container or the control's own window to repaint.
 */
#include "standin/player/player_object.h"

#include "standin/player/dispatch_members.h"
#include "standin/player/module_state.h"
#include "standin/player/player_guids.h"
#include "standin/player/system_calls.h"
#include "standin/player/system_fonts.h"
#include "standin/player/trace_log.h"
#include "win32/text.h"
#include "win32/unique_bstr.h"

#include <algorithm>
#include <vector>

namespace standin {

namespace {

constexpr std::uint32_t kStreamMagic = 0x55665566;
// Movies are read in pieces so an absurd length field costs nothing until bytes really arrive.
constexpr std::uint32_t kReadChunk = 64 * 1024;

// HIMETRIC units (0.01 mm) for a length in twips (1/1440 inch).
LONG HimetricFromTwips(int twips) {
    // Widened first, because the product leaves 32 bits from 845466 twips on. A length of 11000
    // twips gives 27940000 / 1440, cut to 19402.
    return static_cast<LONG>(static_cast<long long>(twips) * 2540 / 1440);
}

// A short read counts as failure, so the caller never works with a partly filled buffer.
bool ReadExact(IStream& stream, void* buffer, ULONG count) {
    ULONG got = 0;
    return SUCCEEDED(stream.Read(buffer, count, &got)) && got == count;
}

} // namespace

HRESULT PlayerObject::Create(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guarded([&]() -> HRESULT {
        // The smart pointer holds the creation reference and drops it on return. On success the
        // reference taken by QueryInterface is left to the caller; if iid is not supported, the
        // object is destroyed here.
        auto object = vt::ComPtr<PlayerObject>::Adopt(new PlayerObject());
        return object->QueryInterface(iid, out);
    });
}

PlayerObject::PlayerObject() {
    ObjectCreated();
}

PlayerObject::~PlayerObject() {
    // Stopped before anything else, so no tick can reach an object that is being taken down.
    timer_.Stop();
    if (window_) {
        // The window outlives this line by a few messages sent from DestroyWindow, and those must
        // not find a pointer to the dying object.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    ObjectDestroyed();
}

std::span<const vt::win32::ComInterface<PlayerObject>> PlayerObject::Interfaces() {
    using vt::win32::ComEntry;
    // Ids of base interfaces are listed with the derived interface that implements them, so
    // IID_IViewObject and IID_IViewObject2 both lead to the IViewObjectEx part of the object.
    static const vt::win32::ComInterface<PlayerObject> kInterfaces[] = {
        ComEntry<PlayerObject, IDispatch>(IID_IDispatch),
        ComEntry<PlayerObject, IDispatch>(kPlayerIid),
        ComEntry<PlayerObject, IOleObject>(IID_IOleObject),
        ComEntry<PlayerObject, IOleInPlaceObjectWindowless>(IID_IOleWindow),
        ComEntry<PlayerObject, IOleInPlaceObjectWindowless>(IID_IOleInPlaceObject),
        ComEntry<PlayerObject, IOleInPlaceObjectWindowless>(IID_IOleInPlaceObjectWindowless),
        ComEntry<PlayerObject, IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject),
        ComEntry<PlayerObject, IViewObjectEx>(IID_IViewObject),
        ComEntry<PlayerObject, IViewObjectEx>(IID_IViewObject2),
        ComEntry<PlayerObject, IViewObjectEx>(IID_IViewObjectEx),
        ComEntry<PlayerObject, IPersistStreamInit>(IID_IPersist),
        ComEntry<PlayerObject, IPersistStreamInit>(IID_IPersistStreamInit),
        ComEntry<PlayerObject, IConnectionPointContainer>(IID_IConnectionPointContainer),
        ComEntry<PlayerObject, IProvideClassInfo2>(IID_IProvideClassInfo),
        ComEntry<PlayerObject, IProvideClassInfo2>(IID_IProvideClassInfo2),
        ComEntry<PlayerObject, IOleControl>(IID_IOleControl),
    };
    return kInterfaces;
}

// Movie events.

void PlayerObject::FsCommand(const std::string& command, const std::string& args) {
    TraceLine({"fscommand", command, args});
    const vt::UniqueBstr commandText(vt::win32::Utf8ToWide(command));
    const vt::UniqueBstr argsText(vt::win32::Utf8ToWide(args));
    // Sinks returns a copy that holds its own references, so handlers can connect or disconnect
    // during the loop without disturbing it.
    for (const auto& sink : events_.Sinks()) {
        VARIANTARG values[2];
        VariantInit(&values[0]);
        VariantInit(&values[1]);
        // Arguments go last to first.
        values[0].vt = VT_BSTR;
        // For command "quit" with arguments "now", values[0] is "now" and values[1] is "quit". The
        // strings stay owned by the UniqueBstr objects above, so the variants are not cleared and
        // a sink must copy what it wants to keep.
        values[0].bstrVal = argsText.Get();
        values[1].vt = VT_BSTR;
        values[1].bstrVal = commandText.Get();
        DISPPARAMS params = {values, nullptr, 2, 0};
        // The result is ignored, so a sink that fails does not keep the event from the next one.
        sink->Invoke(kIdFsCommandEvent, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                     nullptr, nullptr);
    }
}

void PlayerObject::Trace(const std::string& text) {
    TraceLine({"trace", text});
}

void PlayerObject::Skipped(const std::string& what) {
    OutputDebugStringA(("standin player skipped " + what).c_str());
}

std::optional<std::string> PlayerObject::LoadVariables(const std::string& url) {
    return ReadVariablesFile(url);
}

void PlayerObject::Probe(const std::string& name, const std::string& arg) {
    RunProbe(name, arg);
}

void PlayerObject::Invalidate() {
    // A windowless control has no window to invalidate, so its site is asked to repaint the
    // control's rectangle. Otherwise the own window is used if there is one.
    if (inPlaceActive_ && windowless_ && windowlessSite_)
        windowlessSite_->InvalidateRect(&position_, FALSE);
    else if (window_)
        InvalidateRect(window_, nullptr, FALSE);
    // The view sink is told in either case; -1 means the whole view rather than one part of it.
    if (viewSink_) viewSink_->OnViewChange(DVASPECT_CONTENT, -1);
}

// Text of old movies is in the system's code page.
std::string PlayerObject::AnsiToUtf8(std::string_view text) {
    return vt::win32::WideToUtf8(vt::win32::AnsiToWide(text));
}

const DeviceFonts* PlayerObject::Fonts() const {
    return &SystemFonts();
}

void PlayerObject::OnFrameTimer() {
    // An event handler may run a message loop during a frame, which can deliver the next timer
    // message. The flag drops such a nested tick instead of entering the runtime twice.
    if (ticking_ || !runtime_) return;
    // A handler of an event raised during the frame may release the last reference to this object.
    vt::ComPtr<PlayerObject> keep(this);
    ticking_ = true;
    // Declared after keep and so destroyed before it: the flag is written while the object is
    // certainly alive. It is also reset when Tick throws, without which the movie would stand
    // still from then on.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{ticking_};
    runtime_->Tick();
}

// Loading.

void PlayerObject::LoadMovie(std::vector<std::uint8_t> swf) {
    timer_.Stop();
    // Built aside and moved into runtime_ only after it has loaded. If loading fails, the previous
    // movie is dropped too, the timer stays stopped and the waiting variables are kept for the
    // next load.
    auto runtime = std::make_unique<Runtime>(static_cast<RuntimeHost&>(*this));
    if (!runtime->Load(swf)) {
        runtime_.reset();
        return;
    }
    runtime_ = std::move(runtime);
    runtime_->SetLoop(loop_);
    // Applied in the order they were set, so the last value wins for a repeated name, and before
    // the timer starts, so the first tick already sees them.
    for (const auto& [name, value] : pendingVariables_) runtime_->SetVariable(name, value);
    pendingVariables_.clear();
    const PixelRect frame = runtime_->FrameTwips();
    extent_ = {HimetricFromTwips(frame.right - frame.left), HimetricFromTwips(frame.bottom - frame.top)};
    timer_.Start(runtime_->FrameRate());
    Invalidate();
}

STDMETHODIMP PlayerObject::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = kPlayerClsid;
    return S_OK;
}

STDMETHODIMP PlayerObject::IsDirty() {
    return S_FALSE;
}

STDMETHODIMP PlayerObject::Load(LPSTREAM stream) {
    return Guarded([&]() -> HRESULT {
        if (!stream) return E_POINTER;
        // Reading the stream and invalidating the view both call into the container, which may
        // release its last reference meanwhile.
        vt::ComPtr<PlayerObject> keep(this);
        std::uint32_t header[2] = {};
        // The stream starts with two 32-bit words, the magic number and the byte length of the
        // movie that follows.
        if (!ReadExact(*stream, header, sizeof header) || header[0] != kStreamMagic) return E_FAIL;
        const std::uint32_t length = header[1];
        std::vector<std::uint8_t> swf;
        // A length of 150000 is read as 65536, 65536 and 18928 bytes. A read may return less than
        // it was asked for; the loop then goes on from the bytes it has.
        while (swf.size() < length) {
            const std::uint32_t want =
                std::min<std::uint32_t>(kReadChunk, length - static_cast<std::uint32_t>(swf.size()));
            const std::size_t at = swf.size();
            swf.resize(at + want);
            ULONG got = 0;
            const HRESULT hr = stream->Read(swf.data() + at, want, &got);
            // Cuts the buffer back to what really arrived. A stream that ends early or fails stops
            // the loop, and LoadMovie gets the shorter data.
            swf.resize(at + (FAILED(hr) ? 0 : std::min<ULONG>(got, want)));
            if (FAILED(hr) || got == 0) break;
        }
        TraceLine({"load", std::to_string(swf.size())});
        LoadMovie(std::move(swf));
        // LoadMovie reports no error itself; a null runtime_ is the sign that it failed.
        return runtime_ ? S_OK : E_FAIL;
    });
}

STDMETHODIMP PlayerObject::Save(LPSTREAM, BOOL) {
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::GetSizeMax(ULARGE_INTEGER* size) {
    if (size) size->QuadPart = 0;
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::InitNew() {
    return S_OK;
}

// Events and class information.

STDMETHODIMP PlayerObject::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points) *points = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP PlayerObject::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
    if (!point) return E_POINTER;
    *point = nullptr;
    if (iid != kPlayerEventsIid) return CONNECT_E_NOCONNECTION;
    *point = &events_;
    // The connection point is a member, so this reference counts on the whole control and keeps
    // both alive.
    events_.AddRef();
    return S_OK;
}

const PlayerTypeInfo& PlayerObject::TypeInfo() {
    // Built on first use and kept for the object's lifetime. Callers run inside Guarded, which
    // turns an exception from building into a failure result.
    if (!typeInfo_) typeInfo_ = BuildPlayerTypeInfo();
    return *typeInfo_;
}

STDMETHODIMP PlayerObject::GetClassInfo(ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    return Guarded([&]() -> HRESULT {
        const auto& built = TypeInfo().coclass;
        if (!built) return E_FAIL;
        *info = built.Get();
        built->AddRef();
        return S_OK;
    });
}

STDMETHODIMP PlayerObject::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = kPlayerEventsIid;
    return S_OK;
}

STDMETHODIMP PlayerObject::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    info->cb = sizeof *info;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

STDMETHODIMP PlayerObject::OnMnemonic(MSG*) {
    return E_NOTIMPL;
}
STDMETHODIMP PlayerObject::OnAmbientPropertyChange(DISPID) {
    return S_OK;
}
STDMETHODIMP PlayerObject::FreezeEvents(BOOL) {
    return S_OK;
}

} // namespace standin
