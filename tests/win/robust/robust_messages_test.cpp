// Messages another process sends the engine's main window: forged, random and lying ones. The engine
// stays alive, answers, and acts only on what it set up itself.

#include "commands/channel/file_delivery.h"
#include "engine/password/pw_dialog_ids.h"
#include "engine/password_hash.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/robust/dialog_dismisser.h"
#include "tests/win/robust/engine_checks.h"
#include "tests/win/robust/skinned_request.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// The visible top-level windows of the process other than its main window.
std::vector<std::wstring> OtherVisibleWindows(const Process& process, HWND main) {
    std::vector<std::wstring> others;
    for (const WindowInfo& window : TopLevelWindows(process.Id()))
        if (window.visible && window.handle != main) others.push_back(window.className);
    return others;
}

// Posted messages are taken in order: once a minimise posted after them has acted, they were handled.
bool PostedMessagesHandled(HWND window) {
    ::PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return WaitUntil([&] { return ::IsIconic(window) != FALSE; }, kEngineTimeout);
}

TEST(EngineForgedMessages, TimerTicksTheEngineDidNotStartDoNothing) {
    Projector projector(FreeRequest("Forged timer", MovieRunning(swf::ActionWriter())));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Forged timer");
    ASSERT_TRUE(window);

    // 1 is the configuration start's timer, which opens the setup dialog and, closing it, the engine;
    // the others are timers of the engine that run only in some states, and ids nobody uses.
    for (WPARAM id : {WPARAM{1}, WPARAM{2}, WPARAM{20}, WPARAM{100}, WPARAM{0xFFFF}}) {
        ::PostMessageW(window->handle, WM_TIMER, id, 0);
        DWORD_PTR result = 0;
        EXPECT_TRUE(::SendMessageTimeoutW(window->handle, WM_TIMER, id, 0, SMTO_NORMAL, 10000, &result))
            << "timer " << id;
    }
    ASSERT_TRUE(PostedMessagesHandled(window->handle));
    EXPECT_TRUE(process.Running());
    EXPECT_TRUE(OtherVisibleWindows(process, window->handle).empty()) << "a forged tick opened a window";
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

// Messages only the system sends, to the window's own thread while it creates or destroys the window,
// forged by another program: they must neither end the engine nor hand it an address to write to.
struct LifetimeCase {
    const char* name;
    UINT message;
    bool post;
};

class EngineForgedLifetime : public ::testing::TestWithParam<LifetimeCase> {};

TEST_P(EngineForgedLifetime, NeitherEndsNorHarmsTheEngine) {
    Projector projector(FreeRequest("Forged", MovieRunning(swf::ActionWriter())));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Forged");
    ASSERT_TRUE(window);
    // The creation messages carry a structure the system copies across; its object address points
    // nowhere the engine owns.
    CREATESTRUCTW create{};
    create.lpCreateParams = reinterpret_cast<void*>(std::uintptr_t{0x12345670});
    const bool creation = GetParam().message == WM_NCCREATE || GetParam().message == WM_CREATE;
    const LPARAM lParam = creation ? reinterpret_cast<LPARAM>(&create) : 0;
    if (GetParam().post) {
        ASSERT_TRUE(::PostMessageW(window->handle, GetParam().message, 0, lParam));
        ASSERT_TRUE(PostedMessagesHandled(window->handle));
    } else {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(window->handle, GetParam().message, 0, lParam, SMTO_NORMAL, 10000, &result);
    }
    ASSERT_TRUE(process.Running()) << "exit code " << process.ExitCode().value_or(0);
    EXPECT_TRUE(EngineAnswers(window->handle));
    EXPECT_EQ(CloseAndWait(process, window->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
    // The close went the normal way, which saves where the window was; an engine that had already
    // quit, or whose window had lost its handlers, never got there.
    const std::vector<std::wstring> saved = RegistryValueNames(HKEY_CURRENT_USER, projector.PreferencesKey());
    EXPECT_NE(std::find(saved.begin(), saved.end(), L"FormLeft"), saved.end()) << "the close did not run";
}

INSTANTIATE_TEST_SUITE_P(Forged, EngineForgedLifetime,
                         ::testing::Values(LifetimeCase{"SentDestroy", WM_DESTROY, false},
                                           LifetimeCase{"PostedDestroy", WM_DESTROY, true},
                                           LifetimeCase{"SentNcDestroy", WM_NCDESTROY, false},
                                           LifetimeCase{"PostedNcDestroy", WM_NCDESTROY, true},
                                           LifetimeCase{"SentNcCreate", WM_NCCREATE, false},
                                           LifetimeCase{"SentCreate", WM_CREATE, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// The password dialog, forged the messages that start and end a dialog: it neither takes an object
// address from them nor lets go of its own, and the right password still opens the product.
struct DialogCase {
    const char* name;
    UINT message;
    bool post;
    // Sent to the password's edit box rather than to the dialog.
    bool toEdit;
};

class EngineForgedPasswordDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(EngineForgedPasswordDialog, StillOpensTheProduct) {
    PackRequest request = FreeRequest("Forged dialog", MovieRunning(swf::ActionWriter()));
    request.settings.SetByName("PasswordRequired", 1);
    request.settings.SetByName("PasswordCheck", PasswordHash("secret"));
    request.settings.SetByName("DialogTitle", "Locked product");
    Projector projector(request);
    Process process = projector.Start();
    std::optional<WindowInfo> dialog = WaitForDialog(process, L"Locked product");
    ASSERT_TRUE(dialog) << "no password dialog";
    const auto nowhere = static_cast<LPARAM>(0x12345670);
    const HWND target = GetParam().toEdit ? ::GetDlgItem(dialog->handle, VT_PW_EDIT) : dialog->handle;
    if (GetParam().post) {
        ASSERT_TRUE(::PostMessageW(target, GetParam().message, 0, nowhere));
    } else {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(target, GetParam().message, 0, nowhere, SMTO_NORMAL, 10000, &result);
    }
    // A message sent after the posted one has been answered once the posted one was taken.
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(dialog->handle, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
    ASSERT_TRUE(process.Running()) << "exit code " << process.ExitCode().value_or(0);

    ::SendMessageW(::GetDlgItem(dialog->handle, VT_PW_EDIT), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(L"secret"));
    ASSERT_TRUE(PressDialogButton(dialog->handle, VT_PW_OK));
    std::optional<WindowInfo> main = WaitForMain(process, "Forged dialog");
    ASSERT_TRUE(main) << "the password no longer opens the product";
    EXPECT_EQ(CloseAndWait(process, main->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

INSTANTIATE_TEST_SUITE_P(Forged, EngineForgedPasswordDialog,
                         ::testing::Values(DialogCase{"SentInitDialog", WM_INITDIALOG, false, false},
                                           DialogCase{"PostedInitDialog", WM_INITDIALOG, true, false},
                                           DialogCase{"SentDestroy", WM_DESTROY, false, false},
                                           DialogCase{"PostedDestroy", WM_DESTROY, true, false},
                                           DialogCase{"SentNcDestroy", WM_NCDESTROY, false, false},
                                           DialogCase{"SentNcDestroyToTheEditBox", WM_NCDESTROY, false, true},
                                           DialogCase{"SentDestroyToTheEditBox", WM_DESTROY, false, true}),
                         [](const auto& test) { return std::string(test.param.name); });

// The system's own destruction may come while the engine answers another program's message: a close
// sent from outside (WM_CLOSE, or the engine's own close message) ends the engine the normal way.
class EngineSentClose : public ::testing::TestWithParam<UINT> {};

TEST_P(EngineSentClose, EndsTheEngineTheNormalWay) {
    Projector projector(FreeRequest("Sent close", MovieRunning(swf::ActionWriter())));
    Process process = projector.Start();
    std::optional<WindowInfo> window = WaitForMain(process, "Sent close");
    ASSERT_TRUE(window);
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(window->handle, GetParam(), 0, 0, SMTO_NORMAL, 10000, &result);
    EXPECT_EQ(process.WaitOrKill(kEngineTimeout), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
    const std::vector<std::wstring> saved = RegistryValueNames(HKEY_CURRENT_USER, projector.PreferencesKey());
    EXPECT_NE(std::find(saved.begin(), saved.end(), L"FormLeft"), saved.end()) << "the close did not run";
}

INSTANTIATE_TEST_SUITE_P(Forged, EngineSentClose, ::testing::Values(UINT{WM_CLOSE}, UINT{WM_USER + 12}));

// A file delivery whose record lies about its lengths: every lie is refused (answered 0) and only a
// record that fits its block is taken (answered 1); the engine reads nothing past the block the system
// copied for it.
TEST(EngineFileDelivery, LengthLiesAreRefused) {
    Projector projector(FreeRequest("Lies", MovieRunning(swf::ActionWriter())));
    Process process = projector.Start();
    std::optional<WindowInfo> main = WaitForMain(process, "Lies");
    ASSERT_TRUE(main);

    const auto deliver = [&](std::vector<std::uint8_t> block, DWORD size, bool withData) {
        COPYDATASTRUCT data{kFileDeliveryData, size, withData ? block.data() : nullptr};
        DWORD_PTR result = 0xBAD;
        ::SendMessageTimeoutW(main->handle, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL,
                              10000, &result);
        return result;
    };
    const auto record = [](std::uint32_t nameLength, std::string_view name, std::uint32_t contentLength,
                           std::string_view content) {
        std::vector<std::uint8_t> block(4);
        std::memcpy(block.data(), &nameLength, 4);
        block.insert(block.end(), name.begin(), name.end());
        block.resize(block.size() + 4);
        std::memcpy(block.data() + block.size() - 4, &contentLength, 4);
        block.insert(block.end(), content.begin(), content.end());
        return block;
    };

    const std::vector<std::uint8_t> good = WriteFileDelivery("a.txt", "content");
    EXPECT_EQ(deliver(good, static_cast<DWORD>(good.size()), true), 1u);
    std::vector<std::uint8_t> trailing = good;
    trailing.resize(good.size() + 100, 0xEE);
    EXPECT_EQ(deliver(trailing, static_cast<DWORD>(trailing.size()), true), 1u) << "bytes after the record";

    // Every block shorter than the record it holds, down to nothing, and an empty block with no data.
    for (DWORD size = 0; size < good.size(); ++size)
        EXPECT_EQ(deliver(good, size, true), 0u) << "block of " << size << " bytes";
    EXPECT_EQ(deliver({}, 0, false), 0u);
    // Lengths that run past the block by one, by much, to the end of the address space, and wrap.
    for (std::uint32_t lie : {6u, 100u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF8u, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
        const std::vector<std::uint8_t> badName = record(lie, "a.txt", 7, "content");
        EXPECT_EQ(deliver(badName, static_cast<DWORD>(badName.size()), true), 0u) << "name length " << lie;
    }
    for (std::uint32_t lie : {8u, 100u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF4u, 0xFFFFFFFFu}) {
        const std::vector<std::uint8_t> badContent = record(5, "a.txt", lie, "content");
        EXPECT_EQ(deliver(badContent, static_cast<DWORD>(badContent.size()), true), 0u)
            << "content length " << lie;
    }
    // Another kind of data takes the default answer, whatever its lengths.
    COPYDATASTRUCT other{kFileDeliveryData + 1, 0xFFFF, nullptr};
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(main->handle, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other), SMTO_NORMAL, 10000,
                          &result);

    ASSERT_TRUE(process.Running());
    EXPECT_TRUE(EngineAnswers(main->handle));
    EXPECT_EQ(CloseAndWait(process, main->handle), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

// Ends a menu or a move loop the engine's thread has entered (a message opened its context menu, say),
// as a user pressing Escape would, so that the sweep goes on with the engine in its normal state.
void EndModalStates(const Process& process, HWND window) {
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    for (int attempt = 0; attempt < 100; ++attempt) {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        bool menus = false;
        for (const WindowInfo& found : TopLevelWindows(process.Id())) {
            if (found.className == L"#32768" && found.visible) {
                menus = true;
                ::PostMessageW(found.handle, WM_KEYDOWN, VK_ESCAPE, 0);
            }
        }
        const bool modal =
            ::GetGUIThreadInfo(thread, &info) &&
            (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE));
        if (!menus && !modal) return;
        ::PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageW(window, WM_CANCELMODE, 0, 0);
        ::Sleep(20);
    }
}

// The messages a sweep leaves out: those whose meaning is to end the engine or its window, which any
// program may ask for (WM_CLOSE, the end of the session, WM_QUIT, the system's close and the engine's
// own close messages), the file delivery (swept by itself below), and the system commands, which
// close, open the task list or start modal moves.
bool LeftOut(UINT message) {
    return message == WM_CLOSE || message == WM_QUIT || message == WM_ENDSESSION ||
           message == WM_SYSCOMMAND || message == WM_COPYDATA || message == WM_USER + 12;
}

// What the sweep sends as parameters: plain numbers, extremes, handles, and addresses that mean nothing
// in the engine (this process's memory, the engine's own image, small and kernel addresses).
class SweepParameters {
public:
    SweepParameters(std::uint32_t seed, HWND window) : random_(seed), window_(window) {
        buffer_.resize(65536);
        for (std::size_t i = 0; i < buffer_.size(); ++i)
            buffer_[i] = i < 64 || i % 256 == 255 ? 0 : static_cast<std::uint8_t>(random_());
    }

    WPARAM Any() {
        switch (random_() % 12) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return static_cast<WPARAM>(-1);
        case 3:
            return 0x7FFFFFFF;
        case 4:
            return 0x80000000;
        case 5:
            return reinterpret_cast<WPARAM>(window_);
        case 6:
            return reinterpret_cast<WPARAM>(buffer_.data());
        case 7:
            return 0x00400000 + (random_() % 0x1000) * 4; // inside the engine's image
        case 8:
            return 0x10;
        case 9:
            return random_() % 0x10000;
        default:
            return random_();
        }
    }

    // The system carries what some messages point at between processes: for those the address must be
    // real memory here (the engine gets a copy of random bytes), and wParam is 0, which none of them
    // reads as an address or a length to write back.
    LPARAM Buffer() { return reinterpret_cast<LPARAM>(buffer_.data()); }

    // Keys that make the system close the window or open its menu stay out of the keyboard messages.
    WPARAM Key() {
        for (;;) {
            const WPARAM key = random_() % 0x100;
            if (key != VK_F4 && key != VK_SPACE && key != VK_F10 && key != VK_MENU && key != VK_ESCAPE &&
                key != VK_APPS)
                return key;
        }
    }

private:
    std::mt19937 random_;
    HWND window_;
    std::vector<std::uint8_t> buffer_;
};

bool IsKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

// Sends and posts every message from 0 to WM_USER + 0x3FF to target; the engine, whose main window is
// main, must come out of each alive.
void SweepWindow(const Process& process, HWND main, HWND target, SweepParameters& parameters) {
    for (UINT message = 0; message <= WM_USER + 0x3FF; ++message) {
        if (LeftOut(message)) continue;
        WPARAM wParam = IsKeyMessage(message) ? parameters.Key() : parameters.Any();
        LPARAM lParam = static_cast<LPARAM>(parameters.Any());
        // A forged WM_COMMAND keeps away from the engine's own close command and the menus' items.
        if (message == WM_COMMAND) lParam = lParam ? lParam : 1;
        const bool posted = ::PostMessageW(target, message, wParam, lParam) != FALSE;
        if (!posted && ::GetLastError() == ERROR_MESSAGE_SYNC_ONLY) {
            wParam = 0;
            lParam = parameters.Buffer();
        }
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(target, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
        EndModalStates(process, main);
        ::WaitForInputIdle(process.Handle(), 10000);
        ASSERT_TRUE(process.Running())
            << "the engine ended at message 0x" << std::hex << message << " (" << wParam << ", " << lParam
            << "), exit code " << process.ExitCode().value_or(0);
    }
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return win32::WideToUtf8(name);
}

// A projector in plain clothes, and one wearing a skin: a border of pictures with a region cut by a key
// colour, caption buttons, sizing by the border.
PackRequest PlainSweepRequest() {
    return FreeRequest("Sweep", MovieRunning(swf::ActionWriter()));
}

PackRequest SkinnedSweepRequest() {
    PackRequest request = PlainSweepRequest();
    WearSkin(request);
    return request;
}

struct SweepCase {
    const char* name;
    PackRequest (*request)();
    // Whether the engine's other top-level windows, the same in both, are swept too.
    bool otherWindows;
};

class EngineMessageSweep : public ::testing::TestWithParam<SweepCase> {};

// Every message from 0 to WM_USER + 0x3FF, sent and posted with random parameters to the main window,
// then (once) to every other top-level window of the engine (the signal window a later copy finds, the
// player's own), hidden ones included; the system's input method window is left out. The engine must
// come out of it alive and answering, and end cleanly when asked.
TEST_P(EngineMessageSweep, EveryMessageSentAndPostedLeavesItAlive) {
    const auto seed = static_cast<std::uint32_t>(EnvironmentNumber("VT_SWEEP_SEED", 1));
    const unsigned long rounds = EnvironmentNumber("VT_SWEEP_ROUNDS", 1);
    Projector projector(GetParam().request());
    Process process = projector.Start();
    DialogDismisser dismisser(process.Id());
    std::optional<WindowInfo> main = WaitForMain(process, "Sweep");
    ASSERT_TRUE(main);
    const HWND window = main->handle;
    SweepParameters parameters(seed, window);
    std::vector<HWND> others;
    for (const WindowInfo& found :
         GetParam().otherWindows ? TopLevelWindows(process.Id()) : std::vector<WindowInfo>{})
        // The system's input method window is not the engine's.
        if (found.handle != window && found.className != L"IME") {
            others.push_back(found.handle);
            std::printf("sweeping also a window of class %s\n", ClassOf(found.handle).c_str());
        }

    for (unsigned long round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            SCOPED_TRACE("main window");
            SweepWindow(process, window, window, parameters);
        }
        if (HasFatalFailure()) return;
        for (HWND other : others) {
            if (!::IsWindow(other)) continue;
            SCOPED_TRACE("window of class " + ClassOf(other));
            SweepWindow(process, window, other, parameters);
            if (HasFatalFailure()) return;
            EXPECT_TRUE(EngineAnswers(window));
        }
    }
    ::WaitForInputIdle(process.Handle(), 10000);
    EndModalStates(process, window);
    EXPECT_TRUE(EngineAnswers(window));
    EXPECT_EQ(CloseAndWait(process, window), 0u);
    EXPECT_TRUE(projector.RuntimeFolders().empty());
    for (const std::string& text : dismisser.Dismissed()) std::printf("dismissed %s\n", text.c_str());
}

INSTANTIATE_TEST_SUITE_P(Projectors, EngineMessageSweep,
                         ::testing::Values(SweepCase{"Plain", &PlainSweepRequest, true},
                                           SweepCase{"Skinned", &SkinnedSweepRequest, false}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vt::e2e
