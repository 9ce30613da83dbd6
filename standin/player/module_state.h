#pragma once

#include <new>
#include <windows.h>

namespace standin {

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
