#pragma once

#include "base/com_ptr.h"
#include "win32/com_object.h"

#include <functional>
#include <ole2.h>
#include <span>
#include <string>
#include <windows.h>

namespace vt {

using FsCommandHandler = std::function<void(const std::wstring& command, const std::wstring& args)>;

// The event sink connected to the player's event connection point: FSCommand (two texts) goes to the
// handler, every other event is ignored.
class FsCommandSink final : public win32::ComObject<FsCommandSink, IDispatch> {
public:
    static ComPtr<FsCommandSink> Create(FsCommandHandler handler);
    static std::span<const win32::ComInterface<FsCommandSink>> Interfaces();

    // After this the sink drops every event, even if the player still holds it.
    void Disable() { handler_ = nullptr; }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    explicit FsCommandSink(FsCommandHandler handler) : handler_(std::move(handler)) {}
    ~FsCommandSink() override = default;

    FsCommandHandler handler_;
};

} // namespace vt
