/*
 * Redirects selected system calls of three loaded modules, the player, urlmon and shlwapi, to
 * replacement functions. Each entry point first holds the system libraries, then has Intercept
 * find the real addresses, pair them with the replacements for that module and scan part of its
 * image for them. The variant chosen at the entry decides which functions are required and which
 * pairs are used. A missing requirement stops the work before any word of the module is changed,
 * and the entry points report failure as a count of 0.
 */
#include "player/intercept/import_interception.h"

#include "player/intercept/import_replacements_win.h"
#include "player/intercept/module_scan.h"
#include "player/intercept/module_scan_win.h"
#include "win32/late_library.h"
#include "win32/unique_handle.h"

#include <optional>
#include <vector>

namespace vt {

namespace {

// A library held for the time of one look-up; it stays loaded afterwards because the process already
// uses it.
class LibraryReference {
public:
    explicit LibraryReference(const char* name) : module_(LoadLibraryA(name)) {}
    bool Loaded() const { return static_cast<bool>(module_); }
    std::uint32_t Address(const char* name) const {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(Function(name)));
    }
    // Null both for a library that did not load and for a function it does not export; Address
    // turns either into 0.
    FARPROC Function(const char* name) const {
        return module_ ? ::GetProcAddress(module_.Get(), name) : nullptr;
    }

private:
    win32::UniqueModule module_;
};

template <typename Function> std::uint32_t AddressOf(Function* function) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(reinterpret_cast<void*>(function)));
}

// Names the module being scanned, which selects the requirements in ResolveSystem and the table in
// TargetsOf.
enum class Variant { Player, Urlmon, Shlwapi };

// The system functions the redirection compares with, as found at run time.
struct SystemAddresses {
    std::uint32_t getProcAddress, createFileA, createFileW, readFile, setFilePointer, closeHandle,
        getFileSize, getModuleFileNameA, createFileMappingA, findFirstFileA, findFirstFileW,
        getFileAttributesA, getFileAttributesW;
    // Looked up for the player alone; for the other variants it stays 0 and their tables do not
    // use it.
    std::uint32_t waveOutWrite = 0;
    std::uint32_t hlinkNavigate, createUrlMoniker;
    std::uint32_t trackPopupMenu, setCursor, getKeyState;
};

// Tests presence without keeping the addresses. It is given the names whose absence has to stop
// the redirection; a function looked up without it may be missing and then simply has the address
// 0.
bool AllPresent(const LibraryReference& library, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!library.Address(name)) return false;
    return true;
}

// The libraries and functions the redirection needs, in their order; nothing when one is missing.
std::optional<SystemAddresses> ResolveSystem(Variant variant) {
    // Starts with every address at 0, so a field that is not looked up never holds a random value
    // that could match a word in the scanned module.
    SystemAddresses a = {};
    {
        LibraryReference kernel("KERNEL32");
        // WinExec is required here but never redirected, like the shell, DDE and file moniker
        // functions below.
        if (!kernel.Loaded() || !AllPresent(kernel, {"WinExec"})) return std::nullopt;
        a.getProcAddress = kernel.Address("GetProcAddress");
        a.createFileA = kernel.Address("CreateFileA");
        a.createFileW = kernel.Address("CreateFileW");
        a.readFile = kernel.Address("ReadFile");
        a.setFilePointer = kernel.Address("SetFilePointer");
        a.closeHandle = kernel.Address("CloseHandle");
        a.getFileSize = kernel.Address("GetFileSize");
        a.getModuleFileNameA = kernel.Address("GetModuleFileNameA");
        a.createFileMappingA = kernel.Address("CreateFileMappingA");
        a.findFirstFileA = kernel.Address("FindFirstFileA");
        a.findFirstFileW = kernel.Address("FindFirstFileW");
        a.getFileAttributesA = kernel.Address("GetFileAttributesA");
        a.getFileAttributesW = kernel.Address("GetFileAttributesW");
    }
    {
        LibraryReference shell("shell32.dll");
        if (!shell.Loaded() || !AllPresent(shell, {"ShellExecuteA", "ShellExecuteExA"})) return std::nullopt;
    }
    if (variant == Variant::Player) {
        LibraryReference winmm("winmm.dll");
        if (!winmm.Loaded()) return std::nullopt;
        a.waveOutWrite = winmm.Address("waveOutWrite");
    }
    {
        LibraryReference urlmon("urlmon.dll");
        if (!urlmon.Loaded() || !AllPresent(urlmon, {"CreateURLMoniker"})) return std::nullopt;
        a.createUrlMoniker = urlmon.Address("CreateURLMoniker");
        a.hlinkNavigate = urlmon.Address("HlinkSimpleNavigateToMoniker");
        // Hands over the real function, possibly null, before the scan begins, so it is already
        // set when the first redirected call can arrive. This happens for each variant that gets
        // this far, even if a later library is missing.
        SetSystemHlinkSimpleNavigateToMoniker(urlmon.Function("HlinkSimpleNavigateToMoniker"));
    }
    {
        LibraryReference user("user32.dll");
        if (!user.Loaded() ||
            !AllPresent(user, {"DdeConnect", "DdeDisconnect", "DdeClientTransaction", "DdeQueryStringA"}))
            return std::nullopt;
        // The key state and cursor functions are required for the player alone, though their
        // addresses are looked up for each variant.
        if (variant == Variant::Player && !AllPresent(user, {"GetKeyState", "SetCursor"}))
            return std::nullopt;
        a.trackPopupMenu = user.Address("TrackPopupMenu");
        a.setCursor = user.Address("SetCursor");
        a.getKeyState = user.Address("GetKeyState");
    }
    {
        LibraryReference ole("OLE32.dll");
        if (!ole.Loaded() || !AllPresent(ole, {"CreateFileMoniker"})) return std::nullopt;
    }
    return a;
}

bool NtPlatform() {
    // GetVersionExW needs the structure's size filled in beforehand. If the call fails, the NT
    // platform is assumed, which keeps the wide attribute call redirected.
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&version)) return true;
#pragma GCC diagnostic pop
    return version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Each pair holds the system function's address and the address to put in its place. The tables
// differ by module: SetFilePointer, for example, is redirected for urlmon and shlwapi but not for
// the player.
std::vector<ScanTarget> TargetsOf(Variant variant, const SystemAddresses& a) {
    switch (variant) {
    case Variant::Player:
        return {
            {a.getProcAddress, AddressOf(&ReplacementGetProcAddress)},
            {a.waveOutWrite, AddressOf(&ReplacementWaveOutWrite)},
            {a.hlinkNavigate, AddressOf(&ReplacementHlinkSimpleNavigateToMoniker)},
            {a.trackPopupMenu, AddressOf(&ReplacementTrackPopupMenu)},
            {a.setCursor, AddressOf(&ReplacementSetCursor)},
            {a.createFileA, AddressOf(&ReplacementCreateFileA)},
            {a.createFileW, AddressOf(&ReplacementCreateFileW)},
            {a.readFile, AddressOf(&ReplacementReadFile)},
            {a.closeHandle, AddressOf(&ReplacementCloseHandle)},
            {a.getFileSize, AddressOf(&ReplacementGetFileSize)},
            {a.getModuleFileNameA, AddressOf(&ReplacementGetModuleFileNameA)},
            {a.createFileMappingA, AddressOf(&ReplacementCreateFileMappingA)},
            {a.findFirstFileA, AddressOf(&ReplacementFindFirstFileA)},
            {a.createUrlMoniker, AddressOf(&ReplacementCreateURLMoniker)},
            {a.getKeyState, AddressOf(&ReplacementGetKeyState)},
        };
    case Variant::Urlmon:
        return {
            {a.createFileA, AddressOf(&ReplacementCreateFileA)},
            {a.readFile, AddressOf(&ReplacementReadFile)},
            {a.setFilePointer, AddressOf(&ReplacementSetFilePointer)},
            {a.closeHandle, AddressOf(&ReplacementCloseHandle)},
            {a.getFileSize, AddressOf(&ReplacementGetFileSize)},
            {a.createFileMappingA, AddressOf(&ReplacementCreateFileMappingA)},
            {a.findFirstFileA, AddressOf(&ReplacementFindFirstFileA)},
        };
    case Variant::Shlwapi: {
        std::vector<ScanTarget> targets = {
            {a.trackPopupMenu, AddressOf(&ReplacementTrackPopupMenu)},
            {a.createFileA, AddressOf(&ReplacementCreateFileA)},
            {a.createFileW, AddressOf(&ReplacementCreateFileW)},
            {a.getFileAttributesW, AddressOf(&ReplacementGetFileAttributesW)},
            {a.getFileAttributesA, AddressOf(&ReplacementGetFileAttributesA)},
            {a.readFile, AddressOf(&ReplacementReadFile)},
            {a.setFilePointer, AddressOf(&ReplacementSetFilePointer)},
            {a.closeHandle, AddressOf(&ReplacementCloseHandle)},
            {a.getFileSize, AddressOf(&ReplacementGetFileSize)},
            {a.createFileMappingA, AddressOf(&ReplacementCreateFileMappingA)},
            {a.findFirstFileA, AddressOf(&ReplacementFindFirstFileA)},
            {a.findFirstFileW, AddressOf(&ReplacementFindFirstFileW)},
        };
        // The wide attribute call is redirected on the NT platform only.
        if (!NtPlatform()) targets[3].original = 0;
        return targets;
    }
    }
    return {};
}

// The window size is in bytes and the limit goes into the scan rule. The result is the scan's
// count, or 0 when a required function is missing or the window is empty.
std::size_t Intercept(Variant variant, HMODULE module, std::size_t windowSize, std::size_t limit) {
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const std::uintptr_t end =
        ScanWindowEnd(base, windowSize, reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)),
                      ModuleImageEnd(module));
    // The addresses are found anew on each call and the references taken for it are released
    // before the scan, so the libraries must already be held by someone else for the addresses to
    // stay valid.
    const std::optional<SystemAddresses> system = ResolveSystem(variant);
    if (!system || end <= base) return 0;
    const std::vector<ScanTarget> targets = TargetsOf(variant, *system);
    ProcessScanMemory memory;
    return ScanAndReplace(memory, base, end, targets, ImportScanRule(limit)).count;
}

// The engine calls into these libraries itself and holds them from their first use on, as an import
// would: a look-up's own reference, released at once, then never unloads one, and the URL and shell
// helper libraries are there to be scanned.
void HoldSystemLibraries() {
    using win32::LateLibrary;
    // ResolveSystem also uses kernel32 and user32, which are not in this list.
    for (LateLibrary library :
         {LateLibrary::Shell32, LateLibrary::Winmm, LateLibrary::Urlmon, LateLibrary::Ole32})
        win32::LateModule(library);
}

} // namespace

// Tries the names in this order and returns the first module already loaded, or null. It loads
// nothing and takes no reference, so the handle is good only while the player stays loaded. The
// drawing interception finds its module here too.
HMODULE FindPlayerModule() {
    for (const wchar_t* name : {L"Flash.ocx", L"Flash8.ocx", L"Flash8r22.ocx"})
        if (HMODULE module = GetModuleHandleW(name)) return module;
    return nullptr;
}

// The window is 1,300,000 bytes, or 325,000 words, and the limit of 15 equals the number of pairs
// in the player's table. An exception gives 0, which a caller cannot tell from a scan without
// hits.
std::size_t InterceptPlayerImports() {
    try {
        HoldSystemLibraries();
        return Intercept(Variant::Player, FindPlayerModule(), 1'300'000, 15);
    } catch (...) {
        return 0;
    }
}

std::size_t InterceptUrlmonImports() {
    try {
        // Must come before the module look-up below, since GetModuleHandleW finds loaded modules
        // only and this call is what brings urlmon in if nothing has used it yet.
        HoldSystemLibraries();
        return Intercept(Variant::Urlmon, GetModuleHandleW(L"urlmon.dll"), 700'000, 7);
    } catch (...) {
        return 0;
    }
}

std::size_t InterceptShlwapiImports() {
    try {
        HoldSystemLibraries();
        // The limit is one lower off the NT platform, in step with the wide attribute entry that
        // TargetsOf switches off there.
        return Intercept(Variant::Shlwapi, GetModuleHandleW(L"SHLWAPI.dll"), 600'000, NtPlatform() ? 11 : 10);
    } catch (...) {
        return 0;
    }
}

} // namespace vt
