#include "ui/forged_messages.h"

#include <algorithm>
#include <vector>

namespace vt::ui {
namespace {

// The thread's windows the system is creating (from the creation hook to WM_CREATE) and destroying
// (from the destruction hook, or the parent's WM_DESTROY, until the window is gone).
thread_local std::vector<HWND> tCreating;
thread_local std::vector<HWND> tDestroying;

void Remember(std::vector<HWND>& windows, HWND window) {
    // Windows whose creation failed or whose end the filter never saw leave no stale entry behind.
    std::erase_if(windows, [](HWND old) { return !::IsWindow(old); });
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

bool BeingDestroyed(HWND window) {
    return std::any_of(tDestroying.begin(), tDestroying.end(),
                       [window](HWND ending) { return ending == window || ::IsChild(ending, window); });
}

bool Creating(HWND window) {
    return std::find(tCreating.begin(), tCreating.end(), window) != tCreating.end();
}

// Whether the system itself is creating or destroying the window now. Several procedures of a window
// (its subclasses) may ask about one message, so a destruction stays listed until the window is gone.
// Subclasses come after creation: the creation messages reach the class procedure alone, and WM_CREATE,
// the last of them, ends the creation.
bool Genuine(HWND window, UINT message) {
    switch (message) {
    case WM_NCCREATE:
        return Creating(window);
    case WM_CREATE: {
        const bool creating = Creating(window);
        std::erase(tCreating, window);
        return creating;
    }
    case WM_DESTROY:
        // A child learns of its end from its parent's destruction; it is remembered for its WM_NCDESTROY.
        if (!BeingDestroyed(window)) return false;
        Remember(tDestroying, window);
        return true;
    default:
        return BeingDestroyed(window);
    }
}

LRESULT CALLBACK FilterPosted(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        // Only posted messages pass through here; a lifetime message among them is forged.
        if (IsLifetimeMessage(message->message)) message->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK WatchLifetimes(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) Remember(tCreating, reinterpret_cast<HWND>(wParam));
    if (code == HCBT_DESTROYWND) Remember(tDestroying, reinterpret_cast<HWND>(wParam));
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

bool IsForgedLifetimeMessage(HWND window, UINT message) {
    if (!IsLifetimeMessage(message)) return false;
    if (Genuine(window, message)) return false;
    return ::InSendMessageEx(nullptr) != ISMEX_NOSEND;
}

ForgedMessageFilter::ForgedMessageFilter()
    : posted_(::SetWindowsHookExW(WH_GETMESSAGE, &FilterPosted, nullptr, ::GetCurrentThreadId())),
      lifetimes_(::SetWindowsHookExW(WH_CBT, &WatchLifetimes, nullptr, ::GetCurrentThreadId())) {}

ForgedMessageFilter::~ForgedMessageFilter() {
    if (lifetimes_) ::UnhookWindowsHookEx(lifetimes_);
    if (posted_) ::UnhookWindowsHookEx(posted_);
    tCreating.clear();
    tDestroying.clear();
}

} // namespace vt::ui
