/*
 * Reads Invoke arguments by converting each into a temporary variant, which leaves the caller's
 * own arguments as they were.
 */
#include "standin/player/dispatch_arguments.h"

#include "win32/unique_bstr.h"

namespace standin {

bool DispatchArguments::Convert(UINT index, VARTYPE type, VARIANT& out) {
    if (index >= params_.cArgs || !params_.rgvarg) return false;
    // rgvarg holds the arguments last first: of three, index 0 is slot 2. A failed conversion
    // reports this slot, not the index.
    const UINT slot = params_.cArgs - 1 - index;
    if (FAILED(VariantChangeType(&out, &params_.rgvarg[slot], 0, type))) {
        if (error_) *error_ = slot;
        return false;
    }
    return true;
}

bool DispatchArguments::Text(UINT index, std::wstring& out) {
    vt::UniqueVariant value;
    if (!Convert(index, VT_BSTR, *value.Put())) return false;
    const VARIANT& v = *value;
    // A null BSTR counts as empty text; taking the length from SysStringLen keeps embedded nulls.
    out.assign(v.bstrVal ? v.bstrVal : L"", v.bstrVal ? SysStringLen(v.bstrVal) : 0);
    return true;
}

bool DispatchArguments::Integer(UINT index, long& out) {
    vt::UniqueVariant value;
    if (!Convert(index, VT_I4, *value.Put())) return false;
    out = (*value).lVal;
    return true;
}

bool DispatchArguments::Boolean(UINT index, bool& out) {
    vt::UniqueVariant value;
    if (!Convert(index, VT_BOOL, *value.Put())) return false;
    out = (*value).boolVal != VARIANT_FALSE;
    return true;
}

} // namespace standin
