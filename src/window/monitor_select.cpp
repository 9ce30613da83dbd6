/*
 * Chooses the screen and work rectangles for a monitor number, and at start-up tries two such
 * numbers in turn. ChooseStartupMonitor begins with the primary screen and replaces it with the
 * first selection whose result is not 0.
 */
#include "window/monitor_select.h"

#include <algorithm>

namespace vt {
namespace {

Rect Enclose(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

std::string MonitorNotFoundMessage(int n) {
    return "Monitor No. " + std::to_string(n) + " not found!";
}

MonitorSelection SelectMonitor(std::span<const MonitorInfo> monitors, int n) {
    MonitorSelection selection;
    if (n < 0) return selection;
    const int count = static_cast<int>(monitors.size());
    if (n == 0) {
        if (monitors.empty()) return selection; // nothing enumerated: no area to take
        selection.screen = monitors.front().monitor;
        selection.work = monitors.front().work;
        // The union starts from the first monitor, not from an empty rectangle, which would pull
        // the origin into it. Two 1920 by 1080 screens side by side from 0,0 give 0,0,3840,1080.
        for (const auto& m : monitors.subspan(1)) {
            selection.screen = Enclose(selection.screen, m.monitor);
            selection.work = Enclose(selection.work, m.work);
        }
        selection.result = 1;
        return selection;
    }
    if (n > count) {
        selection.message = MonitorNotFoundMessage(n);
        return selection;
    }
    // Here n lies between 1 and count, so the index is in range and the result below cannot be 0.
    selection.screen = monitors[static_cast<std::size_t>(n - 1)].monitor;
    selection.work = monitors[static_cast<std::size_t>(n - 1)].work;
    selection.result = count;
    return selection;
}

// The order decides: MonitorMode 1 wins even when UseFirstMonitor is also 1.
int SettingsMonitorNumber(std::int32_t MonitorMode, std::int32_t UseFirstMonitor, std::int32_t MonitorIndex) {
    if (MonitorMode == 1) return 0;
    if (UseFirstMonitor == 1) return 1;
    return MonitorIndex;
}

StartupMonitorChoice ChooseStartupMonitor(std::span<const MonitorInfo> monitors, int commandLineNumber,
                                          int settingsNumber, const Rect& primaryScreen,
                                          const Rect& primaryWork) {
    StartupMonitorChoice choice;
    choice.screen = primaryScreen;
    choice.work = primaryWork;
    // A failed number still leaves its message when the next one succeeds. With two monitors, 3
    // then 1 reports monitor 3 and selects 1; -1 is passed over silently.
    for (int n : {commandLineNumber, settingsNumber}) {
        MonitorSelection selection = SelectMonitor(monitors, n);
        if (selection.message) choice.messages.push_back(*selection.message);
        if (selection.result != 0) {
            choice.MonitorNumber = n;
            choice.screen = selection.screen;
            choice.work = selection.work;
            break;
        }
    }
    return choice;
}

} // namespace vt
