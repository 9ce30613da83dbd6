#include "ui/forged_messages.h"

namespace vt::ui {
namespace {

LRESULT CALLBACK FilterPosted(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && lParam) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        // Only posted messages pass through here; a lifetime message among them is forged.
        if (IsLifetimeMessage(message->message)) message->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

ForgedMessageFilter::ForgedMessageFilter()
    : hook_(::SetWindowsHookExW(WH_GETMESSAGE, &FilterPosted, nullptr, ::GetCurrentThreadId())) {}

ForgedMessageFilter::~ForgedMessageFilter() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
}

} // namespace vt::ui
