/*
 * Tests the uninstall steps inside the test process, against real files, registry keys and message
 * boxes. List text goes through UninstallActions, and the resulting actions are handed one by one
 * to Win32UninstallSystem, which carries them out at once. The order comes from UninstallActions,
 * which puts the last line of the list first, and the loops here keep it. The remaining tests
 * cover the reading and writing helpers and the message box with captions of its own.
 */
#include "engine/uninstall/uninstall_system_win.h"
#include "tests/win/support/box_answerer.h"
#include "tests/win/support/file_access.h"
#include "tests/win/support/registry_access.h"
#include "tests/win/support/temp_folder.h"
#include "ui/message_dialog.h"
#include "win32/text.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace vt {
namespace {

using namespace std::chrono_literals;

// Lists and the system object's calls take ANSI paths, so the temporary folder's path must consist
// of characters the ANSI code page has.
std::string Ansi(const std::filesystem::path& path) {
    return win32::WideToAnsi(path.wstring());
}

class UninstallSystemTest : public ::testing::Test {
protected:
    // TempFolder covers only the files; the registry key has to be deleted separately after each
    // test.
    void TearDown() override { e2e::DeleteRegistryTree(HKEY_CURRENT_USER, key); }

    e2e::TempFolder folder{L"vt_uninstall"};
    std::wstring key = L"Software\\VantropeTests\\Uninstall" + std::to_wstring(::GetCurrentProcessId());
    Win32UninstallSystem system;
};

// One list holds a folder, a file, an INI key, a single registry value, a whole key and a file
// that does not exist. The missing file stands last and is therefore tried first, so its failure
// must not stop the others. The root name is written once in capitals and once in small letters,
// and both must be understood.
TEST_F(UninstallSystemTest, CarriesOutEveryKindOfAction) {
    const auto sub = folder.Path() / L"sub";
    std::filesystem::create_directory(sub);
    e2e::WriteFileBytes(sub / L"a.txt", "a");
    const auto ini = folder.Path() / L"p.ini";
    e2e::WriteFileBytes(ini, "[Main]\r\nKey=value\r\nOther=kept\r\n");
    e2e::WriteRegistryString(HKEY_CURRENT_USER, key + L"\\X\\Y", L"Size", L"10");
    e2e::WriteRegistryString(HKEY_CURRENT_USER, key + L"\\X\\Y", L"Kept", L"1");
    e2e::WriteRegistryString(HKEY_CURRENT_USER, key + L"\\Z\\Deep", L"V", L"1");
    const std::string k = win32::WideToAnsi(key);

    const std::string list = "D:" + Ansi(sub) + "\r\n" + "F:" + Ansi(sub / L"a.txt") + "\r\n" +
                             "I:" + Ansi(ini) + "|Main|Key\r\n" + "R:HKEY_CURRENT_USER/" + k +
                             "/X/Y|Size\r\n" + "R:hkey_current_user/" + k + "/Z\r\n" +
                             "F:" + Ansi(folder.Path() / L"missing") + "\r\n";
    for (const UninstallAction& action : UninstallActions(list)) system.Carry(action);

    EXPECT_FALSE(std::filesystem::exists(sub)); // the file went first, then the emptied folder
    EXPECT_EQ(e2e::ReadFileBytes(ini), "[Main]\r\nKey=\r\nOther=kept\r\n");
    EXPECT_FALSE(e2e::ReadRegistryString(HKEY_CURRENT_USER, key + L"\\X\\Y", L"Size"));
    EXPECT_EQ(e2e::ReadRegistryString(HKEY_CURRENT_USER, key + L"\\X\\Y", L"Kept"), L"1");
    EXPECT_FALSE(e2e::RegistryKeyExists(HKEY_CURRENT_USER, key + L"\\Z"));
}

// The reverse of an installer's order. The folder's line is last, so it is carried out first,
// while a.txt is still inside, and the folder stays; then the file goes. This shows that a folder
// is removed only when empty, never with its contents.
TEST_F(UninstallSystemTest, FolderBeforeItsFileStays) {
    const auto sub = folder.Path() / L"sub";
    std::filesystem::create_directory(sub);
    e2e::WriteFileBytes(sub / L"a.txt", "a");
    const std::string list = "F:" + Ansi(sub / L"a.txt") + "\r\nD:" + Ansi(sub) + "\r\n";
    for (const UninstallAction& action : UninstallActions(list)) system.Carry(action);
    EXPECT_TRUE(std::filesystem::exists(sub));
    EXPECT_FALSE(std::filesystem::exists(sub / L"a.txt"));
}

// A value missing from an existing key and a missing key both give no text, and a missing list
// file gives none either. A list that is found comes back with its line ends unchanged.
TEST_F(UninstallSystemTest, ReadsTextsListsAndWritesFiles) {
    e2e::WriteRegistryString(HKEY_CURRENT_USER, key, L"lblUninstallSuccessTitle", L"Gone");
    EXPECT_EQ(system.ReadUserText(win32::WideToAnsi(key), "lblUninstallSuccessTitle"), "Gone");
    EXPECT_FALSE(system.ReadUserText(win32::WideToAnsi(key), "lblUninstallSuccessInfo"));
    EXPECT_FALSE(system.ReadUserText(win32::WideToAnsi(key) + "\\Missing", "lblUninstallSuccessInfo"));

    e2e::WriteFileBytes(folder.Path() / L"list.txt", "F:x\r\n");
    EXPECT_EQ(system.ReadListFile(Ansi(folder.Path() / L"list.txt")), "F:x\r\n");
    EXPECT_FALSE(system.ReadListFile(Ansi(folder.Path() / L"none.txt")));
    EXPECT_FALSE(system.ReadListFile(""));

    // The file must already exist when its path is returned, which the check two lines further on
    // relies on.
    const std::optional<std::string> temporary = system.CreateTemporaryFile(Ansi(folder.Path()), "WSS");
    ASSERT_TRUE(temporary);
    EXPECT_EQ(std::filesystem::path(win32::AnsiToWide(*temporary)).filename().wstring().rfind(L"WSS", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(win32::AnsiToWide(*temporary)));

    // DeleteFileA refuses a read-only file, so the deletion at the end succeeds only if
    // MakeWritable really cleared the attribute.
    const std::string readOnly = Ansi(folder.Path() / L"ro.txt");
    ASSERT_TRUE(system.WriteTextFile(readOnly, "x"));
    ::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    system.MakeWritable(readOnly);
    EXPECT_TRUE(::DeleteFileA(readOnly.c_str()));
}

// The box blocks the thread inside the callback until AnswerBoxWhile finds it by its title and
// presses the button, so result is set by the time the call returns. New captions must not change
// the ids: pressing "Stop" still yields IDNO.
TEST(MessageDialog, ButtonsShowTheGivenCaptions) {
    int result = 0;
    const e2e::AnsweredBox answer = e2e::AnswerBoxWhile(L"Renamed", IDNO, [&] {
        result = ui::ShowMessageDialog(nullptr, L"Text", L"Renamed", MB_YESNO | MB_ICONINFORMATION,
                                       {{IDYES, L"Go on"}, {IDNO, L"Stop"}});
    });
    ASSERT_TRUE(answer.found);
    EXPECT_EQ(answer.buttons, (std::vector<std::wstring>{L"Go on", L"Stop"}));
    EXPECT_EQ(result, IDNO);

    // The next box on the thread keeps the system's captions.
    const e2e::AnsweredBox plain =
        e2e::AnswerBoxWhile(L"Plain", IDOK, [&] { ::MessageBoxW(nullptr, L"Text", L"Plain", MB_OK); });
    EXPECT_EQ(plain.buttons, std::vector<std::wstring>{L"OK"});
}

} // namespace
} // namespace vt
