#pragma once

// COM and OLE, their automation types and URL monikers, called through libraries loaded at their
// first use (late_library.h). Same names, parameters and results as the system's functions; a
// function the system lacks fails with its usual failure value.
#include <ole2.h>
#include <urlmon.h>
#include <windows.h>

namespace vt::late {

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** object);
void CoTaskMemFree(void* memory);
HRESULT CreateStreamOnHGlobal(HGLOBAL global, BOOL deleteOnRelease, IStream** stream);
HRESULT OleInitialize(void* reserved);
void OleUninitialize();

BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
HRESULT VariantChangeType(VARIANTARG* destination, VARIANTARG* source, USHORT flags, VARTYPE type);
HRESULT VariantClear(VARIANTARG* variant);
void VariantInit(VARIANTARG* variant);

HRESULT CreateURLMoniker(IMoniker* context, LPCWSTR url, IMoniker** moniker);

} // namespace vt::late
