#include "win32/late_library.h"

#include <array>

namespace vt::win32 {

namespace {

// In the order the start-up needs them: COM for the player, then what the player's calls are
// redirected from.
constexpr std::array kLibraries{LateLibrary::Ole32, LateLibrary::OleAut32, LateLibrary::Winmm,
                                LateLibrary::Shell32, LateLibrary::Urlmon};

const wchar_t* FileName(LateLibrary library) {
    switch (library) {
    case LateLibrary::Ole32:
        return L"ole32.dll";
    case LateLibrary::OleAut32:
        return L"oleaut32.dll";
    case LateLibrary::Shell32:
        return L"shell32.dll";
    case LateLibrary::Urlmon:
        return L"urlmon.dll";
    case LateLibrary::Winmm:
        return L"winmm.dll";
    }
    return L"";
}

template <LateLibrary library> HMODULE Loaded() {
    // A function-local static: the first caller loads, any other caller waits for that load.
    static const HMODULE module = ::LoadLibraryW(FileName(library));
    return module;
}

DWORD WINAPI PreloadAll(void*) {
    for (LateLibrary library : kLibraries) LateModule(library);
    return 0;
}

} // namespace

HMODULE LateModule(LateLibrary library) {
    switch (library) {
    case LateLibrary::Ole32:
        return Loaded<LateLibrary::Ole32>();
    case LateLibrary::OleAut32:
        return Loaded<LateLibrary::OleAut32>();
    case LateLibrary::Shell32:
        return Loaded<LateLibrary::Shell32>();
    case LateLibrary::Urlmon:
        return Loaded<LateLibrary::Urlmon>();
    case LateLibrary::Winmm:
        return Loaded<LateLibrary::Winmm>();
    }
    return nullptr;
}

LateLibraryPreload::LateLibraryPreload()
    : thread_(::CreateThread(nullptr, 64 * 1024, &PreloadAll, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION,
                             nullptr)) {}

LateLibraryPreload::~LateLibraryPreload() {
    if (thread_) ::WaitForSingleObject(thread_.Get(), INFINITE);
}

} // namespace vt::win32
