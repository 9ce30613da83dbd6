#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"

#include <gtest/gtest.h>

namespace vt::e2e {
namespace {

// A session carrying the files of a WTools program: its ini, the program and two satellites.
TEST(ProgramsE2E, ASessionWithSatellitesStarts) {
    PackRequest request = FreeRequest("Satellites", MovieRunning(swf::ActionWriter()));
    request.items = {TextItem("tools.wtools.ini", "", "[Tool]\r\n"),
                     TextItem("WTool.EXE", "WTOOL.PROGRAM", "program"),
                     TextItem("one.dat", "WTOOL.SATELLITE:WTOOL.EXE", "1"),
                     TextItem("two.dat", "WTOOL.SATELLITE:WTOOL.EXE", "2")};
    Projector projector(request);
    std::vector<std::filesystem::path> folders;
    std::optional<std::string> one;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
        folders = projector.RuntimeFolders();
        if (folders.size() == 1) one = ReadFileBytes(folders[0] / L"one.dat");
    });
    EXPECT_TRUE(run.windowShown);
    EXPECT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(one, "1");
}

} // namespace
} // namespace vt::e2e
