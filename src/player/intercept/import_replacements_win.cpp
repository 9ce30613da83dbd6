/*
 * Answers the player's system calls from the engine's state and passes the rest on to the system.
 * Calls that take a file name go through AnswerForName, which yields an expanded name, the handle
 * of an in-memory entry, or neither. Such a handle is a negative number, and the later read, seek,
 * size and close calls recognise it through TableOfHandle. The state is fetched from
 * Interception() during the call, so a part that is not set leads to the system function. No
 * exception may leave a replacement, so those that build strings catch everything and fall back to
 * the system.
 */
#include "player/intercept/import_replacements_win.h"

#include "player/intercept/import_interception_state.h"
#include "player/intercept/import_replacements_rules.h"
#include "player/intercept/module_scan_win.h"
#include "player/intercept/player_menu_win.h"
#include "win32/late_com.h"
#include "win32/late_media.h"
#include "win32/text.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <span>
#include <string>

namespace vt {

namespace {

using HlinkNavigate = HRESULT(WINAPI*)(IMoniker*, LPCWSTR, LPCWSTR, IUnknown*, IBindCtx*,
                                       IBindStatusCallback*, DWORD, DWORD);
// Null until SetSystemHlinkSimpleNavigateToMoniker stores the address; atomic because the player
// may call from another thread than the one that stores it.
std::atomic<FARPROC> g_hlinkNavigate{nullptr};

// Every replacement has the system function's type.
static_assert(std::is_convertible_v<decltype(&ReplacementCreateFileA), decltype(&::CreateFileA)>);
static_assert(std::is_convertible_v<decltype(&ReplacementCreateFileW), decltype(&::CreateFileW)>);
static_assert(std::is_convertible_v<decltype(&ReplacementReadFile), decltype(&::ReadFile)>);
static_assert(std::is_convertible_v<decltype(&ReplacementSetFilePointer), decltype(&::SetFilePointer)>);
static_assert(std::is_convertible_v<decltype(&ReplacementGetFileSize), decltype(&::GetFileSize)>);
static_assert(std::is_convertible_v<decltype(&ReplacementCloseHandle), decltype(&::CloseHandle)>);
static_assert(
    std::is_convertible_v<decltype(&ReplacementGetModuleFileNameA), decltype(&::GetModuleFileNameA)>);
static_assert(
    std::is_convertible_v<decltype(&ReplacementCreateFileMappingA), decltype(&::CreateFileMappingA)>);
static_assert(std::is_convertible_v<decltype(&ReplacementFindFirstFileA), decltype(&::FindFirstFileA)>);
static_assert(std::is_convertible_v<decltype(&ReplacementFindFirstFileW), decltype(&::FindFirstFileW)>);
static_assert(
    std::is_convertible_v<decltype(&ReplacementGetFileAttributesA), decltype(&::GetFileAttributesA)>);
static_assert(
    std::is_convertible_v<decltype(&ReplacementGetFileAttributesW), decltype(&::GetFileAttributesW)>);
static_assert(std::is_convertible_v<decltype(&ReplacementGetProcAddress), decltype(&::GetProcAddress)>);
static_assert(std::is_convertible_v<decltype(&ReplacementWaveOutWrite), decltype(&::waveOutWrite)>);
static_assert(std::is_convertible_v<decltype(&ReplacementTrackPopupMenu), decltype(&::TrackPopupMenu)>);
static_assert(std::is_convertible_v<decltype(&ReplacementSetCursor), decltype(&::SetCursor)>);
static_assert(std::is_convertible_v<decltype(&ReplacementGetKeyState), decltype(&::GetKeyState)>);
static_assert(std::is_convertible_v<decltype(&ReplacementCreateURLMoniker), decltype(&::CreateURLMoniker)>);
// Checked against the type written out above, because the looked-up address is called through that
// type and not through a linked declaration.
static_assert(std::is_convertible_v<decltype(&ReplacementHlinkSimpleNavigateToMoniker), HlinkNavigate>);

std::intptr_t HandleValue(HANDLE handle) {
    return reinterpret_cast<std::intptr_t>(handle);
}

// Widens with the sign, so on a 64-bit build too -2 becomes a pointer with all high bits set and
// HandleValue gives -2 back.
HANDLE HandleOfValue(std::int32_t value) {
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(value));
}

// The table, when the handle is one of its entries right now.
MemoryFileTable* TableOfHandle(HANDLE handle) {
    const std::intptr_t value = HandleValue(handle);
    // The range test comes first: it turns away ordinary handles, null and INVALID_HANDLE_VALUE
    // (-1) without asking the table, and it guarantees that the narrowing to 32 bits below loses
    // nothing.
    if (!InMemoryHandleRange(value)) return nullptr;
    MemoryFileTable* files = Interception().MemoryFiles();
    if (!files || !files->IsMemoryHandle(static_cast<std::int32_t>(value))) return nullptr;
    return files;
}

// How an open, find or attribute call of the player is answered: by the system with another name,
// by an in-memory entry, or by the system as asked.
struct NameAnswer {
    std::optional<std::string> expanded; // a macro was found: the system gets this name
    std::optional<std::int32_t> memory;  // the in-memory entry's handle
};

// A macro wins over the table: once one is found, the in-memory files are not asked. consultTable
// is false for an open that does not ask for reading, so an open with GENERIC_WRITE alone goes to
// the system even when an in-memory file has that name. Both members stay empty when the system is
// to be asked with the caller's own name.
NameAnswer AnswerForName(const std::string& name, bool consultTable) {
    NameAnswer answer;
    PreparedName prepared = PrepareFileName(name, Interception().Macros());
    if (prepared.macro) {
        answer.expanded = std::move(prepared.name);
        return answer;
    }
    if (!consultTable) return answer;
    // The name passed here is the upper-cased one from PrepareFileName, not the caller's spelling.
    // The count test saves the lookup while no file is held in memory.
    if (MemoryFileTable* files = Interception().MemoryFiles(); files && files->Count() > 0)
        answer.memory = files->OpenMemoryFile(prepared.name);
    return answer;
}

// Without a table, or when the table knows no size for the handle, the size is reported as 0.
std::uint32_t SizeOfEntry(std::int32_t handle) {
    MemoryFileTable* files = Interception().MemoryFiles();
    if (!files) return 0;
    return files->MemoryFileSize(handle).value_or(0);
}

// A template because the A and W structures differ in type but share these field names. Just the
// attributes and the size are written; the name and the times keep what the caller had in them.
template <typename FindData> void DescribeEntry(FindData* data, std::int32_t handle) {
    if (!MemoryWritable(data, sizeof *data)) return;
    data->dwFileAttributes = FILE_ATTRIBUTE_READONLY;
    data->nFileSizeHigh = 0;
    data->nFileSizeLow = SizeOfEntry(handle);
}

} // namespace

void SetSystemHlinkSimpleNavigateToMoniker(FARPROC function) {
    g_hlinkNavigate.store(function);
}

// Hands out no replacement, so a function the player looks up by name at run time is the one the
// system returns, whatever was redirected in its image.
FARPROC WINAPI ReplacementGetProcAddress(HMODULE module, LPCSTR name) noexcept {
    return ::GetProcAddress(module, name);
}

MMRESULT WINAPI ReplacementWaveOutWrite(HWAVEOUT device, LPWAVEHDR header, UINT size) noexcept {
    // The order of the tests matters: the header must be large enough and readable before lpData
    // and dwBufferLength are read from it. The zeroed buffer is still queued below, so the device
    // returns it after its usual playing time and the player keeps its pace.
    if (Interception().SoundMuted() && header && size >= sizeof(WAVEHDR) &&
        MemoryReadable(header, sizeof *header) && header->lpData &&
        MemoryWritable(header->lpData, header->dwBufferLength))
        std::memset(header->lpData, 0, header->dwBufferLength);
    return late::waveOutWrite(device, header, size);
}

HRESULT WINAPI ReplacementHlinkSimpleNavigateToMoniker(IMoniker* target, LPCWSTR location, LPCWSTR frame,
                                                       IUnknown* hlink, IBindCtx* context,
                                                       IBindStatusCallback* callback, DWORD navigateFlags,
                                                       DWORD reserved) noexcept {
    auto system = reinterpret_cast<HlinkNavigate>(reinterpret_cast<void*>(g_hlinkNavigate.load()));
    // No address has been stored, so the player gets an error code instead of a call through null.
    if (!system) return E_NOTIMPL;
    return system(target, location, frame, hlink, context, callback, navigateFlags, reserved);
}

BOOL WINAPI ReplacementTrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                                      const RECT* rect) noexcept {
    // Both steps have to come before the system call, which by default does not return until the
    // menu is closed, so a later change would miss it. An exception must not keep the menu from
    // opening.
    try {
        SubclassMenuOwner(owner);
        RewritePlayerMenu(menu);
    } catch (...) {
        // The menu shows as far as it was rewritten.
    }
    return ::TrackPopupMenu(menu, flags, x, y, reserved, owner, rect);
}

HCURSOR WINAPI ReplacementSetCursor(HCURSOR cursor) noexcept {
    // The request is dropped and the cursor on screen stays. Null is also what SetCursor returns
    // when there was no previous cursor, so the caller can handle it.
    if (Interception().HasCustomCursor()) return nullptr;
    return ::SetCursor(cursor);
}

HANDLE WINAPI ReplacementCreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flags, HANDLE templateFile) noexcept {
    try {
        if (name) {
            // Access with GENERIC_READ | GENERIC_WRITE counts as reading and may be given an
            // in-memory entry. For such an entry share, disposition and flags play no part, so
            // even CREATE_ALWAYS returns the existing entry.
            const NameAnswer answer = AnswerForName(name, WantsRead(access));
            if (answer.expanded)
                return ::CreateFileA(answer.expanded->c_str(), access, share, security, disposition, flags,
                                     templateFile);
            if (answer.memory) return HandleOfValue(*answer.memory);
        }
    } catch (...) {
    }
    return ::CreateFileA(name, access, share, security, disposition, flags, templateFile);
}

HANDLE WINAPI ReplacementCreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                     DWORD disposition, DWORD flags, HANDLE templateFile) noexcept {
    try {
        if (name) {
            // The narrow copy serves the decision. When neither a macro nor an entry claims the
            // name, the original wide name goes to the system, so characters the ANSI code page
            // lacks are not lost.
            const NameAnswer answer = AnswerForName(win32::WideToAnsi(name), WantsRead(access));
            if (answer.expanded)
                return ::CreateFileW(win32::AnsiToWide(*answer.expanded).c_str(), access, share, security,
                                     disposition, flags, templateFile);
            if (answer.memory) return HandleOfValue(*answer.memory);
        }
    } catch (...) {
    }
    return ::CreateFileW(name, access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI ReplacementReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read,
                                LPOVERLAPPED overlapped) noexcept {
    // For an in-memory entry the data is copied before the call returns, and overlapped is not
    // looked at, neither its offset nor its event.
    if (MemoryFileTable* files = TableOfHandle(file); files && MemoryWritable(buffer, count)) {
        // A read of nothing succeeds at once, without asking the table to copy.
        if (count == 0) {
            if (read && MemoryWritable(read, sizeof *read)) *read = 0;
            return TRUE;
        }
        const auto copied = files->ReadMemoryFile(static_cast<std::int32_t>(HandleValue(file)),
                                                  std::span(static_cast<std::uint8_t*>(buffer), count));
        // The caller is told the count the table reports, not the count it asked for. With no
        // result from the table the call goes on to the system function, which then decides the
        // outcome.
        if (copied) {
            if (read && MemoryWritable(read, sizeof *read)) *read = static_cast<DWORD>(*copied);
            return TRUE;
        }
    }
    return ::ReadFile(file, buffer, count, read, overlapped);
}

DWORD WINAPI ReplacementSetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh,
                                       DWORD method) noexcept {
    if (MemoryFileTable* files = TableOfHandle(file);
        files && (!distanceHigh || MemoryWritable(distanceHigh, sizeof *distanceHigh))) {
        // The signed 32-bit distance is all that moves the position; an incoming high half is not
        // read and comes back as 0.
        if (auto position =
                files->SeekMemoryFile(static_cast<std::int32_t>(HandleValue(file)), distance, method)) {
            if (distanceHigh) *distanceHigh = 0;
            return static_cast<DWORD>(*position);
        }
    }
    return ::SetFilePointer(file, distance, distanceHigh, method);
}

DWORD WINAPI ReplacementGetFileSize(HANDLE file, LPDWORD sizeHigh) noexcept {
    if (MemoryFileTable* files = TableOfHandle(file);
        files && (!sizeHigh || MemoryWritable(sizeHigh, sizeof *sizeHigh))) {
        // The size fits in 32 bits, so the high half is 0. It is checked for being writable before
        // the table is asked, so the answer is given whole or left to the system.
        if (auto size = files->MemoryFileSize(static_cast<std::int32_t>(HandleValue(file)))) {
            if (sizeHigh) *sizeHigh = 0;
            return *size;
        }
    }
    return ::GetFileSize(file, sizeHigh);
}

BOOL WINAPI ReplacementCloseHandle(HANDLE handle) noexcept {
    // An entry's handle is no kernel object and must not reach the system's CloseHandle. Nothing
    // is released here: the entry stays in the table.
    if (TableOfHandle(handle)) return TRUE;
    return ::CloseHandle(handle);
}

DWORD WINAPI ReplacementGetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) noexcept {
    // Null asks for the running program's own file, and that is the one question answered with the
    // movie's name; other modules get their real path.
    if (module != nullptr) return ::GetModuleFileNameA(module, buffer, size);
    try {
        if (!buffer || size == 0 || !MemoryWritable(buffer, size)) return 0;
        std::string directory(MAX_PATH, '\0');
        DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
        // On success n is the length without the terminating zero, so it is below the buffer size;
        // a larger n is the size needed including the zero. A directory that needs 300 bytes fails
        // with 260, the string grows to 300 and the second call returns 299.
        if (n >= directory.size()) {
            directory.resize(n);
            n = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
        }
        // A failed call (n is 0) or a directory that grew again between the two calls leaves an
        // empty directory, and the answer is then just "\reduvedu.swf".
        directory.resize(n < directory.size() ? n : 0);
        const std::string answer = ModuleFileNameAnswer(directory, size);
        std::memcpy(buffer, answer.data(), answer.size());
        // The answer has at most size - 1 characters, so this zero still lies inside the buffer.
        // For "C:\Games" and a size of 260 the answer is "C:\Games\reduvedu.swf" and 21 is
        // returned.
        buffer[answer.size()] = '\0';
        return static_cast<DWORD>(answer.size());
    } catch (...) {
        return ::GetModuleFileNameA(module, buffer, size);
    }
}

HANDLE WINAPI ReplacementCreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES security, DWORD protect,
                                            DWORD sizeHigh, DWORD sizeLow, LPCSTR name) noexcept {
    return ::CreateFileMappingA(file, security, protect, sizeHigh, sizeLow, name);
}

HANDLE WINAPI ReplacementFindFirstFileA(LPCSTR name, LPWIN32_FIND_DATAA data) noexcept {
    try {
        if (name) {
            const NameAnswer answer = AnswerForName(name, true);
            if (answer.expanded) return ::FindFirstFileA(answer.expanded->c_str(), data);
            // The search handle given back is the entry's own handle, of the same kind as the one
            // from the CreateFile replacements, so TableOfHandle recognises it too.
            if (answer.memory) {
                DescribeEntry(data, *answer.memory);
                return HandleOfValue(*answer.memory);
            }
        }
    } catch (...) {
    }
    return ::FindFirstFileA(name, data);
}

HANDLE WINAPI ReplacementFindFirstFileW(LPCWSTR name, LPWIN32_FIND_DATAW data) noexcept {
    try {
        if (name) {
            // Decided on the narrow copy as in ReplacementCreateFileW; an unclaimed name goes to
            // the system in its wide form.
            const NameAnswer answer = AnswerForName(win32::WideToAnsi(name), true);
            if (answer.expanded) return ::FindFirstFileW(win32::AnsiToWide(*answer.expanded).c_str(), data);
            if (answer.memory) {
                DescribeEntry(data, *answer.memory);
                return HandleOfValue(*answer.memory);
            }
        }
    } catch (...) {
    }
    return ::FindFirstFileW(name, data);
}

DWORD WINAPI ReplacementGetFileAttributesA(LPCSTR name) noexcept {
    try {
        if (name) {
            const NameAnswer answer = AnswerForName(name, true);
            if (answer.expanded) return ::GetFileAttributesA(answer.expanded->c_str());
            // The same attribute that DescribeEntry reports, so asking by attributes and asking by
            // a search agree about an entry.
            if (answer.memory) return FILE_ATTRIBUTE_READONLY;
        }
    } catch (...) {
    }
    return ::GetFileAttributesA(name);
}

DWORD WINAPI ReplacementGetFileAttributesW(LPCWSTR name) noexcept {
    try {
        if (name) {
            const NameAnswer answer = AnswerForName(win32::WideToAnsi(name), true);
            if (answer.expanded) return ::GetFileAttributesW(win32::AnsiToWide(*answer.expanded).c_str());
            if (answer.memory) return FILE_ATTRIBUTE_READONLY;
        }
    } catch (...) {
    }
    return ::GetFileAttributesW(name);
}

HRESULT WINAPI ReplacementCreateURLMoniker(IMoniker* context, LPCWSTR url, IMoniker** moniker) noexcept {
    // Cleared before anything can fail, so the caller finds null and not a stale pointer after an
    // error.
    if (moniker) *moniker = nullptr;
    try {
        PathMacros* macros = Interception().Macros();
        if (url && macros) {
            std::string expanded = win32::WideToAnsi(url);
            // Unlike a file name, the address is not upper-cased first, since the case of a URL
            // can matter. Without a macro the original wide text is used, so the conversion to
            // ANSI cannot change it.
            if (macros->ExpandPathMacros(expanded, 1))
                return late::CreateURLMoniker(context, win32::AnsiToWide(expanded).c_str(), moniker);
        }
    } catch (...) {
    }
    return late::CreateURLMoniker(context, url, moniker);
}

SHORT WINAPI ReplacementGetKeyState(int key) noexcept {
    const auto window = reinterpret_cast<HWND>(Interception().MainWindow());
    // IsWindow keeps the recorded keys from answering once the main window is gone, and the range
    // test comes before the cast to unsigned. The result has the high bit set, which means the key
    // is down and makes the SHORT negative (-32768); the toggle bit stays 0. A key not recorded as
    // down gets the system's answer, which may still be down.
    if (window && IsWindow(window) && key >= 0 && key <= 255 &&
        Interception().Keys().IsDown(static_cast<unsigned>(key)))
        return static_cast<SHORT>(0x8000);
    return ::GetKeyState(key);
}

} // namespace vt
