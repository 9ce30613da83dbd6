#include "win32/module_path.h"

namespace vt::win32 {

std::wstring ModulePath(HMODULE module) {
    // Paths are at most 32767 characters long; a longer buffer that still comes back full means failure.
    constexpr std::size_t kLongestPath = 32768;
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        if (buffer.size() >= kLongestPath) return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace vt::win32
