#pragma once

// System libraries the engine needs only once its program body runs. They are not imported, so the
// loader does not map and start them one after the other before the body; each is loaded at its first
// use, or ahead of it by a preload thread that runs while the main thread sets up its window.
#include "win32/unique_handle.h"

#include <cstddef>
#include <windows.h>

namespace vt::win32 {

enum class LateLibrary { Ole32, OleAut32, Shell32, Urlmon, Winmm };
inline constexpr std::size_t kLateLibraryCount = 5;

// The library's module, loaded on the first call from any thread and kept for the life of the process
// as an imported library would be; null when it cannot be loaded.
HMODULE LateModule(LateLibrary library);

// The function name of library as a pointer of type Function; null when either is missing.
template <typename Function> Function LateFunction(LateLibrary library, const char* name) {
    HMODULE module = LateModule(library);
    return module ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
                  : nullptr;
}

// Loads every late library on a thread of its own from construction on; the destructor waits for it.
// A library the main thread asks for first is simply loaded there.
class LateLibraryPreload {
public:
    LateLibraryPreload();
    LateLibraryPreload(const LateLibraryPreload&) = delete;
    LateLibraryPreload& operator=(const LateLibraryPreload&) = delete;
    ~LateLibraryPreload();

private:
    UniqueHandle thread_;
};

} // namespace vt::win32
