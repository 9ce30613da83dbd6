/*
 * Collects the monitors by passing the result vector through the enumeration's LPARAM to a
 * callback that appends to it.
 */
#include "win32/monitors.h"

#include "win32/rect.h"

namespace vt::win32 {
namespace {

BOOL CALLBACK CollectMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) noexcept {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // A monitor whose details cannot be read is skipped and the enumeration goes on.
    if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
    try {
        reinterpret_cast<std::vector<MonitorInfo>*>(data)->push_back(
            {FromRECT(info.rcMonitor), FromRECT(info.rcWork)});
    } catch (...) {
        // No exception may cross the system's frames; FALSE ends the enumeration, keeping the
        // monitors found so far.
        return FALSE;
    }
    return TRUE;
}

} // namespace

std::vector<MonitorInfo> ListMonitors() {
    std::vector<MonitorInfo> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, &CollectMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

} // namespace vt::win32
