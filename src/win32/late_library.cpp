#include "win32/late_library.h"

#include <array>
#include <atomic>

namespace vt::win32 {

namespace {

// By the enumeration's order.
constexpr std::array<const wchar_t*, kLateLibraryCount> kFileNames{
    L"ole32.dll", L"oleaut32.dll", L"shell32.dll", L"urlmon.dll", L"winmm.dll"};

// In the order the start-up needs them: COM for the player, then what the player's calls are
// redirected from.
constexpr std::array kPreloadOrder{LateLibrary::Ole32, LateLibrary::OleAut32, LateLibrary::Winmm,
                                   LateLibrary::Shell32, LateLibrary::Urlmon};

DWORD WINAPI PreloadAll(void*) {
    for (LateLibrary library : kPreloadOrder) LateModule(library);
    return 0;
}

} // namespace

HMODULE LateModule(LateLibrary library) {
    static std::array<std::atomic<HMODULE>, kLateLibraryCount> modules{};
    const auto index = static_cast<std::size_t>(library);
    if (index >= modules.size()) return nullptr;
    HMODULE module = modules[index].load(std::memory_order_acquire);
    if (!module) {
        // Two threads asking at once both load it: the system gives both the one module, and the
        // second reference is kept for the life of the process like the first.
        module = ::LoadLibraryW(kFileNames[index]);
        modules[index].store(module, std::memory_order_release);
    }
    return module;
}

LateLibraryPreload::LateLibraryPreload()
    : thread_(::CreateThread(nullptr, 64 * 1024, &PreloadAll, nullptr, STACK_SIZE_PARAM_IS_A_RESERVATION,
                             nullptr)) {}

LateLibraryPreload::~LateLibraryPreload() {
    if (thread_) ::WaitForSingleObject(thread_.Get(), INFINITE);
}

} // namespace vt::win32
