#include "bench/win/start_measure.h"

#include "bench/win/bench_stats.h"
#include "tests/win/support/window_finder.h"

#include <optional>
#include <psapi.h>
#include <thread>
#include <windows.h>

namespace vt::bench {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kWindowTimeout{60};

// Watches for the window as closely as the system allows: a millisecond between looks.
std::optional<e2e::WindowInfo> WatchForWindow(const e2e::Process& process, const std::wstring& windowClass) {
    const e2e::WindowQuery query{windowClass, std::nullopt, true};
    const auto deadline = Clock::now() + kWindowTimeout;
    while (Clock::now() < deadline && process.Running()) {
        if (auto window = e2e::FindTopLevelWindow(process.Id(), query)) return window;
        ::Sleep(1);
    }
    return std::nullopt;
}

void Close(e2e::Process& process, HWND window) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    process.WaitOrKill(std::chrono::seconds(20));
}

double CpuSeconds(HANDLE process) {
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!::GetProcessTimes(process, &created, &ended, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return static_cast<double>(static_cast<std::uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
}

} // namespace

StartSample MeasureStart(const e2e::LaunchOptions& options, const std::wstring& windowClass,
                         std::chrono::milliseconds settle) {
    StartSample sample;
    const auto start = Clock::now();
    e2e::Process process = e2e::Process::Start(options);
    const std::optional<e2e::WindowInfo> window = WatchForWindow(process, windowClass);
    if (!window) return sample;
    sample.shown = true;
    sample.visibleMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(settle);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (::GetProcessMemoryInfo(process.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                               sizeof counters)) {
        sample.peakWorkingSetMiB = static_cast<double>(counters.PeakWorkingSetSize) / kMiB;
        sample.peakPrivateMiB = static_cast<double>(counters.PeakPagefileUsage) / kMiB;
    }
    Close(process, window->handle);
    return sample;
}

double MeasureCpuShare(const e2e::LaunchOptions& options, const std::wstring& windowClass,
                       std::chrono::milliseconds warmUp, std::chrono::milliseconds span) {
    e2e::Process process = e2e::Process::Start(options);
    const std::optional<e2e::WindowInfo> window = WatchForWindow(process, windowClass);
    if (!window) return -1;
    std::this_thread::sleep_for(warmUp);
    const double before = CpuSeconds(process.Handle());
    const auto from = Clock::now();
    std::this_thread::sleep_for(span);
    const double used = CpuSeconds(process.Handle()) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    Close(process, window->handle);
    return used / wall;
}

} // namespace vt::bench
