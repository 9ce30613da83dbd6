/*
 * Does the uninstaller's work through Win32 calls, passing paths and registry names as ANSI text
 * and widening what the dialogs show. Carry sends a parsed action to the matching file, ini or
 * registry call and ignores the outcome, so one failed removal does not stop the others.
 * CreateTemporaryFile, WriteTextFile, MakeWritable and StartHidden serve the batch file that
 * deletes the engine.
 */
#include "engine/uninstall/uninstall_system_win.h"

#include "commands/registry_roots_win.h"
#include "engine/engine_globals.h"
#include "ui/message_dialog.h"
#include "win32/late_shell.h"
#include "win32/small_file.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace vt {

namespace {

// Null stands for no root; Carry tests for it and then leaves the registry alone.
HKEY RootKey(UninstallRoot root) {
    switch (root) {
    case UninstallRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case UninstallRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case UninstallRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case UninstallRoot::Users:
        return HKEY_USERS;
    case UninstallRoot::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    case UninstallRoot::DynData:
        return HKEY_DYN_DATA;
    case UninstallRoot::None:
        break;
    }
    return nullptr;
}

void DeleteRegistryValue(HKEY root, const std::string& keyPath, const std::string& name) {
    win32::UniqueHKey key;
    // KEY_SET_VALUE is the right that deleting a value needs. If the key cannot be opened, there
    // is nothing more to do.
    if (::RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_SET_VALUE, key.Put()) != ERROR_SUCCESS) return;
    ::RegDeleteValueA(key.Get(), name.c_str());
}

void DeleteRegistryKey(HKEY root, const std::string& keyPath) {
    // The whole key goes, with the keys below it.
    if (::RegDeleteTreeA(root, keyPath.c_str()) != ERROR_SUCCESS) ::RegDeleteKeyA(root, keyPath.c_str());
}

} // namespace

std::optional<std::string> Win32UninstallSystem::ReadUserText(const std::string& keyPath,
                                                              const std::string& valueName) {
    Win32RegistryRoots roots;
    std::unique_ptr<RegValueKey> key =
        roots.OpenKey(RegRoot::CurrentUser, keyPath, RegistryRoots::Access::Read);
    if (!key) return std::nullopt;
    return key->ReadText(valueName);
}

bool Win32UninstallSystem::Confirm(const UninstallTexts& texts) {
    // The button captions come from the texts, but the answer is told by id, so translated
    // captions change nothing. Anything other than IDYES counts as No.
    const int answer = ui::ShowMessageDialog(
        nullptr, win32::AnsiToWide(texts.confirmationInfo), win32::AnsiToWide(texts.confirmationTitle),
        MB_YESNO | MB_ICONINFORMATION | MB_SETFOREGROUND,
        {{IDYES, win32::AnsiToWide(texts.confirmationYes)}, {IDNO, win32::AnsiToWide(texts.confirmationNo)}});
    return answer == IDYES;
}

void Win32UninstallSystem::ShowCompletion(const UninstallTexts& texts) {
    ui::ShowMessageDialog(
        nullptr, win32::AnsiToWide(texts.successInfo), win32::AnsiToWide(texts.successTitle),
        MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND, {{IDOK, win32::AnsiToWide(texts.successOk)}});
}

void Win32UninstallSystem::ShowError(const std::string& message) {
    ::MessageBoxW(nullptr, win32::AnsiToWide(message).c_str(), nullptr, MB_OK | MB_ICONERROR);
}

// The number is widened to pointer size before the cast, because a HANDLE is as wide as a pointer
// and the parameter has 32 bits.
void Win32UninstallSystem::CloseHandleNumber(std::uint32_t handle) {
    ::CloseHandle(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle)));
}

std::optional<std::string> Win32UninstallSystem::ReadListFile(const std::string& path) {
    // A list is a few lines; anything near the address space is no list.
    return win32::ReadSmallFile(path, 64 * 1024 * 1024);
}

void Win32UninstallSystem::Carry(const UninstallAction& action) {
    using Kind = UninstallAction::Kind;
    switch (action.kind) {
    // Only an empty folder is removed; one that still holds files not on the list stays.
    case Kind::RemoveFolder:
        ::RemoveDirectoryA(action.path.c_str());
        break;
    case Kind::RemoveFile:
        ::DeleteFileA(action.path.c_str());
        break;
    // An empty string leaves the key in the ini file without a value; a null pointer would delete
    // the key itself.
    case Kind::ClearIniKey:
        ::WritePrivateProfileStringA(action.section.c_str(), action.name.c_str(), "", action.path.c_str());
        break;
    case Kind::DeleteRegistryValue:
        if (HKEY root = RootKey(action.root)) DeleteRegistryValue(root, action.keyPath, action.name);
        break;
    case Kind::DeleteRegistryKey:
        if (HKEY root = RootKey(action.root)) DeleteRegistryKey(root, action.keyPath);
        break;
    }
}

std::optional<std::string> Win32UninstallSystem::CreateTemporaryFile(const std::string& folder,
                                                                     const std::string& prefix) {
    char name[MAX_PATH + 1] = {};
    // With 0 as its number the call finds an unused name and also creates the file, which keeps
    // the name taken until the caller removes it.
    if (::GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, name) == 0) return std::nullopt;
    return std::string(name);
}

void Win32UninstallSystem::RemoveFile(const std::string& path) {
    ::DeleteFileA(path.c_str());
}

bool Win32UninstallSystem::WriteTextFile(const std::string& path, const std::string& bytes) {
    // An existing file is replaced. The handle closes on return, before the batch file is started;
    // still open with share mode 0, it would keep the command interpreter from reading the file.
    win32::UniqueHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    // A short write counts as a failure too, so a cut-off batch file is not run.
    return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

void Win32UninstallSystem::MakeWritable(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // Only the read-only bit is cleared; the other attributes stay as they were.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        ::SetFileAttributesA(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
}

bool Win32UninstallSystem::NtFamily() {
    // The qualifier is needed: inside the class the plain name would find this method instead of
    // the free function.
    return vt::NtFamily(Globals().Os);
}

// A null target with this flag means deletion at the next restart. Windows removes the folder then
// only if it is empty, so the batch file must have done its work before.
void Win32UninstallSystem::RemoveFolderAtRestart(const std::string& folder) {
    ::MoveFileExA(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}

void Win32UninstallSystem::StartHidden(const std::string& path) {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOASYNC makes the call finish its work before it returns, which matters because the
    // process ends soon afterwards. The other flag keeps a failure from showing a message box.
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = "open";
    info.lpFile = path.c_str();
    info.nShow = SW_HIDE;
    late::ShellExecuteExA(&info);
}

} // namespace vt
