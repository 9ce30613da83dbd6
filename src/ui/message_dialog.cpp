#include "ui/message_dialog.h"

namespace vt::ui {

namespace {

// The box being opened on this thread: a hook for the thread sees it activate and renames its buttons.
struct PendingCaptions {
    HHOOK hook = nullptr;
    const std::vector<ButtonCaption>* buttons = nullptr;
};
thread_local PendingCaptions pending;

LRESULT CALLBACK CaptionHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && pending.buttons) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        ::GetClassNameW(box, className, 16);
        if (std::wstring(className) == L"#32770") {
            for (const ButtonCaption& button : *pending.buttons)
                ::SetDlgItemTextW(box, button.id, button.caption.c_str());
            // Only the box itself: boxes opened later on this thread keep their own captions.
            pending.buttons = nullptr;
        }
    }
    return ::CallNextHookEx(pending.hook, code, wParam, lParam);
}

} // namespace

int ShowMessageDialog(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type,
                      const std::vector<ButtonCaption>& buttons) {
    const PendingCaptions outer = pending;
    pending.buttons = &buttons;
    pending.hook = ::SetWindowsHookExW(WH_CBT, &CaptionHook, nullptr, ::GetCurrentThreadId());
    const int answer = ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    if (pending.hook) ::UnhookWindowsHookEx(pending.hook);
    pending = outer;
    return answer;
}

} // namespace vt::ui
