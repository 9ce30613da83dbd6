// What a packed projector does with its session's items, and with a session it cannot read.

#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/window_finder.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace vt::e2e {
namespace {

std::vector<std::uint8_t> QuietMovie() {
    return MovieRunning(swf::ActionWriter());
}

TEST(EngineItems, ASatelliteIniWithoutTagGoesToAFolderNamedAfterIt) {
    PackRequest request = FreeRequest("Tools ini", QuietMovie());
    request.items = {TextItem("Tools.WTools.ini", "", "[tools]"), TextItem("Other.txt", "", "other")};
    Projector projector(request);
    std::vector<std::filesystem::path> folders;
    std::optional<std::string> ini;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
        folders = projector.RuntimeFolders();
        if (folders.size() == 1) ini = ReadFileBytes(folders[0] / L"tools" / L"wtools.ini");
    });
    ASSERT_TRUE(run.movieDone);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(ini, "[tools]");
    EXPECT_FALSE(std::filesystem::exists(folders[0] / L"tools.wtools.ini"));
}

// The bytes of the projector after the trailer of its session: where its first record starts.
std::size_t FirstRecordOffset(const std::string& exe) {
    constexpr std::size_t kTrailerSize = 220;
    std::uint32_t offset = 0;
    std::memcpy(&offset, exe.data() + exe.size() - kTrailerSize + 4, sizeof offset);
    return offset;
}

struct DamageCase {
    const char* name;
    std::function<void(std::string& exe)> damage;
};

class EngineDamagedSession : public ::testing::TestWithParam<DamageCase> {};

TEST_P(EngineDamagedSession, EndsWithCodeTwoAndNoWindow) {
    PackRequest request = FreeRequest("Damaged", QuietMovie());
    request.items = {TextItem("a.txt", "sub", "a")};
    Projector projector(request);
    std::optional<std::string> exe = ReadFileBytes(projector.Exe());
    ASSERT_TRUE(exe && exe->size() > 1000);
    GetParam().damage(*exe);
    WriteFileBytes(projector.Exe(), *exe);

    Process process = projector.Start();
    EXPECT_FALSE(WaitForWindow(process, {.className = kMainWindowClass}, kEngineTimeout))
        << "a main window was made";
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 2u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Session, EngineDamagedSession,
    ::testing::Values(
        // The last bytes gone: the trailer is incomplete.
        DamageCase{"TrailerCut", [](std::string& exe) { exe.resize(exe.size() - 100); }},
        // Bytes missing inside the movie's data: the records after it are no longer where they
        // should be.
        DamageCase{"DataCut", [](std::string& exe) { exe.erase(FirstRecordOffset(exe) + 796 + 4, 16); }},
        // One byte of the first record (in its tag) changed: its check value no longer fits.
        DamageCase{"RecordByteFlipped",
                   [](std::string& exe) { exe[FirstRecordOffset(exe) + 516 + 1] ^= 0x20; }}),
    [](const auto& test) { return std::string(test.param.name); });

// A skin button of a slot the caption buttons do not have: the main pass stops with the reader's
// error shown to the user, and the engine ends with the code of an unreadable session, removing what
// it had already extracted.
TEST(EngineItems, AButtonSlotAboveElevenStopsTheStartWithAnError) {
    PackRequest request = FreeRequest("Bad slot", QuietMovie());
    request.items = {TextItem("early.txt", "sub", "early"), TextItem("b.bmp", ":ButtonStream:012", "BM"),
                     TextItem("late.txt", "sub", "late")};
    Projector projector(request);
    Process process = projector.Start();
    const std::optional<WindowInfo> box =
        WaitForWindow(process, {.className = kDialogClassName, .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(box) << "no error message";
    const std::vector<std::wstring> texts = DialogTexts(box->handle);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::wstring& text) {
        return text.find(L":ButtonStream:012") != std::wstring::npos;
    })) << "the message does not name the item";
    EXPECT_EQ(box->caption, L"Bad slot");
    const std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folders[0] / L"sub" / L"late.txt"));
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.className = kMainWindowClass, .visibleOnly = true}));

    ASSERT_TRUE(PressDialogButton(box->handle, IDOK));
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 2u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(EngineItems, AButtonSlotUpToElevenStaysInMemory) {
    PackRequest request = FreeRequest("Good slot", QuietMovie());
    request.items = {TextItem("b.bmp", ":ButtonStream:011", "BM"),
                     TextItem("c.bmp", ":ButtonStream:007", "BM")};
    Projector projector(request);
    std::vector<std::filesystem::path> folders;
    std::vector<std::string> files;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
        folders = projector.RuntimeFolders();
        for (const auto& folder : folders)
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                files.push_back(entry.path().generic_string());
    });
    ASSERT_TRUE(run.movieDone);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(files.empty()) << (files.empty() ? std::string() : files.front());
}

} // namespace
} // namespace vt::e2e
