#pragma once

#include "base/geometry.h"

#include <vector>

namespace vt::win32 {

// Every display monitor with its work area, in the order the system enumerates them.
std::vector<MonitorInfo> ListMonitors();

} // namespace vt::win32
