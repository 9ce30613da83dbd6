#pragma once

#include <ole2.h>
#include <string>
#include <windows.h>

namespace standin {

// The positional arguments of one IDispatch::Invoke, in the order the caller wrote them, converted
// on request. A failed conversion records the argument for the caller's error slot.
class DispatchArguments {
public:
    DispatchArguments(const DISPPARAMS& params, UINT* argumentError)
        : params_(params), error_(argumentError) {}

    UINT Count() const { return params_.cArgs; }
    bool Text(UINT index, std::wstring& out);
    bool Integer(UINT index, long& out);
    bool Boolean(UINT index, bool& out);

private:
    bool Convert(UINT index, VARTYPE type, VARIANT& out);

    const DISPPARAMS& params_;
    UINT* error_;
};

} // namespace standin
