// The stand-in input hook library: four hook procedures that read what to block from the engine's
// shared block. With STANDIN_HOOK_TRACE naming a file, the engine's process appends what the library
// saw: one line when it first reads the block, one for each thing it blocks.

#include "player/hookbridge/shared_block_layout.h"
#include "standin/hooklib/hook_rules.h"
#include "win32/module_path.h"
#include "win32/text.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <windows.h>

namespace {

// This library's own module, set in DllMain. Block::Open derives the block's name from its path,
// so it has to be set before the first hook call.
HMODULE self = nullptr;

// The engine's block, opened on first use and kept while the library is loaded.
class Block {
public:
    // Either member can be null here, because Open may have stopped before setting it.
    ~Block() {
        if (view_) ::UnmapViewOfFile(view_);
        if (mapping_) ::CloseHandle(mapping_);
    }

    // Gives the mapped bytes, or an empty span when there is no block, which ReadBlockFlags turns
    // into nothing blocked. call_once makes hooks on several threads share one attempt. An attempt
    // that finds no block is not repeated, so a block created later goes unseen while the library
    // stays loaded.
    std::span<const std::uint8_t> View() {
        std::call_once(opened_, [this] { Open(); });
        if (!view_) return {};
        return {static_cast<const std::uint8_t*>(view_), vt::shared_block::kViewSize};
    }

private:
    void Open() {
        const std::filesystem::path path(vt::win32::ModulePath(self));
        if (path.empty()) return;
        const std::string marker =
            standin::RuntimeMarkerFromFolder(vt::win32::WideToAnsi(path.parent_path().filename().wstring()));
        if (marker.empty()) return;
        // Opened for reading only: the library neither creates the block nor writes to it.
        mapping_ = ::OpenFileMappingA(FILE_MAP_READ, FALSE, vt::shared_block::MappingName(marker).c_str());
        if (!mapping_) return;
        view_ = ::MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, vt::shared_block::kViewSize);
        if (view_) Trace("block " + marker + " " + Describe());
    }

    // Reads view_ directly instead of calling View: it runs inside Open, and entering call_once
    // again on the same flag from there would deadlock.
    std::string Describe() const {
        const auto* bytes = static_cast<const std::uint8_t*>(view_);
        const std::span<const std::uint8_t> view(bytes, vt::shared_block::kViewSize);
        const standin::BlockFlags flags = standin::ReadBlockFlags(view);
        char text[160];
        std::snprintf(text, sizeof text, "window=%lu process=%lu taskswitch=%d screensaver=%d systemkeys=%d",
                      static_cast<unsigned long>(LoadWord(view, vt::shared_block::kMainWindow)),
                      static_cast<unsigned long>(LoadWord(view, vt::shared_block::kProcessId)),
                      flags.taskSwitch, flags.screenSaver, flags.systemKeys);
        return text;
    }

    // Puts a little-endian value together byte by byte, so offset needs no alignment: the bytes 34
    // 12 00 00 give 0x1234. The view must reach at least to offset + 3.
    static std::uint32_t LoadWord(std::span<const std::uint8_t> view, std::size_t offset) {
        return static_cast<std::uint32_t>(view[offset]) | static_cast<std::uint32_t>(view[offset + 1]) << 8 |
               static_cast<std::uint32_t>(view[offset + 2]) << 16 |
               static_cast<std::uint32_t>(view[offset + 3]) << 24;
    }

public:
    // Opens and closes the file for each line. Append access puts each write at the end, and the
    // sharing flags let several processes log to the same file.
    static void Trace(const std::string& line) {
        char path[MAX_PATH] = {};
        const DWORD length = ::GetEnvironmentVariableA("STANDIN_HOOK_TRACE", path, MAX_PATH);
        // Zero means the variable is unset or empty. For a path that doesn't fit, the call returns
        // the size it needs, and the buffer can't be used.
        if (length == 0 || length >= MAX_PATH) return;
        HANDLE file = ::CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        const std::string text = line + "\r\n";
        DWORD written = 0;
        ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        ::CloseHandle(file);
    }

private:
    std::once_flag opened_;
    HANDLE mapping_ = nullptr;
    void* view_ = nullptr;
};

Block& TheBlock() {
    static Block block;
    return block;
}

// Read anew for each test from the live mapping, so a flag the engine changes counts from the next
// key or command on.
standin::BlockFlags Flags() {
    return standin::ReadBlockFlags(TheBlock().View());
}

// The high bit is set while the key is down. Control has to be asked for this way because the
// hooks' own data carries the state of Alt only.
bool KeyDown(unsigned key) {
    return (::GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

} // namespace

extern "C" {

// The low-level keyboard hook. Returning 1 swallows the key; anything else goes on to the next
// hook. Presses with Alt held arrive as WM_SYSKEYDOWN, so both messages are tested, while releases
// pass.
LRESULT CALLBACK LLKProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && (wParam == WM_KEYDOWN || wParam == WM_SYSKEYDOWN)) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (standin::BlocksKey(key->vkCode, (key->flags & LLKHF_ALTDOWN) != 0, KeyDown(VK_CONTROL),
                               Flags())) {
            Block::Trace("blocked key " + std::to_string(key->vkCode));
            return 1;
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK KProc(int code, WPARAM wParam, LPARAM lParam) {
    // Bit 31 is clear for a press, and bit 29, tested below, is set while Alt is held.
    const bool down = (static_cast<std::uint32_t>(lParam) & 0x80000000u) == 0;
    if (code == HC_ACTION && down &&
        standin::BlocksKey(static_cast<unsigned>(wParam), (lParam & (1 << 29)) != 0, KeyDown(VK_CONTROL),
                           Flags()))
        return 1;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK CProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SYSCOMMAND && standin::BlocksSystemCommand(static_cast<unsigned>(wParam), Flags())) {
        // The low four bits are masked off as in the test itself, so 0xF142 is logged as 0xF140,
        // which is 61760.
        Block::Trace("blocked command " + std::to_string(wParam & 0xFFF0u));
        return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// This kind of hook can't refuse a message, so a blocked command is changed to WM_NULL before the
// application dispatches it. Waiting for PM_REMOVE handles the message when it really leaves the
// queue, not when it is merely peeked at.
LRESULT CALLBACK GProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (msg->message == WM_SYSCOMMAND &&
            standin::BlocksSystemCommand(static_cast<unsigned>(msg->wParam), Flags()))
            msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
        ::DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

} // extern "C"
