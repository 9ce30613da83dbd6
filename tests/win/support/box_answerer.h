#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vt::e2e {

// What a dialog box of this process showed before it was answered.
struct AnsweredBox {
    bool found = false;
    std::vector<std::wstring> texts;   // its static texts: for a message box, the message
    std::vector<std::wstring> buttons; // its buttons' captions, in order
};

// Runs show (which opens a modal box on this thread) while another thread waits for this process's
// visible dialog with the caption, notes what it shows and presses the button with buttonId.
AnsweredBox AnswerBoxWhile(const std::wstring& caption, int buttonId, const std::function<void()>& show,
                           std::chrono::milliseconds timeout = std::chrono::seconds(30));

} // namespace vt::e2e
