#pragma once

// What the input hook bridge sets up for a product's settings, and how the main window answers the
// hot keys and system commands it owns. Plain values in, plain values out; the Win32 side applies them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

// The settings that steer the bridge, and the system family (the screen-saver-running flag is only
// set on systems outside the NT family).
struct HookBridgeFlags {
    bool blockTaskSwitch = false;
    bool printScreenToMovie = false;
    bool blockSystemKeys = false;
    bool blockScreenSaver = false;
    bool ntFamily = true;
};

// Modifier bits and key codes as RegisterHotKey takes them.
inline constexpr unsigned kHotKeyAlt = 0x1;
inline constexpr unsigned kHotKeyControl = 0x2;
inline constexpr unsigned kHotKeyShift = 0x4;
inline constexpr unsigned kHotKeyWin = 0x8;
inline constexpr unsigned kPrintScreenKey = 44; // VK_SNAPSHOT

struct HotKey {
    int id;
    unsigned modifiers;
    unsigned key;
};

// Every hot key the bridge may register, by id.
inline constexpr HotKey kBridgeHotKeys[] = {
    {-2, 0, kPrintScreenKey},                        // Print Screen
    {-1, kHotKeyAlt, kPrintScreenKey},               // Alt+Print Screen
    {1, kHotKeyAlt, 0x09},                           // Alt+Tab
    {2, kHotKeyShift | kHotKeyAlt, kPrintScreenKey}, // Shift+Alt+Print Screen
    {3, kHotKeyShift | kHotKeyAlt, 0x90},            // Shift+Alt+Num Lock
    {4, kHotKeyControl | kHotKeyAlt, 'T'},           // Ctrl+Alt+T
    {5, kHotKeyWin, 'U'},                            // Win+U
};

// The hot key of an id; nullptr for an id the bridge never registers.
const HotKey* FindBridgeHotKey(int id);

// The start-up of the bridge once a hook library was found in the session.
struct HookBridgePlan {
    bool setScreenSaverRunning = false; // set the system flag, keeping its old value
    bool loadLibrary = false;           // create the shared block and load the library
    bool keyboardProcedures = false;    // fetch and install the two keyboard hooks
    bool getMessageHook = false;
    bool cbtHook = false;     // whenever the library is loaded
    std::vector<int> hotKeys; // in the order they are registered
};
HookBridgePlan PlanHookBridge(const HookBridgeFlags& flags);

// A key the main window sends itself (through the engine-key path, so it reaches the movie).
struct EngineKeyEvent {
    bool down = false;
    std::uint32_t key = 0;
    std::uint32_t lParam = 0;
};

// The answer to WM_HOTKEY: the Alt key is always released first; Print Screen hot keys become a
// key-down and key-up of Print Screen when keyboard interaction is on; every other hot key is swallowed.
struct HotKeyResponse {
    bool releaseAlt = true;
    std::vector<EngineKeyEvent> keys;
};
HotKeyResponse RespondToHotKey(int id, bool keyboardInteraction);

// Whether the main window refuses a WM_SYSCOMMAND (answering -1). The command's low four bits are
// the system's own and do not count.
bool RefusesSystemCommand(unsigned command, std::int32_t blockScreenSaver, std::int32_t blockTaskSwitch);

// The message shown when the hook library exists in the session but cannot be loaded.
std::string HookLibraryLoadFailureText(bool fileExists, std::string_view systemMessage);

} // namespace vt
