#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

namespace vt::e2e {

// Dismisses every message box and dialog a process shows while the object lives, as an unattended user
// would (OK, else Cancel, else closing it), so that a long run is never held by one; records the texts of
// what it dismissed.
class DialogDismisser {
public:
    explicit DialogDismisser(DWORD processId);
    ~DialogDismisser();
    DialogDismisser(const DialogDismisser&) = delete;
    DialogDismisser& operator=(const DialogDismisser&) = delete;

    // The first text of each dialog dismissed so far, in order.
    std::vector<std::string> Dismissed() const;

private:
    void Run();

    DWORD processId_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> dismissed_;
    std::thread thread_;
};

} // namespace vt::e2e
