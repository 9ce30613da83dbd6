#pragma once

#include <string>

namespace vt {

// The exception code a C++ terminate (an exception nothing caught, a broken noexcept) is reported with.
inline constexpr unsigned long kTerminateExceptionCode = 0xE0545254;

// Installs the process's top-level unhandled-exception filter. An exception no handler takes ends the
// engine this way: the runtime folder named with SetCrashCleanupFolder is removed with everything in it
// (links in it are removed themselves, never followed), a one-line report (exception code, module,
// offset) is appended to the file beside it named after it with kCrashReportSuffix (in the temporary
// folder, after "Wdx_Rt", while there is no runtime folder), and the process ends with kCrashExitCode.
// A C++ terminate ends the same way. Called first in the program body.
void InstallCrashGuard();

// The runtime folder (without a trailing "\") a crash removes; empty once there is none any more, so
// that a crash after the clean-up never touches a folder another copy may have taken since.
void SetCrashCleanupFolder(const std::wstring& folder);

} // namespace vt
