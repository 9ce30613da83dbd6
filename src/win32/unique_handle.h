#pragma once

#include <utility>
#include <windows.h>

namespace vt::win32 {

// Owns one system handle and closes it exactly once. Traits give the handle type, the value that
// means "none" and how to close it.
template <class Traits> class UniqueResource {
public:
    using Handle = typename Traits::Handle;

    UniqueResource() = default;
    explicit UniqueResource(Handle h) : h_(h) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : h_(other.Release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueResource() { Reset(); }

    Handle Get() const { return h_; }
    explicit operator bool() const { return Traits::IsValid(h_); }

    // Gives up ownership without closing.
    Handle Release() { return std::exchange(h_, Traits::None()); }
    void Reset(Handle h = Traits::None()) {
        Handle old = std::exchange(h_, h);
        if (Traits::IsValid(old)) Traits::Close(old);
    }
    // For out-parameters: closes what is held and gives the slot to fill.
    Handle* Put() {
        Reset();
        return &h_;
    }

private:
    Handle h_ = Traits::None();
};

// Kernel objects: processes, threads, events, mutexes, files, mappings, jobs. Both null and
// INVALID_HANDLE_VALUE mean "none", since different functions report failure with either.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::CloseHandle(h); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::RegCloseKey(h); }
};
using UniqueHKey = UniqueResource<RegistryKeyTraits>;

struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle None() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(Handle h) { ::FindClose(h); }
};
using UniqueFindHandle = UniqueResource<FindHandleTraits>;

// A library loaded with LoadLibrary, freed once.
struct ModuleTraits {
    using Handle = HMODULE;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { ::FreeLibrary(h); }
};
using UniqueModule = UniqueResource<ModuleTraits>;

} // namespace vt::win32
