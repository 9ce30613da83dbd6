#pragma once

#include <new>
#include <windows.h>

namespace standin {

// Window classes the module registers; they are removed again when the module unloads, so a later
// load at another address never finds a class whose procedure is gone.
inline constexpr wchar_t kFrameTimerClassName[] = L"ATL:StandinFrameTimer";
inline constexpr wchar_t kPlayerWindowClassName[] = L"StandinFlashPlayerWindow";

// The DLL's instance handle and the counts that decide DllCanUnloadNow.
HINSTANCE ModuleInstance();
void ObjectCreated();
void ObjectDestroyed();
void LockModule(bool lock);
bool ModuleInUse();

// Runs f and turns any exception into a failure result, so none crosses a COM method.
template <class F> HRESULT Guarded(F&& f) noexcept {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace standin
