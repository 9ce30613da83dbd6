// The files a projector writes: every name the reader accepts is cleaned up at exit, a write that fails
// halfway leaves nothing half-made, and copies started side by side keep to their own folders.

#include "tests/win/engine/engine_run.h"
#include "tests/win/robust/engine_checks.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kLongest = 255;

struct LongNameCase {
    const char* name;
    std::vector<SessionItem> items;
};

class EngineLongestNames : public ::testing::TestWithParam<LongNameCase> {};

TEST_P(EngineLongestNames, AreExtractedAndRemovedAtExit) {
    PackRequest request = FreeRequest("Longest", MovieRunning(swf::ActionWriter()));
    request.items = GetParam().items;
    Projector projector(request);
    std::vector<std::string> whileRunning;
    const EngineRun run = RunUntilDone(projector, projector.Options(), [&](const RunningEngine&) {
        for (const auto& folder : projector.RuntimeFolders()) whileRunning = EverythingBelow(folder);
    });
    ASSERT_TRUE(run.movieDone);
    EXPECT_FALSE(whileRunning.empty()) << "nothing was extracted";
    EXPECT_EQ(run.exitCode, 0u);
    std::vector<std::string> left;
    for (const auto& folder : projector.RuntimeFolders()) {
        left.push_back(folder.filename().string());
        for (const std::string& below : EverythingBelow(folder)) left.push_back(below);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " left, the last " << left.back();
}

std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

INSTANTIATE_TEST_SUITE_P(
    Cleanup, EngineLongestNames,
    ::testing::Values(
        LongNameCase{"TagFolderHoldingAToolsIni", {TextItem("x.wtools.ini", Repeat('t', kLongest), "[x]")}},
        // The tools ini's folder is the tag folder of another item.
        LongNameCase{"ToolsIniFolderThatIsATagFolder",
                     {TextItem("a.txt", Repeat('t', kLongest - 11), "a"),
                      TextItem(Repeat('T', kLongest - 11) + ".wtools.ini", "", "[t]"),
                      TextItem("b.txt", Repeat('t', kLongest - 11), "b")}},
        LongNameCase{"LongestTagAndFileName",
                     {TextItem(Repeat('f', kLongest - 4) + ".txt", Repeat('t', kLongest), "f")}},
        LongNameCase{
            "LongestNestedTag",
            {TextItem("a.txt", Repeat('a', 120) + "\\" + Repeat('b', 120) + "\\" + Repeat('c', 13), "a"),
             TextItem("b.txt", Repeat('a', 120) + "\\" + Repeat('d', 134), "b")}},
        LongNameCase{"TagWithEitherSeparator",
                     {TextItem("a.txt", "one/two\\three", "a"), TextItem("b.txt", "four/five", "b")}},
        LongNameCase{"TagWithEmptyAndDotParts",
                     {TextItem("a.txt", "one\\\\two\\.\\three\\", "a"), TextItem("b.txt", "./four", "b")}},
        LongNameCase{"ToolsIniOfTheLongestName",
                     {TextItem(Repeat('w', kLongest - 11) + ".wtools.ini", "", "[w]")}},
        LongNameCase{"SatelliteToolsIni",
                     {TextItem(Repeat('s', kLongest - 11) + ".wtools.ini",
                               "WTOOL." + Repeat('s', kLongest - 6), "[s]")}}),
    [](const auto& test) { return std::string(test.param.name); });

// An item whose folder or file the system refuses to make: the main pass ends with the error shown to
// the user, the engine ends with the code of an unreadable session, and nothing it made is left, not
// even the parent folders of a nested tag made before its last part failed.
struct RefusedCase {
    const char* name;
    SessionItem item;
    // The error says before + the runtime folder + "\\" + after.
    std::string before;
    std::string after;
};

class EngineRefusedItem : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EngineRefusedItem, EndsTheStartWithTheErrorAndLeavesNothing) {
    PackRequest request = FreeRequest("Refused", MovieRunning(swf::ActionWriter()));
    request.items = {TextItem("early.txt", "sub", "early"), GetParam().item,
                     TextItem("late.txt", "", "late")};
    Projector projector(request);
    Process process = projector.Start();
    const std::optional<WindowInfo> box =
        WaitForWindow(process, {.className = kDialogClassName, .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(box) << "no error message";
    EXPECT_EQ(box->caption, L"Refused");
    const std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    ASSERT_EQ(folders.size(), 1u);
    const std::wstring expected = win32::Utf8ToWide(GetParam().before) + folders[0].wstring() + L"\\" +
                                  win32::Utf8ToWide(GetParam().after);
    const std::vector<std::wstring> texts = DialogTexts(box->handle);
    EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
        << "the message is not " << win32::WideToUtf8(expected) << " but "
        << (texts.empty() ? std::string() : win32::WideToUtf8(texts.front()));
    EXPECT_FALSE(std::filesystem::exists(folders[0] / L"late.txt")) << "the pass went on";

    ASSERT_TRUE(PressDialogButton(box->handle, IDOK));
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 2u);
    std::vector<std::string> left;
    for (const auto& folder : projector.RuntimeFolders()) {
        left.push_back(folder.filename().string());
        for (const std::string& below : EverythingBelow(folder)) left.push_back(below);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " left, the last " << left.back();
}

INSTANTIATE_TEST_SUITE_P(Cleanup, EngineRefusedItem,
                         ::testing::Values(RefusedCase{"Folder", TextItem("a.txt", "bad?folder", "a"),
                                                       "Can't create dir ", "bad?folder"},
                                           RefusedCase{"LastPartOfANestedFolder",
                                                       TextItem("a.txt", "made\\also made\\bad|part", "a"),
                                                       "Can't create dir ", "made\\also made\\bad|part"},
                                           RefusedCase{"File", TextItem("bad*name.txt", "sub", "a"),
                                                       "Cannot create file ", "sub\\bad*name.txt"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A target another program holds open, as a full or locked disk refuses it: the engine shows the error,
// ends with the code of an unreadable session and removes what it wrote before; the other program's file
// is left to it.
TEST(EngineRunTimeFaults, ATargetHeldByAnotherProgramEndsTheStartWithItsError) {
    PackRequest request = FreeRequest("Held", MovieRunning(swf::ActionWriter()));
    request.settings.SetByName("ShowProgress", 1);
    request.items = {TextItem("early.txt", "sub", "early"),
                     TextItem("held.bin", "sub", std::string(300000, 'h')),
                     TextItem("late.txt", "sub", "late")};
    Projector projector(request);
    Process process = projector.Start();
    // The progress window shows once the runtime folder exists, a second before the items are written.
    ASSERT_TRUE(WaitForWindow(process, {.className = L"TfrmProgress", .visibleOnly = true}, kEngineTimeout));
    const std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    ASSERT_EQ(folders.size(), 1u);
    const std::filesystem::path held = folders[0] / L"sub" / L"held.bin";
    std::filesystem::create_directories(held.parent_path());
    win32::UniqueHandle holder(::CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);

    const std::optional<WindowInfo> box =
        WaitForWindow(process, {.className = kDialogClassName, .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(box) << "no error message";
    const std::vector<std::wstring> texts = DialogTexts(box->handle);
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Cannot create file " + held.wstring()), texts.end())
        << (texts.empty() ? std::string() : win32::WideToUtf8(texts.front()));
    ASSERT_TRUE(PressDialogButton(box->handle, IDOK));
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 2u);
    EXPECT_EQ(EverythingBelow(folders[0]), (std::vector<std::string>{"sub", "sub/held.bin"}));
}

// A second copy started while the first is still extracting: with a single instance it ends without a
// window or a folder of its own (the first copy has no signal window yet to restore); otherwise it takes
// the next folder. The first copy goes on either way.
class EngineCopyDuringExtraction : public ::testing::TestWithParam<bool> {};

TEST_P(EngineCopyDuringExtraction, FollowsTheSingleInstanceRule) {
    const bool single = GetParam();
    PackRequest request = FreeRequest("First", MovieRunning(swf::ActionWriter()));
    request.settings.SetByName("ShowProgress", 1);
    request.settings.SetByName("SingleInstance", single ? 1 : 0);
    request.settings.SetByName("InstanceName", "vt-extracting-" + std::to_string(GetCurrentProcessId()));
    request.items = {TextItem("big.bin", "sub", std::string(2'000'000, 'b'))};
    Projector projector(request);
    Process first = projector.Start();
    ASSERT_TRUE(WaitForWindow(first, {.className = L"TfrmProgress", .visibleOnly = true}, kEngineTimeout));
    Process second = projector.Start();
    if (single) {
        EXPECT_EQ(second.WaitOrKill(kEngineTimeout), 0u);
        EXPECT_EQ(projector.RuntimeFolders().size(), 1u);
    } else {
        ASSERT_TRUE(WaitForMain(second, "First"));
    }
    std::optional<WindowInfo> window = WaitForMain(first, "First");
    ASSERT_TRUE(window);
    EXPECT_EQ(ReadFileBytes(projector.RuntimeFolders().front() / L"sub" / L"big.bin").value_or("").size(),
              2'000'000u);
    if (!single) {
        std::vector<std::wstring> names;
        for (const auto& folder : projector.RuntimeFolders()) names.push_back(folder.filename().wstring());
        EXPECT_EQ(names, (std::vector<std::wstring>{L"Wdx_Rt", L"Wdx_Rt1"}));
        const std::optional<WindowInfo> secondWindow = WaitForMain(second, "First");
        ASSERT_TRUE(secondWindow);
        EXPECT_EQ(CloseAndWait(second, secondWindow->handle), 0u);
    }
    EXPECT_EQ(CloseAndWait(first, window->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

INSTANTIATE_TEST_SUITE_P(RunTime, EngineCopyDuringExtraction, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "SingleInstance" : "SeveralInstances"; });

} // namespace
} // namespace vt::e2e
