#pragma once

#include "tests/win/support/process.h"

#include <chrono>
#include <string>

namespace vt::bench {

// One start of a program: how long until its window of windowClass was visible, and the peaks of its
// memory a while after.
struct StartSample {
    double visibleMs = 0;
    double peakWorkingSetMiB = 0;
    double peakPrivateMiB = 0;
    bool shown = false;
};

// Starts the program, watches for its window, lets it run for `settle`, reads its memory counters and
// closes it (ending it when it does not go).
StartSample MeasureStart(const e2e::LaunchOptions& options, const std::wstring& windowClass,
                         std::chrono::milliseconds settle);

// The share of one core the program's own threads use while it runs for `span`, once its window is
// up and `warmUp` has passed; negative when the window never showed.
double MeasureCpuShare(const e2e::LaunchOptions& options, const std::wstring& windowClass,
                       std::chrono::milliseconds warmUp, std::chrono::milliseconds span);

} // namespace vt::bench
