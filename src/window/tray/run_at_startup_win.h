#pragma once

#include <string>

namespace vt {

// Writes or deletes the current user's entry that starts the executable with Windows (see
// RunAtStartupEntryFor). False when the registry refused.
bool SetRunAtStartup(bool on, const std::wstring& executablePath);

} // namespace vt
