#pragma once

#include "win32/unique_handle.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace vt::e2e {

struct LaunchOptions {
    std::filesystem::path program;
    std::vector<std::wstring> arguments;
    // Added to (or replacing, by case-insensitive name) the variables this process has.
    std::vector<std::pair<std::wstring, std::wstring>> environment;
    // Removed from the child's environment.
    std::vector<std::wstring> removeEnvironment;
    // Empty: the caller's current directory.
    std::filesystem::path workingDirectory;
};

// The exit code a process gets when the harness ends it.
inline constexpr DWORD kKilledExitCode = 0xE2E0DEAD;

// The environment block for a child: this process's variables with the changes of options applied,
// sorted by name as Windows keeps them, each "NAME=value" followed by a NUL, the block by another.
std::wstring BuildEnvironmentBlock(const LaunchOptions& options);

// A started program. It runs inside a job object that ends it and everything it starts when the
// job closes, so neither a failing assertion nor a crashed test leaves processes behind; the
// destructor kills what still runs and waits for it.
class Process {
public:
    // Starts the program or throws std::runtime_error naming it and the system's error.
    static Process Start(const LaunchOptions& options);

    Process(Process&&) noexcept = default;
    Process& operator=(Process&& other) noexcept;
    ~Process();

    DWORD Id() const { return id_; }
    HANDLE Handle() const { return process_.Get(); }
    bool Running() const;

    // The exit code once the process has ended within timeout; empty while it still runs.
    std::optional<DWORD> Wait(std::chrono::milliseconds timeout);
    // The exit code; empty while it runs.
    std::optional<DWORD> ExitCode() const;
    // Ends the process and everything it started (exit code kKilledExitCode) and waits for it.
    // Does nothing to a process that has already ended.
    void Kill();
    // Waits up to timeout; kills the process when it has not ended by then. Returns the exit code
    // when it ended by itself, empty when it had to be killed.
    std::optional<DWORD> WaitOrKill(std::chrono::milliseconds timeout);

private:
    Process() = default;

    win32::UniqueHandle job_;
    win32::UniqueHandle process_;
    DWORD id_ = 0;
};

} // namespace vt::e2e
