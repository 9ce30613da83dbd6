#pragma once

#include "player/hookbridge/hook_bridge_rules.h"
#include "win32/unique_handle.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>
#include <windows.h>

namespace vt {

// What the bridge needs of the main window.
class HookBridgeWindow {
public:
    virtual ~HookBridgeWindow() = default;
    virtual HWND Handle() const = 0;
    virtual bool KeyboardInteraction() const = 0;
    // A key sent to the window on the engine's own key path, so that it reaches the movie.
    virtual void SendEngineKey(const EngineKeyEvent& key) = 0;
    // Lets the window process what is waiting, between tries to delete the library.
    virtual void ProcessMessagesFor(DWORD milliseconds) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

// A mapped view of a file mapping, unmapped when it goes.
class MappedView {
public:
    MappedView() = default;
    explicit MappedView(void* address) : address_(address) {}
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    ~MappedView() { Reset(); }
    void Reset(void* address = nullptr) {
        if (address_) ::UnmapViewOfFile(address_);
        address_ = address;
    }
    void* Get() const { return address_; }

private:
    void* address_ = nullptr;
};

// The input hook library of a session: loaded and hooked at start, its shared block filled, its hot
// keys registered on the main window; all of it undone, and the library file deleted, at stop.
class HookLibraryBridge {
public:
    struct Settings {
        std::int32_t BlockTaskSwitch = 0;
        std::int32_t PrintScreenToMovie = 0;
        std::int32_t BlockSystemKeys = 0;
        std::int32_t BlockScreenSaver = 0;
    };
    struct Environment {
        std::string HookLibraryPath;   // empty: the session has no hook library
        std::string RuntimeMarkerName; // names the shared block
        std::string EnginePath;        // caption of the load failure's message
        bool ntFamily = true;
    };

    HookLibraryBridge(HookBridgeWindow& window, const Settings& settings, Environment environment);
    HookLibraryBridge(const HookLibraryBridge&) = delete;
    HookLibraryBridge& operator=(const HookLibraryBridge&) = delete;
    ~HookLibraryBridge();

    void StartHookBridge();
    void StopHookBridge();
    // Removes the keyboard hook ahead of the rest of the stop (the window's destruction does so first).
    void RemoveKeyboardHook();

    // WM_HOTKEY: the answer (0).
    LRESULT OnHotKey(WPARAM id);

    // What is set up now, for the window and for tests.
    const std::string& HookLibraryPath() const { return environment_.HookLibraryPath; }
    HMODULE HookLibrary() const { return library_; }
    HHOOK KeyboardHook() const { return KeyboardHook_; }
    HHOOK LowLevelKeyboardHook() const { return LowLevelKeyboardHook_; }
    HHOOK CbtHook() const { return CbtHook_; }
    HHOOK GetMessageHook() const { return GetMessageHook_; }
    const std::vector<int>& RegisteredHotKeys() const { return hotKeys_; }
    std::span<std::uint8_t> SharedMappingView() const;

private:
    bool CreateSharedBlock();
    bool LoadHookLibrary();
    void InstallHook(HHOOK& hook, int type, FARPROC procedure);
    void DeleteLibraryFile();

    HookBridgeWindow& window_;
    Settings settings_;
    Environment environment_;
    HookBridgePlan plan_;

    HMODULE library_ = nullptr;
    win32::UniqueHandle SharedMapping;
    MappedView view_;
    HHOOK KeyboardHook_ = nullptr;
    HHOOK LowLevelKeyboardHook_ = nullptr;
    HHOOK CbtHook_ = nullptr;
    HHOOK GetMessageHook_ = nullptr;
    std::vector<int> hotKeys_;
    std::optional<BOOL> SavedScreenSaverRunning;
    bool started_ = false;
};

} // namespace vt
