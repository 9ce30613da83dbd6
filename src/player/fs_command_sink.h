#pragma once

#include <atomic>
#include <functional>
#include <ole2.h>
#include <string>
#include <windows.h>

namespace vt {

using FsCommandHandler = std::function<void(const std::wstring& command, const std::wstring& args)>;

// The event sink connected to the player's event connection point: FSCommand (two texts) goes to the
// handler, every other event is ignored.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class FsCommandSink final : public IDispatch {
public:
    explicit FsCommandSink(FsCommandHandler handler) : handler_(std::move(handler)) {}
    FsCommandSink(const FsCommandSink&) = delete;
    FsCommandSink& operator=(const FsCommandSink&) = delete;

    // After this the sink drops every event, even if the player still holds it.
    void Disable() { handler_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

private:
    ~FsCommandSink() = default;

    std::atomic<ULONG> references_{1};
    FsCommandHandler handler_;
};
#pragma GCC diagnostic pop

} // namespace vt
