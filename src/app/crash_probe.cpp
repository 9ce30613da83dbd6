#include "app/crash_probe.h"

#include <cstdint>
#include <stdexcept>

namespace vt {
namespace {

// An address no program may write to, read from a volatile so the compiler cannot see through it.
volatile std::uintptr_t badAddress = 0x10;

void Throw() {
    throw std::runtime_error("crash probe");
}
// Reached through a volatile pointer, so that the compiler cannot tell the throw ends in terminate.
void (*volatile thrower)() = &Throw;

void ThrowThroughNoexcept() noexcept {
    thrower();
}

// Deeper than any stack: the recursion ends in an overflow long before.
volatile int recursionLimit = 1 << 30;

int Recurse(int depth) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth > recursionLimit) return frame[0];
    return Recurse(depth + 1) + frame[0];
}

LRESULT CALLBACK ProbeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == CrashProbe::kCrashProbeMessage) {
        switch (wParam) {
        case CrashProbe::kBadWrite:
            *reinterpret_cast<volatile int*>(badAddress) = 1;
            break;
        case CrashProbe::kTerminate:
            ThrowThroughNoexcept();
            break;
        case CrashProbe::kStackOverflow:
            return Recurse(0);
        default:
            break;
        }
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

CrashProbe::CrashProbe() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ProbeProcedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassW(&windowClass);
    window_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, nullptr);
}

CrashProbe::~CrashProbe() {
    if (window_) ::DestroyWindow(window_);
}

} // namespace vt
