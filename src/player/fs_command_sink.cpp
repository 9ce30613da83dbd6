#include "player/fs_command_sink.h"

#include "player/player_dispids.h"
#include "win32/late_com.h"
#include "win32/unique_bstr.h"

namespace vt {

namespace {

// The text of positional argument index (in the order written) of an event call; empty when it is
// missing or not convertible.
std::wstring TextArgument(const DISPPARAMS& params, UINT index) {
    if (index >= params.cArgs || !params.rgvarg) return {};
    UniqueVariant value;
    if (FAILED(late::VariantChangeType(value.Put(), &params.rgvarg[params.cArgs - 1 - index], 0, VT_BSTR)))
        return {};
    const BSTR text = (*value).bstrVal;
    return text ? std::wstring(text, late::SysStringLen(text)) : std::wstring();
}

} // namespace

ComPtr<FsCommandSink> FsCommandSink::Create(FsCommandHandler handler) {
    return ComPtr<FsCommandSink>::Adopt(new FsCommandSink(std::move(handler)));
}

std::span<const win32::ComInterface<FsCommandSink>> FsCommandSink::Interfaces() {
    static const win32::ComInterface<FsCommandSink> kInterfaces[] = {
        win32::ComEntry<FsCommandSink, IDispatch>(IID_IDispatch),
        win32::ComEntry<FsCommandSink, IDispatch>(kShockwaveFlashEventsIid),
    };
    return kInterfaces;
}

STDMETHODIMP FsCommandSink::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP FsCommandSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
}

STDMETHODIMP FsCommandSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
    if (ids)
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP FsCommandSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO*, UINT*) {
    if (result) late::VariantInit(result);
    if (id != kDispFsCommand || !params) return S_OK;
    try {
        // A copy: the handler may disconnect this sink.
        const FsCommandHandler handler = handler_;
        if (handler) handler(TextArgument(*params, 0), TextArgument(*params, 1));
    } catch (...) {
        // The dispatcher's failures stay on this side of the player.
    }
    return S_OK;
}

} // namespace vt
