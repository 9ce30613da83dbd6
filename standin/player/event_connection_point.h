#pragma once

#include "base/com_ptr.h"
#include "win32/com_object.h"

#include <map>
#include <ocidl.h>
#include <olectl.h>
#include <span>
#include <vector>
#include <windows.h>

namespace standin {

// The connection point for the event dispinterface. It lives inside its container and shares the
// container's reference count.
class EventConnectionPoint final : public vt::win32::ComInterfaces<EventConnectionPoint, IConnectionPoint> {
public:
    static std::span<const vt::win32::ComInterface<EventConnectionPoint>> Interfaces();

    explicit EventConnectionPoint(IConnectionPointContainer& owner) : owner_(owner) {}
    ~EventConnectionPoint() override = default;

    STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }

    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** out) override;

    // A copy, so a sink may unadvise while an event is being delivered.
    std::vector<vt::ComPtr<IDispatch>> Sinks() const;
    void Clear() { sinks_.clear(); }

private:
    IConnectionPointContainer& owner_;
    std::map<DWORD, vt::ComPtr<IDispatch>> sinks_;
    DWORD nextCookie_ = 1;
};

} // namespace standin
