/*
 * A background thread polls one process about every 50 ms for visible dialogs and answers each,
 * while Dismissed may copy the growing log from another thread under the shared mutex.
 */
#include "tests/win/robust/dialog_dismisser.h"

#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <chrono>

namespace vt::e2e {

// The thread starts here; thread_ is declared last, so the flag, mutex and list already exist when
// Run uses them.
DialogDismisser::DialogDismisser(DWORD processId) : processId_(processId), thread_([this] { Run(); }) {}

DialogDismisser::~DialogDismisser() {
    stop_ = true;
    thread_.join();
}

std::vector<std::string> DialogDismisser::Dismissed() const {
    std::lock_guard lock(mutex_);
    return dismissed_;
}

void DialogDismisser::Run() {
    while (!stop_) {
        for (const WindowInfo& window : TopLevelWindows(processId_)) {
            if (!window.visible || window.className != kDialogClassName) continue;
            // Read before a button is pressed, since the dialog may be gone afterwards.
            const std::vector<std::wstring> texts = DialogTexts(window.handle);
            if (!PressDialogButton(window.handle, IDOK) && !PressDialogButton(window.handle, IDCANCEL))
                ::PostMessageW(window.handle, WM_CLOSE, 0, 0);
            std::lock_guard lock(mutex_);
            dismissed_.push_back(win32::WideToUtf8(window.caption) + ": " +
                                 (texts.empty() ? std::string() : win32::WideToUtf8(texts.front())));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace vt::e2e
