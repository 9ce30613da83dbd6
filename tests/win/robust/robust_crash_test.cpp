// An engine that fails as a fault would (the crash test build has a way to): its top-level filter
// removes the runtime folder, writes a one-line report beside it and ends with its own exit code.

#include "app/crash_probe.h"
#include "engine/crash_guard_win.h"
#include "engine/crash_report.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <regex>
#include <windows.h>

namespace vt::e2e {
namespace {

// One way to fail: failure is posted to the probe window as wParam, and code is the exception the
// report must then name.
struct CrashCase {
    const char* name;
    WPARAM failure;
    DWORD code;
    bool inProgram; // the fault lies in the engine's own file (not in a system library)
};

class EngineCrash : public ::testing::TestWithParam<CrashCase> {};

TEST_P(EngineCrash, RemovesTheRuntimeFolderAndReportsBesideIt) {
    PackRequest request = FreeRequest("Crash", MovieRunning(swf::ActionWriter()));
    // Only the probe build has the window this test posts to; it is expected in the same folder as
    // the default engine.
    request.engine = DefaultEnginePath().parent_path() / L"vantrope_crash_probe.exe";
    // A file at the root, one a level down and one two levels down make the removal deal with
    // nested folders.
    request.items = {TextItem("a.txt", "sub", "a"), TextItem("kept.txt", "", "kept"),
                     TextItem("c.txt", "deep\\er", "c")};
    Projector projector(request);
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Crash");
    ASSERT_TRUE(window);
    // Taken while the engine runs, since the folder's path is needed after the crash, both to
    // check that it is gone and to find the report.
    const std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    ASSERT_EQ(folders.size(), 1u);
    // Shows that extraction took place; otherwise the folder's later absence would prove little.
    ASSERT_TRUE(std::filesystem::exists(folders[0] / L"sub" / L"a.txt"));

    HWND probe = nullptr;
    // Polled because the main window's appearance does not promise that the probe's window exists
    // yet.
    WaitUntil(
        [&] {
            for (const WindowInfo& found : MessageOnlyWindows(process.Id()))
                if (found.className == CrashProbe::kClassName) probe = found.handle;
            return probe != nullptr;
        },
        kEngineTimeout);
    ASSERT_TRUE(probe) << "no crash probe in this build";
    ::PostMessageW(probe, CrashProbe::kCrashProbeMessage, GetParam().failure, 0);

    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), kCrashExitCode);
    EXPECT_FALSE(std::filesystem::exists(folders[0])) << "the runtime folder is left";
    // The report's name comes from the folder's: Wdx_Rt gives Wdx_Rt-crash.txt in the same parent,
    // outside what is removed.
    const std::vector<std::string> report =
        ReadLines(folders[0].parent_path() / (folders[0].filename().wstring() + L"-crash.txt"));
    ASSERT_EQ(report.size(), 1u);
    std::smatch parts;
    // The whole line must match, with exactly eight uppercase hex digits in both numbers; an
    // access violation reads "exception 0xC0000005 in ...".
    ASSERT_TRUE(std::regex_match(report[0], parts,
                                 std::regex("exception 0x([0-9A-F]{8}) in (.+) at offset 0x([0-9A-F]{8})")))
        << report[0];
    EXPECT_EQ(std::stoul(parts[1].str(), nullptr, 16), GetParam().code);
    // Only a fault in the engine's own file has a predictable module, the projector's exe,
    // compared without regard to case.
    if (GetParam().inProgram) {
        EXPECT_EQ(CompareStringOrdinal(win32::Utf8ToWide(parts[2].str()).c_str(), -1,
                                       projector.ExeName().c_str(), -1, TRUE),
                  CSTR_EQUAL)
            << parts[2].str();
        EXPECT_NE(std::stoul(parts[3].str(), nullptr, 16), 0u);
    }
}

// Each name ends its test's full name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Guard, EngineCrash,
    ::testing::Values(CrashCase{"BadWrite", CrashProbe::kBadWrite, EXCEPTION_ACCESS_VIOLATION, true},
                      CrashCase{"Terminate", CrashProbe::kTerminate, kTerminateExceptionCode, false},
                      CrashCase{"StackOverflow", CrashProbe::kStackOverflow, EXCEPTION_STACK_OVERFLOW, true}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vt::e2e
