/*
 * Drives the system's progress bar by sending it messages. Before Create there is no window:
 * setting a range or position then has no effect, and the position reads as 0.
 */
#include "ui/progress_bar.h"

#include "ui/common_controls.h"

namespace vt::ui {

void ProgressBar::Create(HWND parent, const RECT& bounds, int id) {
    // The window class has to be registered before a control of that class can be created.
    InitCommonControlClasses(ICC_PROGRESS_CLASS);
    CreateControl(PROGRESS_CLASSW, parent, L"", WS_VISIBLE, bounds, id);
    SetRange(0, 100);
}

void ProgressBar::SetRange(int low, int high) {
    if (Handle())
        ::SendMessageW(Handle(), PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void ProgressBar::SetPosition(int position) {
    if (Handle()) ::SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

int ProgressBar::Position() const {
    return Handle() ? static_cast<int>(::SendMessageW(Handle(), PBM_GETPOS, 0, 0)) : 0;
}

} // namespace vt::ui
