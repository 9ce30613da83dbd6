#include "engine/wendrix_id_window.h"

namespace vt {

TfrmWendrixID::TfrmWendrixID(HWND mainWindow) : class_(kClassName), mainWindow_(mainWindow) {}

void TfrmWendrixID::CreateSignalWindow(const std::wstring& instanceName) {
    // A top-level window that is never shown: EnumWindows and FindWindow still reach it, which a
    // message-only window would not be.
    Create(class_, instanceName, WS_POPUP, WS_EX_TOOLWINDOW, {0, 0, 0, 0});
}

bool TfrmWendrixID::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static constexpr ui::MessageEntry<TfrmWendrixID> kMessages[] = {
        {WM_USER, &TfrmWendrixID::OnUser},
    };
    return ui::DispatchMessageTable(*this, kMessages, message, wParam, lParam, result) ||
           Form::HandleMessage(message, wParam, lParam, result);
}

// The message only ever brings this copy forward, whoever sends it.
LRESULT TfrmWendrixID::OnUser(UINT, WPARAM, LPARAM) {
    if (!mainWindow_ || !::IsWindow(mainWindow_)) return 0;
    if (::IsIconic(mainWindow_)) {
        ::ShowWindow(mainWindow_, SW_RESTORE);
    } else {
        ::SetForegroundWindow(mainWindow_);
    }
    return 0;
}

bool SignalRunningCopy(const std::wstring& instanceName) {
    HWND other = ::FindWindowW(TfrmWendrixID::kClassName, instanceName.c_str());
    if (!other) return false;
    using AllowFunction = BOOL(WINAPI*)(DWORD);
    if (HMODULE user = ::GetModuleHandleW(L"user32.dll")) {
        auto allow = reinterpret_cast<AllowFunction>(
            reinterpret_cast<void*>(::GetProcAddress(user, "AllowSetForegroundWindow")));
        DWORD processId = 0;
        ::GetWindowThreadProcessId(other, &processId);
        if (allow && processId) allow(processId);
    }
    ::PostMessageW(other, WM_USER, 0, 0);
    return true;
}

} // namespace vt
