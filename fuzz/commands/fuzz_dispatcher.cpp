// Feeds arbitrary commands and arguments to the command dispatcher, and the same text to the path
// macros and the registry value parser. Input: command and arguments as UTF-16 code units,
// separated by the first zero code unit; the first byte picks the player version and answers, and
// with its top bit set the second byte picks a known command that is put in front of the command text
// (so the fuzzer reaches every entry without a dictionary).
#include "commands/command_dispatcher.h"
#include "commands/null_command_target.h"
#include "commands/path_macros.h"
#include "commands/registry_commands.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace vt;

// Answers the queries from the first input byte and keeps the window state it is given.
class FuzzTarget : public NullCommandTarget {
public:
    explicit FuzzTarget(std::uint8_t mode) : mode_(mode) {}

    std::optional<std::u16string> GetVariable(std::u16string_view name) override {
        if (mode_ & 1) return std::nullopt;
        return std::u16string(name.substr(0, 16));
    }
    std::uint32_t FlashVersion() override { return mode_ & 2 ? 0x60000 : 0x50000; }
    bool RunPluginHooks(std::u16string& text) override {
        if (mode_ & 4) text += u",x";
        return false;
    }
    bool TryDdeCommand(std::u16string_view) override { return mode_ & 8; }
    bool IsFullScreen() override { return full_; }
    void SetFullScreen(bool on) override { full_ = on; }
    bool StayOnTopState() override { return top_; }
    void AssignStayOnTopState(bool on) override { top_ = on; }
    Rect WindowBounds() override { return bounds_; }
    void SetWindowBounds(const Rect& bounds) override { bounds_ = bounds; }
    Rect ScreenRect() override { return {-2147483647 - 1, 0, 2147483647, 2147483647}; }
    Rect WorkAreaRect() override { return {0, 0, 800, 600}; }
    Point CursorPos() override { return {1, 2}; }
    bool IsMouseButtonDown(MouseButton) override { return mode_ & 16; }
    std::optional<std::vector<Rect>> VisibleTopLevelWindows() override {
        if (mode_ & 32) return std::nullopt;
        return std::vector<Rect>{{0, 0, 1, 1}, bounds_};
    }

private:
    std::uint8_t mode_;
    bool full_ = false;
    bool top_ = false;
    Rect bounds_{10, 10, 110, 110};
};

class NullRegistry : public RegistryRoots {
public:
    std::unique_ptr<RegValueKey> OpenKey(RegRoot, std::string_view, Access) override { return nullptr; }
};

class FixedFolders : public MacroFolderSource {
public:
    std::string ExecutablePath() override { return "C:\\a\\b.exe"; }
    std::string DocumentsFolder() override { return "C:\\Docs"; }
    std::string AppDataFolder() override { return ""; }
    std::string RuntimeFolder() override { return "C:\\T\\"; }
    std::string FirstCdromDrive() override { return ""; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t mode = data[0];
    std::u16string command;
    std::u16string args;
    bool inArgs = false;
    std::size_t start = 1;
    if ((mode & 0x80) && size >= 2) {
        static const std::vector<std::string_view> names = [] {
            auto list = CommandDispatcher::MainTableNames();
            list.insert(list.end(), {"exec", "do"});
            return list;
        }();
        for (char c : names[data[1] % names.size()]) command += static_cast<char16_t>(c);
        start = 2;
    }
    for (std::size_t i = start; i + 1 < size; i += 2) {
        const auto unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0 && !inArgs) {
            inArgs = true;
            continue;
        }
        (inArgs ? args : command) += unit;
    }

    FuzzTarget target(mode);
    CommandState state;
    MemoryFileTable files;
    NullRegistry registry;
    Latin1CodePage codePage;
    CommandDispatcher dispatcher(target, state, files, registry, codePage);
    dispatcher.PlayerFSCommand(command, args);
    // A second command sees the state the first one left.
    dispatcher.PlayerFSCommand(args, command);

    FixedFolders folders;
    PathMacros macros(folders, codePage);
    macros.SetPlayerVersion(target.FlashVersion());
    std::string path = codePage.FromUtf16(args);
    macros.ExpandPathMacros(path, 1 + mode % 4);
    ParseRegSpec(path);
    return 0;
}
