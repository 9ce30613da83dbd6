#include "player/hookbridge/hook_bridge.h"

namespace vt {

HookBridge::HookBridge(HWND window, const EngineSettings& settings, const SessionItems& items,
                       const std::string& runtimeMarkerName)
    : window_(window), settings_(settings), items_(items), runtimeMarkerName_(runtimeMarkerName) {}

void HookBridge::StartHookBridge() {
    // Not built yet: the hook library.
}

void HookBridge::StopHookBridge() {
    // Not built yet: the hook library.
}

void HookBridge::RemoveTaskSwitchHook() {
    // Not built yet: the hook library.
}

} // namespace vt
