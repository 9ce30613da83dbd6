// The Win32 side of the external programs: starting programs, the DDE names of the shared block and
// the WTools files on disk.

#include "commands/programs/dde_names_win.h"
#include "commands/programs/program_launcher_win.h"
#include "commands/programs/wtools_files_win.h"
#include "player/hookbridge/shared_block_layout.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/temp_folder.h"
#include "win32/text.h"
#include "win32/unique_handle.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

// A null module handle makes GetModuleFileNameW give the path of the running test program, so the
// helper programs are looked for beside it, whatever folder is current.
std::filesystem::path BinFolder() {
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// Makes folder current while it lives.
class CurrentFolder {
public:
    // The old folder is read in the initializer, before the body changes it. The current folder
    // belongs to the whole process, so forgetting to restore it would move the relative paths of
    // later tests.
    explicit CurrentFolder(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }
    // A copy would set the folder back a second time, at the end of its own life.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The arguments the test child wrote, NUL-separated.
std::vector<std::string> Arguments(const std::string& bytes) {
    std::vector<std::string> arguments;
    std::string current;
    for (const char c : bytes) {
        // An argument counts only once its NUL has arrived. A file read while it is still being
        // written gives just the finished ones: "a", NUL, "b" yields only "a".
        if (c == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return arguments;
}

TEST(ProgramLauncher, StartsTheCommandLineInTheCurrentFolderWithTheEnvironment) {
    e2e::TempFolder folder(L"vt_launch");
    // The space in the name makes the quotes in the command line below necessary.
    const std::filesystem::path child = folder.Path() / L"child one.exe";
    std::filesystem::copy_file(BinFolder() / L"e2e_child.exe", child);
    // Declared after folder, so it is destroyed first and the process has left the temporary
    // folder by the time that folder's destructor runs.
    const CurrentFolder current(folder.Path());
    ::SetEnvironmentVariableW(L"VT_LAUNCH_PROBE", L"seen");
    Win32ProgramLauncher launcher;
    // The variable is set only around this call, so the child sees it only if it got its
    // environment before Start returned.
    launcher.Start("\"" + child.string() + "\" env VT_LAUNCH_PROBE env.txt cwd cwd.txt args args.txt");
    ::SetEnvironmentVariableW(L"VT_LAUNCH_PROBE", nullptr);

    // A file can exist before its content is complete, so this shows only that the child got this
    // far; env.txt and args.txt are polled for their content below.
    ASSERT_TRUE(e2e::WaitUntil([&] { return std::filesystem::exists(folder.Path() / L"args.txt"); }, 30s));
    EXPECT_TRUE(
        e2e::WaitUntil([&] { return e2e::ReadFileBytes(folder.Path() / L"env.txt") == "1seen"; }, 30s));
    const std::optional<std::string> cwd = e2e::ReadFileBytes(folder.Path() / L"cwd.txt");
    ASSERT_TRUE(cwd);
    // The two paths are compared by the folder they lead to, so a short name or another case does
    // not matter.
    EXPECT_TRUE(std::filesystem::equivalent(win32::Utf8ToWide(*cwd), folder.Path())) << *cwd;
    std::vector<std::string> arguments;
    EXPECT_TRUE(e2e::WaitUntil(
        [&] {
            arguments = Arguments(e2e::ReadFileBytes(folder.Path() / L"args.txt").value_or(""));
            // The program itself and the seven words after it make eight.
            return arguments.size() == 8;
        },
        30s));
    EXPECT_EQ(std::vector<std::string>(arguments.begin() + 1, arguments.end()),
              (std::vector<std::string>{"env", "VT_LAUNCH_PROBE", "env.txt", "cwd", "cwd.txt", "args",
                                        "args.txt"}));

    // A program that is not there leaves no trace.
    launcher.Start("no-such-program.exe a b");
    // An empty command line must return quietly as well; an exception from either call would fail
    // the test.
    launcher.Start("");
}

TEST(PublishedDdeNames, ReadFromTheRuntimeFoldersBlock) {
    // The process id keeps the block apart from that of another test process running at the same
    // time.
    const std::string marker = "_WDX_RT" + std::to_string(::GetCurrentProcessId()) + "99";
    EXPECT_EQ(ReadPublishedDdeNames(marker).service, "") << "no block, no names";

    const std::wstring name = win32::Utf8ToWide(shared_block::MappingName(marker));
    // The name exists only while a handle or view is open, so the handle is held to the end of the
    // test.
    const win32::UniqueHandle mapping(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                           shared_block::kMappingSize, name.c_str()));
    ASSERT_TRUE(mapping);
    void* view = ::MapViewOfFile(mapping.Get(), FILE_MAP_WRITE, 0, 0, shared_block::kViewSize);
    ASSERT_NE(view, nullptr);
    std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(view), shared_block::kViewSize);
    shared_block::WriteShortString(bytes, shared_block::kDdeServiceName, "IExplore");
    shared_block::WriteShortString(bytes, shared_block::kDdeTopicName, "WWW_OpenURL");
    // The names are compared after the view is unmapped, so they must not point into it.
    const DdeNames names = ReadPublishedDdeNames(marker);
    ::UnmapViewOfFile(view);
    EXPECT_EQ(names.service, "IExplore");
    EXPECT_EQ(names.topic, "WWW_OpenURL");
    EXPECT_TRUE(ParseDdeRequest("dde:IExplore:WWW_OpenURL:page.htm", names));
}

// Fails the deletes of one file until it has been tried a number of times, then lets it go.
class LockingFiles : public Win32WToolsFileSystem {
public:
    // The file is opened without FILE_SHARE_DELETE, so Windows refuses to delete it while lock_ is
    // open, though others may still read it.
    LockingFiles(const std::filesystem::path& locked, int failures)
        : lockedPath_(locked.string()), failures_(failures),
          lock_(::CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr)) {}
    int attempts = 0;
    int pauses = 0;

    DeleteResult Delete(const std::string& path) override {
        // The count goes up before the comparison: with three failures, attempts 1 to 3 meet the
        // lock and attempt 4 closes it just before deleting. Paths are compared as plain text, so
        // other files, or another spelling of this one, are not counted.
        if (path == lockedPath_ && ++attempts > failures_) lock_.Reset();
        return Win32WToolsFileSystem::Delete(path);
    }
    void Pause(std::chrono::milliseconds duration) override {
        ++pauses;
        Win32WToolsFileSystem::Pause(duration);
    }

private:
    std::string lockedPath_;
    int failures_;
    win32::UniqueHandle lock_;
};

TEST(WToolsFiles, DeployedIntoTheFolderAndAllRemoved) {
    e2e::TempFolder folder(L"vt_wtools");
    const std::filesystem::path root = folder.Path();
    const std::string runtime = root.string() + "\\";
    std::filesystem::create_directory(root / L"tools");
    e2e::WriteFileBytes(root / L"tools" / L"wtools.ini", "[Tool]\r\nName=x\r\n");
    e2e::WriteFileBytes(root / L"WTool.EXE", "program");
    e2e::WriteFileBytes(root / L"one.dat", "1");
    e2e::WriteFileBytes(root / L"two.dat", "2");
    std::vector<std::string> list = {runtime + "tools\\", runtime + "tools\\wtools.ini"};
    // The tags name the program as WTOOL.EXE while its file is WTool.EXE, so the two differ in
    // case.
    const std::vector<Satellite> satellites = {{runtime + "one.dat", "WTOOL.SATELLITE:WTOOL.EXE"},
                                               {runtime + "two.dat", "WTOOL.SATELLITE:WTOOL.EXE"},
                                               {runtime + "WTool.EXE", "WTOOL.PROGRAM"}};
    Win32WToolsFileSystem files;
    DeployWToolsPrograms(list, satellites, runtime, files);
    EXPECT_EQ(e2e::ReadFileBytes(root / L"tools" / L"WTool.EXE"), "program");
    EXPECT_EQ(e2e::ReadFileBytes(root / L"tools" / L"one.dat"), "1");
    EXPECT_EQ(e2e::ReadFileBytes(root / L"tools" / L"two.dat"), "2");

    // The program still runs from its copy for a while: its deletion waits for it.
    LockingFiles locking(root / L"tools" / L"WTool.EXE", 3);
    RemoveWToolsFiles(list, satellites, locking);
    // Three refused deletes and the one that succeeds.
    EXPECT_EQ(locking.attempts, 4);
    // One pause after each refused delete, none after the last.
    EXPECT_EQ(locking.pauses, 3);
    // The files first written to the root must be gone too, not only the copies in tools.
    EXPECT_TRUE(std::filesystem::is_empty(root)) << "something was left in " << root;
}

} // namespace
} // namespace vt
