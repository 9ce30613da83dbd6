#pragma once

#include <windows.h>

namespace vt {

// A test build's way to make the engine fail as a fault would (the engine itself has none): a
// message-only window that, posted kCrashProbeMessage, fails inside the message loop in the way wParam
// names. Only the program built for the crash tests has one.
class CrashProbe {
public:
    static constexpr const wchar_t* kClassName = L"W_Vantrope crash probe";
    static constexpr UINT kCrashProbeMessage = WM_APP + 1;
    enum Failure : WPARAM { kBadWrite = 0, kTerminate = 1, kStackOverflow = 2 };

    CrashProbe();
    ~CrashProbe();
    CrashProbe(const CrashProbe&) = delete;
    CrashProbe& operator=(const CrashProbe&) = delete;

private:
    HWND window_ = nullptr;
};

} // namespace vt
