#include "player/hookbridge/hook_library_bridge_win.h"

#include "player/hookbridge/shared_block_layout.h"
#include "player/hookbridge/shared_block_writer.h"

namespace vt {

namespace {

constexpr int kDeleteTries = 4;
constexpr DWORD kDeletePause = 555;
// The library gets this long to see the cleared block before the view goes.
constexpr DWORD kStopPause = 111;

std::string SystemErrorMessage(DWORD error) {
    char* buffer = nullptr;
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length && buffer ? std::string(buffer, length) : std::string();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
    return text;
}

std::uint32_t HandleValue(const void* handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

void Unhook(HHOOK& hook) {
    if (hook) ::UnhookWindowsHookEx(hook);
    hook = nullptr;
}

} // namespace

HookLibraryBridge::HookLibraryBridge(HookBridgeWindow& window, const Settings& settings,
                                     Environment environment)
    : window_(window), settings_(settings), environment_(std::move(environment)) {
    HookBridgeFlags flags;
    flags.blockTaskSwitch = settings.BlockTaskSwitch != 0;
    flags.printScreenToMovie = settings.PrintScreenToMovie != 0;
    flags.blockSystemKeys = settings.BlockSystemKeys != 0;
    flags.blockScreenSaver = settings.BlockScreenSaver != 0;
    flags.ntFamily = environment_.ntFamily;
    plan_ = PlanHookBridge(flags);
}

HookLibraryBridge::~HookLibraryBridge() {
    StopHookBridge();
}

std::span<std::uint8_t> HookLibraryBridge::SharedMappingView() const {
    if (!view_.Get()) return {};
    return {static_cast<std::uint8_t*>(view_.Get()), shared_block::kViewSize};
}

void HookLibraryBridge::StartHookBridge() {
    if (environment_.HookLibraryPath.empty() || started_) return;
    started_ = true;
    if (plan_.setScreenSaverRunning) {
        BOOL previous = FALSE;
        ::SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, TRUE, &previous, 0);
        SavedScreenSaverRunning = previous;
    }

    FARPROC lowLevelKeyboard = nullptr, keyboard = nullptr, cbt = nullptr, getMessage = nullptr;
    if (plan_.loadLibrary) {
        if (!CreateSharedBlock()) return;
        if (!LoadHookLibrary()) return;
        if (plan_.keyboardProcedures) {
            lowLevelKeyboard = ::GetProcAddress(library_, "LLKProc");
            keyboard = ::GetProcAddress(library_, "KProc");
            if (!lowLevelKeyboard || !keyboard) return;
        }
        cbt = ::GetProcAddress(library_, "CProc");
        getMessage = ::GetProcAddress(library_, "GProc");
        if (!cbt || !getMessage) return;
    }

    for (int id : plan_.hotKeys) {
        const HotKey* hotKey = FindBridgeHotKey(id);
        if (hotKey && ::RegisterHotKey(window_.Handle(), id, hotKey->modifiers, hotKey->key))
            hotKeys_.push_back(id);
    }
    if (plan_.keyboardProcedures) {
        InstallHook(KeyboardHook_, WH_KEYBOARD, keyboard);
        InstallHook(LowLevelKeyboardHook_, WH_KEYBOARD_LL, lowLevelKeyboard);
    }
    if (plan_.getMessageHook) InstallHook(GetMessageHook_, WH_GETMESSAGE, getMessage);
    if (plan_.cbtHook) InstallHook(CbtHook_, WH_CBT, cbt);

    if (std::span<std::uint8_t> view = SharedMappingView(); !view.empty()) {
        SharedBlockValues values;
        values.lowLevelKeyboardHook = HandleValue(LowLevelKeyboardHook_);
        values.keyboardHook = HandleValue(KeyboardHook_);
        values.cbtHook = HandleValue(CbtHook_);
        values.getMessageHook = HandleValue(GetMessageHook_);
        values.mainWindow = HandleValue(window_.Handle());
        values.mainThreadId = ::GetCurrentThreadId();
        values.processId = ::GetCurrentProcessId();
        values.blockTaskSwitch = settings_.BlockTaskSwitch != 0;
        values.blockScreenSaver = settings_.BlockScreenSaver != 0;
        values.blockSystemKeys = settings_.BlockSystemKeys != 0;
        FillSharedBlock(view, values);
    }
}

bool HookLibraryBridge::CreateSharedBlock() {
    const std::string name = shared_block::MappingName(environment_.RuntimeMarkerName);
    SharedMapping.Reset(::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                             shared_block::kMappingSize, name.c_str()));
    if (!SharedMapping) return false;
    view_.Reset(::MapViewOfFile(SharedMapping.Get(), FILE_MAP_WRITE, 0, 0, shared_block::kViewSize));
    if (!view_.Get()) {
        SharedMapping.Reset();
        return false;
    }
    PrepareSharedBlock(SharedMappingView());
    return true;
}

bool HookLibraryBridge::LoadHookLibrary() {
    library_ = ::LoadLibraryA(environment_.HookLibraryPath.c_str());
    if (library_) return true;
    const DWORD error = ::GetLastError();
    const bool exists = ::GetFileAttributesA(environment_.HookLibraryPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    window_.ShowMessage(HookLibraryLoadFailureText(exists, SystemErrorMessage(error)),
                        environment_.EnginePath);
    return false;
}

void HookLibraryBridge::InstallHook(HHOOK& hook, int type, FARPROC procedure) {
    if (!procedure) return;
    hook = ::SetWindowsHookExW(type, reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(procedure)), library_,
                               0);
}

void HookLibraryBridge::RemoveKeyboardHook() {
    Unhook(KeyboardHook_);
}

void HookLibraryBridge::StopHookBridge() {
    if (environment_.HookLibraryPath.empty()) return;
    if (SavedScreenSaverRunning) {
        ::SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, *SavedScreenSaverRunning, nullptr, 0);
        SavedScreenSaverRunning.reset();
    }
    // Everything that was set up goes, whatever the settings say, so that no hook can call into the
    // library once it is freed.
    Unhook(CbtHook_);
    Unhook(GetMessageHook_);
    Unhook(KeyboardHook_);
    for (int id : hotKeys_) ::UnregisterHotKey(window_.Handle(), id);
    hotKeys_.clear();
    Unhook(LowLevelKeyboardHook_);

    if (library_) ::FreeLibrary(library_);
    library_ = nullptr;
    if (std::span<std::uint8_t> view = SharedMappingView(); !view.empty()) {
        ClearSharedBlockForStop(view);
        ::Sleep(kStopPause);
        view_.Reset();
    }
    SharedMapping.Reset();

    DeleteLibraryFile();
    environment_.HookLibraryPath.clear();
}

void HookLibraryBridge::DeleteLibraryFile() {
    const std::string& path = environment_.HookLibraryPath;
    for (int attempt = 1; attempt <= kDeleteTries; ++attempt) {
        if (::DeleteFileA(path.c_str())) return;
        // A library the session carried but that was never written needs no tries.
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
        if (attempt < kDeleteTries) window_.ProcessMessagesFor(kDeletePause);
    }
    ::MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

LRESULT HookLibraryBridge::OnHotKey(WPARAM id) {
    const HotKeyResponse response = RespondToHotKey(static_cast<int>(id), window_.KeyboardInteraction());
    if (response.releaseAlt) ::keybd_event(VK_MENU, 0, KEYEVENTF_KEYUP, 0);
    for (const EngineKeyEvent& key : response.keys) window_.SendEngineKey(key);
    return 0;
}

} // namespace vt
