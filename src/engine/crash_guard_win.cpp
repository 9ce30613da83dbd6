#include "engine/crash_guard_win.h"

#include "engine/crash_report.h"

#include <cwchar>
#include <exception>
#include <windows.h>

namespace vt {
namespace {

// Everything the filter works with is prepared beforehand in fixed buffers: when it runs, the heap may
// be broken and the faulting thread's stack nearly used up.
constexpr std::size_t kPathCapacity = 32768;
// Deeper than any folder the engine makes; bounds the walk's use of the clean-up thread's stack.
constexpr int kMaxDepth = 200;
constexpr DWORD kCleanupStackSize = 1 << 20;
constexpr DWORD kCleanupWait = 30000;

// The folder and the report's path are written into the slot not in use and then made the one in use,
// so a crash on another thread never reads a half-written path.
struct Paths {
    wchar_t folder[kPathCapacity];
    wchar_t report[kPathCapacity];
};

struct CrashState {
    Paths slots[2];
    volatile LONG current;
    wchar_t walk[kPathCapacity];
    char line[512];
    char modulePath[MAX_PATH + 1];
    DWORD code;
    void* address;
};

CrashState state;
volatile LONG crashing = 0;

bool CopyText(wchar_t* to, const wchar_t* from, std::size_t fromLength, const wchar_t* suffix = L"") {
    const std::size_t suffixLength = std::wcslen(suffix);
    if (fromLength + suffixLength >= kPathCapacity) return false;
    std::wmemcpy(to, from, fromLength);
    std::wmemcpy(to + fromLength, suffix, suffixLength);
    to[fromLength + suffixLength] = L'\0';
    return true;
}

// Removes walk[0..length) with everything below it. A reparse point goes itself and is never entered.
void RemoveTree(std::size_t length, int depth) {
    wchar_t* walk = state.walk;
    if (depth <= kMaxDepth && length + 3 < kPathCapacity) {
        walk[length] = L'\\';
        walk[length + 1] = L'*';
        walk[length + 2] = L'\0';
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW(walk, &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const wchar_t* name = found.cFileName;
                if (std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0) continue;
                const std::size_t nameLength = std::wcslen(name);
                if (length + 1 + nameLength >= kPathCapacity) continue;
                std::wmemcpy(walk + length + 1, name, nameLength + 1);
                const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                    folder ? ::RemoveDirectoryW(walk) : ::DeleteFileW(walk);
                } else if (folder) {
                    RemoveTree(length + 1 + nameLength, depth + 1);
                } else {
                    ::SetFileAttributesW(walk, FILE_ATTRIBUTE_NORMAL);
                    ::DeleteFileW(walk);
                }
            } while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
    }
    walk[length] = L'\0';
    ::RemoveDirectoryW(walk);
}

// Only a folder named as runtime folders are is removed, whatever the guard was told.
bool IsRuntimeFolderName(const wchar_t* folder, std::size_t length) {
    std::size_t start = length;
    while (start > 0 && folder[start - 1] != L'\\' && folder[start - 1] != L'/') --start;
    constexpr wchar_t kStem[] = L"wdx_rt";
    for (std::size_t i = 0; kStem[i]; ++i) {
        if (start + i >= length) return false;
        wchar_t c = folder[start + i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != kStem[i]) return false;
    }
    return true;
}

void WriteReport(const wchar_t* report) {
    HMODULE module = nullptr;
    std::uint64_t offset = reinterpret_cast<std::uintptr_t>(state.address);
    const char* moduleName = "";
    if (::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                 GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                             static_cast<LPCWSTR>(state.address), &module) &&
        module) {
        offset -= reinterpret_cast<std::uintptr_t>(module);
        const DWORD length = ::GetModuleFileNameA(module, state.modulePath, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            state.modulePath[length] = '\0';
            moduleName = state.modulePath;
            for (const char* c = state.modulePath; *c; ++c)
                if (*c == '\\' || *c == '/') moduleName = c + 1;
        }
    }
    const std::size_t length =
        FormatCrashReport(state.line, sizeof state.line, state.code, moduleName, offset);
    if (report[0] == L'\0') return;
    HANDLE file = ::CreateFileW(report, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(file, state.line, static_cast<DWORD>(length), &written, nullptr);
    ::CloseHandle(file);
}

DWORD WINAPI CleanUp(void*) {
    const Paths& paths = state.slots[state.current & 1];
    const std::size_t length = std::wcslen(paths.folder);
    if (length > 0 && IsRuntimeFolderName(paths.folder, length) &&
        CopyText(state.walk, paths.folder, length)) {
        // The folder must not be current, or it could not go.
        ::SetCurrentDirectoryW(L"\\");
        RemoveTree(length, 0);
    }
    WriteReport(paths.report);
    return 0;
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* exception) {
    // One crash ends the process; a thread that faults meanwhile waits for that end.
    if (::InterlockedExchange(&crashing, 1) != 0) ::Sleep(INFINITE);
    state.code = exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionCode : 0;
    state.address =
        exception && exception->ExceptionRecord ? exception->ExceptionRecord->ExceptionAddress : nullptr;
    // The clean-up runs on a fresh stack: the faulting thread's may be the one that overflowed.
    HANDLE thread = ::CreateThread(nullptr, kCleanupStackSize, &CleanUp, nullptr,
                                   STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread) {
        ::WaitForSingleObject(thread, kCleanupWait);
        ::CloseHandle(thread);
    } else {
        CleanUp(nullptr);
    }
    ::TerminateProcess(::GetCurrentProcess(), kCrashExitCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

[[noreturn]] void Terminated() {
    ::RaiseException(kTerminateExceptionCode, EXCEPTION_NONCONTINUABLE, 0, nullptr);
    ::TerminateProcess(::GetCurrentProcess(), kCrashExitCode);
    for (;;) ::Sleep(INFINITE);
}

} // namespace

void InstallCrashGuard() {
    SetCrashCleanupFolder({});
    ::SetUnhandledExceptionFilter(&CrashFilter);
    std::set_terminate(&Terminated);
}

void SetCrashCleanupFolder(const std::wstring& folder) {
    const LONG next = (state.current + 1) & 1;
    Paths& paths = state.slots[next];
    paths.folder[0] = L'\0';
    paths.report[0] = L'\0';
    // The report's name: the folder's, or "Wdx_Rt" in the temporary folder, followed by the suffix.
    wchar_t suffix[48] = L"Wdx_Rt";
    std::size_t end = folder.empty() ? std::wcslen(suffix) : 0;
    for (const char c : kCrashReportSuffix)
        if (end + 1 < std::size(suffix)) suffix[end++] = static_cast<wchar_t>(c);
    suffix[end] = L'\0';
    if (!folder.empty()) {
        if (CopyText(paths.folder, folder.c_str(), folder.size()))
            CopyText(paths.report, folder.c_str(), folder.size(), suffix);
    } else {
        wchar_t temp[MAX_PATH + 1];
        const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
        if (length > 0 && length <= MAX_PATH) CopyText(paths.report, temp, length, suffix);
    }
    ::InterlockedExchange(&state.current, next);
}

} // namespace vt
