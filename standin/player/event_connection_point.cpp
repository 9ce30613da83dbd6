/*
 * Keeps the sinks that listen for the control's events. Advise stores a sink's IDispatch under a
 * new cookie, Unadvise removes it again, and the owner takes a copy of the list through Sinks when
 * it raises an event. The connection point has no lifetime of its own, since references to it are
 * counted on the owner.
 */
#include "standin/player/event_connection_point.h"

#include "standin/player/module_state.h"
#include "standin/player/player_guids.h"

namespace standin {

std::span<const vt::win32::ComInterface<EventConnectionPoint>> EventConnectionPoint::Interfaces() {
    static const vt::win32::ComInterface<EventConnectionPoint> kInterfaces[] = {
        vt::win32::ComEntry<EventConnectionPoint, IConnectionPoint>(IID_IConnectionPoint),
    };
    return kInterfaces;
}

STDMETHODIMP EventConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = kPlayerEventsIid;
    return S_OK;
}

STDMETHODIMP EventConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    *out = &owner_;
    owner_.AddRef();
    return S_OK;
}

STDMETHODIMP EventConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    return Guarded([&]() -> HRESULT {
        if (!sink || !cookie) return E_POINTER;
        *cookie = 0;
        vt::ComPtr<IUnknown> unknown(sink);
        // A sink may answer only to the event interface id or only to IDispatch. Either way the
        // result is an IDispatch that events can be invoked on.
        auto dispatch = unknown.As<IDispatch>(kPlayerEventsIid);
        if (!dispatch) dispatch = unknown.As<IDispatch>(IID_IDispatch);
        if (!dispatch) return CONNECT_E_CANNOTCONNECT;
        // Cookies start at 1, so the 0 stored above tells the caller that no connection was made.
        const DWORD id = nextCookie_++;
        sinks_.emplace(id, std::move(dispatch));
        *cookie = id;
        return S_OK;
    });
}

STDMETHODIMP EventConnectionPoint::Unadvise(DWORD cookie) {
    return sinks_.erase(cookie) ? S_OK : CONNECT_E_NOCONNECTION;
}

STDMETHODIMP EventConnectionPoint::EnumConnections(IEnumConnections** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

std::vector<vt::ComPtr<IDispatch>> EventConnectionPoint::Sinks() const {
    std::vector<vt::ComPtr<IDispatch>> result;
    result.reserve(sinks_.size());
    for (const auto& [cookie, sink] : sinks_) result.push_back(sink);
    return result;
}

} // namespace standin
