/*
 * Drives a Flash Player ActiveX control through late-bound IDispatch calls and a few OLE
 * interfaces. The factories query the interfaces and return a control only when the required ones
 * are there. Property access goes by dispatch id through PutProperty and GetProperty, while
 * methods go by name through CallMethod, which looks the id up once and keeps it. LoadMovie feeds
 * a movie from memory, and ConnectFsCommand attaches an event sink that stays until it is
 * replaced, disconnected or the object is destroyed. Failures come back as false, null, empty or
 * an HRESULT.
 */
#include "player/player_control.h"

#include "player/player_dispids.h"
#include "win32/late_com.h"
#include "win32/unique_bstr.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vt {

namespace {

// First value of the stream LoadMovie builds, ahead of the movie's byte count.
constexpr std::uint32_t kMovieStreamMagic = 0x55665566;

// Frees the block on each early return of LoadMovie; clearing `handle` gives the block away.
struct GlobalMemory {
    HGLOBAL handle = nullptr;
    ~GlobalMemory() {
        if (handle) GlobalFree(handle);
    }
};

// The variant only borrows the string: `text` must outlive the call it is passed to, and the
// variant must not be cleared, or the string would be freed twice.
VARIANT TextVariant(const UniqueBstr& text) {
    VARIANT v;
    late::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = text.Get();
    return v;
}

VARIANT IntVariant(std::int32_t value) {
    VARIANT v;
    late::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Converts `value` in place, so the caller's variant changes type. The length is taken from the
// BSTR itself, which keeps embedded zero characters, and a null BSTR stands for empty text.
std::wstring TextOf(UniqueVariant& value) {
    if (!value.ChangeType(VT_BSTR)) return {};
    const BSTR text = (*value).bstrVal;
    return text ? std::wstring(text, late::SysStringLen(text)) : std::wstring();
}

} // namespace

std::unique_ptr<PlayerControl> PlayerControl::Create() {
    return Create(kShockwaveFlashClsid);
}

// Accepts an in-process or a local server. Null when the class can't be created or FromObject
// turns the object down.
std::unique_ptr<PlayerControl> PlayerControl::Create(const CLSID& clsid) {
    ComPtr<IUnknown> object;
    if (FAILED(late::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                      IID_IUnknown, object.PutVoid())))
        return nullptr;
    return FromObject(object.Get());
}

std::unique_ptr<PlayerControl> PlayerControl::FromObject(IUnknown* object) {
    if (!object) return nullptr;
    try {
        std::unique_ptr<PlayerControl> control(new PlayerControl());
        control->unknown_ = ComPtr<IUnknown>(object);
        control->dispatch_ = control->unknown_.As<IDispatch>(IID_IDispatch);
        control->oleObject_ = control->unknown_.As<IOleObject>(IID_IOleObject);
        control->persist_ = control->unknown_.As<IPersistStreamInit>(IID_IPersistStreamInit);
        // Dispatch, OLE object and stream persistence are required, since property access, closing
        // and loading depend on them.
        if (!control->dispatch_ || !control->oleObject_ || !control->persist_) {
            // Not a player: nothing of it is closed on the way out.
            control->oleObject_ = nullptr;
            return nullptr;
        }
        // The two interfaces from here on are optional: without them Draw answers E_NOINTERFACE
        // and OnWindowMessage answers S_FALSE.
        control->viewObject_ = control->unknown_.As<IViewObjectEx>(IID_IViewObjectEx);
        control->windowless_ =
            control->unknown_.As<IOleInPlaceObjectWindowless>(IID_IOleInPlaceObjectWindowless);
        return control;
    } catch (...) {
        return nullptr;
    }
}

PlayerControl::~PlayerControl() {
    // Events are cut off before the object is closed, so that closing can't call back into the
    // handler. The client site is taken away last, as the object may still use it during Close.
    DisconnectFsCommand();
    if (oleObject_) {
        oleObject_->Close(OLECLOSE_NOSAVE);
        oleObject_->SetClientSite(nullptr);
    }
}

std::optional<DISPID> PlayerControl::IdOfName(const wchar_t* name) {
    if (!dispatch_ || !name) return std::nullopt;
    // Ids stay fixed for the life of a dispatch object, so a name is asked for once. Failed
    // lookups are not kept and are tried again on the next call.
    if (auto found = ids_.find(name); found != ids_.end()) return found->second;
    DISPID id = DISPID_UNKNOWN;
    // GetIDsOfNames takes non-const pointers, although the names are input only.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) return std::nullopt;
    ids_.emplace(name, id);
    return id;
}

HRESULT PlayerControl::PutProperty(DISPID id, const VARIANT& value) {
    if (!dispatch_) return E_UNEXPECTED;
    VARIANT arg = value;
    // A property put must pass its value as an argument named DISPID_PROPERTYPUT. `arg` is a
    // shallow copy, needed because DISPPARAMS wants a non-const pointer; the caller still owns
    // what it refers to.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&arg, &named, 1, 1};
    return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr,
                             nullptr, nullptr);
}

HRESULT PlayerControl::GetProperty(DISPID id, VARIANT* result) {
    if (!dispatch_) return E_UNEXPECTED;
    DISPPARAMS params = {nullptr, nullptr, 0, 0};
    return dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &params, result,
                             nullptr, nullptr);
}

// Takes `args` in written order. The reversed copies are shallow, so strings remain the caller's
// and must live until the call returns. `result` may be null when the answer isn't wanted.
HRESULT PlayerControl::CallMethod(const wchar_t* name, std::span<const VARIANT> args, VARIANT* result) {
    const auto id = IdOfName(name);
    if (!id) return DISP_E_UNKNOWNNAME;
    // Dispatch takes the arguments last to first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS params = {reversed.empty() ? nullptr : reversed.data(), nullptr,
                         static_cast<UINT>(reversed.size()), 0};
    // Both flags are passed, as is usual for late-bound calls that expect a value, because a
    // server may expose the member as a method or as a readable property.
    return dispatch_->Invoke(*id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                             &params, result, nullptr, nullptr);
}

bool PlayerControl::PutBool(DISPID id, bool on) {
    VARIANT v;
    late::VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, so a plain C++ true, which converts to 1, would not be the same value.
    v.boolVal = on ? VARIANT_TRUE : VARIANT_FALSE;
    return SUCCEEDED(PutProperty(id, v));
}

bool PlayerControl::PutInt(DISPID id, std::int32_t value) {
    return SUCCEEDED(PutProperty(id, IntVariant(value)));
}

bool PlayerControl::PutText(DISPID id, const std::wstring& text) {
    // Held in a local so that the string lives through the call and is freed afterwards.
    const UniqueBstr value(text);
    return SUCCEEDED(PutProperty(id, TextVariant(value)));
}

std::uint32_t PlayerControl::FlashVersion() {
    UniqueVariant result;
    // 0 stands for a failed call as well as for an answer that isn't a number.
    if (FAILED(CallMethod(L"FlashVersion", {}, result.Put())) || !result.ChangeType(VT_I4)) return 0;
    return static_cast<std::uint32_t>((*result).lVal);
}

// This and the setters that follow use fixed dispatch ids and so need no name lookup. False means
// the control refused the value.
bool PlayerControl::SetWMode(const std::wstring& mode) {
    return PutText(kDispWMode, mode);
}
bool PlayerControl::SetBackgroundColor(std::int32_t color) {
    return PutInt(kDispBackgroundColor, color);
}
bool PlayerControl::SetMenu(bool on) {
    return PutBool(kDispMenu, on);
}
bool PlayerControl::SetLoop(bool on) {
    return PutBool(kDispLoop, on);
}
bool PlayerControl::SetPlaying(bool on) {
    return PutBool(kDispPlaying, on);
}
bool PlayerControl::SetQuality(std::int32_t quality) {
    return PutInt(kDispQuality, quality);
}
bool PlayerControl::SetQuality2(const std::wstring& quality) {
    return PutText(kDispQuality2, quality);
}
bool PlayerControl::SetScale(const std::wstring& scale) {
    return PutText(kDispScale, scale);
}

std::optional<bool> PlayerControl::GetBool(DISPID id) {
    UniqueVariant result;
    // An empty result means the property couldn't be read, which callers can tell apart from a
    // real false.
    if (FAILED(GetProperty(id, result.Put())) || !result.ChangeType(VT_BOOL)) return std::nullopt;
    return (*result).boolVal != VARIANT_FALSE;
}

std::optional<bool> PlayerControl::Playing() {
    return GetBool(kDispPlaying);
}

std::optional<bool> PlayerControl::Loop() {
    return GetBool(kDispLoop);
}

// Empty text is returned on failure too, so it can't be told from a property that is really empty.
std::wstring PlayerControl::Quality2() {
    UniqueVariant result;
    if (FAILED(GetProperty(kDispQuality2, result.Put()))) return {};
    return TextOf(result);
}

std::optional<std::int32_t> PlayerControl::ScaleMode() {
    UniqueVariant result;
    if (FAILED(GetProperty(kDispScaleMode, result.Put())) || !result.ChangeType(VT_I4)) return std::nullopt;
    return static_cast<std::int32_t>((*result).lVal);
}

bool PlayerControl::Play() {
    return CallSimple(L"Play");
}
bool PlayerControl::Stop() {
    return CallSimple(L"Stop");
}
bool PlayerControl::Back() {
    return CallSimple(L"Back");
}
bool PlayerControl::Forward() {
    return CallSimple(L"Forward");
}
bool PlayerControl::Rewind() {
    return CallSimple(L"Rewind");
}

bool PlayerControl::Zoom(std::int32_t percent) {
    const VARIANT args[] = {IntVariant(percent)};
    return SUCCEEDED(CallMethod(L"Zoom", args, nullptr));
}

bool PlayerControl::SetZoomRect(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    // Listed left, top, right, bottom; CallMethod turns them round, so they must not be reversed
    // here.
    const VARIANT args[] = {IntVariant(left), IntVariant(top), IntVariant(right), IntVariant(bottom)};
    return SUCCEEDED(CallMethod(L"SetZoomRect", args, nullptr));
}

bool PlayerControl::SetVariable(const std::wstring& name, const std::wstring& value) {
    // The strings are declared before the variants that borrow them and outlive the call.
    const UniqueBstr nameText(name), valueText(value);
    const VARIANT args[] = {TextVariant(nameText), TextVariant(valueText)};
    return SUCCEEDED(CallMethod(L"SetVariable", args, nullptr));
}

std::wstring PlayerControl::GetVariable(const std::wstring& name) {
    const UniqueBstr nameText(name);
    const VARIANT args[] = {TextVariant(nameText)};
    UniqueVariant result;
    // A failed call and an empty variable both give empty text.
    if (FAILED(CallMethod(L"GetVariable", args, result.Put()))) return {};
    return TextOf(result);
}

bool PlayerControl::TCallLabel(const std::wstring& target, const std::wstring& label) {
    const UniqueBstr targetText(target), labelText(label);
    const VARIANT args[] = {TextVariant(targetText), TextVariant(labelText)};
    return SUCCEEDED(CallMethod(L"TCallLabel", args, nullptr));
}

bool PlayerControl::LoadMovie(std::span<const std::uint8_t> swf) {
    // The limit keeps the count within 32 bits and leaves room for the 8 bytes in front:
    // 0xFFFFFFF0 + 8 still fits.
    if (!persist_ || swf.size() > 0xFFFFFFF0u) return false;
    // The block holds the magic value, the byte count and then the movie, so 1000 bytes of movie
    // take 1008. It must be moveable memory, as CreateStreamOnHGlobal requires, and is therefore
    // locked to get a pointer.
    GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, swf.size() + 8)};
    if (!memory.handle) return false;
    void* block = GlobalLock(memory.handle);
    if (!block) return false;
    auto* bytes = static_cast<std::uint8_t*>(block);
    const std::uint32_t header[2] = {kMovieStreamMagic, static_cast<std::uint32_t>(swf.size())};
    std::memcpy(bytes, header, sizeof header);
    if (!swf.empty()) std::memcpy(bytes + 8, swf.data(), swf.size());
    GlobalUnlock(memory.handle);
    ComPtr<IStream> stream;
    // TRUE makes the stream free the block on its last release. If creating the stream fails, the
    // block is still ours and GlobalMemory frees it.
    if (FAILED(late::CreateStreamOnHGlobal(memory.handle, TRUE, stream.Put()))) return false;
    memory.handle = nullptr; // the stream owns the block now
    return SUCCEEDED(persist_->Load(stream.Get()));
}

bool PlayerControl::ConnectFsCommand(FsCommandHandler handler) {
    // The old handler is dropped first, so a failed connection leaves none attached.
    DisconnectFsCommand();
    auto container = unknown_.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) return false;
    ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(kShockwaveFlashEventsIid, point.Put())) || !point) return false;
    auto sink = FsCommandSink::Create(std::move(handler));
    DWORD cookie = 0;
    if (FAILED(point->Advise(sink.Get(), &cookie))) {
        // The handler is switched off in case something still holds a reference to the rejected
        // sink.
        sink->Disable();
        return false;
    }
    // The members are set only after Advise has succeeded, so DisconnectFsCommand never meets a
    // half-made connection.
    eventPoint_ = std::move(point);
    sink_ = std::move(sink);
    sinkCookie_ = cookie;
    return true;
}

void PlayerControl::DisconnectFsCommand() {
    // Disabled before Unadvise, so an event arriving in between no longer reaches the handler.
    // With the members cleared below, a second call has nothing left to undo.
    if (sink_) sink_->Disable();
    if (eventPoint_ && sinkCookie_) eventPoint_->Unadvise(sinkCookie_);
    eventPoint_ = nullptr;
    sink_ = nullptr;
    sinkCookie_ = 0;
}

HRESULT PlayerControl::Draw(HDC dc, const RECT& bounds) {
    if (!viewObject_) return E_NOINTERFACE;
    const RECTL rect = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    // An index of -1 asks for the whole content, not a part of it.
    return viewObject_->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &rect, nullptr, nullptr, 0);
}

HRESULT PlayerControl::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT ignored = 0;
    // S_FALSE tells the caller the message was not handled; `result` is left untouched in that
    // case.
    if (!windowless_) return S_FALSE;
    // The control needs somewhere to write its answer, so a null `result` is replaced by a local
    // that is thrown away.
    return windowless_->OnWindowMessage(message, wParam, lParam, result ? result : &ignored);
}

} // namespace vt
