// The DLL's entry points: the class factory and the unload test.
#include "standin/player/module_state.h"
#include "standin/player/player_guids.h"
#include "standin/player/player_object.h"
#include "standin/player/player_settings.h"
#include "win32/com_object.h"

#include <atomic>
#include <span>

namespace standin {

namespace {

HINSTANCE g_instance = nullptr;
// Counts live PlayerObjects, while g_locks counts factory references and LockServer calls.
// DllCanUnloadNow agrees to unloading only when neither is above zero.
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};

class PlayerFactory final : public vt::win32::ComInterfaces<PlayerFactory, IClassFactory> {
public:
    static std::span<const vt::win32::ComInterface<PlayerFactory>> Interfaces() {
        static const vt::win32::ComInterface<PlayerFactory> kInterfaces[] = {
            vt::win32::ComEntry<PlayerFactory, IClassFactory>(IID_IClassFactory),
        };
        return kInterfaces;
    }

    PlayerFactory() = default;
    ~PlayerFactory() override = default;

    // The factory is a static object: its references only keep the module loaded.
    STDMETHODIMP_(ULONG) AddRef() override {
        // Each reference is one module lock, so AddRef and Release must balance or the module
        // stays loaded. The returned numbers are nominal and never zero, because the factory is
        // not deleted by its last Release.
        LockModule(true);
        return 2;
    }
    STDMETHODIMP_(ULONG) Release() override {
        LockModule(false);
        return 1;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // Tested at each creation, so a host that already holds the factory is refused as well
        // once the setting is off.
        if (!PlayerInstalledSetting()) return REGDB_E_CLASSNOTREG;
        return PlayerObject::Create(iid, out);
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        LockModule(lock != FALSE);
        return S_OK;
    }
};

PlayerFactory g_factory;

} // namespace

HINSTANCE ModuleInstance() {
    return g_instance;
}
void ObjectCreated() {
    ++g_objects;
}
void ObjectDestroyed() {
    --g_objects;
}
void LockModule(bool lock) {
    lock ? ++g_locks : --g_locks;
}
bool ModuleInUse() {
    return g_objects > 0 || g_locks > 0;
}

} // namespace standin

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        standin::g_instance = instance;
        // Thread attach and detach are not handled below, so their notifications are switched off.
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Reached only when the module is unloaded from a running process, where reserved is null.
        // At process exit it is non-null and the system discards the classes itself.
        UnregisterClassW(standin::kFrameTimerClassName, instance);
        UnregisterClassW(standin::kPlayerWindowClassName, instance);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (clsid != standin::kPlayerClsid) return CLASS_E_CLASSNOTAVAILABLE;
    // A successful query takes a reference on the factory, which keeps the module loaded until the
    // caller releases it.
    return standin::g_factory.QueryInterface(iid, out);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() {
    return standin::ModuleInUse() ? S_FALSE : S_OK;
}
