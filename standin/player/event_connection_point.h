#pragma once

#include "base/com_ptr.h"

#include <map>
#include <ocidl.h>
#include <olectl.h>
#include <vector>
#include <windows.h>

namespace standin {

// COM interfaces have no virtual destructors; objects are deleted only through their own Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
// The connection point for the event dispinterface. It lives inside its container and shares the
// container's reference count.
class EventConnectionPoint final : public IConnectionPoint {
public:
    explicit EventConnectionPoint(IConnectionPointContainer& owner) : owner_(owner) {}
    EventConnectionPoint(const EventConnectionPoint&) = delete;
    EventConnectionPoint& operator=(const EventConnectionPoint&) = delete;
    virtual ~EventConnectionPoint() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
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
#pragma GCC diagnostic pop

} // namespace standin
