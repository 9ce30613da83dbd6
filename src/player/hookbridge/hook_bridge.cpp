#include "player/hookbridge/hook_bridge.h"

#include "commands/notify/engine_keys_win.h"
#include "ui/message_loop.h"
#include "win32/module_path.h"
#include "win32/text.h"

namespace vt {

HookBridge::HookBridge(HWND window, const EngineSettings& settings, const SessionItems& items,
                       const std::string& runtimeMarkerName, const PreferenceStore& preferences,
                       bool ntFamily)
    : window_(window), settings_(settings), items_(items), runtimeMarkerName_(runtimeMarkerName),
      preferences_(preferences), ntFamily_(ntFamily) {}

HookBridge::~HookBridge() {
    StopHookBridge();
}

void HookBridge::StartHookBridge() {
    if (bridge_) return;
    HookLibraryBridge::Settings settings;
    settings.BlockTaskSwitch = settings_.BlockTaskSwitch();
    settings.PrintScreenToMovie = settings_.PrintScreenToMovie();
    settings.BlockSystemKeys = settings_.BlockSystemKeys();
    settings.BlockScreenSaver = settings_.BlockScreenSaver();
    HookLibraryBridge::Environment environment;
    environment.HookLibraryPath = items_.HookLibraryPath;
    environment.RuntimeMarkerName = runtimeMarkerName_;
    environment.EnginePath = win32::WideToAnsi(win32::ModulePath());
    environment.ntFamily = ntFamily_;
    HookBridgeWindow& window = *this;
    bridge_ = std::make_unique<HookLibraryBridge>(window, settings, std::move(environment));
    bridge_->StartHookBridge();
}

void HookBridge::StopHookBridge() {
    if (bridge_) bridge_->StopHookBridge();
}

void HookBridge::RemoveTaskSwitchHook() {
    if (bridge_) bridge_->RemoveKeyboardHook();
}

bool HookBridge::HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message == WM_HOTKEY) {
        result = bridge_ ? bridge_->OnHotKey(wParam) : 0;
        return true;
    }
    if (message == WM_SYSCOMMAND &&
        RefusesSystemCommand(static_cast<unsigned>(wParam), settings_.BlockScreenSaver(),
                             settings_.BlockTaskSwitch())) {
        result = -1;
        return true;
    }
    return false;
}

bool HookBridge::KeyboardInteraction() const {
    return preferences_.Values().KeyboardInteraction != 0;
}

void HookBridge::SendEngineKey(const EngineKeyEvent& key) {
    WindowEngineKeys(window_).Send(key.down ? KeyMessage::Down : KeyMessage::Up,
                                   static_cast<std::int32_t>(key.key), static_cast<LPARAM>(key.lParam));
}

void HookBridge::ProcessMessagesFor(DWORD milliseconds) {
    ui::PumpMessagesFor(std::chrono::milliseconds(milliseconds));
}

void HookBridge::ShowMessage(const std::string& text, const std::string& caption) {
    ::MessageBoxW(window_, win32::AnsiToWide(text).c_str(), win32::AnsiToWide(caption).c_str(), MB_OK);
}

} // namespace vt
