// A command storm: a projector whose movie sends thousands of commands drawn from the dispatcher's own
// tables with random, empty, huge and malformed arguments. Afterwards the engine answers, its window is
// back on a monitor, it wrote no file outside its runtime folder and no registry key outside the roots
// the registry commands allow, and its exit removes everything.
//
// VT_STORM_COMMANDS (default 1500), VT_STORM_SEED (default 1) and VT_STORM_ROUNDS (default 1, each
// round a new projector run with the next seed) make the storm longer: `make storm` runs it so.
// VT_STORM_SKIN=1 storms a skinned projector.

#include "commands/channel/file_delivery.h"
#include "swf/movie_writer.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/robust/command_storm.h"
#include "tests/win/robust/dialog_dismisser.h"
#include "tests/win/robust/engine_checks.h"
#include "tests/win/robust/skinned_request.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kCommandsPerFrame = 100;
constexpr std::size_t kHugeLength = 65536;
// The internal command that restores the window.
constexpr WPARAM kRestoreCommand = 140;

void Append(swf::ActionWriter& actions, const StormCommand& command) {
    if (command.hugeSeed.empty()) {
        actions.FsCommand(command.command, command.args);
        return;
    }
    // No action holds 64 KB: the movie doubles the seed's repetitions in a variable until it is that long.
    std::string block;
    while (block.size() < kHugeLength / 8) block += command.hugeSeed;
    block.resize(kHugeLength / 8);
    actions.SetVariable("huge", block);
    for (int doubling = 0; doubling < 3; ++doubling) {
        actions.PushString("huge")
            .PushString("huge")
            .GetVariable()
            .PushString("huge")
            .GetVariable()
            .StringAdd();
        actions.SetVariable();
    }
    actions.PushString("FSCommand:" + command.command).PushString("huge").GetVariable().GetUrl2(0);
}

// The storm in frames of kCommandsPerFrame commands, then a caption saying it is over; then the movie
// waits, frame after frame, for the file "go.txt" in its in-memory table (delivered by the test once
// it has looked at the engine) and runs the epilogue, which puts the window back.
std::vector<std::uint8_t> StormMovie(const std::vector<StormCommand>& storm, const std::string& overCaption,
                                     const std::string& doneCaption) {
    swf::MovieWriter movie(6, 320 * 20, 200 * 20, 30);
    movie.SetBackgroundColor(0x20, 0x40, 0x60);
    std::uint16_t frames = 0;
    for (std::size_t start = 0; start < storm.size(); start += kCommandsPerFrame, ++frames) {
        swf::ActionWriter actions;
        for (std::size_t i = start; i < std::min(storm.size(), start + kCommandsPerFrame); ++i)
            Append(actions, storm[i]);
        movie.DoAction(actions).ShowFrame();
    }
    swf::ActionWriter over;
    over.FsCommand("exec", "wcommand:setcaption:" + overCaption);
    movie.DoAction(over).ShowFrame();
    const std::uint16_t waiting = ++frames;
    swf::ActionWriter wait;
    wait.PushString("inmem%\\go.txt").PushString("").GetUrl2(swf::kGetUrl2LoadVariables);
    wait.PushString("go").GetVariable().PushString("1").Equals2().Not().If("later");
    for (const StormCommand& command : StormEpilogue()) Append(wait, command);
    wait.FsCommand("exec", "wcommand:setcaption:" + doneCaption).Stop();
    wait.Label("later");
    movie.DoAction(wait).ShowFrame();
    swf::ActionWriter again;
    again.GotoFrame(waiting).Play();
    return movie.DoAction(again).ShowFrame().Finish();
}

// Waits for the window's caption to become caption, or the process to end.
bool WaitForCaption(const Process& process, HWND window, const std::string& caption,
                    std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
            wchar_t text[64] = {};
            ::GetWindowTextW(window, text, static_cast<int>(std::size(text)));
            return win32::WideToUtf8(text) == caption || !process.Running();
        },
        timeout);
}

bool IsRuntimeFolder(const std::wstring& name) {
    return name.size() >= 6 && ::CompareStringOrdinal(name.c_str(), 6, L"Wdx_Rt", 6, TRUE) == CSTR_EQUAL;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The storm's keys are all Software\marker of a root the registry commands name: the current user
// (HKU\ + the user's id), the local machine, the classes (the machine's or the user's).
bool UnderAnAllowedRoot(const std::string& key, const std::string& marker) {
    const std::string path = Lower(key);
    const std::string tail = Lower("\\Software\\" + marker);
    if (!path.ends_with(tail)) return false;
    const std::string root = path.substr(0, path.size() - tail.size());
    if (root == "hklm" || root == "hklm\\software\\classes") return true;
    if (!root.starts_with("hku\\s-")) return false;
    const std::size_t user = root.find('\\', 4);
    return user == std::string::npos || root.substr(user) == "\\software\\classes";
}

RECT WindowRectOf(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return r;
}

std::string DescribeWindowState(HWND window) {
    const RECT r = WindowRectOf(window);
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + ")" + (::IsWindowVisible(window) ? " visible" : " hidden") +
           (::IsIconic(window) ? " minimised" : "") + (::IsZoomed(window) ? " maximised" : "");
}

void RunStorm(std::uint32_t seed, std::size_t count, bool skinned) {
    SCOPED_TRACE("storm seed " + std::to_string(seed) + ", " + std::to_string(count) + " commands");
    const std::string marker =
        "VtStorm" + std::to_string(::GetCurrentProcessId()) + "_" + std::to_string(seed);
    const std::string over = "Storm over " + std::to_string(seed);
    const std::string done = "Storm done " + std::to_string(seed);
    PackRequest request = FreeRequest("Storm", StormMovie(MakeCommandStorm(seed, count, marker), over, done));
    if (skinned) WearSkin(request);
    request.settings.SetByName("PlayAtStart", 1);
    Projector projector(request);
    LaunchOptions options = projector.Options();
    // The movie's trace would hold every 64 KB argument; the storm is seen through the window instead,
    // unless VT_STORM_TRACE asks for the trace.
    if (EnvironmentNumber("VT_STORM_TRACE", 0) == 0)
        std::erase_if(options.environment,
                      [](const auto& variable) { return variable.first == L"STANDIN_FLASH_TRACE"; });
    const std::vector<std::string> filesBefore = EverythingBelow(projector.Folder(), &IsRuntimeFolder);

    Process process = Process::Start(options);
    DialogDismisser dismisser(process.Id());
    std::optional<WindowInfo> window = WaitForMain(process, "Storm");
    ASSERT_TRUE(window) << "no main window";
    const bool ended = WaitForCaption(process, window->handle, over, std::chrono::seconds(120 + count / 50));
    ASSERT_TRUE(process.Running()) << "the engine ended during the storm, exit code "
                                   << process.ExitCode().value_or(0);
    ASSERT_TRUE(ended) << "the storm did not end";
    EXPECT_TRUE(EngineAnswers(window->handle));

    // The window comes back as a user would bring it back: out of the minimised state through the
    // engine's own restore command, then to its place through the movie's commands.
    // A window both full screen and minimised takes two: the first restore leaves full screen.
    for (int attempt = 0; attempt < 3 && ::IsIconic(window->handle); ++attempt) {
        ::PostMessageW(window->handle, WM_COMMAND, kRestoreCommand, 0);
        WaitUntil([&] { return !::IsIconic(window->handle); }, std::chrono::seconds(10));
    }
    EXPECT_FALSE(::IsIconic(window->handle)) << "the window stays minimised";
    const std::vector<std::uint8_t> go = WriteFileDelivery("go.txt", "go=1");
    COPYDATASTRUCT delivery{kFileDeliveryData, static_cast<DWORD>(go.size()),
                            const_cast<std::uint8_t*>(go.data())};
    DWORD_PTR delivered = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(window->handle, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&delivery),
                                      SMTO_ABORTIFHUNG, 20000, &delivered));
    ASSERT_TRUE(WaitForCaption(process, window->handle, done, kEngineTimeout)) << "the epilogue did not run";
    ASSERT_TRUE(process.Running());
    EXPECT_TRUE(WaitUntil([&] { return WindowOnAMonitor(window->handle); }, kEngineTimeout))
        << "the window is not on a monitor: " << DescribeWindowState(window->handle);
    const RECT placed = WindowRectOf(window->handle);
    EXPECT_TRUE(placed.left == 100 && placed.top == 100 && placed.right == 420 && placed.bottom == 300)
        << "the movie's last rectangle is not the window's: " << DescribeWindowState(window->handle);
    EXPECT_TRUE(EngineAnswers(window->handle));

    const std::vector<std::string> written = RegistryKeysNamed(win32::Utf8ToWide(marker));
    for (const std::string& key : written)
        EXPECT_TRUE(UnderAnAllowedRoot(key, marker)) << "a registry write outside the allowed roots: " << key;
    DeleteRegistryKeys(written);

    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty()) << "the runtime folder is left";
    EXPECT_EQ(EverythingBelow(projector.Folder(), &IsRuntimeFolder), filesBefore)
        << "files were made outside the runtime folder";
    for (const std::string& text : dismisser.Dismissed()) std::printf("dismissed %s\n", text.c_str());
}

// The storm's finding: a move the movie asks for is carried out with the next frame, and a placement
// asked for after it, before that frame, must not be undone by it.
TEST(EngineMovieCommands, APlacementAfterAMoveRequestWins) {
    swf::MovieWriter movie(6, 320 * 20, 200 * 20, 30);
    movie.SetBackgroundColor(0x20, 0x40, 0x60);
    swf::ActionWriter place;
    place.FsCommand("moveplayerto", "700,500").FsCommand("fas.win.setrect", "100,100,420,300");
    movie.DoAction(place).ShowFrame().ShowFrame().ShowFrame();
    swf::ActionWriter placed;
    placed.FsCommand("exec", "wcommand:setcaption:Placed").Stop();
    movie.DoAction(placed).ShowFrame();
    PackRequest request = FreeRequest("Move", movie.Finish());
    request.settings.SetByName("PlayAtStart", 1);
    // A skinned window is drawn by the engine itself, which carries moves out with its frames.
    WearSkin(request);
    Projector projector(request);
    Process process = projector.Start();
    const std::optional<WindowInfo> window =
        WaitForWindow(process, {.className = kMainWindowClass, .visibleOnly = true}, kEngineTimeout);
    ASSERT_TRUE(window);
    ASSERT_TRUE(WaitForCaption(process, window->handle, "Placed", kEngineTimeout));
    const RECT rect = WindowRectOf(window->handle);
    EXPECT_TRUE(rect.left == 100 && rect.top == 100 && rect.right == 420 && rect.bottom == 300)
        << DescribeWindowState(window->handle);
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
}

// VT_STORM_SKIN=1 dresses the projector in a skin, whose border and region follow every size the
// storm sets.
TEST(EngineCommandStorm, SurvivesAndLeavesNothingBehind) {
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("VT_STORM_SEED", 1));
    const std::size_t count = EnvironmentNumber("VT_STORM_COMMANDS", 1500);
    const unsigned long rounds = EnvironmentNumber("VT_STORM_ROUNDS", 1);
    const bool skinned = EnvironmentNumber("VT_STORM_SKIN", 0) != 0;
    for (unsigned long round = 0; round < rounds && !HasFatalFailure(); ++round)
        RunStorm(seed + static_cast<std::uint32_t>(round), count, skinned);
}

} // namespace
} // namespace vt::e2e
