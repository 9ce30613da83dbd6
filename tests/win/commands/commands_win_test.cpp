/*
 * Runs the registry commands, the command dispatcher, the code page conversion and the path macros
 * against the running Windows system. Registry tests write with command strings, then check the
 * stored type through the Windows API and the text of the read reply. The dispatcher test sends
 * the same kind of commands as a player would and finds the reply in the in-memory file table.
 * Expected values for folders and code pages are taken from the system where they differ between
 * machines.
 */
#include "commands/ansi_code_page_win.h"
#include "commands/command_dispatcher.h"
#include "commands/macro_folders_win.h"
#include "commands/null_command_target.h"
#include "commands/registry_commands.h"
#include "commands/registry_roots_win.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace vt {
namespace {

// A key of its own under the current user, removed before and after each test.
class RegistryCommandsWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time apart. The key is only named here, not
        // created, so each test starts without it.
        key_ = "Software\\VantropeTest\\commands-" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
    }
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
        // RegDeleteKeyA fails on a key that still has subkeys, so the shared parent stays while
        // another test process uses it.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\VantropeTest");
    }

    // Asks for the type only, without the data, and gives REG_NONE when the value or the key is
    // missing.
    DWORD RawType(const char* name) {
        DWORD type = 0;
        if (RegGetValueA(HKEY_CURRENT_USER, key_.c_str(), name, RRF_RT_ANY, &type, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return REG_NONE;
        return type;
    }

    std::string key_;
    Win32RegistryRoots registry_;
};

TEST_F(RegistryCommandsWinTest, WriteAndReadRoundTripThroughTheSystemRegistry) {
    // No key exists yet, so the reply says "nothing". Once the key exists, a missing value gives
    // "key" instead, as the Missing check below shows.
    EXPECT_EQ(ReadRegCommand(registry_, "HKEY_CURRENT_USER\\" + key_ + "\\Name"),
              "RegFound=nothing&RegValue=");

    WriteRegCommand(registry_, key_ + "\\Name=hello world", true);
    // The prefix selects a REG_DWORD, and a path without a root goes to the current user. In the
    // next lines $FFFFFFFF is hexadecimal and reads back as the signed -1, "abc" is no number and
    // writes nothing, and the empty name after "Sub\" is the key's default value.
    WriteRegCommand(registry_, "INTEGER:" + key_ + "\\Count=12", false);
    WriteRegCommand(registry_, "INT:HKEY_CURRENT_USER\\" + key_ + "\\Mask=$FFFFFFFF", false);
    WriteRegCommand(registry_, "INTEGER:" + key_ + "\\Bad=abc", false);
    WriteRegCommand(registry_, key_ + "\\Sub\\=default text", false);

    EXPECT_EQ(RawType("Name"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(RawType("Count"), static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(RawType("Bad"), static_cast<DWORD>(REG_NONE));

    // Registry value names ignore case, so "name" finds "Name".
    EXPECT_EQ(ReadRegCommand(registry_, key_ + "\\name"), "RegFound=value&RegValue=hello world");
    EXPECT_EQ(ReadRegCommand(registry_, "INT:" + key_ + "\\Count"), "RegFound=value&RegValue=12");
    EXPECT_EQ(ReadRegCommand(registry_, "INT:" + key_ + "\\Mask"), "RegFound=value&RegValue=-1");
    EXPECT_EQ(ReadRegCommand(registry_, key_ + "\\Missing"), "RegFound=key&RegValue=");
    // Read as the other type: the value is there but gives no text.
    EXPECT_EQ(ReadRegCommand(registry_, "INT:" + key_ + "\\Name"), "RegFound=value&RegValue=");
    EXPECT_EQ(ReadRegCommand(registry_, key_ + "\\Count"), "RegFound=value&RegValue=");
    EXPECT_EQ(ReadRegCommand(registry_, key_ + "\\Sub\\"), "RegFound=value&RegValue=default text");
}

TEST_F(RegistryCommandsWinTest, DispatcherStoresTheReplyAsAnInMemoryFile) {
    struct QuietTarget : NullCommandTarget {
        std::uint32_t FlashVersion() override { return 0x60000; }
        void RunProgram(std::u16string_view) override { ADD_FAILURE() << "nothing should run"; }
    } target;
    CommandState state;
    MemoryFileTable files;
    Win32AnsiCodePage codePage;
    CommandDispatcher dispatcher(target, state, files, registry_, codePage);

    // Widening char by char is correct only because the key path is plain ASCII.
    std::u16string key(key_.begin(), key_.end());
    dispatcher.PlayerFSCommand(u"exec", u"wcommandw:writereg:" + key + u"\\Greeting=hi");
    // Escaped by a newer player: "_3A" is ":" and "_5C" is "\".
    dispatcher.PlayerFSCommand(u"exec", u"wcommand_3Areadreg_3A" + key + u"_5CGreeting");
    EXPECT_EQ(files.FindMemoryFile("ReadReg.txt"), "RegFound=value&RegValue=hi");
}

TEST(Win32AnsiCodePage, ConvertsToTheSystemCodePage) {
    Win32AnsiCodePage codePage;
    EXPECT_EQ(codePage.FromUtf16(u"plain"), "plain");
    EXPECT_EQ(codePage.FromUtf16(u""), "");
    // Bytes above ASCII depend on the system code page, so they are checked only under 1252. There
    // the euro sign is the byte 0x80, and a character with no place in the page becomes "?".
    if (GetACP() == 1252) {
        EXPECT_EQ(codePage.FromUtf16(u"caf\u00e9 \u20ac"), "caf\xe9 \x80");
        EXPECT_EQ(codePage.FromUtf16(u"\u4e2d"), "?");
    }
}

TEST(Win32MacroFolders, AnswersFromTheSystem) {
    Win32MacroFolders folders;
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    EXPECT_EQ(folders.ExecutablePath(), exe);
    EXPECT_FALSE(folders.DocumentsFolder().empty());
    EXPECT_FALSE(folders.AppDataFolder().empty());
    const std::string cdrom = folders.FirstCdromDrive();
    // A machine may have no such drive, which gives an empty string. Otherwise the answer is like
    // "D:", and GetDriveTypeA needs the root "D:\".
    if (!cdrom.empty()) {
        ASSERT_EQ(cdrom.size(), 2u);
        EXPECT_EQ(GetDriveTypeA((cdrom + "\\").c_str()), static_cast<UINT>(DRIVE_CDROM));
    }
    // This folder does not come from the system: it is empty until SetRuntimeFolder gives it.
    EXPECT_EQ(folders.RuntimeFolder(), "");
    folders.SetRuntimeFolder("C:\\Temp\\Wdx_Rt\\");

    Latin1CodePage latin1;
    PathMacros macros(folders, latin1);
    std::string path = "wtemp%/a.txt";
    EXPECT_TRUE(macros.ExpandPathMacros(path));
    // The folder set above already ends in a backslash and the result has just one. The documents
    // folder below has none at its end, so there the expansion must supply it.
    EXPECT_EQ(path, "C:\\Temp\\Wdx_Rt\\a.txt");
    path = "mydoc%/b.txt";
    EXPECT_TRUE(macros.ExpandPathMacros(path));
    EXPECT_EQ(path, folders.DocumentsFolder() + "\\b.txt");
    path = "local%/c.swf";
    EXPECT_TRUE(macros.ExpandPathMacros(path));
    std::string exeFolder(exe);
    // The macro stands for the folder of the executable: for "C:\x\t.exe" the expected path is
    // "C:\x\c.swf".
    EXPECT_EQ(path, exeFolder.substr(0, exeFolder.find_last_of('\\')) + "\\c.swf");
}

} // namespace
} // namespace vt
