/*
 * Starts a program, waits for its window and measures either the start itself or the processor
 * time used afterwards. Both measures launch through e2e::Process, poll with WatchForWindow and
 * finish with Close once a window was found. MeasureStart reads the memory counters through the
 * process handle, while MeasureCpuShare takes the difference of two LinuxCpuSeconds readings and
 * so depends on Wine's view of /proc.
 */
#include "bench/win/start_measure.h"

#include "bench/win/bench_stats.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <filesystem>
#include <optional>
#include <psapi.h>
#include <sstream>
#include <string>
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
    // A program that exits early ends the wait at once instead of using up the 60 seconds.
    while (Clock::now() < deadline && process.Running()) {
        if (auto window = e2e::FindTopLevelWindow(process.Id(), query)) return window;
        ::Sleep(1);
    }
    return std::nullopt;
}

// Posting returns without waiting for the window's thread, so a hung program cannot block here;
// WaitOrKill then limits the wait to 20 seconds.
void Close(e2e::Process& process, HWND window) {
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    process.WaitOrKill(std::chrono::seconds(20));
}

// Wine gives no CPU times for another process, so they are read from the Linux process that runs it:
// the one whose command line names the program (through Wine's drive for the root folder).
std::optional<double> LinuxCpuSeconds(const std::wstring& programName) {
    std::error_code error;
    // With the error_code form a missing /proc gives an empty loop and nullopt instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(L"Z:\\proc", error)) {
        const std::wstring pid = entry.path().filename().wstring();
        if (pid.empty() || pid.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        const std::optional<std::string> commandLine = e2e::ReadFileBytes(entry.path() / L"cmdline");
        // The first match in directory order wins, so no other process naming this program on its
        // command line should be running during a measure.
        if (!commandLine || commandLine->find(win32::WideToAnsi(programName)) == std::string::npos) continue;
        const std::optional<std::string> stat = e2e::ReadFileBytes(entry.path() / L"stat");
        if (!stat) continue;
        // Fields after the parenthesised name: state is the 3rd, utime the 14th and stime the 15th.
        std::istringstream fields(stat->substr(stat->rfind(')') + 2));
        std::string field;
        double ticks = 0;
        // Adds user and system time: 150 and 30 ticks make 180, or 1.8 seconds.
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stod(field);
        return ticks / 100.0; // USER_HZ
    }
    return std::nullopt;
}

} // namespace

StartSample MeasureStart(const e2e::LaunchOptions& options, const std::wstring& windowClass,
                         std::chrono::milliseconds settle) {
    StartSample sample;
    // Started before the launch, so creating the process is part of visibleMs.
    const auto start = Clock::now();
    e2e::Process process = e2e::Process::Start(options);
    const std::optional<e2e::WindowInfo> window = WatchForWindow(process, windowClass);
    if (!window) return sample;
    sample.shown = true;
    sample.visibleMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The counters are peaks since the process began, so the pause lets them include what is
    // allocated after the window appears.
    std::this_thread::sleep_for(settle);
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    // If the query fails, the peaks stay 0 while shown is still true.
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
    // The same -1 is returned further down when either CPU reading is missing.
    if (!window) return -1;
    std::this_thread::sleep_for(warmUp);
    const std::wstring name = options.program.filename().wstring();
    const std::optional<double> before = LinuxCpuSeconds(name);
    const auto from = Clock::now();
    std::this_thread::sleep_for(span);
    const std::optional<double> after = LinuxCpuSeconds(name);
    // Divides by the time that really passed, since sleeping and scanning /proc can take longer
    // than span. 0.5 CPU seconds over 5 seconds gives 0.1; several busy threads can push the
    // result above 1.
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    Close(process, window->handle);
    if (!before || !after) return -1;
    return (*after - *before) / wall;
}

} // namespace vt::bench
