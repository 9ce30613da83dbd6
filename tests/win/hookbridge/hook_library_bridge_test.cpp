/*
 * Drives HookLibraryBridge against real Windows hooks, hot keys, shared memory and files. Apart
 * from the last test, which calls OnHotKey directly, the tests start a bridge with four on/off
 * settings, look at the outcome from outside and stop it again. The fixture supplies a temporary
 * runtime folder and a block marker that share the process id, and a TestWindow that records what
 * the bridge asks for. BlockReader opens the shared block by name, and HotKeyFree probes the
 * desktop, so neither relies on what the bridge says about itself.
 */
#include "base/bytes.h"
#include "player/hookbridge/hook_library_bridge_win.h"
#include "player/hookbridge/shared_block_layout.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/temp_folder.h"
#include "ui/message_loop.h"
#include "win32/text.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

// The libraries to install are looked up beside the running test program, so the current directory
// does not matter.
std::filesystem::path BinFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// A main window stand-in: a real window, and a record of what the bridge asked of it.
class TestWindow : public HookBridgeWindow {
public:
    // Without WS_VISIBLE the window never appears, yet its handle is real, which RegisterHotKey
    // needs: it accepts only a window of the calling thread.
    TestWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"Main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr)) {}
    ~TestWindow() override { ::DestroyWindow(window_); }

    HWND Handle() const override { return window_; }
    bool KeyboardInteraction() const override { return keyboardInteraction; }
    void SendEngineKey(const EngineKeyEvent& key) override { keys.push_back(key); }
    // Really spends the time as well as counting it, so a test can work out the number of delete
    // attempts from the pauses between them.
    void ProcessMessagesFor(DWORD milliseconds) override {
        ++pauses;
        ui::PumpMessagesFor(std::chrono::milliseconds(milliseconds));
    }
    // Caption and text are joined so that one prefix comparison covers both.
    void ShowMessage(const std::string& text, const std::string& caption) override {
        messages.push_back(caption + ": " + text);
    }

    bool keyboardInteraction = true;
    std::vector<EngineKeyEvent> keys;
    std::vector<std::string> messages;
    int pauses = 0;

private:
    HWND window_;
};

// The block as another process sees it.
class BlockReader {
public:
    // Opening never creates the mapping, so a block nobody has made leaves the view empty and
    // Exists() false.
    explicit BlockReader(const std::string& marker)
        : mapping_(::OpenFileMappingA(FILE_MAP_READ, FALSE, shared_block::MappingName(marker).c_str())) {
        if (mapping_)
            view_.Reset(::MapViewOfFile(mapping_.Get(), FILE_MAP_READ, 0, 0, shared_block::kViewSize));
    }
    bool Exists() const { return view_.Get() != nullptr; }
    // Call this, or Word(), only after Exists() has returned true; the span has its full size even
    // when the view is null. The tests assert Exists() first for that reason.
    std::span<const std::uint8_t> View() const {
        return {static_cast<const std::uint8_t*>(view_.Get()), shared_block::kViewSize};
    }
    std::uint32_t Word(std::size_t offset) const { return LoadU32(View(), offset); }

private:
    win32::UniqueHandle mapping_;
    // Declared after the mapping, so it is destroyed before it.
    MappedView view_;
};

// Windows handles carry only 32 significant bits, even in a 64-bit process, so the cut value can
// be compared with a word of the block.
std::uint32_t Value(const void* handle) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// Whether the keys of a bridge hot key are free on the desktop: a test registration succeeds.
bool HotKeyFree(HWND window, int bridgeId) {
    // The result is used without a null test, so the id must be one the bridge knows; the tests
    // pass -2, -1 and 1 to 5.
    const HotKey* hotKey = FindBridgeHotKey(bridgeId);
    // Lies outside the bridge's own ids, so that releasing the probe cannot release one of its hot
    // keys on the same window.
    constexpr int kProbeId = 0x7000;
    // A key combination can be registered once on the desktop, so a refusal means that the bridge,
    // or some other program, holds it.
    if (!::RegisterHotKey(window, kProbeId, hotKey->modifiers, hotKey->key)) return false;
    ::UnregisterHotKey(window, kProbeId);
    return true;
}

class HookBridgeTest : public ::testing::Test {
protected:
    // The library lives in a folder named like a runtime folder, which is how it finds its block.
    std::string Install(const std::wstring& sourceName) {
        // The copy is always named vazav.dll, whatever the source, which lets a test pass off
        // another library as it. Copying throws if the target exists, so a test can install once.
        std::filesystem::copy_file(BinFolder() / sourceName, runtime / L"vazav.dll");
        return win32::WideToAnsi((runtime / L"vazav.dll").wstring());
    }
    // The product path given here comes back as the caption of the bridge's error messages.
    HookLibraryBridge::Environment Environment(std::string library) const {
        return {std::move(library), marker, "C:\\Products\\demo.exe", true};
    }

    // Members are initialised in the order they are declared, so the folder and the number must
    // stay above the runtime path built from them.
    e2e::TempFolder folder{L"vt_hooks"};
    std::string number = std::to_string(::GetCurrentProcessId());
    std::filesystem::path runtime = [this] {
        auto path = folder.Path() / win32::AnsiToWide("Wdx_Rt" + number);
        std::filesystem::create_directory(path);
        return path;
    }();
    // Folder and marker must carry the same number: process 4120 gives the folder Wdx_Rt4120 and
    // the marker _WDX_RT4120. The process id also keeps test programs running side by side apart.
    std::string marker = "_WDX_RT" + number;
    TestWindow window;
};

TEST_F(HookBridgeTest, WithoutLibraryNothingIsSetUpWhateverTheSettings) {
    // An empty path turns off even the print screen hot keys, whereas a path to a file that does
    // not exist leaves them working, as a later test shows.
    HookLibraryBridge bridge(window, {1, 1, 1, 1}, Environment(""));
    bridge.StartHookBridge();
    EXPECT_TRUE(bridge.RegisteredHotKeys().empty());
    EXPECT_FALSE(bridge.HookLibrary());
    EXPECT_FALSE(bridge.CbtHook());
    EXPECT_FALSE(BlockReader(marker).Exists());
    EXPECT_TRUE(HotKeyFree(window.Handle(), -2));
    bridge.StopHookBridge();
    EXPECT_EQ(window.pauses, 0);
}

TEST_F(HookBridgeTest, LoadsHooksFillsTheBlockAndUndoesAllOfItAtStop) {
    const std::string library = Install(L"vazav.dll");
    // The test reads back from this file what the library's hooks did. Its path goes into the
    // environment before the start, so it is in place when the library loads.
    const std::filesystem::path trace = folder.Path() / L"hooks.txt";
    ::SetEnvironmentVariableW(L"STANDIN_HOOK_TRACE", trace.wstring().c_str());
    HookLibraryBridge bridge(window, {1, 1, 1, 1}, Environment(library));
    bridge.StartHookBridge();

    ASSERT_TRUE(bridge.HookLibrary());
    EXPECT_TRUE(bridge.KeyboardHook());
    EXPECT_TRUE(bridge.LowLevelKeyboardHook());
    EXPECT_TRUE(bridge.CbtHook());
    EXPECT_TRUE(bridge.GetMessageHook());
    EXPECT_EQ(bridge.RegisteredHotKeys(), (std::vector<int>{-2, -1, 1, 2, 3, 4, 5}));
    for (int id : bridge.RegisteredHotKeys()) EXPECT_FALSE(HotKeyFree(window.Handle(), id)) << id;

    // Opened while the bridge runs: this view keeps the memory alive after the bridge lets go of
    // it, and the checks after the stop read through it.
    BlockReader block(marker);
    ASSERT_TRUE(block.Exists());
    // The offsets are plain numbers, not names from the layout header, so a field that moves there
    // fails here instead of moving along with the test.
    EXPECT_EQ(block.Word(0x04), Value(bridge.LowLevelKeyboardHook()));
    EXPECT_EQ(block.Word(0x08), Value(bridge.KeyboardHook()));
    EXPECT_EQ(block.Word(0x0C), Value(bridge.CbtHook()));
    EXPECT_EQ(block.Word(0x10), Value(bridge.GetMessageHook()));
    EXPECT_EQ(block.Word(0x3C), Value(window.Handle()));
    EXPECT_EQ(block.Word(0x40), Value(window.Handle()));
    EXPECT_EQ(block.Word(0x54), ::GetCurrentThreadId());
    EXPECT_EQ(block.Word(0x550), ::GetCurrentThreadId());
    EXPECT_EQ(block.Word(0x60), 1u);
    EXPECT_EQ(block.Word(0x74), ::GetCurrentProcessId());
    // The flags are single bytes and are read one at a time; Word(0x51) would mix in the bytes up
    // to 0x54.
    EXPECT_EQ(block.View()[0x51], 1);
    EXPECT_EQ(block.View()[0x52], 1);
    EXPECT_EQ(block.View()[0x949], 1);

    // The library reads the block when its hooks run: a window made now passes the CBT hook, and the
    // screen saver command is refused by it.
    HWND other =
        ::CreateWindowExW(0, L"STATIC", L"Other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SendMessageW(other, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    ::DestroyWindow(other);
    // Hooks of other processes may be called through this thread, so it keeps its messages moving.
    auto traced = [&](const std::string& wanted) {
        // Reads the whole trace again on each round, as the line may arrive late, and compares
        // complete lines, so a single differing value counts as not found.
        return e2e::WaitUntil(
            [&] {
                ui::ProcessPendingMessages();
                const auto lines = e2e::ReadLines(trace);
                return std::find(lines.begin(), lines.end(), wanted) != lines.end();
            },
            5s, 10ms);
    };
    // Handles and ids are expected in decimal: a window 0x20A4C must appear as 133708.
    const std::string blockLine = "block " + marker + " window=" + std::to_string(Value(window.Handle())) +
                                  " process=" + std::to_string(::GetCurrentProcessId()) +
                                  " taskswitch=1 screensaver=1 systemkeys=1";
    EXPECT_TRUE(traced(blockLine)) << "the library did not read the block";
    // 61760 is 0xF140, the value of SC_SCREENSAVE sent above.
    EXPECT_TRUE(traced("blocked command 61760"));

    bridge.StopHookBridge();
    ::SetEnvironmentVariableW(L"STANDIN_HOOK_TRACE", nullptr);
    EXPECT_FALSE(bridge.HookLibrary());
    EXPECT_FALSE(bridge.KeyboardHook());
    EXPECT_FALSE(bridge.LowLevelKeyboardHook());
    EXPECT_FALSE(bridge.CbtHook());
    EXPECT_FALSE(bridge.GetMessageHook());
    EXPECT_TRUE(bridge.RegisteredHotKeys().empty());
    // The ids are spelled out because RegisteredHotKeys() is empty by now, and a loop over it
    // would check nothing.
    for (int id : {-2, -1, 1, 2, 3, 4, 5}) EXPECT_TRUE(HotKeyFree(window.Handle(), id)) << id;
    // The reader still holds the block: the window handles and the two reserved words are cleared.
    for (std::size_t offset = 0x38; offset < 0x38 + 14; ++offset)
        EXPECT_EQ(block.View()[offset], 0) << offset;
    EXPECT_EQ(block.Word(0x20), 0u);
    // The process id survives the stop, so the block is not wiped as a whole; zeros are expected
    // only in bytes 0x38 to 0x45 and in the word at 0x20.
    EXPECT_EQ(block.Word(0x74), ::GetCurrentProcessId());
    // Windows does not delete a library file while it is loaded, so this process has to unload it
    // before the file can go.
    EXPECT_FALSE(::GetModuleHandleW(L"vazav.dll"));
    // Other processes the system hooks reached may still hold the library; then it goes at the restart.
    EXPECT_TRUE(!std::filesystem::exists(library) || e2e::DeletedAtRestart(win32::AnsiToWide(library)))
        << library;
    EXPECT_TRUE(bridge.HookLibraryPath().empty());
}

TEST_F(HookBridgeTest, ScreenSaverAloneInstallsTheMessageAndCbtHooksOnly) {
    HookLibraryBridge bridge(window, {0, 0, 0, 1}, Environment(Install(L"vazav.dll")));
    bridge.StartHookBridge();
    EXPECT_TRUE(bridge.CbtHook());
    EXPECT_TRUE(bridge.GetMessageHook());
    EXPECT_FALSE(bridge.KeyboardHook());
    EXPECT_FALSE(bridge.LowLevelKeyboardHook());
    EXPECT_TRUE(bridge.RegisteredHotKeys().empty());
    BlockReader block(marker);
    ASSERT_TRUE(block.Exists());
    // With only the fourth setting on, 0x51 stays 0 while 0x52 is 1, which ties the byte at 0x52
    // to the screen saver.
    EXPECT_EQ(block.View()[0x51], 0);
    EXPECT_EQ(block.View()[0x52], 1);
    bridge.StopHookBridge();
}

TEST_F(HookBridgeTest, LibraryThatWillNotLoadIsReportedAndNothingElseIsSetUp) {
    const struct {
        const char* name;
        bool writeFile;
        std::string message;
    } cases[] = {
        {"not a library", true, "C:\\Products\\demo.exe: vazav.dll exists but have not loaded: "},
        {"missing", false, "C:\\Products\\demo.exe: vazav.dll not loaded: "},
    };
    // The order of the cases matters: both use the same path, and the second finds no file only
    // because the stop in the first has deleted it.
    for (const auto& c : cases) {
        const std::filesystem::path file = runtime / L"vazav.dll";
        if (c.writeFile) e2e::WriteFileBytes(file, "this is no library");
        // A fresh window for each case starts with an empty message list, so exactly one message
        // can be demanded.
        TestWindow one;
        HookLibraryBridge bridge(one, {1, 1, 1, 0}, Environment(win32::WideToAnsi(file.wstring())));
        bridge.StartHookBridge();
        ASSERT_EQ(one.messages.size(), 1u) << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The system's own text follows and depends on the Windows language, so only its
        // presence is checked.
        EXPECT_EQ(one.messages[0].rfind(c.message, 0), 0u) << one.messages[0];
        EXPECT_GT(one.messages[0].size(), c.message.size()) << "no system message: " << c.name;
        EXPECT_TRUE(bridge.RegisteredHotKeys().empty()) << c.name;
        EXPECT_FALSE(bridge.CbtHook()) << c.name;
        bridge.StopHookBridge();
        EXPECT_FALSE(std::filesystem::exists(file)) << c.name;
    }
}

TEST_F(HookBridgeTest, LibraryWithoutTheProceduresStopsSilently) {
    // This file does load under the name vazav.dll, so the bridge gets past the load error and
    // fails only when it looks for the procedures.
    const std::string library = Install(L"Flash.ocx");
    HookLibraryBridge bridge(window, {1, 1, 1, 1}, Environment(library));
    bridge.StartHookBridge();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_TRUE(bridge.RegisteredHotKeys().empty());
    EXPECT_FALSE(bridge.CbtHook());
    EXPECT_FALSE(bridge.KeyboardHook());
    BlockReader block(marker);
    ASSERT_TRUE(block.Exists());
    // The block exists and 0x60 is already set, but the window handle is still 0: the start gave
    // up between these two steps.
    EXPECT_EQ(block.Word(0x60), 1u);
    EXPECT_EQ(block.Word(0x3C), 0u);
    bridge.StopHookBridge();
    EXPECT_FALSE(std::filesystem::exists(library));
}

TEST_F(HookBridgeTest, PrintScreenAloneNeedsNoLibraryAndItsFileNeedNotExist) {
    // The session carries the library, but without the blocking settings it is never written.
    HookLibraryBridge bridge(window, {0, 1, 0, 0},
                             Environment(win32::WideToAnsi((runtime / L"vazav.dll").wstring())));
    bridge.StartHookBridge();
    // Ids -2 and -1 belong to the print screen setting, the second of the four; 1 to 5 come only
    // with the blocking settings.
    EXPECT_EQ(bridge.RegisteredHotKeys(), (std::vector<int>{-2, -1}));
    EXPECT_FALSE(bridge.HookLibrary());
    EXPECT_FALSE(BlockReader(marker).Exists());
    EXPECT_FALSE(HotKeyFree(window.Handle(), -2));
    bridge.StopHookBridge();
    EXPECT_TRUE(HotKeyFree(window.Handle(), -2));
    EXPECT_EQ(window.pauses, 0) << "a file that was never written is not waited for";
}

TEST_F(HookBridgeTest, LockedLibraryFileIsTriedFourTimesThenLeftForTheRestart) {
    const std::filesystem::path file = runtime / L"vazav.dll";
    e2e::WriteFileBytes(file, "locked");
    // Share mode 0 keeps everyone else from opening the file, even to delete it, and the handle
    // stays open until the test ends, so each attempt during the stop fails.
    win32::UniqueHandle lock(
        ::CreateFileW(file.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(lock);
    // These settings never load the library, so the file's meaningless content does no harm and
    // only the deletion is exercised.
    HookLibraryBridge bridge(window, {0, 1, 0, 0}, Environment(win32::WideToAnsi(file.wstring())));
    bridge.StartHookBridge();
    bridge.StopHookBridge();
    // Pauses fall only between attempts, so four attempts make three pauses.
    EXPECT_EQ(window.pauses, 3);
    EXPECT_TRUE(e2e::DeletedAtRestart(file));
    EXPECT_TRUE(bridge.HookLibraryPath().empty());
}

TEST_F(HookBridgeTest, PrintScreenHotKeysBecomeEngineKeysOnlyWithKeyboardInteraction) {
    HookLibraryBridge bridge(window, {1, 1, 0, 1}, Environment(""));
    // A hot key id arrives in an unsigned WPARAM, so -1 comes in as all one bits and the bridge
    // has to turn it back into a negative id. No start is needed for this call.
    EXPECT_EQ(bridge.OnHotKey(static_cast<WPARAM>(-1)), 0);
    ASSERT_EQ(window.keys.size(), 2u);
    EXPECT_TRUE(window.keys[0].down);
    // 44 is VK_SNAPSHOT, the print screen key.
    EXPECT_EQ(window.keys[0].key, 44u);
    // Bit 29 of a key message's lParam says that Alt is down. The release adds bits 30 and 31, key
    // was down and key is going up, which makes 0xE0000000.
    EXPECT_EQ(window.keys[0].lParam, 1u << 29);
    EXPECT_EQ(window.keys[1].lParam, 0xE0000000u);
    window.keys.clear();
    window.keyboardInteraction = false;
    // The result is 0 here too, so it does not tell the caller whether a key was passed on.
    EXPECT_EQ(bridge.OnHotKey(static_cast<WPARAM>(-2)), 0);
    EXPECT_TRUE(window.keys.empty());
}

} // namespace
} // namespace vt
