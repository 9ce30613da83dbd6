/*
 * Starts a child process with an edited copy of this process's environment and ends it, with its
 * descendants where a job is available, when the owning Process object goes. Start creates the
 * child suspended, puts it in the job and only then lets it run. Waiting and exit codes work on
 * the process handle, while the destructor, move assignment and WaitOrKill all end the child
 * through Kill.
 */
#include "tests/win/support/process.h"

#include "tests/win/support/command_line.h"
#include "tests/win/support/error_text.h"
#include "win32/text.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vt::e2e {
namespace {

// Ordinal comparison makes "Path" and "PATH" one key regardless of locale, and gives the map the
// case-insensitive name order Windows expects of an environment block.
struct LessIgnoringCase {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                    static_cast<int>(b.size()), TRUE) == CSTR_LESS_THAN;
    }
};

[[noreturn]] void Fail(const std::string& what, DWORD error) {
    throw std::runtime_error(what + ": " + ErrorText(error));
}

// A job that kills its processes when its last handle closes, or none when jobs are unavailable.
win32::UniqueHandle CreateKillOnCloseJob() {
    win32::UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    // A job without the kill limit would not end its processes on close, so it is dropped and the
    // caller gets an empty handle.
    if (!SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        job.Reset();
    }
    return job;
}

} // namespace

std::wstring BuildEnvironmentBlock(const LaunchOptions& options) {
    // Variables whose names begin with "=" (the per-drive current directories) sort first and are
    // kept as they are; a map keyed without case keeps one entry per name.
    std::map<std::wstring, std::wstring, LessIgnoringCase> variables;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
            std::wstring entry(p);
            // The search starts at 1 so that a leading "=" stays in the name: "=C:=C:\dir" splits
            // into "=C:" and "C:\dir".
            std::size_t eq = entry.find(L'=', 1);
            if (eq == std::wstring::npos) continue;
            variables[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        FreeEnvironmentStringsW(block);
    }
    // Removals come before additions, so a name in both lists ends up set.
    for (const std::wstring& name : options.removeEnvironment) variables.erase(name);
    for (const auto& [name, value] : options.environment) {
        if (name.empty() || name.find(L'=', 1) != std::wstring::npos) {
            throw std::invalid_argument("bad environment variable name: " + win32::WideToUtf8(name));
        }
        variables.erase(name); // the new spelling of the name wins
        variables.emplace(name, value);
    }
    std::wstring out;
    for (const auto& [name, value] : variables) {
        out += name;
        out += L'=';
        out += value;
        out += L'\0';
    }
    // A block ends with an extra null after the last entry's own, as in "A=1\0\0". With no
    // variables there is no entry null, so one is added here to make the pair.
    if (out.empty()) out += L'\0';
    out += L'\0';
    return out;
}

Process Process::Start(const LaunchOptions& options) {
    std::wstring program = options.program.wstring();
    std::wstring commandLine = BuildCommandLine(program, options.arguments);
    std::wstring environment = BuildEnvironmentBlock(options);
    std::wstring directory = options.workingDirectory.wstring();

    Process process;
    process.job_ = CreateKillOnCloseJob();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    DWORD flags = CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED;
    // CreateProcessW may write into the command line, hence the mutable buffer. A null directory
    // makes the child start in this process's current one.
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags,
                        environment.data(), directory.empty() ? nullptr : directory.c_str(), &startup,
                        &info)) {
        Fail("cannot start " + win32::WideToUtf8(program), GetLastError());
    }
    process.process_.Reset(info.hProcess);
    win32::UniqueHandle thread(info.hThread);
    process.id_ = info.dwProcessId;
    // Into the job before it runs, so that whatever it starts is in the job as well.
    if (process.job_ && !AssignProcessToJobObject(process.job_.Get(), info.hProcess)) process.job_.Reset();
    if (ResumeThread(thread.Get()) == static_cast<DWORD>(-1)) {
        // Saved before Kill, whose system calls can overwrite the last error.
        DWORD error = GetLastError();
        process.Kill();
        Fail("cannot resume " + win32::WideToUtf8(program), error);
    }
    return process;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The process held so far is ended before its handles are replaced. The self-assignment
        // test above keeps an object from killing its own child.
        Kill();
        job_ = std::move(other.job_);
        process_ = std::move(other.process_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Process::~Process() {
    Kill();
}

bool Process::Running() const {
    // A zero timeout only polls the handle; WAIT_TIMEOUT means the process has not ended. An empty
    // object counts as not running.
    return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::Wait(std::chrono::milliseconds timeout) {
    if (!process_) return std::nullopt;
    // Negative timeouts become a poll, and the cap below INFINITE keeps a huge one from turning
    // into an endless wait.
    auto ms = static_cast<DWORD>(std::clamp<long long>(timeout.count(), 0, INFINITE - 1));
    if (WaitForSingleObject(process_.Get(), ms) != WAIT_OBJECT_0) return std::nullopt;
    return ExitCode();
}

std::optional<DWORD> Process::ExitCode() const {
    DWORD code = 0;
    // GetExitCodeProcess also succeeds for a live process, reporting STILL_ACTIVE (259), so
    // Running is asked first.
    if (!process_ || Running() || !GetExitCodeProcess(process_.Get(), &code)) return std::nullopt;
    return code;
}

void Process::Kill() {
    if (process_ && Running()) {
        TerminateProcess(process_.Get(), kKilledExitCode);
        // TerminateProcess only starts the termination, so this waits up to ten seconds for the
        // process to be gone.
        WaitForSingleObject(process_.Get(), 10000);
    }
    // Whatever it started goes with it, even when it ended by itself.
    if (job_) TerminateJobObject(job_.Get(), kKilledExitCode);
}

// An empty result means the process did not end in time, so the kill code is never returned as if
// it were the program's own.
std::optional<DWORD> Process::WaitOrKill(std::chrono::milliseconds timeout) {
    if (std::optional<DWORD> code = Wait(timeout)) return code;
    Kill();
    return std::nullopt;
}

} // namespace vt::e2e
