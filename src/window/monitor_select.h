#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vt {

struct MonitorSelection {
    int result = 0; // the number of monitors found; 1 for n = 0; 0 on failure
    Rect screen;    // set only when result is not 0
    Rect work;
    std::optional<std::string> message; // to show the user: a monitor number beyond those present
};

// The text shown for a monitor number beyond those present: "Monitor No. " + n + " not found!"
std::string MonitorNotFoundMessage(int n);

// Picks monitor n (1-based, in enumeration order) from the monitors found; n = 0 takes the union of
// all monitor rectangles and of all work rectangles; n < 0 fails silently.
MonitorSelection SelectMonitor(std::span<const MonitorInfo> monitors, int n);

// The monitor the start-up uses, trying in turn the "/m:" number and the number of the engine settings.
struct StartupMonitorChoice {
    int MonitorNumber = -1; // the number that succeeded; -1 when the primary screen stands
    Rect screen;
    Rect work;
    std::vector<std::string> messages; // in the order they are shown
};

// The engine settings' number: 0 when `MonitorMode` is 1, 1 when `UseFirstMonitor` is 1, else `MonitorIndex`.
int SettingsMonitorNumber(std::int32_t MonitorMode, std::int32_t UseFirstMonitor, std::int32_t MonitorIndex);

// commandLineNumber first (-1 for none), then settingsNumber; where both fail, the primary screen and the
// system work area stand.
StartupMonitorChoice ChooseStartupMonitor(std::span<const MonitorInfo> monitors, int commandLineNumber,
                                          int settingsNumber, const Rect& primaryScreen,
                                          const Rect& primaryWork);

} // namespace vt
