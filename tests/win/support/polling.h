#pragma once

#include <chrono>
#include <thread>

namespace vt::e2e {

// Asks condition every interval until it holds or timeout has passed; true when it held. The
// condition is asked once more at the end, so a slow machine never loses a last-moment success.
template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval = std::chrono::milliseconds(25)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::sleep_for(interval);
    }
    return static_cast<bool>(condition());
}

} // namespace vt::e2e
