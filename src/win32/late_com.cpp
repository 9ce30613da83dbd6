/*
 * Stands in for a set of OLE, automation and URL moniker functions, reaching each through a
 * LateFunction that names its library and export. Each wrapper keeps its function in a local
 * static, made on the first call, and tests it before use. When the function is not there, the
 * wrapper reports a failure, gives an empty result or does nothing, according to its return type.
 */
#include "win32/late_com.h"

#include "win32/late_library.h"

namespace vt::late {

namespace {

using win32::LateFunction;
using win32::LateLibrary;

// A failure code like any other to callers that test with FAILED.
constexpr HRESULT kMissing = HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);

} // namespace

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object) {
    // The static is initialised once, even with several threads calling. The leading :: in
    // decltype matters, since the plain name would mean this wrapper.
    static const auto function =
        LateFunction<decltype(&::CoCreateInstance)>(LateLibrary::Ole32, "CoCreateInstance");
    if (!function) {
        // The real function also clears the result when it fails, so callers may rely on null
        // after any failure.
        if (object) *object = nullptr;
        return kMissing;
    }
    return function(clsid, outer, context, iid, object);
}

void CoTaskMemFree(void* memory) {
    static const auto function =
        LateFunction<decltype(&::CoTaskMemFree)>(LateLibrary::Ole32, "CoTaskMemFree");
    if (function) function(memory);
}

HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, IStream** stream) {
    static const auto function =
        LateFunction<decltype(&::CreateStreamOnHGlobal)>(LateLibrary::Ole32, "CreateStreamOnHGlobal");
    // When the function is missing, stream is not written, so callers must go by the returned
    // HRESULT.
    return function ? function(global, deleteOnRelease, stream) : kMissing;
}

HRESULT OleInitialize(void* reserved) {
    static const auto function =
        LateFunction<decltype(&::OleInitialize)>(LateLibrary::Ole32, "OleInitialize");
    // Each successful result, S_FALSE included, needs one matching OleUninitialize on the same
    // thread.
    return function ? function(reserved) : kMissing;
}

void OleUninitialize() {
    static const auto function =
        LateFunction<decltype(&::OleUninitialize)>(LateLibrary::Ole32, "OleUninitialize");
    if (function) function();
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    static const auto function =
        LateFunction<decltype(&::SysAllocStringLen)>(LateLibrary::OleAut32, "SysAllocStringLen");
    // The real function also returns null when memory runs out, so one null test covers both
    // cases.
    return function ? function(text, length) : nullptr;
}

void SysFreeString(BSTR text) {
    static const auto function =
        LateFunction<decltype(&::SysFreeString)>(LateLibrary::OleAut32, "SysFreeString");
    if (function) function(text);
}

UINT SysStringLen(BSTR text) {
    static const auto function =
        LateFunction<decltype(&::SysStringLen)>(LateLibrary::OleAut32, "SysStringLen");
    // 0 is also what the real function gives for a null BSTR.
    return function ? function(text) : 0;
}

HRESULT VariantChangeType(VARIANTARG* destination, VARIANTARG* source, USHORT flags, VARTYPE type) {
    static const auto function =
        LateFunction<decltype(&::VariantChangeType)>(LateLibrary::OleAut32, "VariantChangeType");
    return function ? function(destination, source, flags, type) : kMissing;
}

HRESULT VariantClear(VARIANTARG* variant) {
    static const auto function =
        LateFunction<decltype(&::VariantClear)>(LateLibrary::OleAut32, "VariantClear");
    return function ? function(variant) : kMissing;
}

void VariantInit(VARIANTARG* variant) {
    static const auto function = LateFunction<decltype(&::VariantInit)>(LateLibrary::OleAut32, "VariantInit");
    if (function) {
        function(variant);
    } else if (variant) {
        // The type tag alone makes the variant empty; its other fields are left as they were.
        variant->vt = VT_EMPTY;
    }
}

HRESULT CreateURLMoniker(IMoniker* context, LPCWSTR url, IMoniker** moniker) {
    static const auto function =
        LateFunction<decltype(&::CreateURLMoniker)>(LateLibrary::Urlmon, "CreateURLMoniker");
    // As with the stream above, moniker is left untouched when the function is missing.
    return function ? function(context, url, moniker) : kMissing;
}

} // namespace vt::late
