#include "tests/win/support/folder_link.h"

#include "win32/unique_handle.h"

#include <string>
#include <windows.h>

namespace vt::e2e {

bool IsReparsePoint(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

namespace {

// Wine's own conversions between its Windows paths and those of the file system underneath; absent on
// Windows. Both answer text from the process heap.
using UnixNameFunction = char*(__cdecl*)(const wchar_t*);
using DosNameFunction = wchar_t*(__cdecl*)(const char*);

struct HeapText {
    void operator()(void* text) const { ::HeapFree(::GetProcessHeap(), 0, text); }
};

template <class Function> Function WineFunction(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), name)));
}

// The path in the file system underneath; its last part need not exist.
std::string UnixPath(const std::filesystem::path& path) {
    const auto toUnix = WineFunction<UnixNameFunction>("wine_get_unix_file_name");
    if (!toUnix) return {};
    std::unique_ptr<char, HeapText> folder(toUnix(path.parent_path().c_str()));
    if (!folder) return {};
    return std::string(folder.get()) + "/" + path.filename().string();
}

std::wstring Quoted(const std::string& text) {
    return L"\"" + std::wstring(text.begin(), text.end()) + L"\"";
}

// Runs a program of the file system underneath (which Wine starts like any other) and waits until
// done() holds: Wine may signal such a program's handle before it has run.
template <class Done> bool RunUnixProgram(const char* program, std::wstring commandLine, Done done) {
    const auto toDos = WineFunction<DosNameFunction>("wine_get_dos_file_name");
    if (!toDos) return false;
    std::unique_ptr<wchar_t, HeapText> path(toDos(program));
    if (!path) return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(path.get(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &started))
        return false;
    win32::UniqueHandle process(started.hProcess);
    win32::UniqueHandle thread(started.hThread);
    for (int attempt = 0; attempt < 1000 && !done(); ++attempt) ::Sleep(10);
    return done();
}

} // namespace

std::unique_ptr<FolderLink> FolderLink::Make(const std::filesystem::path& link,
                                             const std::filesystem::path& target) {
    constexpr DWORD kAllowUnprivileged = 0x2;
    const bool made =
        (::CreateSymbolicLinkW(link.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | kAllowUnprivileged) &&
         IsReparsePoint(link)) ||
        RunUnixProgram("/bin/ln", L"ln -s -n " + Quoted(UnixPath(target)) + L" " + Quoted(UnixPath(link)),
                       [&] { return IsReparsePoint(link); });
    if (!made) return nullptr;
    return std::unique_ptr<FolderLink>(new FolderLink(link));
}

FolderLink::~FolderLink() {
    // A folder link goes as an empty folder would; a link of the file system underneath only as a file of
    // that system.
    if (::RemoveDirectoryW(link_.c_str())) return;
    RunUnixProgram("/bin/rm", L"rm -f " + Quoted(UnixPath(link_)),
                   [&] { return ::GetFileAttributesW(link_.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

} // namespace vt::e2e
