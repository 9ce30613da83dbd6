/*
 * Tests the support helpers against real processes, windows, files and registry keys. Most tests
 * that need another process describe it with Child, start it through Process or RunChild, and then
 * read what it left: its exit code or a file in a TempFolder. The expected values follow the
 * child's command words, menu ids and output format, so a change there needs one here too. Tests
 * that set variables in this process's environment unset them at their end, because later children
 * would inherit them.
 */
#include "tests/win/support/command_line.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/menu_reader.h"
#include "tests/win/support/polling.h"
#include "tests/win/support/process.h"
#include "tests/win/support/projector.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/runtime_folders.h"
#include "tests/win/support/temp_folder.h"
#include "tests/win/support/window_finder.h"
#include "win32/module_path.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt::e2e {
namespace {

using namespace std::chrono_literals;

// Generous: under Wine on a loaded machine a process start can take seconds.
constexpr auto kStartTimeout = 30s;

// The child is looked for beside this test program, so both must be built into the same folder.
std::filesystem::path ChildPath() {
    return std::filesystem::path(win32::ModulePath()).parent_path() / L"e2e_child.exe";
}

LaunchOptions Child(std::vector<std::wstring> arguments) {
    LaunchOptions options;
    options.program = ChildPath();
    options.arguments = std::move(arguments);
    return options;
}

// Runs the child to its end and returns its exit code.
DWORD RunChild(const LaunchOptions& options) {
    Process process = Process::Start(options);
    std::optional<DWORD> code = process.WaitOrKill(kStartTimeout);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. After a timeout the caller gets the kill code.
    EXPECT_TRUE(code.has_value()) << "the child did not end";
    return code.value_or(kKilledExitCode);
}

// An id that can still be opened gets up to five seconds to end, so an end that is under way
// counts as well.
bool ProcessEnded(DWORD id) {
    win32::UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    // A process that is gone altogether cannot be opened any more.
    return !process || WaitForSingleObject(process.Get(), 5000) == WAIT_OBJECT_0;
}

// Takes just the pieces that a NUL ends, as the child writes one after each argument: "a\0\0"
// gives "a" and "". Empty arguments are thus kept, and bytes after the last NUL are dropped.
std::vector<std::string> SplitAtNul(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        out.push_back(bytes.substr(start, end - start));
    }
    return out;
}

TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
    struct Case {
        std::wstring in, out;
    };
    // In the row with x\"y one backslash stands before the quote, so 1 * 2 + 1 = 3 backslashes
    // come out and then the quote.
    const Case cases[] = {
        {L"plain", L"plain"},
        {L"", L"\"\""},
        {L"a b", L"\"a b\""},
        {L"a\"b", L"\"a\\\"b\""},
        {L"C:\\dir\\", L"C:\\dir\\"},             // no blank: backslashes stay as they are
        {L"C:\\my dir\\", L"\"C:\\my dir\\\\\""}, // before the closing quote they are doubled
        {L"x\\\"y", L"\"x\\\\\\\"y\""},
        {L"tab\there", L"\"tab\there\""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.in), c.out) << win32::WideToUtf8(c.in);
}

TEST(Process, ArgumentsArriveUnchanged) {
    TempFolder folder;
    std::filesystem::path out = folder.Path() / L"args.bin";
    // In a\\"b two backslashes precede the quote: QuoteArgument writes 2 * 2 + 1 = 5 of them,
    // which the child's parser turns back into two and a literal quote.
    const std::vector<std::wstring> tricky = {L"",
                                              L"plain",
                                              L"two words",
                                              L"quote\"inside",
                                              L"\"",
                                              L"\\",
                                              L"trailing\\",
                                              L"dir with blank\\",
                                              L"\\\\server\\share\\",
                                              L"a\\\\\"b",
                                              L"tab\tand\nnewline",
                                              L"Gr\u00fc\u00dfe \u4e16\u754c",
                                              L"-x=1,2"};
    // "exit" makes the child ignore the arguments after it.
    std::vector<std::wstring> arguments = {L"args", out.wstring(), L"exit", L"0"};
    arguments.insert(arguments.end(), tricky.begin(), tricky.end());
    ASSERT_EQ(RunChild(Child(arguments)), 0u);

    std::optional<std::string> bytes = ReadFileBytes(out);
    ASSERT_TRUE(bytes);
    std::vector<std::string> got = SplitAtNul(*bytes);
    // The child writes its program name first, hence one more entry than was passed and the shift
    // by one below. This has to be fatal, as a shorter list would be indexed past its end.
    ASSERT_EQ(got.size(), arguments.size() + 1);
    EXPECT_EQ(win32::Utf8ToWide(got[0]), ChildPath().wstring());
    for (std::size_t i = 0; i < arguments.size(); ++i)
        EXPECT_EQ(win32::Utf8ToWide(got[i + 1]), arguments[i]) << i;
}

TEST(Process, ReportsTheExitCode) {
    EXPECT_EQ(RunChild(Child({L"exit", L"42"})), 42u);
    // Too large for a signed int: the child's cast makes it -1294967296, and the same 32 bits read
    // as a DWORD are 3000000000 again.
    EXPECT_EQ(RunChild(Child({L"exit", L"3000000000"})), 3000000000u);
    EXPECT_EQ(RunChild(Child({})), 0u);
}

TEST(Process, FailsToStartAMissingProgram) {
    LaunchOptions options;
    options.program = L"C:\\no\\such\\program.exe";
    try {
        Process::Start(options);
        // FAIL returns from the test instead of throwing, so the handler below does not catch it.
        FAIL() << "started a missing program";
    } catch (const std::runtime_error& e) {
        // The message must name the program, or a failed start could not be traced to its path.
        EXPECT_NE(std::string(e.what()).find("program.exe"), std::string::npos) << e.what();
    }
}

TEST(Process, KillsAHangingProgramAfterTheTimeout) {
    Process process = Process::Start(Child({L"hang"}));
    // Wait merely gives up, so the child must still run and have no exit code yet; WaitOrKill
    // further down is what ends it.
    EXPECT_FALSE(process.Wait(300ms));
    EXPECT_TRUE(process.Running());
    EXPECT_FALSE(process.ExitCode());
    EXPECT_FALSE(process.WaitOrKill(100ms));
    EXPECT_FALSE(process.Running());
    EXPECT_EQ(process.ExitCode(), kKilledExitCode);
    process.Kill(); // a second kill of an ended process is harmless
    EXPECT_EQ(process.ExitCode(), kKilledExitCode);
}

TEST(Process, DestructorStopsWhatStillRuns) {
    // Declared outside the block, as the id is needed once both Process objects are gone.
    DWORD id = 0;
    {
        Process process = Process::Start(Child({L"hang"}));
        id = process.Id();
        Process moved = std::move(process); // the moved-from object must not stop it
        EXPECT_TRUE(moved.Running());
    }
    EXPECT_TRUE(ProcessEnded(id));
}

TEST(Process, StopsWhatTheProgramStarted) {
    TempFolder folder;
    struct Case {
        const wchar_t* name;
        std::vector<std::wstring> then; // what the child does after starting a hanging copy
        bool killParent;
    };
    const Case cases[] = {
        {L"parent killed", {L"hang"}, true},
        {L"parent ended by itself", {L"exit", L"3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win32::WideToUtf8(c.name));
        // Each case has its own file, so the second cannot read the process id left by the first.
        std::filesystem::path pidFile = folder.Path() / (std::wstring(c.name) + L".pid");
        std::vector<std::wstring> arguments = {L"spawn-hang", pidFile.wstring()};
        arguments.insert(arguments.end(), c.then.begin(), c.then.end());
        DWORD grandchild = 0;
        {
            Process process = Process::Start(Child(arguments));
            // Until the child has written and closed the file it can be missing, locked or empty;
            // value_or turns a failed read into an empty string and so into another round.
            ASSERT_TRUE(
                WaitUntil([&] { return ReadFileBytes(pidFile).value_or("").size() > 0; }, kStartTimeout));
            grandchild = static_cast<DWORD>(std::stoul(*ReadFileBytes(pidFile)));
            win32::UniqueHandle handle(OpenProcess(SYNCHRONIZE, FALSE, grandchild));
            ASSERT_TRUE(handle);
            // A wait of 0 ms answers at once, and WAIT_TIMEOUT means the grandchild is alive.
            // Without this check its absence after the block would prove nothing.
            EXPECT_EQ(WaitForSingleObject(handle.Get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
            if (c.killParent) {
                process.Kill();
            } else {
                // Kill is not called on this path, so the grandchild has to be gone merely because
                // the parent ended and the Process object was destroyed.
                EXPECT_EQ(process.Wait(kStartTimeout), 3u);
            }
        }
        EXPECT_TRUE(ProcessEnded(grandchild));
    }
}

TEST(Process, PassesEnvironmentChanges) {
    TempFolder folder;
    // These are set in this process, from which the child inherits them unless the options replace
    // or remove them.
    SetEnvironmentVariableW(L"VT_E2E_KEPT", L"kept");
    SetEnvironmentVariableW(L"VT_E2E_REPLACED", L"old");
    SetEnvironmentVariableW(L"VT_E2E_REMOVED", L"here");
    LaunchOptions options = Child({});
    // The spelling differs on purpose from the names set above: Windows compares variable names
    // without regard to case, so a merge that told them apart would keep both.
    options.environment = {
        {L"VT_E2E_ADDED", L"a b=c;d"}, {L"vt_e2e_replaced", L"new"}, {L"VT_E2E_EMPTY", L""}};
    options.removeEnvironment = {L"vt_e2e_removed"};
    // The child puts "1" before the value of a variable that is set, so "1" alone means set but
    // empty and "0" means not set.
    const std::pair<const wchar_t*, const char*> expected[] = {
        {L"VT_E2E_KEPT", "1kept"}, {L"VT_E2E_ADDED", "1a b=c;d"}, {L"VT_E2E_REPLACED", "1new"},
        {L"VT_E2E_REMOVED", "0"},  {L"VT_E2E_EMPTY", "1"},        {L"VT_E2E_NEVER_SET", "0"},
    };
    for (const auto& [name, value] : expected) {
        // One run answers for all the names: each adds the three arguments of an env command, 6 *
        // 3 = 18 in total, and a file named after the variable.
        options.arguments.insert(options.arguments.end(), {L"env", name, (folder.Path() / name).wstring()});
    }
    ASSERT_EQ(RunChild(options), 0u);
    for (const auto& [name, value] : expected)
        EXPECT_EQ(ReadFileBytes(folder.Path() / name), value) << win32::WideToUtf8(name);

    // One entry per name, whatever its spelling.
    std::wstring block = BuildEnvironmentBlock(options);
    EXPECT_EQ(block.find(L"VT_E2E_REPLACED="), std::wstring::npos);
    // The length is given because the literal begins with a NUL, where a string built without it
    // would end: 1 + 15 + 1 + 3 + 1 = 21. The NULs on both sides make sure that a whole entry is
    // matched.
    EXPECT_NE(block.find(std::wstring(L"\0vt_e2e_replaced=new\0", 21)), std::wstring::npos);
    // Just these three were set in this process; the others reached the child through the options.
    for (const wchar_t* name : {L"VT_E2E_KEPT", L"VT_E2E_REPLACED", L"VT_E2E_REMOVED"}) {
        SetEnvironmentVariableW(name, nullptr);
    }
}

TEST(Process, StartsInTheWorkingDirectory) {
    TempFolder folder;
    LaunchOptions options = Child({L"cwd", (folder.Path() / L"cwd.txt").wstring()});
    options.workingDirectory = folder.Path();
    ASSERT_EQ(RunChild(options), 0u);
    std::optional<std::string> cwd = ReadFileBytes(folder.Path() / L"cwd.txt");
    ASSERT_TRUE(cwd);
    // Compared as folders and not as text, since one folder can be spelled in several ways, such
    // as with short names.
    EXPECT_TRUE(std::filesystem::equivalent(win32::Utf8ToWide(*cwd), folder.Path())) << *cwd;
}

TEST(Windows, FindsTheProgramsWindowAndClosesIt) {
    // "code" has to come before "window", because the child looks at nothing after the window
    // command.
    Process process = Process::Start(Child({L"code", L"5", L"window", L"VtE2eChildClass", L"Child caption"}));
    // The class is asked for in lower case to show that class names match whatever their case.
    std::optional<WindowInfo> window =
        WaitForWindow(process, {.className = L"vte2echildclass"}, kStartTimeout);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->className, L"VtE2eChildClass");
    EXPECT_EQ(window->caption, L"Child caption");
    EXPECT_EQ(window->threadId, GetWindowThreadProcessId(window->handle, nullptr));
    // Showing happens right after creation; give it the moment it may need.
    EXPECT_TRUE(WaitUntil([&] { return DescribeWindow(window->handle).visible; }, kStartTimeout));

    EXPECT_TRUE(FindTopLevelWindow(process.Id(), {.caption = L"Child caption", .visibleOnly = true}));
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.caption = L"child caption"})); // captions keep their case
    EXPECT_FALSE(FindTopLevelWindow(process.Id(), {.className = L"OtherClass"}));
    // The class does exist, but in the child, so a search under this process's id must not find
    // it.
    EXPECT_FALSE(FindTopLevelWindow(GetCurrentProcessId(), {.className = L"VtE2eChildClass"}));

    // The child's default handling of WM_CLOSE destroys the window, and WM_DESTROY then posts the
    // quit message with the 5 set by "code".
    PostMessageW(window->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.Wait(kStartTimeout), 5u);
}

TEST(Menus, ReadsTheMenuAnotherProgramShowsAndChoosesFromIt) {
    TempFolder folder(L"vt_e2e_menu");
    const auto trace = folder.Path() / L"menus.txt";
    const auto choices = folder.Path() / L"choices.txt";
    LaunchOptions options = Child({L"popup", choices.wstring(), L"VtE2eMenuClass", L"Menu owner"});
    // The trace file's path travels in the child's environment, so it has to be there before the
    // start.
    options.environment.push_back({kMenuReaderTraceVariable, trace.wstring()});
    Process process = Process::Start(options);
    std::optional<WindowInfo> window =
        WaitForWindow(process, {.className = L"VtE2eMenuClass"}, kStartTimeout);
    ASSERT_TRUE(window);
    MenuReader reader(window->handle);

    // The first round chooses an item and the second dismisses the menu. The round is also passed
    // to WaitForShownMenu, so that the second does not settle for the first menu's record.
    for (std::size_t round = 0; round < 2; ++round) {
        PostMessageW(window->handle, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        std::optional<ShownMenu> menu = WaitForShownMenu(trace, round, kStartTimeout);
        ASSERT_TRUE(menu);
        // Here * marks a checked item, ~ a grayed one, - a separator, and brackets hold a
        // submenu's items.
        EXPECT_EQ(MenuText(*menu), "Zoom In \xC3\xA9*|-|Quality[Low|High*]|Close~|Last");
        // The list is flat, with a submenu's items right after their parent: Zoom In, separator,
        // Quality, Low, High, Close, Last. So index 3 is Low at depth 1, and index 6 is Last.
        ASSERT_EQ(menu->size(), 7u);
        EXPECT_EQ((*menu)[0].id, 11u);
        EXPECT_TRUE((*menu)[2].submenu);
        EXPECT_EQ((*menu)[3].depth, 1);
        HWND open = nullptr;
        // The assignment inside the condition is meant: it keeps the handle from the round that
        // found the window.
        ASSERT_TRUE(
            WaitUntil([&] { return (open = OpenMenuWindow(process.Id())) != nullptr; }, kStartTimeout));
        if (round == 0) {
            ChooseMenuItem(open, *menu, 6); // "Last", past the separator, the submenu and a grayed item
            // The file holds the item's id, 13, and not its position, 6.
            ASSERT_TRUE(WaitForLine(
                choices, [](const std::string& line) { return line == "13"; }, kStartTimeout));
        } else {
            DismissMenu(open);
            // Dismissing makes the child add "0" as a second line. The count is awaited because
            // the first round's line is already there.
            ASSERT_TRUE(WaitUntil([&] { return ReadLines(choices).size() == 2; }, kStartTimeout));
            EXPECT_EQ(ReadLines(choices).back(), "0");
        }
    }
    PostMessageW(window->handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(process.Wait(kStartTimeout), 0u);
}

TEST(Windows, TellsHiddenWindowsFromVisibleOnes) {
    Process process = Process::Start(Child({L"hidden", L"VtE2eHiddenClass", L"Hidden caption"}));
    std::optional<WindowInfo> window =
        WaitForWindow(process, {.className = L"VtE2eHiddenClass"}, kStartTimeout);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->visible);
    // Absence can be shown only by letting the wait run out, hence the short timeout.
    EXPECT_FALSE(WaitForWindow(process, {.className = L"VtE2eHiddenClass", .visibleOnly = true}, 300ms));
    // A wait for a window also stops when the program ends, so this makes sure the child was still
    // there to be searched.
    EXPECT_TRUE(process.Running());
}

TEST(Windows, StopsWaitingWhenTheProgramEnds) {
    Process process = Process::Start(Child({L"exit", L"7"}));
    // The long timeout is not meant to be used up: the wait has to return as soon as the child is
    // gone, and the 0 ms wait below confirms that it had ended.
    EXPECT_FALSE(WaitForWindow(process, {.className = L"NeverThere"}, 120s));
    EXPECT_EQ(process.Wait(0ms), 7u);
}

TEST(Windows, ReadsAndAnswersAMessageBox) {
    Process process = Process::Start(Child({L"message", L"Splash Screen Error", L"Image x.bmp not found!"}));
    std::optional<WindowInfo> box = WaitForWindow(
        process, {.className = kDialogClassName, .caption = L"Splash Screen Error", .visibleOnly = true},
        kStartTimeout);
    ASSERT_TRUE(box);
    // Visible only: until the box has set itself up it still holds the buttons it does not show.
    EXPECT_EQ(DialogTexts(box->handle), std::vector<std::wstring>{L"Image x.bmp not found!"});
    // A press that finds no such button must leave the box open, as the next one still needs it.
    EXPECT_FALSE(PressDialogButton(box->handle, IDYES)); // an OK/Cancel box has no Yes
    EXPECT_TRUE(PressDialogButton(box->handle, IDCANCEL));
    // The child ends with what MessageBoxW returned, so its exit code tells which button was
    // taken.
    EXPECT_EQ(process.Wait(kStartTimeout), static_cast<DWORD>(IDCANCEL));
}

TEST(Files, ReadsLinesOfAFileStillOpenForWriting) {
    TempFolder folder;
    std::filesystem::path path = folder.Path() / L"trace.txt";
    // The writer stays open to the end of the test, so every read of this file needs a reader that
    // shares writing; one that did not would be refused.
    win32::UniqueHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(writer);
    const char text[] = "load\t12\r\nsetvar\ta\t1\nlast without end";
    DWORD written = 0;
    // The - 1 leaves out the literal's closing NUL, which would otherwise become part of the last
    // line.
    ASSERT_TRUE(WriteFile(writer.Get(), text, sizeof text - 1, &written, nullptr));
    EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"load\t12", "setvar\ta\t1", "last without end"}));
    EXPECT_EQ(WaitForLine(
                  path, [](const std::string& l) { return l.starts_with("setvar"); }, 1s),
              "setvar\ta\t1");
    EXPECT_FALSE(WaitForLine(
        path, [](const std::string& l) { return l == "absent"; }, 100ms));
    EXPECT_TRUE(ReadLines(folder.Path() / L"missing.txt").empty());
    EXPECT_FALSE(ReadFileBytes(folder.Path() / L"missing.txt"));
}

TEST(Files, WaitsForALineAnotherProcessWritesLater) {
    TempFolder folder;
    std::filesystem::path path = folder.Path() / L"late.txt";
    SetEnvironmentVariableW(L"VT_E2E_LATE", L"value");
    // The child writes after 300 ms, so early polls may find no file and must take that as no line
    // yet. The object has to be kept, since destroying it would stop the child before it writes.
    Process process = Process::Start(Child({L"sleep", L"300", L"env", L"VT_E2E_LATE", path.wstring()}));
    EXPECT_EQ(WaitForLine(
                  path, [](const std::string& l) { return l == "1value"; }, kStartTimeout),
              "1value");
    SetEnvironmentVariableW(L"VT_E2E_LATE", nullptr);
}

TEST(TempFolders, AreFreshAndRemovedWithTheirContents) {
    std::filesystem::path kept;
    {
        // Both exist at the same time, so two folders of one process must not share a name.
        TempFolder a, b;
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_TRUE(std::filesystem::is_empty(a.Path()));
        std::filesystem::create_directories(a.Path() / L"sub" / L"deeper");
        WriteFileBytes(a.Path() / L"sub" / L"deeper" / L"f.bin", "x");
        kept = a.Path();
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(RuntimeFolders, RecognisesTheEnginesFolderNames) {
    // The whole name has to match: Wdx_Rt in any case, then nothing or digits alone. Wdx_Rt1a
    // fails by its end and xWdx_Rt by its start.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"Wdx_Rt", true},   {L"Wdx_Rt1", true},   {L"wdx_rt12", true},  {L"WDX_RT007", true},
        {L"Wdx_R", false},   {L"Wdx_Rtx", false},  {L"Wdx_Rt1a", false}, {L"", false},
        {L"xWdx_Rt", false}, {L"Wdx_Rt-1", false},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(IsRuntimeFolderName(name), expected) << win32::WideToUtf8(name);
}

TEST(RuntimeFolders, RemovesOnlyRuntimeFolders) {
    TempFolder temp;
    const std::filesystem::path root = temp.Path();
    for (const wchar_t* name : {L"Wdx_Rt", L"Wdx_Rt3", L"Other"})
        std::filesystem::create_directory(root / name);
    WriteFileBytes(root / L"Wdx_Rt3" / L"movie.swf", "FWS");
    // The name fits but this is a file, so it must be neither listed nor removed.
    WriteFileBytes(root / L"Wdx_Rt2", "a file, not a folder");
    // Comparing vectors checks the order too, so the folders are expected sorted by name.
    EXPECT_EQ(RuntimeFolders(root),
              (std::vector<std::filesystem::path>{root / L"Wdx_Rt", root / L"Wdx_Rt3"}));
    RemoveRuntimeFolders(root);
    EXPECT_TRUE(RuntimeFolders(root).empty());
    EXPECT_TRUE(std::filesystem::exists(root / L"Other"));
    EXPECT_TRUE(std::filesystem::exists(root / L"Wdx_Rt2"));
}

TEST(Registry, PreferencesKeyIsNamedAfterTheExecutable) {
    EXPECT_EQ(PreferencesKeyPath(L"demo.exe"), L"Software\\Corvane\\W2\\demo.exe");
    // Neither may address the parent of every engine's key.
    EXPECT_THROW(PreferencesKeyPath(L""), std::invalid_argument);
    EXPECT_THROW(PreferencesKeyPath(L"..\\x.exe"), std::invalid_argument);
    // An empty path would name the root key itself, and with it all the user's settings.
    EXPECT_THROW(DeleteRegistryTree(HKEY_CURRENT_USER, L""), std::invalid_argument);
}

TEST(Registry, WritesReadsAndDeletesATree) {
    // The process id in the name keeps test runs at the same time out of each other's key.
    const std::wstring key =
        PreferencesKeyPath(L"vt_e2e_registry_" + std::to_wstring(GetCurrentProcessId()) + L".exe");
    // Clears what a broken-off run with the same process id may have left, which would upset the
    // list of names below.
    DeleteRegistryTree(HKEY_CURRENT_USER, key);
    WriteRegistryDword(HKEY_CURRENT_USER, key, L"MouseInteraction", 1);
    // A DWORD has no sign: 0xFFFFFFF6 is 2^32 - 10, which reads as -10 once cast to a signed
    // 32-bit integer.
    WriteRegistryDword(HKEY_CURRENT_USER, key, L"FormLeft", 0xFFFFFFF6);
    WriteRegistryString(HKEY_CURRENT_USER, key, L"Text", L"caf\u00e9");
    // Gives the key a subkey, so that the deletion below has to work through a tree and not just
    // one key.
    WriteRegistryDword(HKEY_CURRENT_USER, key + L"\\Sub", L"Deep", 2);

    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, key));
    EXPECT_EQ(ReadRegistryDword(HKEY_CURRENT_USER, key, L"MouseInteraction"), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(*ReadRegistryDword(HKEY_CURRENT_USER, key, L"FormLeft")), -10);
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, key, L"Text"), L"caf\u00e9");
    // A value of another type reads as absent, not as garbage.
    EXPECT_FALSE(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Text"));
    EXPECT_FALSE(ReadRegistryString(HKEY_CURRENT_USER, key, L"MouseInteraction"));
    EXPECT_FALSE(ReadRegistryDword(HKEY_CURRENT_USER, key, L"Missing"));
    std::vector<std::wstring> names = RegistryValueNames(HKEY_CURRENT_USER, key);
    // The registry promises no order for its values, so they are sorted before the comparison. Sub
    // is missing from the list because it is a key and not a value.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"FormLeft", L"MouseInteraction", L"Text"}));

    DeleteRegistryTree(HKEY_CURRENT_USER, key);
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, key));
    EXPECT_FALSE(ReadRegistryDword(HKEY_CURRENT_USER, key + L"\\Sub", L"Deep"));
    EXPECT_TRUE(RegistryValueNames(HKEY_CURRENT_USER, key).empty());
    DeleteRegistryTree(HKEY_CURRENT_USER, key); // a missing key is no error
}

// The child program stands in for the engine: a copy with a session appended still runs.
TEST(Projector, PacksRunsInItsOwnTemporaryFolderAndCleansUp) {
    // Both are kept outside the block, to check after the Projector is destroyed that its folder
    // and key are gone.
    std::filesystem::path folder;
    std::wstring key;
    {
        PackRequest request;
        request.engine = ChildPath();
        request.movie = {'F', 'W', 'S', 6, 21, 0, 0, 0};
        Projector projector(request, UniqueExeName(L"harness"));
        folder = projector.Folder();
        key = projector.PreferencesKey();
        EXPECT_EQ(key, PreferencesKeyPath(projector.ExeName()));
        EXPECT_GT(std::filesystem::file_size(projector.Exe()), std::filesystem::file_size(ChildPath()));

        std::filesystem::path out = folder / L"temp.txt";
        std::filesystem::path cwd = folder / L"cwd.txt";
        // The child writes both files before it exits with 9, so they are complete once Wait has
        // returned that code.
        Process process =
            projector.Start({L"env", L"TEMP", out.wstring(), L"cwd", cwd.wstring(), L"exit", L"9"});
        EXPECT_EQ(process.Wait(kStartTimeout), 9u);
        EXPECT_EQ(ReadFileBytes(out), "1" + win32::WideToUtf8(projector.TempRoot().wstring()));
        EXPECT_TRUE(std::filesystem::equivalent(win32::Utf8ToWide(ReadFileBytes(cwd).value_or("")), folder));

        // What an engine would leave behind.
        std::filesystem::create_directory(projector.TempRoot() / L"Wdx_Rt1");
        WriteRegistryDword(HKEY_CURRENT_USER, key, L"MouseInteraction", 1);
        EXPECT_EQ(projector.RuntimeFolders().size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, key));
}

TEST(Projector, RejectsAMissingEngine) {
    PackRequest request;
    request.engine = L"C:\\no\\such\\engine.exe";
    // The braces matter: with parentheses this statement would declare a new variable called
    // request instead of passing the one above.
    EXPECT_THROW(Projector{request}, PackError);
}

} // namespace
} // namespace vt::e2e
