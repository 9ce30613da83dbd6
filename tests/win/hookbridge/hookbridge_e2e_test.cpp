/*
 * Starts a packed movie as a separate engine process and checks from outside what the hook library
 * changes: who holds the Print Screen hot key, what the shared memory block contains and how
 * blocked system commands are answered. Each test builds a request, starts it through a Projector
 * and waits for the main window before it looks at anything, since the setup is observed only once
 * that window is there. The runtime folder links the two sides: its name yields the marker under
 * which the block is opened. Closing the engine comes last, followed where it matters by checks on
 * what is left behind.
 */
#include "base/bytes.h"
#include "player/hookbridge/shared_block_layout.h"
#include "tests/win/engine/engine_run.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/window_finder.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

SessionItem HookLibraryItem() {
    // The library is taken from the folder of the engine under test. If it is absent the exception
    // fails the test at once, instead of letting it run as though no library had been asked for.
    const std::optional<std::string> bytes = ReadFileBytes(DefaultEnginePath().parent_path() / L"vazav.dll");
    if (!bytes) throw std::runtime_error("vazav.dll is missing");
    return {"vazav.dll", "", "ActiveX DLL", std::vector<std::uint8_t>(bytes->begin(), bytes->end())};
}

PackRequest KioskRequest(const std::string& title, bool withLibrary) {
    PackRequest request = FreeRequest(title, MovieRunning({}));
    request.settings.SetByName("KeyboardInteractionForce", 1);
    if (withLibrary) request.items.push_back(HookLibraryItem());
    return request;
}

// The engine's shared block, as the hook library or another program opens it.
class SharedBlock {
public:
    // A missing mapping is an expected outcome, so a failure to open leaves view_ null instead of
    // throwing. Callers must check Exists before using View or Word, because View builds its span
    // from the pointer without a test.
    explicit SharedBlock(const std::string& marker)
        : mapping_(::OpenFileMappingA(FILE_MAP_READ, FALSE, shared_block::MappingName(marker).c_str())) {
        if (mapping_) view_ = ::MapViewOfFile(mapping_.Get(), FILE_MAP_READ, 0, 0, shared_block::kViewSize);
    }
    ~SharedBlock() {
        // The view is unmapped here, before the member mapping_ closes its handle. Copying is
        // deleted because two objects would unmap the same address.
        if (view_) ::UnmapViewOfFile(view_);
    }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    bool Exists() const { return view_ != nullptr; }
    std::span<const std::uint8_t> View() const {
        return {static_cast<const std::uint8_t*>(view_), shared_block::kViewSize};
    }
    std::uint32_t Word(std::size_t offset) const { return LoadU32(View(), offset); }

private:
    win32::UniqueHandle mapping_;
    void* view_ = nullptr;
};

std::string MarkerOf(const std::filesystem::path& runtimeFolder) {
    const std::wstring name = runtimeFolder.filename().wstring(); // "Wdx_Rt" or "Wdx_Rt" + number
    // The first six characters are dropped and the rest becomes the suffix: "Wdx_Rt" gives
    // "_WDX_RT" and "Wdx_Rt3" gives "_WDX_RT3". A name shorter than six characters makes substr
    // throw.
    return "_WDX_RT" + win32::WideToAnsi(name.substr(6));
}

// Finds out by trying: a hot key can be registered by one holder at a time, so a refusal means
// that somebody has it. A successful attempt is undone at once, or the probe itself would keep the
// key from the engine.
bool PrintScreenFree() {
    if (!::RegisterHotKey(nullptr, 0x7001, 0, VK_SNAPSHOT)) return false;
    ::UnregisterHotKey(nullptr, 0x7001);
    return true;
}

TEST(HookBridgeEndToEnd, PrintScreenReachesTheMovieAsKey44) {
    PackRequest request = KioskRequest("Print screen", true);
    request.settings.SetByName("PrintScreenToMovie", 1);
    Projector projector(std::move(request));
    Process engine = projector.Start();
    std::optional<WindowInfo> main = WaitForMain(engine, "Print screen");
    ASSERT_TRUE(main);
    EXPECT_FALSE(PrintScreenFree()) << "the engine holds Print Screen as its hot key";

    // What the system sends the window that holds the hot key when Print Screen is pressed. (A pressed
    // key could also reach a focused window as a plain key, so the hot key's own message is sent.)
    ::PostMessageW(main->handle, WM_HOTKEY, static_cast<WPARAM>(-2), MAKELPARAM(0, VK_SNAPSHOT));
    // Waits up to ten seconds for a line of the trace file that matches in full, because the movie
    // handles the posted message in its own time. VK_SNAPSHOT is 0x2C, which is the 44 expected in
    // the lines below.
    auto keyLine = [&](const char* line) {
        return WaitForLine(
                   projector.TracePath(), [&](const std::string& l) { return l == line; }, 10s)
            .has_value();
    };
    EXPECT_TRUE(keyLine("key\tdown\t44")) << "Print Screen did not reach the movie";
    EXPECT_TRUE(keyLine("key\tup\t44"));

    EXPECT_EQ(CloseAndWait(engine, main->handle), 0u);
    EXPECT_TRUE(PrintScreenFree()) << "the hot key outlived the engine";
    EXPECT_TRUE(projector.RuntimeFolders().empty());
}

TEST(HookBridgeEndToEnd, SharedBlockHoldsTheEnginesHandlesWhileItRuns) {
    PackRequest request = KioskRequest("Kiosk", true);
    request.settings.SetByName("BlockTaskSwitch", 1);
    Projector projector(std::move(request));
    Process engine = projector.Start();
    std::optional<WindowInfo> main = WaitForMain(engine, "Kiosk");
    ASSERT_TRUE(main);
    const std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    // Exactly one folder must exist, since the marker for the block is taken from the first entry.
    // The paths are kept because the library's path is needed again after the engine has ended.
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(folders[0] / L"vazav.dll"));

    SharedBlock block(MarkerOf(folders[0]));
    ASSERT_TRUE(block.Exists()) << "no shared block";
    // Window handles carry only 32 significant bits even in a 64-bit process, so the cast loses
    // nothing and the value can be compared with a word of the block.
    const std::uint32_t window = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(main->handle));
    EXPECT_EQ(block.Word(0x3C), window);
    EXPECT_EQ(block.Word(0x40), window);
    EXPECT_EQ(block.Word(0x54), main->threadId);
    EXPECT_EQ(block.Word(0x550), main->threadId);
    EXPECT_EQ(block.Word(0x74), engine.Id());
    EXPECT_NE(block.Word(0x04), 0u) << "low-level keyboard hook";
    EXPECT_NE(block.Word(0x08), 0u) << "keyboard hook";
    EXPECT_NE(block.Word(0x0C), 0u) << "CBT hook";
    EXPECT_EQ(block.Word(0x10), 0u) << "no message hook without the screen saver block";
    EXPECT_EQ(block.Word(0x60), 1u);
    EXPECT_EQ(block.View()[0x51], 1);
    EXPECT_EQ(block.View()[0x52], 0);
    EXPECT_EQ(block.View()[0x4C], 1);

    // The task list is refused; other system commands are not.
    DWORD_PTR answer = 0;
    // The timeout makes a hung engine fail the test after ten seconds instead of blocking it. The
    // answer starts at 0, so the -1 expected below can only come from the window.
    ASSERT_TRUE(
        ::SendMessageTimeoutW(main->handle, WM_SYSCOMMAND, SC_TASKLIST, 0, SMTO_ABORTIFHUNG, 10000, &answer));
    EXPECT_EQ(static_cast<LRESULT>(answer), -1);

    EXPECT_EQ(CloseAndWait(engine, main->handle), 0u);
    // The engine lets go of the block; the library goes with the runtime folder, unless another process
    // the system hooks reached still holds it, and then at the restart.
    for (std::size_t offset = 0x38; offset < 0x38 + 14; ++offset)
        EXPECT_EQ(block.View()[offset], 0) << offset;
    const std::filesystem::path library = folders[0] / L"vazav.dll";
    EXPECT_TRUE(!std::filesystem::exists(library) || DeletedAtRestart(library));
}

TEST(HookBridgeEndToEnd, WithoutTheLibraryItemNothingIsSetUpWhateverTheSettings) {
    PackRequest request = KioskRequest("No library", false);
    // Every hook setting is switched on, which leaves the absent library item as the reason why no
    // hot key and no block appear.
    for (const char* setting :
         {"BlockTaskSwitch", "PrintScreenToMovie", "BlockSystemKeys", "BlockScreenSaver"})
        request.settings.SetByName(setting, 1);
    Projector projector(std::move(request));
    Process engine = projector.Start();
    std::optional<WindowInfo> main = WaitForMain(engine, "No library");
    ASSERT_TRUE(main);
    EXPECT_TRUE(PrintScreenFree());
    const std::vector<std::filesystem::path> folders = projector.RuntimeFolders();
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_FALSE(SharedBlock(MarkerOf(folders[0])).Exists());
    // The blocked system commands are refused all the same: they need no library.
    DWORD_PTR answer = 0;
    ASSERT_TRUE(::SendMessageTimeoutW(main->handle, WM_SYSCOMMAND, SC_SCREENSAVE, 0, SMTO_ABORTIFHUNG, 10000,
                                      &answer));
    EXPECT_EQ(static_cast<LRESULT>(answer), -1);
    EXPECT_EQ(CloseAndWait(engine, main->handle), 0u);
}

} // namespace
} // namespace vt::e2e
