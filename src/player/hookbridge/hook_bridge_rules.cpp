#include "player/hookbridge/hook_bridge_rules.h"

namespace vt {

namespace {
constexpr unsigned kScTaskList = 0xF130;
constexpr unsigned kScScreenSave = 0xF140;
constexpr std::uint32_t kAltDownBit = 1u << 29;
} // namespace

const HotKey* FindBridgeHotKey(int id) {
    for (const HotKey& hotKey : kBridgeHotKeys) {
        if (hotKey.id == id) return &hotKey;
    }
    return nullptr;
}

HookBridgePlan PlanHookBridge(const HookBridgeFlags& flags) {
    HookBridgePlan plan;
    plan.setScreenSaverRunning = !flags.ntFamily && flags.blockSystemKeys;
    plan.loadLibrary = flags.blockTaskSwitch || flags.blockScreenSaver;
    const bool keyboard = flags.blockTaskSwitch || flags.blockSystemKeys;
    // The hooks' procedures come from the library, so without it only the hot keys remain.
    plan.keyboardProcedures = plan.loadLibrary && keyboard;
    plan.getMessageHook = plan.loadLibrary && flags.blockScreenSaver;
    plan.cbtHook = plan.loadLibrary;
    if (flags.printScreenToMovie) plan.hotKeys.insert(plan.hotKeys.end(), {-2, -1});
    if (flags.blockSystemKeys) plan.hotKeys.push_back(1);
    if (keyboard) plan.hotKeys.insert(plan.hotKeys.end(), {2, 3, 4, 5});
    return plan;
}

HotKeyResponse RespondToHotKey(int id, bool keyboardInteraction) {
    HotKeyResponse response;
    if (!keyboardInteraction || (id != -2 && id != -1 && id != 2)) return response;
    const bool withAlt = id == -1;
    response.keys.push_back({true, kPrintScreenKey, withAlt ? kAltDownBit : 0u});
    response.keys.push_back({false, kPrintScreenKey, withAlt ? 0xE0000000u : 0xC0000000u});
    return response;
}

bool RefusesSystemCommand(unsigned command, std::int32_t blockScreenSaver, std::int32_t blockTaskSwitch) {
    const unsigned which = command & 0xFFF0u;
    return (which == kScScreenSave && blockScreenSaver == 1) ||
           (which == kScTaskList && blockTaskSwitch == 1);
}

std::string HookLibraryLoadFailureText(bool fileExists, std::string_view systemMessage) {
    std::string text = "vazav.dll";
    if (fileExists) text += " exists but have";
    text += " not loaded: ";
    text += systemMessage;
    return text;
}

} // namespace vt
