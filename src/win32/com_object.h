#pragma once

#include <atomic>
#include <span>
#include <unknwn.h>
#include <windows.h>

namespace vt::win32 {

// One row of an object's interface table: an interface id and the object seen as that interface.
template <class Object> struct ComInterface {
    const IID* iid;
    IUnknown* (*cast)(Object& object);
};

// The row that answers iid with the object's Interface base.
template <class Object, class Interface> constexpr ComInterface<Object> ComEntry(const IID& iid) {
    return {&iid, [](Object& object) -> IUnknown* { return static_cast<Interface*>(&object); }};
}

// QueryInterface answered from a table. IID_IUnknown is answered with the first row, so that every
// query for IUnknown gives the same pointer (COM's identity rule); an id that is in no row is refused.
template <class Object>
HRESULT QueryFromTable(Object& object, std::span<const ComInterface<Object>> table, REFIID iid,
                       void** out) noexcept {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (table.empty()) return E_NOINTERFACE;
    IUnknown* found = nullptr;
    if (iid == IID_IUnknown) {
        found = table.front().cast(object);
    } else {
        for (const ComInterface<Object>& row : table) {
            if (*row.iid == iid) {
                found = row.cast(object);
                break;
            }
        }
    }
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
}

#pragma GCC diagnostic push
// Interfaces have no virtual destructors; the classes below add one, so deleting through them is sound.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The interfaces Bases with QueryInterface answered from Derived's table:
//
//   static std::span<const win32::ComInterface<Derived>> Interfaces();
//
// AddRef and Release are Derived's own: an object inside another shares its owner's count, a static
// one counts locks of its module. Most objects want ComObject below.
template <class Derived, class... Bases> class ComInterfaces : public Bases... {
public:
    ComInterfaces(const ComInterfaces&) = delete;
    ComInterfaces& operator=(const ComInterfaces&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        return QueryFromTable<Derived>(static_cast<Derived&>(*this), Derived::Interfaces(), iid, out);
    }

protected:
    ComInterfaces() = default;
    virtual ~ComInterfaces() = default;
};

// A COM object implementing the interfaces Bases, with its own thread-safe reference count: it starts
// at one (the creator's reference, to adopt with ComPtr::Adopt) and the object deletes itself when the
// last reference goes. Objects are deleted only through Release.
template <class Derived, class... Bases> class ComObject : public ComInterfaces<Derived, Bases...> {
public:
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    ~ComObject() override = default;

private:
    std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

} // namespace vt::win32
