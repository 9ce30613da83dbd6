/*
 * Answers a modal dialog from a second thread, since the thread that opens it stays inside show
 * until the box closes. The watcher polls every 20 ms and alone writes the answer; the caller
 * reads it after the join, so just the done flag has to be atomic.
 */
#include "tests/win/support/box_answerer.h"

#include "tests/win/support/window_finder.h"

#include <atomic>
#include <thread>
#include <windows.h>

namespace vt::e2e {

AnsweredBox AnswerBoxWhile(const std::wstring& caption, int buttonId, const std::function<void()>& show,
                           std::chrono::milliseconds timeout) {
    AnsweredBox answer;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            const auto box =
                FindTopLevelWindow(::GetCurrentProcessId(),
                                   {.className = kDialogClassName, .caption = caption, .visibleOnly = true});
            if (box) {
                // Everything is noted before the press, because the button closes the box and its
                // texts go with it.
                answer.texts = DialogTexts(box->handle);
                for (const WindowInfo& child : ChildWindows(box->handle)) {
                    if (child.className == L"Button") answer.buttons.push_back(child.caption);
                }
                answer.found = true;
                PressDialogButton(box->handle, buttonId);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    show();
    done = true;
    watcher.join();
    return answer;
}

} // namespace vt::e2e
