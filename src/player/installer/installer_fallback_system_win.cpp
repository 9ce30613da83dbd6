/*
 * Carries out the fallback's steps with Win32 calls: temporary files, dialogs, the embedded movie
 * and two child processes. StartProgram() launches both the installer and the browser and hands
 * over the process handle. RunInstaller() waits on its handle at once, while the browser's handle
 * stays in browserProcess_, so BrowserEnded() can be asked again between the flow's attempts to
 * create the player.
 */
#include "player/installer/installer_fallback_system_win.h"

#include "ui/message_dialog.h"
#include "ui/message_loop.h"
#include "win32/late_shell.h"
#include "win32/small_file.h"
#include "win32/text.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace vt {

namespace {
constexpr DWORD kInstallerWaitStep = 100;
} // namespace

// A null verb means the file type's default action. The result is empty when the launch fails, and
// also when the shell opens the file without giving a process handle.
win32::UniqueHandle StartProgram(const char* verb, const std::string& file, const std::string& parameters,
                                 int show) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // The first flag makes the shell leave hProcess open for the caller, who must close it; the
    // second keeps the shell from showing its own error box.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = verb;
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.nShow = show;
    if (!late::ShellExecuteExA(&info)) return {};
    return win32::UniqueHandle(info.hProcess);
}

Win32InstallerFallbackSystem::Win32InstallerFallbackSystem(HWND owner, HINSTANCE resources, Engine engine,
                                                           std::string browser)
    : owner_(owner), resources_(resources), engine_(std::move(engine)), browser_(std::move(browser)) {}

// True for folders as well as files.
bool Win32InstallerFallbackSystem::Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> Win32InstallerFallbackSystem::Read(const std::string& path) {
    // The page and the movie are small; a large file of that name is someone else's.
    return win32::ReadSmallFile(path, 16 * 1024 * 1024);
}

bool Win32InstallerFallbackSystem::Write(const std::string& path, const std::string& content) {
    // CREATE_NEW: a file that appeared meanwhile is not ours to overwrite.
    win32::UniqueHandle file(
        ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    const bool ok =
        ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
        written == content.size();
    // A short write counts as a failure, and the partial file is removed. The handle must be
    // closed first: the file was opened without sharing, so deleting it while open would fail.
    if (!ok) {
        file.Reset();
        ::DeleteFileA(path.c_str());
    }
    return ok;
}

bool Win32InstallerFallbackSystem::Confirm(const std::string& text) {
    // The box is an OK/Cancel one with OK relabelled, so a result other than IDOK counts as No.
    return ui::ShowMessageDialog(owner_, win32::AnsiToWide(text), L"Confirm", MB_OKCANCEL | MB_ICONQUESTION,
                                 {{IDOK, L"&Yes"}}) == IDOK;
}

void Win32InstallerFallbackSystem::ShowMessage(const std::string& text) {
    ::MessageBoxW(owner_, win32::AnsiToWide(text).c_str(), L"", MB_OK);
}

bool Win32InstallerFallbackSystem::RunInstaller(const std::string& path) {
    win32::UniqueHandle process = StartProgram("Open", path, "", SW_SHOW);
    if (!process) return false;
    // Waiting in steps of 100 ms leaves room to process messages, so the engine's windows keep
    // responding. A failed wait ends the loop too, and the installer's exit code is not looked at.
    while (::WaitForSingleObject(process.Get(), kInstallerWaitStep) == WAIT_TIMEOUT)
        ui::ProcessPendingMessages();
    return true;
}

std::string Win32InstallerFallbackSystem::TemporaryFolder() {
    char folder[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathA(MAX_PATH + 1, folder);
    // GetTempPathA gives 0 on failure and the needed size when the buffer is too small. Both cases
    // yield an empty path, to which no backslash is added.
    std::string path(folder, length <= MAX_PATH ? length : 0);
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

std::string Win32InstallerFallbackSystem::SuccessMovie() {
    HRSRC resource = ::FindResourceW(resources_, L"SUCCESSSWF", MAKEINTRESOURCEW(10)); // RT_RCDATA
    if (!resource) return {};
    HGLOBAL loaded = ::LoadResource(resources_, resource);
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    if (!bytes) return {};
    // The length comes from the resource size because the movie is binary and may contain zero
    // bytes. Resource memory belongs to the module and needs no freeing.
    return std::string(static_cast<const char*>(bytes), ::SizeofResource(resources_, resource));
}

bool Win32InstallerFallbackSystem::StartBrowser(const std::string& parameter) {
    browserProcess_ = StartProgram(nullptr, browser_, parameter, SW_SHOW);
    return static_cast<bool>(browserProcess_);
}

bool Win32InstallerFallbackSystem::BrowserEnded(std::chrono::milliseconds wait) {
    // Without a process handle the browser counts as ended, so the flow's loop can't go on waiting
    // for nothing. A failed wait counts as ended as well.
    return !browserProcess_ ||
           ::WaitForSingleObject(browserProcess_.Get(), static_cast<DWORD>(wait.count())) != WAIT_TIMEOUT;
}

void Win32InstallerFallbackSystem::Sleep(std::chrono::milliseconds duration) {
    ::Sleep(static_cast<DWORD>(duration.count()));
}

void Win32InstallerFallbackSystem::ProcessMessages() {
    ui::ProcessPendingMessages();
}

} // namespace vt
